/*
 * Keeps the player profile in memory and writes it through to the settings store. Load fills the
 * members once, bringing unusable numbers into range; after that each setter changes its member
 * and calls Save, which writes the whole profile and flushes. UseStore has to run before the first
 * Instance, which builds the profile on the store set at that moment.
 */
#include "game/core/Preferences.h"

#include "engine/core/Logger.h"
#include "engine/store/SettingsStore.h"
#include "game/core/StoredKeys.h"

#include <cstdint>
#include <limits>
#include <sstream>
#include <stdexcept>

std::unique_ptr<Preferences> Preferences::_instance;
engine::SettingsStore* Preferences::sharedStore_ = nullptr;

namespace {

// Silent when the store has no logger; the correction itself is still made.
void Warn(const engine::SettingsStore& store, const std::string& text) {
    if (engine::Logger* log = store.Log())
        log->Warning("settings: " + store.File().string() + ": " + text);
}

std::string Text(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// A hand-edited or damaged profile can hold numbers the game cannot work with; they are
// named and brought into range at load rather than left to lock levels or break audio.
int AtLeast(const engine::SettingsStore& store, const char* key, int value, int lowest, const char* why) {
    if (value >= lowest)
        return value;
    Warn(store, "\"" + std::string(key) + "\" holds " + std::to_string(value) + ", below " +
                    std::to_string(lowest) + " (" + why + "); using " + std::to_string(lowest));
    return lowest;
}

void VolumeInRange(engine::SettingsStore& store, const char* key) {
    // A missing key stays missing, so its readers still get their own default.
    if (!store.HasKey(key))
        return;
    const float value = store.GetFloat(key, 0.0f);
    if (value >= 0.0f && value <= 1.0f)
        return;
    // 1.7 becomes 1 and -0.2 becomes 0. A NaN fails both range tests above and is not below 0, so
    // it becomes 1.
    const float kept = value < 0.0f ? 0.0f : 1.0f;
    Warn(store, "\"" + std::string(key) + "\" holds " + Text(value) +
                    ", outside the volume range 0..1; using " + Text(kept));
    // The volumes are no members of the profile, so the corrected number has to go back into the
    // store; Save would not write it.
    store.SetFloat(key, kept);
}

} // namespace

void Preferences::UseStore(engine::SettingsStore* store) {
    // The profile made from the old store goes with it: values live in the store, so the
    // next Instance loads the same profile from the new one without losing anything.
    _instance.reset();
    sharedStore_ = store;
}

engine::SettingsStore& Preferences::Store() {
    if (sharedStore_ == nullptr)
        throw std::logic_error(
            "Preferences: no settings store; the app calls Preferences::UseStore at start-up");
    return *sharedStore_;
}

Preferences* Preferences::Instance() {
    // Store() throws before anything is made, so a first access without a store leaves the
    // instance empty and a later one can still succeed.
    if (!_instance)
        _instance = std::make_unique<Preferences>(Store());
    return _instance.get();
}

Preferences::Preferences(engine::SettingsStore& store) : store_(&store) {
    Load();
}

// As with the other setters, one member changes but Save writes all five, so a profile key changed
// directly in the store since Load is overwritten here.
void Preferences::Level(int value) {
    _level = value;
    Save();
}

void Preferences::Coins(int value) {
    _coins = value;
    Save();
}

void Preferences::RateUs(int value) {
    _rateUs = value;
    Save();
}

void Preferences::isRate(int value) {
    _isRate = value;
    Save();
}

void Preferences::Score(int value) {
    _score = value;
    Save();
}

int Preferences::AddCoins(int owned, int coins, engine::Logger* log) {
    // Added in 64 bits, where two ints cannot overflow: 2147483647 + 1 gives 2147483648, which is
    // above the limit and is kept at 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(owned) + coins;
    constexpr std::int64_t most = std::numeric_limits<int>::max();
    constexpr std::int64_t least = std::numeric_limits<int>::min();
    if (sum >= least && sum <= most)
        return static_cast<int>(sum);
    const int kept = static_cast<int>(sum > most ? most : least);
    if (log)
        log->Warning("coins: " + std::to_string(owned) + " + " + std::to_string(coins) + " = " +
                     std::to_string(sum) + " is beyond what the profile can hold; kept at " +
                     std::to_string(kept));
    return kept;
}

void Preferences::Reset() {
    store_->DeleteAll();
    store_->Flush();
    // Without the reload the members would keep the old numbers, and the next setter would write
    // them all back.
    Load();
}

void Preferences::Load() {
    _isRate = store_->GetInt(StoredKeys::IsRate, 0);
    // The corrected level and coins stay in the members until the next Save stores them.
    _level = AtLeast(*store_, StoredKeys::Level, store_->GetInt(StoredKeys::Level, 1), 1,
                     "levels count from 1, and below it every level is locked");
    _coins =
        AtLeast(*store_, StoredKeys::Coins, store_->GetInt(StoredKeys::Coins, 0), 0, "coins cannot be owed");
    _rateUs = store_->GetInt(StoredKeys::RateUs, 1);
    _score = store_->GetInt(StoredKeys::Score, 0);
    VolumeInRange(*store_, StoredKeys::Music);
    VolumeInRange(*store_, StoredKeys::Sound);
}

void Preferences::Save() {
    store_->SetInt(StoredKeys::IsRate, _isRate);
    store_->SetInt(StoredKeys::Level, _level);
    store_->SetInt(StoredKeys::Coins, _coins);
    store_->SetInt(StoredKeys::RateUs, _rateUs);
    store_->SetInt(StoredKeys::Score, _score);
    store_->Flush();
}

void Preferences::Describe(engine::TypeBuilder<Preferences>& type) {
    // Properties, so a script that writes Coins saves the profile as the game would.
    type.Property("Level", &Preferences::Level, &Preferences::Level)
        .Property("Coins", &Preferences::Coins, &Preferences::Coins)
        .Property("RateUs", &Preferences::RateUs, &Preferences::RateUs)
        .Property("isRate", &Preferences::isRate, &Preferences::isRate)
        .Property("Score", &Preferences::Score, &Preferences::Score);
}
