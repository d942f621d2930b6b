#pragma once

#include "engine/store/StoreFiles.h"

#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace engine::test {

// A file system in memory that tells what is on the device from what sits only in the
// page cache, for the settings store's crash and failure trials. One directory level is
// enough: paths are names. File data reaches the device at Sync; creations, renames and
// removals at SyncDirectory, or earlier in the order they were made (a journal). A crash
// stops the machine before a chosen call; AfterCrash is what the next start finds.
class SimulatedDisk final : public StoreFiles {
public:
    enum class Call {
        Open,
        Stat,
        Read,
        Create,
        Write,
        Sync,
        Close,
        Rename,
        RenameNoReplace,
        Remove,
        SyncDirectory,
        MakeDirectories
    };
    // What became of data written but not synced when the machine stopped.
    enum class Loss { Dropped, Kept, Torn, Garbled };

    // A file as it would be after a sync of it and of its directory.
    void Put(const std::string& name, const std::string& bytes);
    // The file's current bytes (as this machine sees them), or nullopt.
    std::optional<std::string> Bytes(const std::string& name) const;
    std::vector<std::string> Names() const;

    // The `nth` (from 1) call of `call` from now on fails with `error`; `always` makes every
    // later one fail too, until Heal.
    void Fail(Call call, int nth, int error, bool always = false);
    void Heal();
    // The machine stops before the `step`th call from now on (from 1): it and every later
    // call fail with EIO, as if the process were gone.
    void CrashAt(int step);
    bool Crashed() const { return crashed_; }
    // Calls so far, and of one kind.
    int Calls() const { return calls_; }
    int Calls(Call call) const;
    // Counting starts again from 0 (for CrashAt and Fail too).
    void ResetCounts();

    // What a restart finds: every synced byte, a random part of each unsynced change as
    // `loss` says, and the directory's changes up to a random point of its journal.
    SimulatedDisk AfterCrash(Loss loss, std::mt19937& random) const;

    int OpenForReading(const std::filesystem::path& path, int& handle) override;
    int Stat(int handle, Status& out) override;
    int Read(int handle, char* buffer, std::size_t size, std::size_t& got) override;
    int CreateNew(const std::filesystem::path& path, int& handle) override;
    int Write(int handle, const char* bytes, std::size_t size, std::size_t& done) override;
    int Sync(int handle) override;
    int Close(int handle) override;
    int Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
    int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) override;
    int Remove(const std::filesystem::path& path) override;
    int SyncDirectory(const std::filesystem::path& directory) override;
    int MakeDirectories(const std::filesystem::path& directory) override;

    // Largest write taken in one call, so the store's loop over short writes is tried.
    std::size_t writeLimit = 1024;

private:
    struct Node {
        std::string data;   // what reads see
        std::string synced; // what is on the device
    };
    struct Entry {
        std::string from; // empty: a creation
        std::string to;   // empty: a removal of `from`
        int node = -1;
    };
    struct Open {
        int node = -1;
        std::size_t offset = 0;
        bool writable = false;
    };
    struct Fault {
        Call call;
        int nth;
        int error;
        bool always;
    };

    // 0 to go on, else the errno the call fails with.
    int Enter(Call call);
    void Apply(const Entry& entry, std::map<std::string, int>& names) const;
    void Record(Entry entry);

    std::map<int, Node> nodes_;
    std::map<std::string, int> names_;       // what this machine sees
    std::map<std::string, int> syncedNames_; // as of the last directory sync
    std::vector<Entry> journal_;             // directory changes since then, in order
    std::map<int, Open> open_;
    std::vector<Fault> faults_;
    std::map<Call, int> counts_;
    int calls_ = 0;
    int crashAt_ = 0;
    bool crashed_ = false;
    int nextNode_ = 1;
    int nextHandle_ = 3;
};

} // namespace engine::test
