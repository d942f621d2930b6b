#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene/Event.h"

#include <string>

namespace engine {
template <class T> class TypeBuilder;
class Button;
} // namespace engine

namespace touchinput {

// Turns a virtual button (from a key, a game controller, an on-screen TouchButton or a
// script) into the operations of the scene: in each frame the button goes down, `click` is
// clicked when set (only while a player could press it, so its own guards hold), then
// `onDown` runs; in the frame it goes up, `onUp` runs (a held fire button: press starts,
// release stops). Works while its object is active, so it goes quiet with its controls,
// and ignores presses while a modal panel is drawn over its object.
class VirtualButtonEvent : public engine::Component {
public:
    static constexpr const char* TypeName = "VirtualButtonEvent";
    static void Describe(engine::TypeBuilder<VirtualButtonEvent>& type);

    std::string button;                // the virtual button watched
    engine::Ref<engine::Button> click; // optional: the on-screen button this press stands for
    engine::Event onDown;              // the calls each press makes, in order
    engine::Event onUp;                // the calls each release makes, in order

    void Update() override;
};

} // namespace touchinput
