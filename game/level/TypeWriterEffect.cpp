#include "game/level/TypeWriterEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace {
constexpr float CharacterDelay = 0.005f; // seconds of game time after each character

// Bytes in the UTF-8 character that starts with `lead`; a stray byte counts as one.
std::size_t CharacterLength(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8)
        return 4;
    if (lead >= 0xE0)
        return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0)
        return 2;
    return 1;
}
} // namespace

void TypeWriterEffect::Describe(engine::TypeBuilder<TypeWriterEffect>& type) {
    type.Field("mystring", &TypeWriterEffect::mystring);
    type.Field("text", &TypeWriterEffect::text);
    type.Operation("ShowText", &TypeWriterEffect::ShowText);
}

void TypeWriterEffect::OnEnable() {
    text = Owner().GetComponent<engine::Text>();
    text->text.clear();
    StartCoroutine(PlayText());
}

void TypeWriterEffect::ShowText() {
    StartCoroutine(PlayText());
}

engine::Routine TypeWriterEffect::PlayText() {
    const std::string typed = mystring;                   // later edits do not change a typing under way
    text->text.reserve(text->text.size() + typed.size()); // so typing allocates nothing
    for (std::size_t i = 0; i < typed.size();) {
        const std::size_t length =
            std::min(CharacterLength(static_cast<unsigned char>(typed[i])), typed.size() - i);
        text->text += typed.substr(i, length);
        i += length;
        co_await engine::Wait(CharacterDelay);
    }
}
