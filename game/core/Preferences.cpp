#include "game/core/Preferences.h"

#include "engine/store/SettingsStore.h"
#include "game/core/StoredKeys.h"

#include <stdexcept>

std::unique_ptr<Preferences> Preferences::_instance;
engine::SettingsStore* Preferences::sharedStore_ = nullptr;

void Preferences::UseStore(engine::SettingsStore* store) {
    sharedStore_ = store;
}

engine::SettingsStore& Preferences::Store() {
    if (sharedStore_ == nullptr)
        throw std::logic_error(
            "Preferences: no settings store; the app calls Preferences::UseStore at start-up");
    return *sharedStore_;
}

Preferences* Preferences::Instance() {
    if (!_instance)
        _instance = std::make_unique<Preferences>(Store());
    return _instance.get();
}

Preferences::Preferences(engine::SettingsStore& store) : store_(&store) {
    Load();
}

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

void Preferences::Reset() {
    store_->DeleteAll();
    store_->Flush();
    Load();
}

void Preferences::Load() {
    _isRate = store_->GetInt(StoredKeys::IsRate, 0);
    _level = store_->GetInt(StoredKeys::Level, 1);
    _coins = store_->GetInt(StoredKeys::Coins, 0);
    _rateUs = store_->GetInt(StoredKeys::RateUs, 1);
    _score = store_->GetInt(StoredKeys::Score, 0);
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
