/*
 * Keeps each file in two versions, what the running machine sees and what a crash cannot take, and
 * does the same for the table of names. The file calls pass through Enter first, which counts them
 * and decides whether they fail; apart from Close, a failing call changes no file, name or handle.
 * Names lead to node numbers, and open handles hold the number too, so a handle goes on working
 * after its file is renamed or removed. Name changes go through Record into a journal, which
 * SyncDirectory empties and AfterCrash replays in part to build the disk of the next start.
 */
#include "tests/engine/store/SimulatedDisk.h"

#include <algorithm>
#include <cerrno>

namespace engine::test {

namespace {

std::string Name(const std::filesystem::path& path) {
    return path.string();
}

} // namespace

// Skips Enter and the journal, so it is not counted and cannot fail. A name already in use gets a
// new node, and handles opened earlier still read the old one.
void SimulatedDisk::Put(const std::string& name, const std::string& bytes) {
    const int node = nextNode_++;
    nodes_[node] = {bytes, bytes};
    names_[name] = node;
    syncedNames_[name] = node;
}

std::optional<std::string> SimulatedDisk::Bytes(const std::string& name) const {
    auto found = names_.find(name);
    if (found == names_.end())
        return std::nullopt;
    return nodes_.at(found->second).data;
}

std::vector<std::string> SimulatedDisk::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, node] : names_)
        names.push_back(name);
    return names;
}

void SimulatedDisk::Fail(Call call, int nth, int error, bool always) {
    faults_.push_back({call, nth, error, always});
}

void SimulatedDisk::Heal() {
    faults_.clear();
}

void SimulatedDisk::CrashAt(int step) {
    crashAt_ = step;
}

int SimulatedDisk::Calls(Call call) const {
    auto found = counts_.find(call);
    return found == counts_.end() ? 0 : found->second;
}

// Also drops the planned crash and the faults, but a machine that has already crashed stays
// crashed.
void SimulatedDisk::ResetCounts() {
    counts_.clear();
    calls_ = 0;
    crashAt_ = 0;
    faults_.clear();
}

int SimulatedDisk::Enter(Call call) {
    ++calls_;
    // Failed calls are counted as well, so a retry after a failing first call is the second one.
    const int nth = ++counts_[call];
    // With CrashAt(3) on fresh counts, two calls go through and the third fails; crashAt_ at 0
    // means no crash is planned.
    if (crashAt_ > 0 && calls_ >= crashAt_)
        crashed_ = true;
    // A crash outranks the planned faults, whatever error they carry.
    if (crashed_)
        return EIO;
    // With nth 2, only the second call of that kind fails, or with `always` the second and those
    // after it. The first matching fault in the order of the Fail calls gives the error.
    for (const Fault& f : faults_)
        if (f.call == call && (nth == f.nth || (f.always && nth > f.nth)))
            return f.error;
    return 0;
}

void SimulatedDisk::Apply(const Entry& entry, std::map<std::string, int>& names) const {
    if (entry.from.empty()) {
        names[entry.to] = entry.node;
    } else {
        // The old name goes before the new one is set, so renaming a file to its own name keeps
        // it. A target that exists is simply pointed at the moved node.
        names.erase(entry.from);
        if (!entry.to.empty())
            names[entry.to] = entry.node;
    }
}

void SimulatedDisk::Record(Entry entry) {
    // Must come before the push, which moves the entry's strings away.
    Apply(entry, names_);
    journal_.push_back(std::move(entry));
}

// Leaves this disk unchanged, so one state can be crashed many times with different draws. The
// result starts with no handles, faults or counts, and not crashed.
SimulatedDisk SimulatedDisk::AfterCrash(Loss loss, std::mt19937& random) const {
    SimulatedDisk after;
    after.writeLimit = writeLimit;
    after.nextNode_ = nextNode_;
    // The directory: its journal got as far as some point, in order.
    std::map<std::string, int> names = syncedNames_;
    // Both ends are included: with 3 entries, 0 to 3 of them are applied, so losing all and
    // keeping all can both happen.
    const std::size_t applied = std::uniform_int_distribution<std::size_t>(0, journal_.size())(random);
    for (std::size_t i = 0; i < applied; ++i)
        Apply(journal_[i], names);
    for (const auto& [name, node] : names) {
        // Nodes are not erased on removal or replacement, so a name brought back by a short replay
        // still finds its bytes.
        const Node& n = nodes_.at(node);
        std::string data = n.synced;
        if (n.data != n.synced) {
            switch (loss) {
            case Loss::Dropped:
                break;
            case Loss::Kept:
                data = n.data;
                break;
            // With 4 bytes synced out of 10, the kept length is anywhere from 4 to 10. Writes only
            // append, so the synced bytes are the start of the data.
            case Loss::Torn:
                // Synced bytes stay; of the rest, some prefix made it.
                data = n.data.substr(0, std::uniform_int_distribution<std::size_t>(
                                            std::min(n.synced.size(), n.data.size()), n.data.size())(random));
                break;
            case Loss::Garbled: {
                // Blocks that never made it hold whatever was there before.
                data = n.data;
                std::uniform_int_distribution<int> byte(0, 255);
                const std::size_t from = std::min(n.synced.size(), data.size());
                // The full length survives, but each unsynced byte has a 64 in 256 chance of being
                // replaced by a random one.
                for (std::size_t i = from; i < data.size(); ++i)
                    if (byte(random) < 64)
                        data[i] = static_cast<char>(byte(random));
                break;
            }
            }
        }
        // Put marks the survivors as synced, so a second crash right after the restart loses
        // nothing more.
        after.Put(name, data);
    }
    return after;
}

