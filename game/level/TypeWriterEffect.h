#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

#include <string>

namespace engine {
template <class T> class TypeBuilder;
}

// Types `mystring` into the text widget of its own object, one character a step, each time
// the object is shown. Typing runs on game time and stands still while the game is frozen.
class TypeWriterEffect : public engine::Component {
public:
    static constexpr const char* TypeName = "TypeWriterEffect";
    static void Describe(engine::TypeBuilder<TypeWriterEffect>& type);

    std::string mystring;           // the text to type (UTF-8; typed one character at a time)
    engine::Ref<engine::Text> text; // the own object's text widget, taken when shown

    void OnEnable() override;
    // Types mystring again after whatever the widget shows now.
    void ShowText();

private:
    engine::Routine PlayText();
};
