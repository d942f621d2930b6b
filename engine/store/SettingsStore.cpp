/*
 * Loads a flat JSON object of 32-bit integers and floats into a map, serves reads and writes from
 * that map, and replaces the file when a save is due. Construction clears a leftover temporary
 * file, then ReadFile supplies size-limited bytes and ProfileReader turns them into values; a file
 * that fails either step is renamed by KeepAside. Changes set dirty_, and Flush reaches Save
 * directly or, when coalescing, through a later CommitPending. While unmovedReason_ is set, Save
 * has to get the bad file out of the way before ReplaceFile may run. Problems travel as strings,
 * empty meaning success.
 */
#include "engine/store/SettingsStore.h"

#include "engine/core/JsonText.h"
#include "engine/core/Logger.h"
#include "engine/core/TextCursor.h"
#include "engine/store/PosixStoreFiles.h"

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
    // Escaped and cut: printable even for a key that is not valid UTF-8, short for a huge one.
    return QuoteText(key);
}

// The index test comes first because std::get throws on the wrong alternative. Integer 1 and float
// 1.0 therefore differ, and storing one over the other is a change.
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
    // `cursor` reads the text being parsed; it places a key given twice.
    ProfileReader(std::string_view text, const TextCursor& cursor) : text_(text), cursor_(cursor) {}

    // After a failed parse this still holds the keys read before the failure, so take it only when
    // sax_parse returned true.
    std::map<std::string, Value> values;
    std::string problem;

    bool null() override { return Unusable("null"); }
    bool boolean(bool) override { return Unusable("a boolean"); }
    bool string(string_t&) override { return Unusable("a string"); }
    bool binary(binary_t&) override { return Unusable("binary data"); }
    bool start_array(std::size_t) override { return Unusable("an array"); }
    // Not reached: start_array has already stopped the parse.
    bool end_array() override { return false; }
    // The outermost brace finds depth_ 0 and passes, leaving it at 1. In {"a":{}} the inner brace
    // finds 1, so the parse stops with key a named as holding an object.
    bool start_object(std::size_t) override { return depth_++ == 0 || Unusable("an object"); }
    bool end_object() override {
        --depth_;
        return true;
    }

    bool key(string_t& key) override {
        // Each accepted key has its value stored before the next key arrives, so this lookup sees
        // all earlier keys. Without it, emplace in Keep would silently retain the first value.
        if (values.count(key) != 0) {
            const std::string place = TextCursor::LineColumn(text_, cursor_.StringStart());
            const auto colon = place.find(':');
            problem = "key " + Quoted(key) + " appears twice (the second at line " + place.substr(0, colon) +
                      ", column " + place.substr(colon + 1) + ")";
            return false;
        }
        key_ = key;
        return true;
    }

    bool number_integer(number_integer_t value) override {
        // The library sends integers with a minus sign here and the others to number_unsigned. The
        // lowest one accepted is -2147483648.
        if (value < std::numeric_limits<std::int32_t>::min() ||
            value > std::numeric_limits<std::int32_t>::max())
            return OutOfIntRange(std::to_string(value));
        return Keep(static_cast<std::int32_t>(value));
    }

    bool number_unsigned(number_unsigned_t value) override {
        // The limit is cast to the unsigned type so that both sides compare alike: 2147483647
        // passes, 2147483648 does not.
        if (value > static_cast<number_unsigned_t>(std::numeric_limits<std::int32_t>::max()))
            return OutOfIntRange(std::to_string(value));
        return Keep(static_cast<std::int32_t>(value));
    }

    // A dot or an exponent makes a float, even in 1.0 or 1e2; 99999999999999999999 has neither and
    // is reported as an integer out of range.
    bool number_float(number_float_t value, const string_t& text) override {
        // The parser hands over integers too long for 64 bits as floats; the text tells.
        if (text.find_first_of(".eE") == string_t::npos)
            return OutOfIntRange(text);
        // Checked while still a double, since narrowing a value beyond the float range is
        // undefined. 1e39 is refused, the largest float being about 3.4e38.
        if (std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max())) {
            problem = "key " + Quoted(key_) + " holds the float " + text + ", outside the float range";
            return false;
        }
        return Keep(static_cast<float>(value));
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
        // Drop the library's "[json.exception.parse_error.101] " tag, keep line and column.
        // Its "last read" quotes the file's raw bytes: keep it short and valid UTF-8.
        std::string text = error.what();
        std::size_t tagEnd = text.find("] ");
        // Skips the two characters of "] "; a message without a tag is used whole.
        problem = ValidUtf8(Shortened(tagEnd == std::string::npos ? text : text.substr(tagEnd + 2), 300));
        return false;
    }

