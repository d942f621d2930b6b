/*
 * Tests the player's saved profile against real settings files in a scratch folder. A typical test
 * fills the file through one store, opens a second store on it as a later run would, builds a
 * Preferences on that, and then compares the values in memory with those read back from the file.
 * Other cases cover the clamped coin sum, the handover of the global store, writes through
 * reflection and the names of the robot keys. The order matters throughout: a store must be
 * flushed before another one can see its values.
 */
#include "game/core/Preferences.h"

#include "engine/core/Logger.h"
#include "engine/core/Reflection.h"
#include "engine/store/SettingsStore.h"
#include "game/core/StoredKeys.h"
#include "tests/engine/store/ScratchDir.h"

#include <array>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::SettingsStore;

// The five profile keys, in the order the profile loads and saves them.
const std::array<const char*, 5> kProfileKeys = {"israte", "level", "coins", "rateUs", "score"};

// The members stand in the order of kProfileKeys, and the brace lists below rely on it: {1, 6,
// 340, 0, 25} is israte 1, level 6, coins 340, rateUs 0 and score 25.
struct Profile {
    int isRate, level, coins, rateUs, score;
    friend bool operator==(const Profile&, const Profile&) = default;
};

// GoogleTest prints the two sides of a failed comparison through this operator, so a mismatch
// shows named values.
std::ostream& operator<<(std::ostream& out, const Profile& p) {
    return out << "{israte " << p.isRate << ", level " << p.level << ", coins " << p.coins << ", rateUs "
               << p.rateUs << ", score " << p.score << "}";
}

// Takes the values from the profile's getters, so it shows what the object holds in memory;
// OnDevice() is its counterpart for the file.
Profile Fields(const Preferences& p) {
    return {p.isRate(), p.Level(), p.Coins(), p.RateUs(), p.Score()};
}

class PreferencesTest : public ::testing::Test {
protected:
    // Each call makes a separate store on the same file, which is how a test plays a later run of
    // the game. They share log_, so a test that looks at log lines has to note the count
    // beforehand.
    SettingsStore Open() { return SettingsStore({file_, &log_}); }
    // What a later run of the game would find on the device.
    Profile OnDevice() {
        // This store gets no logger, so reading back adds nothing to log_. The HasKey checks name
        // a missing key outright, where the reads below would only give -1.
        SettingsStore later({file_, nullptr});
        for (const char* key : kProfileKeys)
            EXPECT_TRUE(later.HasKey(key)) << key << " is not on the device";
        return {later.GetInt("israte", -1), later.GetInt("level", -1), later.GetInt("coins", -1),
                later.GetInt("rateUs", -1), later.GetInt("score", -1)};
    }
    // Writes through the store and not through Preferences, so the starting contents of the file
    // do not depend on the code being tested.
    void Store(const Profile& p) {
        SettingsStore store = Open();
        store.SetInt("israte", p.isRate);
        store.SetInt("level", p.level);
        store.SetInt("coins", p.coins);
        store.SetInt("rateUs", p.rateUs);
        store.SetInt("score", p.score);
        ASSERT_TRUE(store.Flush());
    }

    engine::test::ScratchDir dir_;
    // Built from dir_, so it must stay declared after it.
    std::filesystem::path file_ = dir_ / "settings.json";
    engine::Logger log_;
};

TEST_F(PreferencesTest, AFreshInstallationLoadsTheDefaultsAndWritesNothing) {
    SettingsStore store = Open();
    Preferences profile(store);
    // Level and rateUs start at 1 and the other three at 0, so swapped defaults would show.
    EXPECT_EQ(Fields(profile), (Profile{0, 1, 0, 1, 0}));
    EXPECT_FALSE(std::filesystem::exists(file_));
    for (const char* key : kProfileKeys)
        EXPECT_FALSE(store.HasKey(key)) << key;
}

TEST_F(PreferencesTest, LoadsWhatAnEarlierRunSaved) {
    Store({1, 6, 340, 0, 25});
    SettingsStore store = Open();
    Preferences profile(store);
    EXPECT_EQ(Fields(profile), (Profile{1, 6, 340, 0, 25}));
}

