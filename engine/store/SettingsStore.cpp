#include "engine/store/SettingsStore.h"

#include "engine/core/Logger.h"

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace engine {

namespace {

using Json = nlohmann::json;
using Value = std::variant<std::int32_t, float>;

std::string ErrnoText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

std::string Quoted(const std::string& key) {
    // Replacement keeps the message printable even for a key that is not valid UTF-8.
    return Json(key).dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool SameValue(const Value& a, const Value& b) {
    if (a.index() != b.index())
        return false;
    if (const auto* i = std::get_if<std::int32_t>(&a))
        return *i == std::get<std::int32_t>(b);
    // Bitwise, so that 0.0 and -0.0 count as different.
    return std::bit_cast<std::uint32_t>(std::get<float>(a)) ==
           std::bit_cast<std::uint32_t>(std::get<float>(b));
}

// Accepts exactly one flat object of integers and floats; anything else stops the parse with
// the first problem found.
class ProfileReader final : public nlohmann::json_sax<Json> {
public:
    std::map<std::string, Value> values;
    std::string problem;

    bool null() override { return Unusable("null"); }
    bool boolean(bool) override { return Unusable("a boolean"); }
    bool string(string_t&) override { return Unusable("a string"); }
    bool binary(binary_t&) override { return Unusable("binary data"); }
    bool start_array(std::size_t) override { return Unusable("an array"); }
    bool end_array() override { return false; }
    bool start_object(std::size_t) override { return depth_++ == 0 || Unusable("an object"); }
    bool end_object() override {
        --depth_;
        return true;
    }

    bool key(string_t& key) override {
        if (values.count(key) != 0) {
            problem = "key " + Quoted(key) + " appears twice";
            return false;
        }
        key_ = key;
        return true;
    }

    bool number_integer(number_integer_t value) override {
        if (value < std::numeric_limits<std::int32_t>::min() ||
            value > std::numeric_limits<std::int32_t>::max())
            return OutOfIntRange(std::to_string(value));
        return Keep(static_cast<std::int32_t>(value));
    }

    bool number_unsigned(number_unsigned_t value) override {
        if (value > static_cast<number_unsigned_t>(std::numeric_limits<std::int32_t>::max()))
            return OutOfIntRange(std::to_string(value));
        return Keep(static_cast<std::int32_t>(value));
    }

    bool number_float(number_float_t value, const string_t& text) override {
        // The parser hands over integers too long for 64 bits as floats; the text tells.
        if (text.find_first_of(".eE") == string_t::npos)
            return OutOfIntRange(text);
        if (std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max())) {
            problem = "key " + Quoted(key_) + " holds the float " + text + ", outside the float range";
            return false;
        }
        return Keep(static_cast<float>(value));
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
        // Drop the library's "[json.exception.parse_error.101] " tag, keep line and column.
        std::string text = error.what();
        std::size_t tagEnd = text.find("] ");
        problem = tagEnd == std::string::npos ? text : text.substr(tagEnd + 2);
        return false;
    }

private:
    bool Unusable(const char* what) {
        if (depth_ == 0)
            problem = std::string("the top level is ") + what + ", not an object";
        else
            problem = "key " + Quoted(key_) + " holds " + what + ", not an integer or a float";
        return false;
    }

    bool OutOfIntRange(const std::string& text) {
        if (depth_ == 0)
            return Unusable("a number");
        problem = "key " + Quoted(key_) + " holds the integer " + text + ", outside the 32-bit range";
        return false;
    }

    bool Keep(Value value) {
        if (depth_ == 0)
            return Unusable("a number");
        values.emplace(key_, value);
        return true;
    }

    int depth_ = 0;
    std::string key_;
};

// Every byte of the file, or the system's reason it could not be read; nullopt bytes and
// an empty reason mean there is no file.
struct ReadResult {
    std::optional<std::string> bytes;
    std::string problem;
};

ReadResult ReadWholeFile(const std::filesystem::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return {};
        return {std::nullopt, "cannot open it: " + ErrnoText(error)};
    }
    std::string bytes;
    char buffer[16384];
    while (true) {
        ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            int error = errno;
            ::close(fd);
            return {std::nullopt, "cannot read it: " + ErrnoText(error)};
        }
        if (count == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(fd);
    return {std::move(bytes), {}};
}

std::string Serialize(const std::map<std::string, Value>& values) {
    Json object = Json::object(); // std::map underneath, so keys come out sorted
    for (const auto& [key, value] : values) {
        if (const auto* i = std::get_if<std::int32_t>(&value))
            object[key] = *i;
        else
            object[key] = static_cast<double>(std::get<float>(value)); // exact; shortest text
    }
    return object.dump(2) + "\n";
}

// Empty when all went well, else what failed and why.
std::string WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t count = ::write(fd, text.data() + done, text.size() - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return ErrnoText(errno);
        done += static_cast<std::size_t>(count);
    }
    return {};
}

// Temporary file, sync, rename over the old file, sync the directory: a crash at any point
// leaves the old or the new contents under `path`, never a mix. Empty on success.
std::string ReplaceFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::path dir = path.parent_path();
    if (dir.empty())
        dir = ".";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec)
        return "cannot create directory " + dir.string() + ": " + ec.message();

    std::filesystem::path temp = path;
    temp += ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return "cannot create " + temp.string() + ": " + ErrnoText(errno);
    std::string problem = WriteAll(fd, text);
    if (!problem.empty())
        problem = "cannot write " + temp.string() + ": " + problem;
    else if (::fsync(fd) != 0)
        problem = "cannot sync " + temp.string() + ": " + ErrnoText(errno);
    if (::close(fd) != 0 && problem.empty())
        problem = "cannot close " + temp.string() + ": " + ErrnoText(errno);
    if (problem.empty() && std::rename(temp.c_str(), path.c_str()) != 0)
        problem = "cannot rename " + temp.string() + " over it: " + ErrnoText(errno);
    if (!problem.empty()) {
        ::unlink(temp.c_str());
        return problem;
    }

    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return "written, but cannot open directory " + dir.string() + " to sync it: " + ErrnoText(errno);
    if (::fsync(dirFd) != 0)
        problem = "written, but cannot sync directory " + dir.string() + ": " + ErrnoText(errno);
    ::close(dirFd);
    return problem;
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    ::gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

