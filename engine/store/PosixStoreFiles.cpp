#include "engine/store/PosixStoreFiles.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

// 0 when `result` is not -1, else errno.
int ErrorOf(int result) {
    return result == -1 ? errno : 0;
}

} // namespace

int PosixStoreFiles::OpenForReading(const std::filesystem::path& path, int& handle) {
    // Non-blocking, so a FIFO under the profile's name cannot hold up the start; the caller
    // refuses anything that is not a regular file before it reads.
    do
        handle = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    while (handle < 0 && errno == EINTR);
    return handle < 0 ? errno : 0;
}

int PosixStoreFiles::Stat(int handle, StoreFiles::Status& out) {
    struct stat info {};
    if (::fstat(handle, &info) != 0)
        return errno;
    const mode_t type = info.st_mode & S_IFMT;
    out.kind = type == S_IFREG    ? Kind::Regular
               : type == S_IFDIR  ? Kind::Directory
               : type == S_IFIFO  ? Kind::Fifo
               : type == S_IFCHR  ? Kind::CharacterDevice
               : type == S_IFBLK  ? Kind::BlockDevice
               : type == S_IFSOCK ? Kind::Socket
                                  : Kind::Other;
    out.size = info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
    return 0;
}

int PosixStoreFiles::Read(int handle, char* buffer, std::size_t size, std::size_t& got) {
    ssize_t count = 0;
    do
        count = ::read(handle, buffer, size);
    while (count < 0 && errno == EINTR);
    got = count > 0 ? static_cast<std::size_t>(count) : 0;
    return count < 0 ? errno : 0;
}

int PosixStoreFiles::CreateNew(const std::filesystem::path& path, int& handle) {
    // Exclusive and never through a link: a planted link under the temporary name must not
    // lead the save into overwriting its target.
    do
        handle = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    while (handle < 0 && errno == EINTR);
    return handle < 0 ? errno : 0;
}

int PosixStoreFiles::Write(int handle, const char* bytes, std::size_t size, std::size_t& done) {
    ssize_t count = 0;
    do
        count = ::write(handle, bytes, size);
    while (count < 0 && errno == EINTR);
    done = count > 0 ? static_cast<std::size_t>(count) : 0;
    return count < 0 ? errno : 0;
}

int PosixStoreFiles::Sync(int handle) {
    int result = 0;
    do
        result = ::fsync(handle);
    while (result != 0 && errno == EINTR);
    return ErrorOf(result);
}

int PosixStoreFiles::Close(int handle) {
    // Not repeated on EINTR: on Linux the descriptor is gone either way.
    return ErrorOf(::close(handle));
}

int PosixStoreFiles::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    return ErrorOf(std::rename(from.c_str(), to.c_str()));
}

int PosixStoreFiles::RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    const int error = errno;
    if (error != EINVAL && error != ENOSYS)
        return error;
    // The file system cannot refuse to replace: a hard link refuses a taken name, then the
    // old name goes (only this process writes here). Directories cannot be linked; for them
    // check first.
    if (::link(from.c_str(), to.c_str()) == 0)
        return ErrorOf(::unlink(from.c_str()));
    if (errno == EEXIST)
        return EEXIST;
    struct stat info {};
    if (::lstat(to.c_str(), &info) == 0)
        return EEXIST;
    return ErrorOf(std::rename(from.c_str(), to.c_str()));
}

int PosixStoreFiles::Remove(const std::filesystem::path& path) {
    return ErrorOf(::unlink(path.c_str()));
}

int PosixStoreFiles::SyncDirectory(const std::filesystem::path& directory) {
    int fd = -1;
    do
        fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return errno;
    const int result = Sync(fd);
    ::close(fd);
    return result;
}

int PosixStoreFiles::MakeDirectories(const std::filesystem::path& directory) {
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    return ec ? ec.value() : 0;
}

void IgnoreFileSizeLimitSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace engine
