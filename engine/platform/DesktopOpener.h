#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace engine {

// Hands web links to the desktop's opener (xdg-open) as one argument of a program started
// without a shell, so nothing in a link is ever read as a command. Only http and https
// links are passed on.
class DesktopOpener {
public:
    // False with `error` when the link is refused or the opener cannot start.
    bool Open(const std::string& url, std::string& error);

private:
    void ReapFinished();

    // Openers usually pass the link to a running browser and exit at once; they are reaped
    // on later calls so none stays a zombie, without ever waiting on one.
    std::vector<pid_t> children_;
};

} // namespace engine