int SimulatedDisk::OpenForReading(const std::filesystem::path& path, int& handle) {
    if (int error = Enter(Call::Open))
        return error;
    auto found = names_.find(Name(path));
    if (found == names_.end())
        return ENOENT;
    handle = nextHandle_++;
    open_[handle] = {found->second, 0, false};
    return 0;
}

int SimulatedDisk::Stat(int handle, Status& out) {
    if (int error = Enter(Call::Stat))
        return error;
    auto found = open_.find(handle);
    if (found == open_.end())
        return EBADF;
    out.kind = Kind::Regular;
    out.size = nodes_.at(found->second.node).data.size();
    return 0;
}

int SimulatedDisk::Read(int handle, char* buffer, std::size_t size, std::size_t& got) {
    got = 0;
    if (int error = Enter(Call::Read))
        return error;
    auto found = open_.find(handle);
    if (found == open_.end())
        return EBADF;
    const std::string& data = nodes_.at(found->second.node).data;
    // The inner min keeps the unsigned subtraction from wrapping. With 10 bytes, offset 8 and size
    // 4, got is 2; the next read returns 0 with got 0, which is the end of the file.
    got = std::min(size, data.size() - std::min(data.size(), found->second.offset));
    std::copy_n(data.data() + found->second.offset, got, buffer);
    found->second.offset += got;
    return 0;
}

int SimulatedDisk::CreateNew(const std::filesystem::path& path, int& handle) {
    if (int error = Enter(Call::Create))
        return error;
    if (names_.count(Name(path)) != 0)
        return EEXIST;
    const int node = nextNode_++;
    nodes_[node] = {};
    // The new name sits in the journal until SyncDirectory, so a crash can lose the file even when
    // its bytes were synced.
    Record({"", Name(path), node});
    handle = nextHandle_++;
    open_[handle] = {node, 0, true};
    return 0;
}

int SimulatedDisk::Write(int handle, const char* bytes, std::size_t size, std::size_t& done) {
    done = 0;
    if (int error = Enter(Call::Write))
        return error;
    auto found = open_.find(handle);
    if (found == open_.end() || !found->second.writable)
        return EBADF;
    // A short write is still a success: 2500 bytes at a limit of 1024 take three calls, of 1024,
    // 1024 and 452. Bytes go to the end of the file, whatever the handle's read offset.
    done = std::min(size, writeLimit);
    nodes_.at(found->second.node).data.append(bytes, done);
    return 0;
}

int SimulatedDisk::Sync(int handle) {
    if (int error = Enter(Call::Sync))
        return error;
    auto found = open_.find(handle);
    if (found == open_.end())
        return EBADF;
    Node& node = nodes_.at(found->second.node);
    node.synced = node.data;
    return 0;
}

int SimulatedDisk::Close(int handle) {
    // The handle goes even when the call reports a failure, as close does.
    const int error = Enter(Call::Close);
    open_.erase(handle);
    return error;
}

int SimulatedDisk::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (int error = Enter(Call::Rename))
        return error;
    auto found = names_.find(Name(from));
    if (found == names_.end())
        return ENOENT;
    // An existing target is replaced without an error, unlike in RenameNoReplace.
    Record({Name(from), Name(to), found->second});
    return 0;
}

int SimulatedDisk::RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (int error = Enter(Call::RenameNoReplace))
        return error;
    auto found = names_.find(Name(from));
    if (found == names_.end())
        return ENOENT;
    if (names_.count(Name(to)) != 0)
        return EEXIST;
    Record({Name(from), Name(to), found->second});
    return 0;
}

int SimulatedDisk::Remove(const std::filesystem::path& path) {
    if (int error = Enter(Call::Remove))
        return error;
    auto found = names_.find(Name(path));
    if (found == names_.end())
        return ENOENT;
    Record({Name(path), "", found->second});
    return 0;
}

int SimulatedDisk::SyncDirectory(const std::filesystem::path&) {
    if (int error = Enter(Call::SyncDirectory))
        return error;
    // The two steps belong together: entries left in the journal would be replayed on top of names
    // that already include them.
    syncedNames_ = names_;
    journal_.clear();
    return 0;
}

int SimulatedDisk::MakeDirectories(const std::filesystem::path&) {
    return Enter(Call::MakeDirectories);
}

} // namespace engine::test
