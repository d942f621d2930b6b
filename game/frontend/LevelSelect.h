#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProgressBar.h"

#include <memory>
#include <vector>

// The level selection: one button per level, locked by progress; Play commits the chosen
// level to the session and loads the robot selection behind the loading screen.
class LevelSelect : public engine::Component {
public:
    static constexpr const char* TypeName = "LevelSelect";
    static void Describe(engine::TypeBuilder<LevelSelect>& type);

    // The fewest level buttons a selection scene has; the highlight moves across all of them.
    static constexpr int HighlightedButtons = 10;

    engine::Ref<engine::GameObject> Load_Screen; // loading screen, hidden until Play
    bool Locked = true;                          // false: every level button stays usable
    std::vector<engine::Ref<engine::Button>>
        LevelButtons;                               // level i + 1 at position i; first child: highlight
    engine::ProgressBar FillBar;                    // loading progress 0..1: a slider or a filled image
    std::shared_ptr<engine::SceneLoadHandle> async; // the background load once requested
    int number = 1;                                 // the chosen level, from 1

    // Reports scene data the selection cannot work with (too few buttons, a missing highlight).
    void Awake() override;
    // Normal speed, an empty bar, the locks, then "LevelSelection" and the scene's ad calls.
    void Start() override;
    // On Android, holding the back key (Escape) returns to the main menu.
    void Update() override;

    // Makes the buttons beyond the stored Level non-interactive when Locked.
    void LevelStatus();
    // A level button: chooses `level` (from 1) and moves the highlight to its button.
    void PlayLevel(int level);
    // Play: commits the chosen level to the session and loads the robot selection.
    void PlayMy();
    // Loads the active scene's index minus 1: the main menu.
    void BackBtn();
    void GameQuit();

private:
    engine::Routine LoadSequence();
    float LoadProgress() const { return async ? async->Progress() : 0.0f; }
};
