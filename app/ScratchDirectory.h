#pragma once

#include <filesystem>
#include <string>

namespace app {

// A fresh directory under the system's temp directory for the length of a run (a replay's
// data directory), removed with everything in it at the end.
class ScratchDirectory {
public:
    // `error` is set (and Path empty) when no directory could be made.
    explicit ScratchDirectory(std::string& error);
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace app
