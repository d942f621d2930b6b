#include "game/level/SceneFade.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>

void SceneFade::Describe(engine::TypeBuilder<SceneFade>& type) {
    type.Field("image", &SceneFade::image).Field("seconds", &SceneFade::seconds);
}

void SceneFade::Start() {
    if (!image)
        return;
    const auto* render = GetWorld().GetSystem<engine::RenderSystem>();
    if (render && render->FadesIntoScene(GetWorld())) {
        // Left as the fade would leave it, so the scene's state soon matches a run that drew
        // nothing (a headless replay of this session).
        image->raycastTarget = false;
        image->color.a = 0.0f;
        image->Owner().SetActive(false);
        done_ = true;
        return;
    }
    image->raycastTarget = false;
    image->color.a = 1.0f;
    image->Owner().SetActive(true);
}

void SceneFade::Update() {
    if (done_ || !image)
        return;
    elapsed_ += GetWorld().Time().unscaledDeltaTime;
    const float left = seconds > 0.0f ? 1.0f - std::min(elapsed_ / seconds, 1.0f) : 0.0f;
    image->color.a = left;
    if (left <= 0.0f) {
        image->Owner().SetActive(false);
        done_ = true;
    }
}
