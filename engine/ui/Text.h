#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/TextAlignment.h"

#include <string>

namespace engine {

// A line or block of text on the UI canvas.
class Text : public Component {
public:
    static constexpr const char* TypeName = "Text";
    static void Describe(TypeBuilder<Text>& type);

    std::string text;
    Color color = Color::Black();
    int fontSize = 14; // reference pixels
    TextAlignment alignment = TextAlignment::UpperLeft;
};

} // namespace engine
