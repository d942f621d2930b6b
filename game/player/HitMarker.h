#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace engine {
template <class T> class TypeBuilder;
class World;
} // namespace engine

// The mark at the screen's centre that says a shot of the player's landed on an opponent:
// shown at each hit for `showSeconds` of game time, in `killColor` when the hit took the
// opponent down.
class HitMarker : public engine::Component {
public:
    static constexpr const char* TypeName = "HitMarker";
    static void Describe(engine::TypeBuilder<HitMarker>& type);

    engine::Ref<engine::Text> mark;              // its object is hidden between hits
    float showSeconds = 0.25f;                   // game seconds a hit shows
    engine::Color hitColor{1, 1, 1, 1};          // a hit
    engine::Color killColor{1, 0.25f, 0.15f, 1}; // the hit that took the opponent down

    // A hit of the player's landed (`killed`: it took the opponent down).
    void Show(bool killed);
    // Tells the scene's marker, if it has one.
    static void Notify(engine::World& world, bool killed);
    // Seconds the mark still shows.
    float Remaining() const { return remaining_; }

    void Awake() override;
    void Update() override;

private:
    float remaining_ = 0.0f;
};