// Renames `from` to a fresh "<from>.corrupt-<UTC time>[-n]" without replacing any earlier
// kept file. Returns the new path, or nullopt with `problem` set.
std::optional<std::filesystem::path> MoveToFreshName(const std::filesystem::path& from,
                                                     std::string& problem) {
    std::string base = from.string() + ".corrupt-" + UtcStamp();
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        std::string to = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
            return to;
        int error = errno;
        if (error == EEXIST)
            continue;
        if (error == EINVAL || error == ENOSYS) {
            // The file system cannot refuse to replace; check first (only this process writes here).
            std::error_code ec;
            if (std::filesystem::exists(to, ec) || ec)
                continue;
            if (std::rename(from.c_str(), to.c_str()) == 0)
                return to;
            error = errno;
        }
        problem = ErrnoText(error);
        return std::nullopt;
    }
    problem = "too many kept files named " + base + "*";
    return std::nullopt;
}

} // namespace

SettingsStore::SettingsStore(Settings settings) : settings_(std::move(settings)) {
    Load();
}

void SettingsStore::Load() {
    ReadResult read = ReadWholeFile(settings_.file);
    std::string reason = read.problem;
    ProfileReader reader;
    if (!read.bytes) {
        if (reason.empty())
            return; // no file yet
    } else if (read.bytes->empty()) {
        reason = "the file is empty";
    } else if (!Json::sax_parse(*read.bytes, &reader, Json::input_format_t::json, true, false)) {
        reason = reader.problem;
    } else {
        values_ = std::move(reader.values);
        return;
    }
    std::string problem = KeepAside(reason);
    if (!problem.empty())
        Fail("settings: cannot use " + settings_.file.string() + " (" + reason +
             ") and cannot move it aside: " + problem + "; started from defaults and will not overwrite it");
}

