/*
 * Claims a randomly named temp directory on construction and deletes it on destruction; path_ is
 * set only once creation succeeds, so the destructor never removes a directory it didn't make.
 */
#include "app/ScratchDirectory.h"

#include <random>

namespace app {

ScratchDirectory::ScratchDirectory(std::string& error) {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) {
        error = "no temporary directory: " + ec.message();
        return;
    }
    std::random_device entropy;
    // Creating is itself the test for a free name, so two runs drawing the same number cannot
    // share a directory.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate = base / ("ironshift-replay-" + std::to_string(entropy()));
        // False without an error when the name is taken: try another.
        if (std::filesystem::create_directory(candidate, ec)) {
            path_ = candidate;
            return;
        }
        if (ec) {
            error = "cannot create " + candidate.string() + ": " + ec.message();
            return;
        }
    }
    error = "cannot find a free name under " + base.string();
}

ScratchDirectory::~ScratchDirectory() {
    if (path_.empty())
        return;
    // With an error_code a failed removal is ignored; an exception leaving the destructor would
    // terminate the program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

} // namespace app