// Floats under the profile's keys read as their defaults, and the store warns once per key
// in the order the keys are read.
TEST_F(PreferencesTest, LoadReadsTheKeysInOrderWithTheirDefaults) {
    {
        SettingsStore store = Open();
        for (const char* key : kProfileKeys)
            store.SetFloat(key, 9.5f);
        ASSERT_TRUE(store.Flush());
    }
    SettingsStore store = Open();
    // Counted after the store is open, so the loop below looks only at lines added while the
    // profile loads.
    const std::size_t before = log_.Lines().size();
    Preferences profile(store);
    EXPECT_EQ(Fields(profile), (Profile{0, 1, 0, 1, 0}));

    std::vector<std::string> order;
    // Walks the new lines in order and notes each key found in double quotes. A missing, repeated
    // or misplaced warning therefore changes the list and fails the comparison with kProfileKeys.
    for (std::size_t i = before; i < log_.Lines().size(); ++i)
        for (const char* key : kProfileKeys)
            if (log_.Lines()[i].text.find('"' + std::string(key) + '"') != std::string::npos)
                order.push_back(key);
    EXPECT_EQ(order, (std::vector<std::string>(kProfileKeys.begin(), kProfileKeys.end())));
}

// One write through a property and the profile it must leave behind, starting from {1, 6, 340, 0,
// 25}. The name becomes part of the test's name, so it must be unique and hold only letters,
// digits or underscores.
struct Write {
    const char* name;
    std::function<void(Preferences&)> write;
    Profile expected;
};

class PreferencesWriteTest : public PreferencesTest, public ::testing::WithParamInterface<Write> {};

TEST_P(PreferencesWriteTest, EveryPropertyWriteSavesAllFiveKeysAndFlushes) {
    const Profile earlier{1, 6, 340, 0, 25};
    Store(earlier);
    SettingsStore store = Open();
    Preferences profile(store);
    // Scribble over the keys in the store: the save must put every value of the profile
    // back, not only the one that changed, and put them on the device.
    for (const char* key : kProfileKeys)
        store.SetInt(key, -7);
    // The profile read its values when it was built, so the -7s are in the store alone. After
    // Level(7) the device must hold {1, 7, 340, 0, 25}; saving just the changed key would leave -7
    // in the other four.
    GetParam().write(profile);
    EXPECT_EQ(Fields(profile), GetParam().expected);
    EXPECT_EQ(OnDevice(), GetParam().expected);
}

