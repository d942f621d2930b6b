/*
 * Plays the consent prompt through whole runs of the game and checks the panel, the stored answer
 * and the start of the ad service. GameRun bundles what a run needs: a settings store on a file, a
 * world, a recording ad service and the prompt. Two runs on the same file, one after the other,
 * stand for closing and reopening the game, while Visit stands for returning to the menu within a
 * run. Preferences and AdService are reached through static calls, so only one run may exist at a
 * time.
 */
#include "game/services/ConsentPrompt.h"

#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/store/SettingsStore.h"
#include "game/core/Preferences.h"
#include "game/services/AdService.h"
#include "game/services/ServicesConfig.h"
#include "game/services/ServicesTypes.h"
#include "packages/adsdk/RecordingAds.h"
#include "tests/engine/store/ScratchDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using adsdk::AdCall;

// One run of the game: its own store on the shared profile file, its own world and ad
// service, the prompt with its panel as the first child.
class GameRun {
public:
    // The store, the ad service and the configuration are in place before Visit, because the
    // prompt reads the stored answer when it starts and may start the ad service straight away.
    explicit GameRun(const std::filesystem::path& file, bool withConfig = true)
        : store_(engine::SettingsStore::Settings{file, nullptr}) {
        Preferences::UseStore(&store_);
        ads_ = &world_.AddSystem(std::make_unique<adsdk::RecordingAds>());
        AdService::UseBackend(ads_);
        platform_ = &world_.AddSystem(std::make_unique<engine::Platform>(&world_.Log()));
        if (withConfig) {
            auto config = std::make_unique<ServicesConfig>();
            config->developerPage = "https://ironshift.example/games";
            config->termsAndConditions = "https://ironshift.example/terms";
            ApplyServicesConfig(world_, std::move(config));
        }
        Visit();
    }
    // The scene holding the prompt opens (again, after the first time): a new prompt object.
    void Visit() {
        // The old prompt goes with its root, so what carries over to the new one is held outside
        // the scene object. The children are made before the prompt is added, and the frame at the
        // end lets it start and find its panel.
        if (root_)
            world_.Destroy(root_);
        root_ = &world_.CreateObject("Consent");
        panel_ = &world_.CreateObject("Panel", root_);
        // A second child, so that taking the first one is a real choice.
        world_.CreateObject("Other child", root_);
        prompt_ = &root_->AddComponent<ConsentPrompt>();
        world_.Frame(1.0f / 60.0f);
    }
    ~GameRun() {
        // The body of a destructor runs before the members are destroyed, so both services let go
        // while the recorder and the store still exist.
        AdService::UseBackend(nullptr);
        Preferences::UseStore(nullptr);
    }

    ConsentPrompt& Prompt() { return *prompt_; }
    bool PanelShown() const { return panel_->ActiveSelf(); }
    const std::vector<AdCall>& AdCalls() const { return ads_->Calls(); }
    const engine::Platform& Links() const { return *platform_; }
    engine::World& World() { return world_; }

private:
    engine::SettingsStore store_;
    engine::World world_;
    adsdk::RecordingAds* ads_ = nullptr;
    engine::Platform* platform_ = nullptr;
    engine::GameObject* root_ = nullptr;
    engine::GameObject* panel_ = nullptr;
    ConsentPrompt* prompt_ = nullptr;
};

struct Answer {
    const char* name;
    bool accept;
    int stored;
    bool askedAgain; // the next start shows the panel again
};

class ConsentPromptTest : public ::testing::TestWithParam<Answer> {
protected:
    engine::test::ScratchDir dir_;
    // Built from dir_, which must therefore be declared first.
    std::filesystem::path file_ = dir_ / "settings.json";
};

