#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/level/PickPointData.h"

#include <vector>

namespace engine {
template <class T> class TypeBuilder;
}

// On each level's root object: when the level is shown, plays its opening cutscene (if it
// has one) and then asks the level driver for the instruction panel.
class LevelArchitecture : public engine::Component {
public:
    static constexpr const char* TypeName = "LevelArchitecture";
    static void Describe(engine::TypeBuilder<LevelArchitecture>& type);

    engine::Ref<engine::GameObject> cutscene; // the opening cutscene object
    float cutsceneTime = 0.0f;                // seconds the opening cutscene plays
    bool haveCutscene = false;                // the level opens with its cutscene
    int Current = 0;                          // index of the current tow job in pickpoint, from 0
    std::vector<PickPointData> pickpoint;     // the level's tow jobs, in order
    std::vector<engine::Ref<engine::GameObject>> DisableOnCutscene; // hidden while the cutscene plays

    void OnEnable() override;

private:
    engine::Routine PlayCutscene();
    // The current tow job's pick point, or null when the level has no such job.
    engine::GameObject* CurrentPickPoint() const;
    void ShowCutsceneHidden(bool shown);
};
