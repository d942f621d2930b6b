#pragma once

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Template.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/Preferences.h"
#include "game/core/SingletonPatternBase.h"
#include "game/core/StoredKeys.h"
#include "game/level/LevelManager.h"
#include "game/player/PlayerHealth.h"
#include "tests/engine/store/ScratchDir.h"
#include "tests/game/player/PlayerStage.h"

#include <functional>
#include <string>

namespace opponents_test {

using engine::Vector3;

// The profile's store for the whole test process.
inline engine::SettingsStore& SharedStore() {
    static engine::test::ScratchDir dir;
    static engine::SettingsStore store({dir / "settings.json", nullptr});
    return store;
}

// A gameplay scene cut down to what the opponents reach: a level driver playing one level of
// `objectives` objectives (already started), its result panels and sounds, the player's
// form, and small templates for effects and projectiles.
struct OpponentStage : player_test::PlayerStage {
    engine::RenderTexture renderTexture;
    engine::Template effect{"Boom", engine::Json::parse(R"({"id": "x", "name": "Boom"})"), "boom.json"};
    LevelManager* driver = nullptr;

    explicit OpponentStage(int objectives = 2) {
        SingletonPatternBase::SetWorld(&world);
        Preferences::UseStore(&SharedStore());
        SharedStore().DeleteAll();
        SharedStore().SetInt(StoredKeys::LevelStart, 1);
        *GameManager::Instance() = GameManager{};

        auto root = world.CreateDetached("GameController");
        root->SetTag("GameController");
        LevelManager& d = root->AddComponent<LevelManager>();
        Level_Data level;
        level.LevelObject = &Hidden("Level 1");
        level.SpawnPoint = &Object("Level 1 spawn");
        level.Objective = objectives;
        d.Levels = {level};
        d.rt = &renderTexture;
        d.Game_Elements.Timer = &Hidden("Timer");
        d.Game_Elements.LevelFailed = &Hidden("LevelFailed");
        d.Game_Elements.LevelComplete = &Hidden("LevelComplete");
        d.Game_Elements.FinalComplete = &Hidden("FinalComplete");
        d.levelCoins = &Object("LevelCoinsText").AddComponent<engine::Text>();
        d.SFX_Elements.LevelFailedSFX = &Sounding("LevelFailedSFX");
        d.SFX_Elements.LevelCompleteSFX = &Sounding("LevelCompleteSFX");
        d.SFX_Elements.CoundDownSFX = &Hidden("CoundDownSFX");
        d.explosion = &effect;
        driver = &d;
        world.Adopt(std::move(root));
        driver->Objectives = objectives;
    }
    ~OpponentStage() { SingletonPatternBase::SetWorld(nullptr); }

    // The player's active form: a kinematic capsule-sized sphere tagged "Player" with health.
    PlayerHealth& Player(Vector3 position, const std::function<void(PlayerHealth&)>& setup = {},
                         const std::string& name = "CAR") {
        auto form = world.CreateDetached(name);
        form->SetTag("Player");
        form->GetTransform().SetPosition(position);
        form->AddComponent<engine::Rigidbody>().SetIsKinematic(true);
        form->AddComponent<engine::SphereCollider>().SetRadius(1.0f);
        PlayerHealth& health = form->AddComponent<PlayerHealth>();
        if (setup)
            setup(health);
        driver->PlayerMain = &world.Adopt(std::move(form));
        return health;
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& root : world.Roots())
            n += root->Name() == name && !root->MarkedForDestroy() ? 1 : 0;
        return n;
    }
    engine::GameObject* Find(const std::string& name) const {
        for (const auto& root : world.Roots())
            if (root->Name() == name && !root->MarkedForDestroy())
                return root.get();
        return nullptr;
    }
    bool Lost() const { return GameManager::Instance()->GameStatus == GameManager::LostStatus; }
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / player_test::Step + 0.5f)); }

    // A hidden object with a sound on it, as the result sounds are.
    engine::GameObject& Sounding(const std::string& name) {
        engine::GameObject& object = Hidden(name);
        auto& source = object.AddComponent<engine::AudioSource>();
        source.clip = &clip;
        return object;
    }
    engine::GameObject& Hidden(const std::string& name) {
        engine::GameObject& object = Object(name);
        object.SetActive(false);
        return object;
    }
};

} // namespace opponents_test
