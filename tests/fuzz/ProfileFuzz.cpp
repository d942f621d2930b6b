// Fuzzes the profile reader: whatever bytes sit in settings.json, the store starts (from the
// file or empty), every log line is valid UTF-8 and nothing escapes.
#include "engine/core/JsonText.h"
#include "engine/core/Logger.h"
#include "engine/store/SettingsStore.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

const std::filesystem::path& Folder() {
    static const std::filesystem::path dir = [] {
        // Memory-backed when the machine has it: every input is written, read and saved.
        std::error_code ec;
        const auto base = std::filesystem::is_directory("/dev/shm", ec)
                              ? std::filesystem::path("/dev/shm")
                              : std::filesystem::temp_directory_path();
        auto d = base / ("ironshift-fuzz-profile-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto& dir = Folder();
    // A bad file is moved aside under a fresh name; start each input from an empty folder.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        std::filesystem::remove_all(entry.path(), ec);
    const auto file = dir / "settings.json";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::Logger log;
    engine::SettingsStore store({file, &log});
    for (const auto& line : log.Lines())
        if (!engine::IsValidUtf8(line.text) || line.text.find(file.string()) == std::string::npos) {
            std::fprintf(stderr, "fuzz: a profile message without the file or not UTF-8: %s\n",
                         engine::ValidUtf8(line.text).c_str());
            std::abort();
        }
    // What was read can be used and written back.
    (void)store.GetInt("Coins", 0);
    (void)store.GetFloat("Music", 0.5f);
    store.SetInt("Coins", 1);
    (void)store.Flush();
    return 0;
}
