/*
 * Gives the store tests a private directory on the real file system and helpers to read and write
 * whole files in binary. A ScratchDir makes its directory on construction and removes it on
 * destruction, so it must outlive whatever still uses paths inside it.
 */
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine::test {

// A fresh directory under the system's temp directory, removed with everything in it.
class ScratchDir {
public:
    ScratchDir() {
        // mkdtemp replaces the six X's in place with a unique suffix, so it needs a writable
        // string, which then holds the real path.
        std::string pattern = (std::filesystem::temp_directory_path() / "ironshift-store-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a scratch directory from " + pattern);
        path_ = pattern;
    }
    ~ScratchDir() {
        // The error_code overloads keep the destructor from throwing. Permissions are widened
        // before the iterator advances, because advancing is what opens a subdirectory.
        std::error_code ec;
        // Tests may have taken permissions away; give them back so removal works.
        for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // Entries of this directory whose names start with `prefix`, sorted.
    std::vector<std::filesystem::path> Starting(const std::string& prefix) const {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            if (entry.path().filename().string().rfind(prefix, 0) == 0)
                found.push_back(entry.path());
        std::sort(found.begin(), found.end());
        return found;
    }

private:
    std::filesystem::path path_;
};

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty string, just as an empty file does.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

} // namespace engine::test
