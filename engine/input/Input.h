#pragma once

#include "engine/core/System.h"
#include "engine/core/Vector2.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

// The kind of device the game runs on; decides, for example, whether Escape is a back key.
enum class PlatformKind { Desktop, Android, IOS, Other };

// Parses "desktop", "android", "ios", "other"; false for anything else.
bool ParsePlatformKind(std::string_view text, PlatformKind& out);
const char* ToString(PlatformKind kind);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen this frame. Positions are in pixels from the bottom-left corner.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition; // movement since the last frame
    TouchPhase phase = TouchPhase::Began;
};

// Keys, mouse axes and touches as the game reads them during a frame. The platform layer
// (window) or the scenario runner queues raw events; they take effect in the input phase
// of the next frame, so a key pressed reads as "down" for exactly one frame.
class Input : public System {
public:
    explicit Input(PlatformKind platform = PlatformKind::Desktop) : platform_(platform) {}

    // Feeding. Key names are case-insensitive ("Escape", "w", "space", "left shift").
    void QueueKey(std::string_view key, bool down);
    void QueueMouseMove(Vector2 delta); // pixels this frame, +x right, +y up
    // A finger event: Began, Moved (to `position`), Stationary, Ended or Canceled.
    void QueueTouch(int fingerId, TouchPhase phase, Vector2 position);

    // Reading.
    bool GetKey(std::string_view key) const;     // held
    bool GetKeyDown(std::string_view key) const; // went down this frame
    bool GetKeyUp(std::string_view key) const;   // went up this frame
    // "Mouse X" and "Mouse Y": the mouse movement this frame scaled by `mouseSensitivity`;
    // 0 for other names.
    float GetAxis(std::string_view axis) const;
    // Touches of this frame; inside a physics step, every touch since the last step instead
    // (a frame may have no step): a finger that ended in such a frame still reads Ended once,
    // one that began reads Began, and the movement is the sum since the last step.
    int TouchCount() const { return static_cast<int>(Touches().size()); }
    const Touch& GetTouch(int index) const { return Touches().at(static_cast<std::size_t>(index)); }
    const std::vector<Touch>& Touches() const;

    PlatformKind Platform() const { return platform_; }
    void SetPlatform(PlatformKind kind) { platform_ = kind; }
    bool CursorLocked() const { return cursorLocked_; }
    void SetCursorLocked(bool locked) { cursorLocked_ = locked; }
    bool CursorVisible() const { return cursorVisible_; }
    void SetCursorVisible(bool visible) { cursorVisible_ = visible; }

    float mouseSensitivity = 0.1f; // axis units per pixel

    void OnInput(World& world) override;
    ProfileSection Section() const override { return ProfileSection::Input; }
    // The physics step has read the touches: its view starts again from what is held.
    void OnPhysicsStep(World& world, float step) override;

private:
    struct KeyEvent {
        std::string key;
        bool down;
    };
    struct TouchEvent {
        int fingerId;
        TouchPhase phase;
        Vector2 position;
    };

    PlatformKind platform_;
    std::vector<KeyEvent> keyEvents_;
    std::vector<TouchEvent> touchEvents_;
    Vector2 pendingMouse_;
    Vector2 mouseDelta_;
    std::unordered_set<std::string> held_;
    std::unordered_set<std::string> down_;
    std::unordered_set<std::string> up_;
    void LatchForSteps();

    std::vector<Touch> touches_;
    std::vector<Touch> stepTouches_; // touches since the last physics step read them
    const World* world_ = nullptr;   // whose clock says whether a physics step is running
    bool cursorLocked_ = false;
    bool cursorVisible_ = true;
};

// The platform this build runs on, for the default of --platform.
PlatformKind HostPlatform();

} // namespace engine