std::string SettingsStore::KeepAside(const std::string& reason) {
    std::string problem;
    std::optional<std::filesystem::path> kept = MoveToFreshName(settings_.file, problem);
    if (!kept) {
        unmovedReason_ = reason;
        return problem;
    }
    unmovedReason_.clear();
    Fail("settings: cannot use " + settings_.file.string() + " (" + reason + "); kept it as " +
         kept->string() + " and started from defaults");
    // Put a good file back under the profile's name at the next flush.
    dirty_ = true;
    return {};
}

int SettingsStore::GetInt(const std::string& key, int defaultValue) const {
    auto found = values_.find(key);
    if (found == values_.end())
        return defaultValue;
    if (const auto* value = std::get_if<std::int32_t>(&found->second))
        return *value;
    if (typeWarned_.insert(key).second)
        Warn("settings: key " + Quoted(key) +
             " holds a float but was read as an integer; using the default " + std::to_string(defaultValue));
    return defaultValue;
}

float SettingsStore::GetFloat(const std::string& key, float defaultValue) const {
    auto found = values_.find(key);
    if (found == values_.end())
        return defaultValue;
    if (const auto* value = std::get_if<float>(&found->second))
        return *value;
    if (typeWarned_.insert(key).second)
        Warn("settings: key " + Quoted(key) +
             " holds an integer but was read as a float; using the default " +
             Json(static_cast<double>(defaultValue)).dump());
    return defaultValue;
}

void SettingsStore::SetInt(const std::string& key, int value) {
    Put(key, static_cast<std::int32_t>(value));
}

void SettingsStore::SetFloat(const std::string& key, float value) {
    if (!std::isfinite(value)) {
        Fail("settings: refused to store " + std::string(std::isnan(value) ? "NaN" : "an infinite float") +
             " under key " + Quoted(key) + "; the key keeps its previous value");
        return;
    }
    Put(key, value);
}

void SettingsStore::Put(const std::string& key, Value value) {
    auto found = values_.find(key);
    if (found != values_.end()) {
        if (SameValue(found->second, value))
            return;
        found->second = value;
    } else {
        // The file is UTF-8 text; a key that is not valid UTF-8 could never be written.
        try {
            (void)Json(key).dump();
        } catch (const Json::type_error&) {
            Fail("settings: refused key " + Quoted(key) + ": it is not valid UTF-8");
            return;
        }
        values_.emplace(key, value);
    }
    typeWarned_.erase(key);
    dirty_ = true;
}

bool SettingsStore::HasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

void SettingsStore::DeleteKey(const std::string& key) {
    if (values_.erase(key) != 0)
        dirty_ = true;
    typeWarned_.erase(key);
}

void SettingsStore::DeleteAll() {
    if (!values_.empty())
        dirty_ = true;
    values_.clear();
    typeWarned_.clear();
}

bool SettingsStore::Flush() {
    if (!unmovedReason_.empty()) {
        std::string reason = unmovedReason_;
        std::string problem = KeepAside(reason);
        if (!problem.empty()) {
            Fail("settings: cannot save " + settings_.file.string() + ": the unusable file there (" + reason +
                 ") still cannot be moved aside: " + problem);
            return false;
        }
    }
    if (!dirty_)
        return true;
    std::string problem = ReplaceFile(settings_.file, Serialize(values_));
    if (!problem.empty()) {
        Fail("settings: cannot save " + settings_.file.string() + ": " + problem);
        return false;
    }
    dirty_ = false;
    return true;
}

void SettingsStore::Warn(const std::string& text) const {
    if (settings_.log != nullptr)
        settings_.log->Warning(text);
}

void SettingsStore::Fail(const std::string& text) const {
    if (settings_.log != nullptr)
        settings_.log->Error(text);
}

std::filesystem::path DefaultDataDirectory(const char* explicitDir) {
    if (explicitDir != nullptr && *explicitDir != '\0')
        return explicitDir;
    // Relative values of these variables are to be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/')
        return std::filesystem::path(xdg) / "ironshift";
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
        const passwd* user = ::getpwuid(::getuid());
        home = user != nullptr ? user->pw_dir : nullptr;
    }
    std::filesystem::path base = home != nullptr ? std::filesystem::path(home) : std::filesystem::path(".");
    return base / ".local" / "share" / "ironshift";
}

} // namespace engine
