#pragma once

#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/core/Vector2.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class World;

// Player input on widgets, from the platform or a script. Each call checks at once what a
// player would see (the widget shown, enabled, interactable) and returns false with the
// reason when the action is not possible. Accepted actions are queued and delivered in the
// input phase of the next frame, in the order given: widgets then react at the same point
// of the frame whether a finger or a script pressed them, before any frame callback, and
// a script line never runs game code in the middle of another frame.
class UiSystem : public System {
public:
    static constexpr int ScriptPointer = 0; // pointer id of scripted presses and the mouse

    // A press and release on `target`, which must carry a usable Button: its onClick runs,
    // and every pointer handler on it gets the press and the release.
    bool Click(GameObject& target, std::string& whyNot, int pointerId = ScriptPointer);
    // Presses `pointerId` on `target`, which must be shown and carry an enabled pointer
    // handler or button. The pointer stays down until PointerUp.
    bool PointerDown(GameObject& target, std::string& whyNot, int pointerId = ScriptPointer);
    // Releases `pointerId` over `target`. The release goes to the handlers of the object
    // that got the press; a Button runs onClick when that object is `target`.
    bool PointerUp(GameObject& target, std::string& whyNot, int pointerId = ScriptPointer);
    // Drags the Slider on `target` to `value` (clamped); onValueChanged runs if it changes.
    bool SetSlider(GameObject& target, float value, std::string& whyNot);

    // As PointerDown and PointerUp, for a real finger or mouse at `position` (reference
    // pixels of the canvas): the handlers' events carry that point instead of the widget's centre.
    bool PointerDown(GameObject& target, std::string& whyNot, int pointerId, Vector2 position);
    bool PointerUp(GameObject& target, std::string& whyNot, int pointerId, Vector2 position);
    // Lets go of `pointerId` over no widget (or when the window loses the pointer): the
    // pressed object's handlers get the release, no button clicks. False when not held.
    bool CancelPointer(int pointerId, Vector2 position);

    // The object `pointerId` is held on, or null.
    GameObject* Pressed(int pointerId = ScriptPointer) const;
    // Some pointer is held on `target` (a button then looks pressed).
    bool IsHeld(const GameObject& target) const;
    // Actions accepted and not yet delivered.
    std::size_t PendingCount() const { return queue_.size(); }

    // Modal panels (ModalPanel) register while shown.
    void AddModal(GameObject& panel);
    void RemoveModal(GameObject& panel);
    // Some modal panel is shown.
    bool ModalShown() const;
    // Why `object` takes no player input: "'X' is behind the panel 'Y'", or "" when no shown
    // modal panel is drawn over it.
    std::string WhyBehindModal(const GameObject& object) const;

    void OnInput(World& world) override;
    ProfileSection Section() const override { return ProfileSection::Ui; }

private:
    enum class Kind { Click, Down, Up, Slider };
    struct Action {
        Kind kind;
        Ref<GameObject> target;
        Ref<GameObject> pressed; // Up: the object that got the press
        int pointerId = ScriptPointer;
        float value = 0.0f;
        bool hasPosition = false; // a real pointer: `position` is where it is
        Vector2 position;
    };

    void Deliver(World& world, const Action& action);

    std::vector<Action> queue_;
    std::vector<Ref<GameObject>> modals_; // shown modal panels, in the order they were shown
    std::map<int, Ref<GameObject>> held_; // pointer state as the queued actions leave it
};

} // namespace engine