private:
    // Returns false so that a handler can pass the result straight on and stop the parse. At
    // depth_ 0 no object has been opened, so there is no key to name.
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

    // A bare 5 as the whole text arrives at depth_ 0 and is refused here; otherwise it would be
    // stored under a key_ that was never set.
    bool Keep(Value value) {
        if (depth_ == 0)
            return Unusable("a number");
        values.emplace(key_, value);
        return true;
    }

    // The text and the cursor belong to the caller and must outlive the reader.
    std::string_view text_;
    const TextCursor& cursor_;
    // Number of objects open: 0 before the top-level brace, 1 inside it.
    int depth_ = 0;
    std::string key_;
};

// Floats keep a dot or an exponent in the text, so 1.0 is written as 1.0 and loads as a float
// again, not as an integer. dump throws on a key that is not valid UTF-8; the parser and Put both
// keep such keys out of the map.
std::string Serialize(const std::map<std::string, Value>& values) {
    Json object = Json::object(); // std::map underneath, so keys come out sorted
    for (const auto& [key, value] : values) {
        if (const auto* i = std::get_if<std::int32_t>(&value))
            object[key] = *i;
        else
            object[key] = static_cast<double>(std::get<float>(value)); // exact; shortest text
    }
    // An empty map gives "{}" and a newline, which loads again as an empty profile.
    return object.dump(2) + "\n";
}

// The stamp is 15 characters plus a terminator, within the 32 available. It is only as fine as a
// second, so two calls can return the same text.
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
std::optional<std::filesystem::path> MoveToFreshName(StoreFiles& files, const std::filesystem::path& from,
                                                     std::string& problem) {
    std::string base = from.string() + ".corrupt-" + UtcStamp();
    // The first try uses the bare stamp, the second appends "-2", and the last "-1000".
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        std::string to = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        // The rename itself finds out whether the name is free; a separate check beforehand could
        // be outdated by the time of the rename.
        const int error = files.RenameNoReplace(from, to);
        if (error == 0)
            return to;
        if (error == EEXIST)
            continue;
        // An error other than a taken name ends the search at once.
        problem = ErrnoText(error);
        return std::nullopt;
    }
    problem = "too many kept files named " + base + "*";
    return std::nullopt;
}

const char* KindName(StoreFiles::Kind kind) {
    switch (kind) {
    case StoreFiles::Kind::Regular:
        return "a regular file";
    case StoreFiles::Kind::Directory:
        return "a directory";
    case StoreFiles::Kind::Fifo:
        return "a FIFO";
    case StoreFiles::Kind::CharacterDevice:
        return "a character device";
    case StoreFiles::Kind::BlockDevice:
        return "a block device";
    case StoreFiles::Kind::Socket:
        return "a socket";
    case StoreFiles::Kind::Other:
        break;
    }
    return "something other than a file";
}

// Appends to the file name, so settings.json gives settings.json.tmp in the same directory.
// ReplaceFile's rename then stays within one directory.
std::filesystem::path TemporaryOf(const std::filesystem::path& file) {
    std::filesystem::path temp = file;
    temp += ".tmp";
    return temp;
}

// A bare "settings.json" has an empty parent path; "." stands for the working directory, which can
// be opened and synced by that name.
std::filesystem::path DirectoryOf(const std::filesystem::path& file) {
    std::filesystem::path dir = file.parent_path();
    return dir.empty() ? std::filesystem::path(".") : dir;
}

} // namespace

