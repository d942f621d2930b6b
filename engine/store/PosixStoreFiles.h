#pragma once

#include "engine/store/StoreFiles.h"

namespace engine {

// The store's file operations on this machine's own file system, by POSIX calls; handles
// are file descriptors. Interrupted calls are repeated.
class PosixStoreFiles final : public StoreFiles {
public:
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
};

// Makes a write beyond the process's file-size limit fail with EFBIG instead of ending the
// process with SIGXFSZ, so a save that meets the limit is reported and the game plays on.
void IgnoreFileSizeLimitSignal();

} // namespace engine