// The Coins case reads before it writes, so 340 + 150 gives 490. Setting 340 over 340 is a case of
// its own: the profile looks the same either way, and only the overwritten keys show whether a
// save took place.
INSTANTIATE_TEST_SUITE_P(
    Properties, PreferencesWriteTest,
    ::testing::Values(Write{"Level", [](Preferences& p) { p.Level(7); }, {1, 7, 340, 0, 25}},
                      Write{"Coins", [](Preferences& p) { p.Coins(p.Coins() + 150); }, {1, 6, 490, 0, 25}},
                      Write{"CoinsToTheSameValue", [](Preferences& p) { p.Coins(340); }, {1, 6, 340, 0, 25}},
                      Write{"RateUs", [](Preferences& p) { p.RateUs(1); }, {1, 6, 340, 1, 25}},
                      Write{"isRate", [](Preferences& p) { p.isRate(0); }, {0, 6, 340, 0, 25}},
                      Write{"Score", [](Preferences& p) { p.Score(1000); }, {1, 6, 340, 0, 1000}}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(PreferencesTest, SettingCoinsToItsValueOnAFreshInstallationStoresTheWholeProfile) {
    SettingsStore store = Open();
    Preferences profile(store);
    // Zero is already the default, so a setter that skipped unchanged values would write nothing
    // here and OnDevice() would miss all five keys.
    profile.Coins(0);
    EXPECT_EQ(OnDevice(), (Profile{0, 1, 0, 1, 0}));
}

TEST_F(PreferencesTest, ResetForgetsEveryKeyOfTheStoreAndReloadsTheDefaults) {
    const std::vector<std::string> everyKey = {"israte",      "level",      "coins",    "rateUs",
                                               "score",       "LevelStart", "Vehicle1", "Vehicle12",
                                               "FirstTime",   "Music",      "Sound",    "ConsentAccepted",
                                               "minimap.zoom" /* an outside package's own key */};
    {
        SettingsStore store = Open();
        for (const auto& key : everyKey)
            store.SetInt(key, 3);
        // Replaces the int 3 that the loop has just stored under this key, so the store also holds
        // a float when Reset runs.
        store.SetFloat("Music", 0.5f);
        ASSERT_TRUE(store.Flush());
    }
    SettingsStore store = Open();
    Preferences profile(store);
    profile.Coins(99);

    profile.Reset();
    EXPECT_EQ(Fields(profile), (Profile{0, 1, 0, 1, 0}));
    // Must be opened after Reset, because it shows what the file holds at that point. The loop
    // asks both stores: keys dropped in memory but not flushed would still turn up in this one.
    SettingsStore later({file_, nullptr});
    for (const auto& key : everyKey) {
        EXPECT_FALSE(store.HasKey(key)) << key;
        EXPECT_FALSE(later.HasKey(key)) << key << " is still on the device";
    }
}

TEST(PreferencesCoinsTest, AddingCoinsHoldsAtThe32BitLimitsAndLogsOnlyThen) {
    constexpr int most = std::numeric_limits<int>::max();
    constexpr int least = std::numeric_limits<int>::min();
    struct Case {
        int owned, coins, sum;
        bool logged;
    };
    // The pairs sit on both sides of each limit. Adding 100 to most - 100 lands exactly on the
    // largest int and logs nothing; adding 101 would pass it by one, so the sum stays at the limit
    // and one line is logged. At the lower end, least + 1 with -1 just fits, while least with -1
    // does not.
    const Case cases[] = {
        {0, 100, 100, false},
        {most - 100, 100, most, false},
        {most - 100, 101, most, true},
        {most, most, most, true},
        {-5, 5, 0, false},
        {least + 1, -1, least, false},
        {least, -1, least, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.owned) + " + " + std::to_string(c.coins));
        engine::Logger log;
        EXPECT_EQ(Preferences::AddCoins(c.owned, c.coins, &log), c.sum);
        EXPECT_EQ(log.Lines().size(), c.logged ? 1u : 0u);
        if (c.logged) {
            EXPECT_TRUE(log.Contains("kept at " + std::to_string(c.sum))) << log.Lines()[0].text;
        }
        // The logger is optional: without one the sum must come out the same.
        EXPECT_EQ(Preferences::AddCoins(c.owned, c.coins, nullptr), c.sum);
    }
}

TEST_F(PreferencesTest, OutOfRangeStoredValuesAreNamedAndClampedAtLoad) {
    {
        SettingsStore store = Open();
        store.SetInt("level", 0);
        store.SetInt("coins", -250);
        store.SetFloat("Music", 1.5f);
        store.SetFloat("Sound", -0.25f);
        ASSERT_TRUE(store.Flush());
    }
    SettingsStore store = Open();
    const std::size_t before = log_.Lines().size();
    Preferences profile(store);
    EXPECT_EQ(profile.Level(), 1);
    EXPECT_EQ(profile.Coins(), 0);
    // Loading the profile also corrects these two in the store, although they are not among the
    // five profile keys. Each goes to the nearer end of 0 to 1, so 1.5 becomes 1 and -0.25 becomes
    // 0.
    EXPECT_EQ(store.GetFloat("Music"), 1.0f);
    EXPECT_EQ(store.GetFloat("Sound"), 0.0f);
    // Has to stop the test on a wrong count, since the loop below indexes four lines past before.
    // Their order is fixed too: level, coins, Music, Sound.
    ASSERT_EQ(log_.Lines().size(), before + 4);
    const char* named[] = {"\"level\" holds 0", "\"coins\" holds -250", "\"Music\" holds 1.5",
                           "\"Sound\" holds -0.25"};
    for (std::size_t i = 0; i < 4; ++i) {
        const std::string& text = log_.Lines()[before + i].text;
        EXPECT_NE(text.find(named[i]), std::string::npos) << text;
        EXPECT_NE(text.find(file_.string()), std::string::npos) << text;
    }

    // In-range values, the edges included, load quietly and unchanged.
    {
        SettingsStore good = Open();
        good.SetInt("level", 1);
        good.SetInt("coins", 0);
        good.SetFloat("Music", 0.0f);
        good.SetFloat("Sound", 1.0f);
        ASSERT_TRUE(good.Flush());
    }
    // A separate logger keeps the four warnings of the first load out of this check. It is
    // attached from the moment the store opens, so opening must be quiet as well.
    engine::Logger quiet;
    SettingsStore good({file_, &quiet});
    Preferences loaded(good);
    EXPECT_TRUE(quiet.Lines().empty());
    EXPECT_EQ(good.GetFloat("Sound"), 1.0f);
}

TEST(PreferencesStoreTest, HandingOverAnotherStoreDropsTheProfileOfTheOldOne) {
    // The store in use is global to the test program, so the one found here is noted and handed
    // back in the last line for the tests that follow.
    SettingsStore* const earlier = Preferences::HasStore() ? &Preferences::Store() : nullptr;
    engine::test::ScratchDir dir;
    // Held by pointer so that it can be destroyed in the middle of the test, while second lives on
    // to the end.
    auto first = std::make_unique<SettingsStore>(SettingsStore::Settings{dir / "first.json", nullptr});
    first->SetInt("coins", 10);
    SettingsStore second({dir / "second.json", nullptr});
    second.SetInt("coins", 20);

    Preferences::UseStore(first.get());
    EXPECT_EQ(Preferences::Instance()->Coins(), 10);
    Preferences::UseStore(&second);
    first.reset(); // a profile still bound to it would now write into freed memory
    EXPECT_EQ(&Preferences::Store(), &second);
    EXPECT_EQ(Preferences::Instance()->Coins(), 20);
    // Reading 20 shows that a new profile was loaded; this write shows that its saves go to the
    // second store too.
    Preferences::Instance()->Coins(25);
    EXPECT_EQ(second.GetInt("coins"), 25);

    Preferences::UseStore(nullptr);
    EXPECT_FALSE(Preferences::HasStore());
    // Without a store there is nothing to load a profile from, and Instance() answers with an
    // exception, not a null pointer.
    EXPECT_THROW(Preferences::Instance(), std::logic_error);
    Preferences::UseStore(earlier);
}

// Reflected setters take a resolver for values that name objects. The properties written here are
// plain numbers, so one that refuses each lookup is enough.
struct NoRefs : engine::RefResolver {
    engine::GameObject* ResolveObject(const engine::Json&, std::string& error) override {
        error = "no objects here";
        return nullptr;
    }
};

TEST_F(PreferencesTest, AScriptWritingAPropertySavesTheProfile) {
    SettingsStore store = Open();
    Preferences profile(store);
    const engine::TypeInfo& type = engine::TypeOf<Preferences>();

    std::vector<std::string> names;
    for (const auto& field : type.fields)
        names.push_back(field.name);
    // This is the reflected order, which differs from the order of loading and saving: israte
    // comes first in kProfileKeys, but isRate is fourth here.
    EXPECT_EQ(names, (std::vector<std::string>{"Level", "Coins", "RateUs", "isRate", "Score"}));

    NoRefs refs;
    ASSERT_NE(type.FindField("Coins"), nullptr);
    EXPECT_EQ(type.FindField("Coins")->set(&profile, 275, refs), "");
    EXPECT_EQ(type.FindField("Coins")->get(&profile), 275);
    // The reflected write has to go through the property's setter. Changing the number in memory
    // alone would satisfy the get above but leave nothing on the device, where the 275 coins must
    // appear beside the four defaults.
    EXPECT_EQ(OnDevice(), (Profile{0, 1, 275, 1, 0}));
    // Text given to a number is refused with a message, and the level keeps its 1.
    EXPECT_NE(type.FindField("Level")->set(&profile, "two", refs), "");
    EXPECT_EQ(profile.Level(), 1);
}

TEST(StoredKeysTest, RobotKeysCarryTheNumberInDecimalWithoutLeadingZeros) {
    struct Case {
        int robot;
        const char* key;
    };
    // The step from 9 to 10 is where the number gains a digit; a padded key such as Vehicle01
    // would fail at the first case.
    for (const Case& c :
         {Case{1, "Vehicle1"}, Case{9, "Vehicle9"}, Case{10, "Vehicle10"}, Case{12, "Vehicle12"}})
        EXPECT_EQ(StoredKeys::Vehicle(c.robot), c.key);
}

} // namespace