SettingsStore::SettingsStore(Settings settings) : settings_(std::move(settings)) {
    // Read from the member, because the parameter has been moved from.
    files_ = settings_.files;
    if (files_ == nullptr) {
        ownFiles_ = std::make_unique<PosixStoreFiles>();
        files_ = ownFiles_.get();
    }
    // Both calls use files_, so it must be set before them.
    RemoveLeftoverTemporary();
    Load();
}

// The result is dropped, so a failure here shows only in the log. The log and any supplied file
// operations must still exist at this point.
SettingsStore::~SettingsStore() {
    CommitPending();
}

void SettingsStore::RemoveLeftoverTemporary() {
    // Only a save that was cut short leaves it; it holds nothing the file does not.
    const std::filesystem::path temp = TemporaryOf(settings_.file);
    const int error = files_->Remove(temp);
    if (error == 0) {
        if (settings_.log != nullptr)
            settings_.log->Info("settings: removed " + temp.string() + ", left by a save that was cut short");
    } else if (error != ENOENT && error != ENOTDIR) {
        Warn("settings: cannot remove " + temp.string() +
             ", left by a save that was cut short: " + ErrnoText(error));
    }
}

// `exists` stays false only when no file is there. An open that fails for another reason, such as
// missing permission, sets it, so Load treats the file as unusable, not as absent.
std::string SettingsStore::ReadFile(std::string& bytes, bool& exists) {
    exists = false;
    int handle = -1;
    int error = files_->OpenForReading(settings_.file, handle);
    if (error == ENOENT || error == ENOTDIR)
        return {};
    exists = true;
    if (error != 0)
        return "cannot open it: " + ErrnoText(error);
    std::string problem;
    StoreFiles::Status status;
    // Inspects the open handle, not the path, so kind and size belong to the very file that is
    // read below.
    error = files_->Stat(handle, status);
    if (error != 0) {
        problem = "cannot inspect it: " + ErrnoText(error);
    } else if (status.kind == StoreFiles::Kind::Directory) {
        problem = "cannot read it: " + ErrnoText(EISDIR);
    } else if (status.kind != StoreFiles::Kind::Regular) {
        problem = std::string("it is ") + KindName(status.kind) + ", not a regular file";
    } else if (status.size > settings_.maxFileBytes) {
        problem = "it is " + std::to_string(status.size) + " bytes, more than the " +
                  std::to_string(settings_.maxFileBytes) + " a profile may have";
    } else {
        // Read one byte past the limit, so a file that grows while it is read is caught too.
        char buffer[16384];
        // The limit is checked before appending, so bytes never grows past maxFileBytes. With a
        // limit of 100 and 90 bytes held, a chunk of 11 ends the loop with a problem.
        while (problem.empty()) {
            std::size_t got = 0;
            error = files_->Read(handle, buffer, sizeof buffer, got);
            if (error != 0)
                problem = "cannot read it: " + ErrnoText(error);
            else if (got == 0)
                break;
            else if (bytes.size() + got > settings_.maxFileBytes)
                problem = "it holds more than the " + std::to_string(settings_.maxFileBytes) +
                          " bytes a profile may have";
            else
                bytes.append(buffer, got);
        }
    }
    // Reached on each path after a successful open, so the handle is not leaked. The result is
    // ignored because nothing was written.
    files_->Close(handle);
    // Partial contents are not handed back along with a problem.
    if (!problem.empty())
        bytes.clear();
    return problem;
}