TEST_P(ConsentPromptTest, TheAnswerStartsTheServiceAndDecidesTheNextStart) {
    const Answer& answer = GetParam();
    {
        // The inner block ends this run before the next begins. If they overlapped, the destructor
        // of this one would detach the store and the ad service of the other.
        GameRun first(file_);
        EXPECT_TRUE(first.PanelShown());
        EXPECT_TRUE(first.AdCalls().empty()) << "the service starts only on an answer";

        if (answer.accept)
            first.Prompt().Accept();
        else
            first.Prompt().Refuse();
        EXPECT_FALSE(first.PanelShown());
        // The preload follows the start without a signal from the test, since this recorder
        // reports itself ready on its own.
        EXPECT_EQ(first.AdCalls(),
                  (std::vector<AdCall>{AdCall::Start(answer.accept), AdCall::RewardedVideo(4)}));
        // A second store reads the file itself, so the answer must already have been written and
        // not just held in memory. The default of -1 tells a missing answer from a refusal, which
        // is stored as 0.
        engine::SettingsStore onDevice({file_, nullptr});
        EXPECT_EQ(onDevice.GetInt("ConsentAccepted", -1), answer.stored);

        // Back to the menu in the same run: asked once a launch, the service started once.
        first.Visit();
        first.Visit();
        EXPECT_FALSE(first.PanelShown());
        EXPECT_EQ(first.AdCalls(),
                  (std::vector<AdCall>{AdCall::Start(answer.accept), AdCall::RewardedVideo(4)}));
    }
    GameRun next(file_);
    // A stored 0 brings the panel back and leaves the ad service unstarted until there is a new
    // answer. A stored 1 skips the panel and starts the service with consent.
    EXPECT_EQ(next.PanelShown(), answer.askedAgain);
    if (answer.askedAgain)
        EXPECT_TRUE(next.AdCalls().empty());
    else
        EXPECT_EQ(next.AdCalls(), (std::vector<AdCall>{AdCall::Start(true), AdCall::RewardedVideo(4)}));
}

INSTANTIATE_TEST_SUITE_P(Answers, ConsentPromptTest,
                         ::testing::Values(Answer{"Accepted", true, 1, false},
                                           Answer{"Refused", false, 0, true}),
                         [](const auto& tested) { return std::string(tested.param.name); });

class ConsentPromptLinksTest : public ::testing::Test {
protected:
    engine::test::ScratchDir dir_;
    std::filesystem::path file_ = dir_ / "settings.json";
};

TEST_F(ConsentPromptLinksTest, AnyStoredValueButZeroCountsAsAccepted) {
    {
        engine::SettingsStore earlier({file_, nullptr});
        earlier.SetInt("ConsentAccepted", 5);
        // Puts the value in the file before the run opens its own store on it.
        earlier.Flush();
    }
    GameRun run(file_);
    EXPECT_FALSE(run.PanelShown());
    EXPECT_EQ(run.AdCalls().front(), AdCall::Start(true));
}

TEST_F(ConsentPromptLinksTest, PrivacyOpensTheDeveloperPageAndTermsTheTermsLink) {
    GameRun run(file_);
    run.Prompt().OpenPrivacy();
    run.Prompt().OpenTerms();
    EXPECT_EQ(run.Links().OpenedUrls(), (std::vector<std::string>{"https://ironshift.example/games",
                                                                  "https://ironshift.example/terms"}));
}

TEST_F(ConsentPromptLinksTest, WithoutTheConfigurationALinkIsNotOpenedAndTheLogSaysWhy) {
    // Passing false leaves the configuration out, so there is no address to open. The request ends
    // in a log message and the list of opened links stays empty.
    GameRun run(file_, false);
    run.Prompt().OpenTerms();
    EXPECT_TRUE(run.Links().OpenedUrls().empty());
    EXPECT_TRUE(run.World().Log().Contains("services configuration"));
}

TEST_F(ConsentPromptLinksTest, APromptWithoutItsPanelStopsAtStartWithAMessage) {
    engine::SettingsStore store({file_, nullptr});
    Preferences::UseStore(&store);
    engine::World world;
    adsdk::RecordingAds ads;
    AdService::UseBackend(&ads);
    // GameRun would add a panel, so this test builds its own world with a prompt that has no
    // children. It also has to detach the store and the ad service itself at the end.
    world.CreateObject("Consent").AddComponent<ConsentPrompt>();
    world.Frame(1.0f / 60.0f);
    EXPECT_TRUE(world.Log().Contains("the prompt panel is missing"));
    AdService::UseBackend(nullptr);
    Preferences::UseStore(nullptr);
}

// Scene files refer to the type and its button operations by text, so renaming a method without
// its registration would break scenes while the code still compiled. The check on the type is
// fatal because the loop uses the pointer.
TEST(ConsentPromptTypeTest, SceneFilesCanNameThePromptAndBindItsButtons) {
    engine::World world;
    RegisterServicesTypes(world);
    const engine::TypeInfo* type = world.Types().Find("ConsentPrompt");
    ASSERT_NE(type, nullptr);
    for (const char* operation : {"Accept", "Refuse", "OpenPrivacy", "OpenTerms"})
        EXPECT_NE(type->FindOperation(operation), nullptr) << operation;
}

} // namespace
