/*
 * Turns the outcome of a run into one JSON object and writes it to disk. Build takes the clock,
 * singletons and log from the world and the script's outcome from the RunResult, then lets the
 * report sources add to the same object. Optional keys such as the script or the state hashes are
 * left out when there is nothing to tell, while the lists of failures and skipped input are
 * written even when empty. Write is a separate step, so a caller can still change the object in
 * between.
 */
#include "app/Report.h"

#include "engine/core/ReportSource.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"

#include <exception>
#include <fstream>

namespace app {

// input.world and input.result are dereferenced at once, so both must be set. Only scenes may be
// null, which gives index -1 and an empty name.
nlohmann::json Report::Build(const Input& input) {
    using nlohmann::json;
    engine::World& world = *input.world;
    const RunResult& result = *input.result;
    json report = json::object();
    report["scene"] = {{"index", input.scenes ? input.scenes->ActiveSceneIndex() : -1},
                       {"name", input.scenes ? input.scenes->ActiveSceneName() : std::string()}};
    report["time"] = world.Time().time;
    report["unscaledTime"] = world.Time().unscaledTime;
    report["timeScale"] = world.Time().timeScale;
    report["frameCount"] = world.Time().frameCount;
    report["exitCode"] = input.exitCode;
    if (!input.stateHash.empty())
        report["stateHash"] = input.stateHash;
    if (!input.stateHashes.empty()) {
        json hashes = json::array();
        for (const auto& [frame, hash] : input.stateHashes)
            hashes.push_back({{"frame", frame}, {"hash", hash}});
        report["stateHashes"] = std::move(hashes);
    }
    report["quit"] = result.quit;
    report["frameLimitHit"] = result.frameLimitHit;
    if (!input.script.empty())
        report["script"] = {
            {"file", input.script}, {"completed", result.completed}, {"lastLine", result.lastLine}};
    // Named only when the last finished command came from a file other than the main script,
    // because lastLine then counts lines in that other file.
    if (!input.script.empty() && !result.lastFile.empty() && result.lastFile != input.script)
        report["script"]["lastFile"] = result.lastFile;
    if (result.error)
        report["error"] = result.error->What();
    report["expectations"] = {{"passed", result.passed}, {"failed", result.failures.size()}};
    json failures = json::array();
    for (const auto& f : result.failures) {
        json entry = {{"line", f.line}, {"expect", f.expect}, {"actual", f.actual}};
        if (!f.reason.empty())
            entry["reason"] = f.reason;
        if (!f.file.empty() && f.file != input.script)
            entry["file"] = f.file;
        failures.push_back(std::move(entry));
    }
    report["failures"] = std::move(failures);
    json skipped = json::array();
    for (const auto& s : result.skipped) {
        json entry = {{"line", s.line}, {"command", s.command}, {"object", s.object}, {"reason", s.reason}};
        if (!s.file.empty() && s.file != input.script)
            entry["file"] = s.file;
        skipped.push_back(std::move(entry));
    }
    report["skippedInput"] = std::move(skipped);
    report["heldKeys"] = result.heldKeys;
    report["heldButtons"] = result.heldButtons;
    report["heldAxes"] = result.axes;
    json singletons = json::object();
    for (const auto& s : world.Types().Singletons()) {
        // A singleton that cannot be made or read is noted, not fatal: the report still goes out.
        try {
            const void* instance = s.instance();
            singletons[s.name] = instance ? s.type->Dump(instance) : json(nullptr);
        } catch (const std::exception& e) {
            singletons[s.name] = {{"error", e.what()}};
        }
    }
    report["singletons"] = std::move(singletons);
    json log = json::array();
    for (const auto& line : world.Log().Lines())
        log.push_back({{"level", engine::ToString(line.level)}, {"text", line.text}});
    report["log"] = std::move(log);
    // The sources come last, so each finds the keys above already in place.
    for (const engine::ReportSource* source : input.sources)
        source->AddToReport(report);
    return report;
}

bool Report::Write(const std::filesystem::path& file, const nlohmann::json& report, std::string& error) {
    std::ofstream out(file, std::ios::trunc);
    if (out)
        // Log lines and values may quote any bytes a file held; the report is written whatever they are.
        out << report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    // Closing flushes what is still buffered, so a disk that fills up on the last bytes shows in
    // the test below. A file that never opened ends there too, since its stream stays in the
    // failed state.
    out.close();
    if (!out) {
        error = file.string() + ": cannot write the report";
        return false;
    }
    return true;
}

} // namespace app