void SettingsStore::Load() {
    std::string bytes;
    bool exists = false;
    std::string reason = ReadFile(bytes, exists);
    // The cursor and the reader both refer to `bytes`, which must stay unchanged until parsing is
    // done.
    TextCursor cursor(bytes);
    ProfileReader reader(bytes, cursor);
    // An absent file is no failure: dirty_ stays false, and no file is written until something
    // changes.
    if (!exists) {
        return; // no file yet
    } else if (!reason.empty()) {
        // kept aside below
    } else if (bytes.empty()) {
        reason = "the file is empty";
    } else if (!Json::sax_parse(cursor.Begin(), cursor.End(), &reader, Json::input_format_t::json, true,
                                false)) {
        // The strict parse also refuses text after the closing brace, and comments. The values
        // read up to the problem are dropped with the reader.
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
    std::optional<std::filesystem::path> kept = MoveToFreshName(*files_, settings_.file, problem);
    if (!kept) {
        // Makes Save retry the move before it writes. The reason must not be empty, as an empty
        // unmovedReason_ means nothing is in the way.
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
    // insert reports true only for a key not yet in the set, so a read made once a frame logs
    // once. Put and the delete methods take the key out again.
    if (typeWarned_.insert(key).second)
        Warn("settings: key " + Quoted(key) +
             " holds a float but was read as an integer; using the default " + std::to_string(defaultValue));
    return defaultValue;
}

float SettingsStore::GetFloat(const std::string& key, float defaultValue) const {
    auto found = values_.find(key);
    if (found == values_.end())
        return defaultValue;
    // Integers are not converted: a file holding 1 where 1.0 was meant yields the default.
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
    // The library would write NaN or an infinity as null, and ProfileReader would then refuse the
    // whole file at the next start.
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
        // Storing an equal value leaves dirty_ alone, so setting the same value repeatedly causes
        // no save.
        if (SameValue(found->second, value))
            return;
        found->second = value;
    } else {
        // The file is UTF-8 text; a key that is not valid UTF-8 could never be written.
        try {
            (void)Json(key).dump();
        } catch (const Json::type_error&) {
            // The trial dump above threw. Only new keys are tried, as one already in the map has
            // passed this check or the parser.
            Fail("settings: refused key " + Quoted(key) + ": it is not valid UTF-8");
            return;
        }
        values_.emplace(key, value);
    }
    // The type may have changed, so a later wrong-type read is worth a new warning.
    typeWarned_.erase(key);
    dirty_ = true;
}

bool SettingsStore::HasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

void SettingsStore::DeleteKey(const std::string& key) {
    // Deleting an absent key changes nothing and must not cause a save.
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
    if (settings_.coalesceFlushes) {
        // True here means only that the request was noted; the outcome of the write comes from
        // CommitPending.
        flushWanted_ = true;
        return true;
    }
    return Save();
}

bool SettingsStore::CommitPending() {
    if (!flushWanted_)
        return true;
    // Cleared before saving, so a failed save waits for another Flush instead of being retried at
    // each commit. dirty_ stays set, so that Flush still has something to write.
    flushWanted_ = false;
    return Save();
}

bool SettingsStore::Save() {
    std::string problem;
    if (!unmovedReason_.empty()) {
        // A copy is needed: KeepAside clears unmovedReason_ and afterwards still uses its argument
        // in the message.
        std::string reason = unmovedReason_;
        std::string moveProblem = KeepAside(reason);
        if (!moveProblem.empty())
            problem = "the unusable file there (" + reason + ") still cannot be moved aside: " + moveProblem;
    }
    // A successful KeepAside has just set dirty_, so a fresh file is written even if no value
    // changed.
    if (problem.empty() && dirty_) {
        const std::string text = Serialize(values_);
        if (text.size() > settings_.maxFileBytes)
            // A file the next start would refuse is no save at all.
            problem = "the profile would take " + std::to_string(text.size()) + " bytes, more than the " +
                      std::to_string(settings_.maxFileBytes) + " a profile may have";
        else
            problem = ReplaceFile(text);
    }
    if (!problem.empty()) {
        const std::string text = "settings: cannot save " + settings_.file.string() + ": " + problem;
        // The whole text is compared, so the same problem is only counted, while a different one,
        // or the same with another byte count, is logged anew.
        if (text != lastFailure_) {
            Fail(text + "; the game goes on with the profile in memory and tries again at the next save" +
                 (lastFailure_.empty() ? "" : " (this message is not repeated)"));
            lastFailure_ = text;
            failuresSince_ = 0;
        } else {
            ++failuresSince_;
        }
        return false;
    }
    // Cleared only once no problem is left; a failed save keeps the changes due for the next one.
    dirty_ = false;
    if (!lastFailure_.empty()) {
        // The failure that was logged is not in failuresSince_, hence the 1: one logged and two
        // silent failures make 3.
        if (settings_.log != nullptr)
            settings_.log->Info("settings: saved " + settings_.file.string() + " again, after " +
                                std::to_string(failuresSince_ + 1) + " failed saves");
        lastFailure_.clear();
        failuresSince_ = 0;
    }
    return true;
}

// Temporary file, sync, rename over the old file, sync the directory: a crash at any point
// leaves the old or the new contents under the file's name, never a mix. Empty on success.
std::string SettingsStore::ReplaceFile(const std::string& text) {
    const std::filesystem::path dir = DirectoryOf(settings_.file);
    // Done at each save, so a directory deleted while the program runs is created again.
    int error = files_->MakeDirectories(dir);
    if (error != 0)
        return "cannot create directory " + dir.string() + ": " + ErrnoText(error);

    const std::filesystem::path temp = TemporaryOf(settings_.file);
    int handle = -1;
    error = files_->CreateNew(temp, handle);
    if (error == EEXIST) {
        // What a cut-short save left, or anything planted there: the name goes, never what
        // a link points to.
        files_->Remove(temp);
        error = files_->CreateNew(temp, handle);
    }
    if (error != 0)
        return "cannot create " + temp.string() + ": " + ErrnoText(error);
    std::string problem;
    // Write may take less than offered: if 4 of 10 bytes go through, the next round offers the
    // remaining 6. A count of 0 without an error is turned into EIO, or the loop would never end.
    for (std::size_t done = 0; done < text.size() && problem.empty();) {
        std::size_t count = 0;
        error = files_->Write(handle, text.data() + done, text.size() - done, count);
        if (error != 0)
            problem = "cannot write " + temp.string() + ": " + ErrnoText(error);
        else if (count == 0)
            problem = "cannot write " + temp.string() + ": " + ErrnoText(EIO);
        done += count;
    }
    // The data must be on the device before the rename; otherwise a crash could leave the new name
    // pointing at missing contents.
    if (problem.empty() && (error = files_->Sync(handle)) != 0)
        problem = "cannot sync " + temp.string() + ": " + ErrnoText(error);
    // Closes after a failure too, but the first problem is the one reported.
    error = files_->Close(handle);
    if (error != 0 && problem.empty())
        problem = "cannot close " + temp.string() + ": " + ErrnoText(error);
    if (problem.empty() && (error = files_->Rename(temp, settings_.file)) != 0)
        problem = "cannot rename " + temp.string() + " over it: " + ErrnoText(error);
    if (!problem.empty()) {
        // The rename has not happened, so the old file is untouched and only the temporary goes.
        files_->Remove(temp);
        return problem;
    }
    // The new contents are already in place here. Returning a problem keeps dirty_ set, so the
    // next save writes and syncs again.
    if ((error = files_->SyncDirectory(dir)) != 0)
        return "written, but cannot sync directory " + dir.string() + ": " + ErrnoText(error);
    return {};
}

// Built from memory, so changes not yet saved are included.
std::string SettingsStore::Contents() const {
    return Serialize(values_);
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
    // HOME unset or relative falls back to the user's entry in the password database, and without
    // an entry to the working directory, giving ./.local/share/ironshift.
    if (home == nullptr || home[0] != '/') {
        const passwd* user = ::getpwuid(::getuid());
        home = user != nullptr ? user->pw_dir : nullptr;
    }
    // Copies the text, since pw_dir points into storage that a later getpwuid call may overwrite.
    std::filesystem::path base = home != nullptr ? std::filesystem::path(home) : std::filesystem::path(".");
    return base / ".local" / "share" / "ironshift";
}

} // namespace engine
