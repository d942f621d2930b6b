#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <variant>

namespace engine {

class Logger;

// Integers and floats by text key, kept in one human-readable JSON file. Reads and writes
// work on memory; Flush puts the changes on disk so that a crash at any instant leaves
// either the previous or the new file. Nothing is written on destruction.
class SettingsStore {
public:
    struct Settings {
        std::filesystem::path file; // the profile file, e.g. <data dir>/settings.json
        Logger* log = nullptr;      // receives load, type and save problems; may be null
    };

    // Reads the file when it exists. A file that cannot be read or is not a flat object of
    // integers and floats is moved aside under a new name, reported once, and the store
    // starts empty.
    explicit SettingsStore(Settings settings);

    // The integer under `key`; `defaultValue` when absent or when the key holds a float.
    int GetInt(const std::string& key, int defaultValue = 0) const;
    // The float under `key`; `defaultValue` when absent or when the key holds an integer.
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    // Stores an integer, replacing any value of either type.
    void SetInt(const std::string& key, int value);
    // Stores a finite float, replacing any value of either type; NaN and infinities are
    // refused with a logged error because the file cannot hold them.
    void SetFloat(const std::string& key, float value);
    // True when the key holds a value of either type.
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Writes the file when something changed since the last successful flush. False, with
    // a logged error naming the path and the system's reason, when it cannot.
    bool Flush();

    const std::filesystem::path& File() const { return settings_.file; }
    // Where the store reports; null when it reports nowhere.
    Logger* Log() const { return settings_.log; }

private:
    using Value = std::variant<std::int32_t, float>;

    void Load();
    // Moves the unusable file out of the way and reports it; the system's reason when the
    // rename failed (nothing reported then), else empty.
    std::string KeepAside(const std::string& reason);
    void Put(const std::string& key, Value value);
    void Warn(const std::string& text) const;
    void Fail(const std::string& text) const;

    Settings settings_;
    std::map<std::string, Value> values_;
    mutable std::set<std::string> typeWarned_; // keys already reported for a wrong-type read
    bool dirty_ = false;
    // Why the file on disk could not be used, while it still sits under the profile's name
    // because moving it aside failed; Flush must not overwrite it.
    std::string unmovedReason_;
};

// The data directory: `explicitDir` when given and not empty, else $XDG_DATA_HOME/ironshift
// (when absolute), else ~/.local/share/ironshift.
std::filesystem::path DefaultDataDirectory(const char* explicitDir = nullptr);

} // namespace engine
