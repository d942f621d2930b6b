/*
 * Checks the order in which DefaultDataDirectory takes its sources: the explicit argument, then
 * XDG_DATA_HOME, then HOME, then the user database. Each test sets up its environment through
 * scoped guards that put the previous values back on exit. The environment belongs to the whole
 * process, so these tests must not share it with other threads.
 */
#include "engine/store/SettingsStore.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace engine {
namespace {

// Sets or clears an environment variable for one scope.
class EnvOverride {
public:
    // Keeps the pointer `name` without copying the text, so the text must outlive the guard; the
    // tests pass literals. A null `value` unsets the variable while "" sets it to an empty string,
    // two states the cases tell apart.
    EnvOverride(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value != nullptr)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvOverride() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

private:
    const char* name_;
    // Empty if the variable was unset before, so the destructor unsets it again instead of leaving
    // an empty string.
    std::optional<std::string> old_;
};

TEST(DefaultDataDirectory, PrefersTheExplicitThenXdgThenHome) {
    struct Case {
        const char* name;
        const char* explicitDir;
        const char* xdg;
        const char* expected;
    };
    const Case cases[] = {
        {"explicit wins", "/games/data", "/xdg", "/games/data"},
        {"explicit relative kept", "profile", "/xdg", "profile"},
        {"empty explicit ignored", "", "/xdg", "/xdg/ironshift"},
        {"xdg", nullptr, "/xdg", "/xdg/ironshift"},
        {"xdg empty", nullptr, "", "/home/player/.local/share/ironshift"},
        {"xdg relative ignored", nullptr, "relative/data", "/home/player/.local/share/ironshift"},
        {"no xdg", nullptr, nullptr, "/home/player/.local/share/ironshift"},
    };
    EnvOverride home("HOME", "/home/player");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnvOverride xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(DefaultDataDirectory(c.explicitDir), std::filesystem::path(c.expected));
    }
}

TEST(DefaultDataDirectory, WithoutHomeFallsBackToTheUserDatabase) {
    EnvOverride xdg("XDG_DATA_HOME", nullptr);
    EnvOverride home("HOME", nullptr);
    const passwd* user = ::getpwuid(::getuid());
    if (user == nullptr)
        GTEST_SKIP() << "this user has no entry in the user database";
    EXPECT_EQ(DefaultDataDirectory(), std::filesystem::path(user->pw_dir) / ".local/share/ironshift");
}

} // namespace
} // namespace engine
