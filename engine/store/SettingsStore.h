#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <variant>

namespace engine {

class Logger;
class StoreFiles;

// Integers and floats by text key, kept in one human-readable JSON file. Reads and writes
// work on memory; Flush puts the changes on disk so that a crash at any instant leaves
// either the previous or the new file. Destruction writes only a save a Flush asked for.
class SettingsStore {
public:
    struct Settings {
        std::filesystem::path file; // the profile file, e.g. <data dir>/settings.json
        Logger* log = nullptr;      // receives load, type and save problems; may be null
        // The file operations; null: this machine's own. Must outlive the store.
        StoreFiles* files = nullptr;
        // Flush only asks for a save, and CommitPending makes it: a frame loop that commits
        // once a frame turns a slider's many changes into one save.
        bool coalesceFlushes = false;
        // The largest file read or written, in bytes; anything larger is refused.
        std::size_t maxFileBytes = std::size_t{1} << 20;
    };

    // Removes the temporary file an interrupted save left behind, then reads the file when
    // it exists. A file that cannot be read, is not a regular file of at most maxFileBytes,
    // or is not a flat object of integers and floats is moved aside under a new name,
    // reported once, and the store starts empty.
    explicit SettingsStore(Settings settings);
    // Makes a save that Flush asked for and that is still pending; writes nothing else.
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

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
    // Writes the file when something changed since the last successful save (with
    // coalesceFlushes: asks CommitPending to, and returns true). False when it cannot: the
    // first failure of a kind is logged naming the path and the system's reason, repeats
    // are counted quietly, and the values stay in memory for the next try.
    bool Flush();
    // Makes the save a Flush asked for, if any; true when there was none or it succeeded.
    bool CommitPending();
    // True while a Flush waits for CommitPending.
    bool SavePending() const { return flushWanted_; }
    // Every key and its value, sorted by key, for state hashes and reports.
    std::string Contents() const;

    const std::filesystem::path& File() const { return settings_.file; }
    // Where the store reports; null when it reports nowhere.
    Logger* Log() const { return settings_.log; }

private:
    using Value = std::variant<std::int32_t, float>;

    void Load();
    void RemoveLeftoverTemporary();
    // Empty on success, else what failed and why.
    std::string ReadFile(std::string& bytes, bool& exists);
    std::string ReplaceFile(const std::string& text);
    bool Save();
    // Moves the unusable file out of the way and reports it; the system's reason when the
    // rename failed (nothing reported then), else empty.
    std::string KeepAside(const std::string& reason);
    void Put(const std::string& key, Value value);
    void Warn(const std::string& text) const;
    void Fail(const std::string& text) const;

    Settings settings_;
    std::unique_ptr<StoreFiles> ownFiles_;
    StoreFiles* files_ = nullptr;
    std::map<std::string, Value> values_;
    mutable std::set<std::string> typeWarned_; // keys already reported for a wrong-type read
    bool dirty_ = false;
    bool flushWanted_ = false;
    // The failure last reported and the failed saves since, so a full disk or a read-only
    // directory is one message, not one per frame.
    std::string lastFailure_;
    int failuresSince_ = 0;
    // Why the file on disk could not be used, while it still sits under the profile's name
    // because moving it aside failed; Flush must not overwrite it.
    std::string unmovedReason_;
};

// The data directory: `explicitDir` when given and not empty, else $XDG_DATA_HOME/ironshift
// (when absolute), else ~/.local/share/ironshift.
std::filesystem::path DefaultDataDirectory(const char* explicitDir = nullptr);

} // namespace engine
