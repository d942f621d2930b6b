/*
 * Opening a link first collects the openers that have ended, then spawns a new one and keeps its
 * pid for a later collection.
 */
#include "engine/platform/DesktopOpener.h"

#include "engine/platform/Platform.h"

#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace engine {

void DesktopOpener::ReapFinished() {
    // With WNOHANG, waitpid gives 0 while the child still runs, which keeps its pid; a reaped
    // child or an error drops it.
    std::erase_if(children_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

bool DesktopOpener::Open(const std::string& url, std::string& error) {
    if (!Platform::IsWebLink(url)) {
        error = "only http and https links are opened, not \"" + url + "\"";
        return false;
    }
    ReapFinished();
    std::string program = "xdg-open";
    std::string link = url;
    char* argv[] = {program.data(), link.data(), nullptr};
    pid_t pid = 0;
    // The spawn call returns its error number directly instead of setting errno.
    const int result = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (result != 0) {
        error = "cannot start xdg-open for a link: " + std::string(std::strerror(result));
        return false;
    }
    children_.push_back(pid);
    return true;
}

} // namespace engine
