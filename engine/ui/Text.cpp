/*
 * Registers the fields of a text with the TypeBuilder under their own names.
 */
#include "engine/ui/Text.h"

namespace engine {

void Text::Describe(TypeBuilder<Text>& type) {
    type.Field("text", &Text::text)
        .Field("color", &Text::color)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment);
}

} // namespace engine
