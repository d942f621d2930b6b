#pragma once

#include "engine/core/Reflection.h"

#include <memory>

namespace engine {
class Logger;
class SettingsStore;
} // namespace engine

// The stored player profile. Loaded once; every property write saves all five keys and
// flushes, so there is nothing to save on exit. It assumes it is the only writer of its keys.
class Preferences {
public:
    static constexpr const char* TypeName = "Preferences";
    static void Describe(engine::TypeBuilder<Preferences>& type);

    // The store of the process; the caller (the app, or a test) owns it and keeps it alive
    // until it hands over another one or null. Handing over a store drops the profile made
    // from the previous one: the next Instance loads from the new store, so no profile ever
    // writes to a store that is gone.
    static void UseStore(engine::SettingsStore* store);
    // True while a store is set.
    static bool HasStore() { return sharedStore_ != nullptr; }
    // That store, for the components that read and write keys of their own. Throws
    // std::logic_error when the app set none.
    static engine::SettingsStore& Store();
    // The profile, made and loaded from Store() on first access after each UseStore.
    static Preferences* Instance();

    // A profile on `store`, loaded at once. The game goes through Instance; tests make their own.
    explicit Preferences(engine::SettingsStore& store);

    int Level() const { return _level; } // highest unlocked level, from 1
    void Level(int value);
    int Coins() const { return _coins; } // coins owned
    void Coins(int value);
    int RateUs() const { return _rateUs; }
    void RateUs(int value);
    int isRate() const { return _isRate; }
    void isRate(int value);
    int Score() const { return _score; }
    void Score(int value);

    // `owned` + `coins`, held at the 32-bit limits instead of overflowing; a sum beyond them
    // is logged on `log` (when given) with both numbers.
    static int AddCoins(int owned, int coins, engine::Logger* log);

    // Deletes every key of the store, the profile's and everyone else's, flushes and reloads
    // the defaults.
    void Reset();

private:
    void Load();
    void Save();

    static std::unique_ptr<Preferences> _instance;
    static engine::SettingsStore* sharedStore_;

    engine::SettingsStore* store_;
    int _level = 1;
    int _coins = 0;
    int _rateUs = 1;
    int _isRate = 0;
    int _score = 0;
};
