#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace engine {

// The file operations the settings store makes, one call each, so that a test can fail any
// single one or stop the "machine" in the middle of a save. Every operation returns 0 or
// the errno value of its failure; handles are small integers private to the implementation.
class StoreFiles {
public:
    // What an open handle refers to.
    enum class Kind { Regular, Directory, Fifo, CharacterDevice, BlockDevice, Socket, Other };
    struct Status {
        Kind kind = Kind::Regular;
        std::uint64_t size = 0; // bytes
    };

    virtual ~StoreFiles() = default;

    // Opens for reading without blocking on a FIFO or device; links are followed.
    virtual int OpenForReading(const std::filesystem::path& path, int& handle) = 0;
    virtual int Stat(int handle, Status& out) = 0;
    // Reads up to `size` bytes; `got` 0 at the end of the file.
    virtual int Read(int handle, char* buffer, std::size_t size, std::size_t& got) = 0;
    // Creates a new file for writing; fails with EEXIST when the name is taken by anything,
    // a link included (never follows one).
    virtual int CreateNew(const std::filesystem::path& path, int& handle) = 0;
    // Writes up to `size` bytes; `done` may be less.
    virtual int Write(int handle, const char* bytes, std::size_t size, std::size_t& done) = 0;
    // Puts the file's data on the device.
    virtual int Sync(int handle) = 0;
    virtual int Close(int handle) = 0;
    // Renames, replacing whatever `to` names.
    virtual int Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // Renames only when `to` is free; EEXIST when it is not.
    virtual int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // Removes a name (a link itself, never its target); not a directory.
    virtual int Remove(const std::filesystem::path& path) = 0;
    // Puts the directory's entries (creations, renames, removals) on the device.
    virtual int SyncDirectory(const std::filesystem::path& directory) = 0;
    // Creates the directory and its missing parents; 0 when it exists.
    virtual int MakeDirectories(const std::filesystem::path& directory) = 0;
};

} // namespace engine
