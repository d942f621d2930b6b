#include "app/App.h"

#include "app/ArenaBench.h"
#include "app/BuildTable.h"
#include "app/InputBot.h"
#include "app/Options.h"
#include "app/ProfileReport.h"
#include "app/Registration.h"
#include "app/Report.h"
#include "app/ScenarioRunner.h"
#include "app/ScratchDirectory.h"
#include "app/ScriptFile.h"
#include "app/SessionRecorder.h"
#include "app/SessionReplay.h"
#include "app/StateHash.h"
#include "app/WindowedPlay.h"
#include "engine/core/FrameProfiler.h"
#include "engine/core/JsonText.h"
#include "engine/core/World.h"
#include "engine/platform/AllocationCounter.h"
#include "engine/platform/MemoryUse.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PosixStoreFiles.h"
#include "engine/store/SettingsStore.h"
#include "engine/window/Window.h"
#include "game/core/GameManager.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <limits>
#include <sstream>

#ifndef IRONSHIFT_VERSION
#define IRONSHIFT_VERSION "unknown"
#endif
#ifndef IRONSHIFT_CONTENT_DIR
#define IRONSHIFT_CONTENT_DIR "content"
#endif

namespace app {

namespace {

constexpr int ExitFailed = 1;
constexpr int ExitBadInput = 2;
// Frames of the fallback demo when the demo playthrough is missing.
constexpr int DemoFrames = 120;

bool ReadScript(const std::string& file, Script& script, std::string& error) {
    if (auto fault = ScriptFile::Read(file, script)) {
        error = fault->line == 0 ? fault->file + ": " + fault->message : fault->What();
        return false;
    }
    return true;
}

// The demo playthrough, or an empty script (a fixed number of frames) when it is missing.
bool ReadDemo(const std::filesystem::path& content, Script& script, std::ostream& out, std::string& error) {
    const std::filesystem::path demoFile = content / "demo" / "playthrough.txt";
    if (!std::filesystem::exists(demoFile)) {
        out << "ironshift: headless demo: " << demoFile.string() << " is missing; running " << DemoFrames
            << " frames of the start scene\n";
        return true;
    }
    if (!ReadScript(demoFile.string(), script, error))
        return false;
    out << "ironshift: headless demo: playing " << demoFile.string() << "\n";
    return true;
}

bool UsesScreenshots(const Script& script) {
    for (const Command& c : script.commands)
        if (c.kind == CommandKind::Screenshot)
            return true;
    return false;
}

// Every scripted input goes to the recording before it goes to the game.
void RecordScriptedInput(InputHooks& hooks, SessionRecorder& recorder) {
    SessionRecorder* r = &recorder;
    auto widget = [r](const char* action, std::function<std::string(engine::GameObject&)> hook) {
        return [r, action, hook](engine::GameObject& target) {
            r->Widget(action, target);
            return hook(target);
        };
    };
    if (hooks.click)
        hooks.click = widget("click", hooks.click);
    if (hooks.pointerDown)
        hooks.pointerDown = widget("down", hooks.pointerDown);
    if (hooks.pointerUp)
        hooks.pointerUp = widget("up", hooks.pointerUp);
    if (auto slider = hooks.slider)
        hooks.slider = [r, slider](engine::GameObject& target, float value) {
            r->Widget("slider", target, value);
            return slider(target, value);
        };
    if (auto key = hooks.key)
        hooks.key = [r, key](const std::string& name, bool down) {
            r->Key(name, down);
            key(name, down);
        };
    if (auto mouse = hooks.mouseMove)
        hooks.mouseMove = [r, mouse](float dx, float dy) {
            r->MouseMove({dx, dy});
            mouse(dx, dy);
        };
    if (auto touch = hooks.touch)
        hooks.touch = [r, touch](int finger, const std::string& phase, float x, float y) {
            const auto kind = phase == "down"   ? engine::TouchPhase::Began
                              : phase == "move" ? engine::TouchPhase::Moved
                                                : engine::TouchPhase::Ended;
            r->Touch(finger, kind, {x, y});
            touch(finger, phase, x, y);
        };
    if (auto axis = hooks.axis)
        hooks.axis = [r, axis](const std::string& name, float value) {
            r->Axis(name, value);
            axis(name, value);
        };
    if (auto button = hooks.button)
        hooks.button = [r, button](const std::string& name, bool held) {
            r->Button(name, held);
            button(name, held);
        };
}

// Takes over what a recorded session started from, so the replay starts the same way.
bool StartLikeTheRecording(const SessionReplay& replay, const std::string& file, Options& options,
                           bool& recordServices, std::string& error) {
    const nlohmann::json& start = replay.Start();
    auto fail = [&](const std::string& field, const std::string& expected) {
        error = file + ":1: \"" + field + "\": expected " + expected;
        return false;
    };
    if (!start.contains("seed") || !start["seed"].is_number_unsigned())
        return fail("seed", "a whole number of 0 or more");
    options.seed = start["seed"].get<std::uint64_t>();
    if (!start.contains("scene") || !start["scene"].is_number_integer() ||
        start["scene"].get<std::int64_t>() < 0 || start["scene"].get<std::int64_t>() > 1000)
        return fail("scene", "a build index");
    options.scene = start["scene"].get<int>();
    if (!start.contains("level") || !start["level"].is_number_integer() ||
        start["level"].get<std::int64_t>() < 0 || start["level"].get<std::int64_t>() > 1000000)
        return fail("level", "0 (none) or a level number");
    options.level = start["level"].get<int>();
    engine::PlatformKind kind;
    if (!start.contains("platform") || !start["platform"].is_string() ||
        !engine::ParsePlatformKind(start["platform"].get<std::string>(), kind))
        return fail("platform", "desktop, android, ios or other");
    options.platform = start["platform"].get<std::string>();
    if (!start.contains("services") || (start["services"] != "local" && start["services"] != "recording"))
        return fail("services", "\"local\" or \"recording\"");
    recordServices = start["services"] == "recording";
    if (!start.contains("profile") || !start["profile"].is_object())
        return fail("profile", "the stored profile, an object");
    for (const auto& [key, value] : start["profile"].items()) {
        // As the store holds them: 32-bit integers and finite floats.
        const bool integer =
            value.is_number_integer() && !value.is_number_unsigned()
                ? value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                      value.get<std::int64_t>() <= std::numeric_limits<int>::max()
                : value.is_number_unsigned() && value.get<std::uint64_t>() <= std::numeric_limits<int>::max();
        const bool real =
            value.is_number_float() && std::isfinite(value.get<double>()) &&
            std::abs(value.get<double>()) <= static_cast<double>(std::numeric_limits<float>::max());
        if (!integer && !real)
            return fail("profile", "32-bit integers and floats only (key " + engine::QuoteText(key) + ")");
    }
    options.sceneFiles.clear();
    if (start.contains("sceneFiles")) {
        if (!start["sceneFiles"].is_array())
            return fail("sceneFiles", "a list of [INDEX, PATH]");
        for (const auto& entry : start["sceneFiles"]) {
            if (!entry.is_array() || entry.size() != 2 || !entry[0].is_number_integer() ||
                entry[0].get<std::int64_t>() < 0 || entry[0].get<std::int64_t>() > 1000 ||
                !entry[1].is_string())
                return fail("sceneFiles", "a list of [INDEX, PATH]");
            options.sceneFiles.emplace_back(entry[0].get<int>(), entry[1].get<std::string>());
        }
    }
    options.headless = true;
    return true;
}

// What the session starts from, for the first line of a recording.
nlohmann::json RecordingStart(const Options& options, const ModuleSettings& settings,
                              const engine::SettingsStore& store) {
    nlohmann::json sceneFiles = nlohmann::json::array();
    for (const auto& [index, path] : options.sceneFiles)
        sceneFiles.push_back({index, path});
    return {{"build", IRONSHIFT_VERSION},
            {"seed", options.seed},
            {"platform", engine::ToString(settings.platform)},
            {"scene", options.scene},
            {"level", options.level},
            {"services", settings.recordServices ? "recording" : "local"},
            {"sceneFiles", std::move(sceneFiles)},
            {"profile", nlohmann::json::parse(store.Contents())}};
}

// Puts a recorded profile into the replay's store, as the session found it on the device.
void LoadProfile(const nlohmann::json& profile, engine::SettingsStore& store) {
    for (const auto& [key, value] : profile.items()) {
        if (value.is_number_integer() && value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
            value.get<std::int64_t>() <= std::numeric_limits<int>::max())
            store.SetInt(key, value.get<int>());
        else
            store.SetFloat(key, value.get<float>());
    }
    store.Flush();
    store.CommitPending();
}

void PrintMemory(std::int64_t frame, std::ostream& out) {
    const engine::MemoryUse use = engine::MemoryUse::Now();
    out << "ironshift: memory at frame " << frame << ": heap " << use.heapBytes << " bytes, resident "
        << use.residentBytes << " bytes\n";
}

std::string Seconds(double s) {
    std::ostringstream o;
    o << std::fixed << std::setprecision(2) << s << " s";
    return o.str();
}

} // namespace

int RunApp(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const std::uint64_t startTicks = engine::FrameProfiler::Ticks(); // for the profile's first-frame figure
    // One line on stderr names the fault; when there are more (a scene file with several
    // problems), stdout lists them all.
    Options options;
    auto bad = [&out, &err, &options](const std::string& raw) {
        // Messages quote names and values from files; what is printed stays valid UTF-8.
        const std::string message = engine::ValidUtf8(raw);
        if (!options.report.empty()) {
            // The run ended before it began; the report still says why.
            std::string problem;
            nlohmann::json refusal = {{"exitCode", ExitBadInput}, {"error", message}};
            if (!Report::Write(options.report, refusal, problem))
                err << "ironshift: " << problem << "\n";
        }
        const std::size_t newline = message.find('\n');
        if (newline == std::string::npos) {
            err << "ironshift: " << message << "\n";
            return ExitBadInput;
        }
        std::size_t more = 0;
        for (std::size_t i = newline; i < message.size(); ++i)
            if (message[i] == '\n' && i + 1 < message.size())
                ++more;
        out << message << (message.back() == '\n' ? "" : "\n");
        err << "ironshift: " << message.substr(0, newline) << " (and " << more
            << " more, listed on stdout)\n";
        return ExitBadInput;
    };
    std::string error;
    if (!Options::Parse(args, options, error))
        return bad(error);
    if (options.help) {
        out << Options::Help();
        return 0;
    }
    if (options.version) {
        out << "ironshift " << IRONSHIFT_VERSION << "\n";
        return 0;
    }
    SessionReplay replay;
    bool replayRecordsServices = false;
    if (!options.replay.empty()) {
        if (!SessionReplay::Read(options.replay, replay, error))
            return bad(error);
        if (!StartLikeTheRecording(replay, options.replay, options, replayRecordsServices, error))
            return bad(error);
    }
    const std::filesystem::path content =
        options.contentDir.empty() ? IRONSHIFT_CONTENT_DIR : options.contentDir;

    // The script, or the demo when neither a script nor a frame count is given and no
    // window is tried (or it does not open).
    const bool tryWindow = !options.headless && options.script.empty() && options.bot < 0;
    Script script;
    bool demo = false;
    if (!options.script.empty()) {
        if (!ReadScript(options.script, script, error))
            return bad(error);
    } else if (options.frames < 0 && !tryWindow && options.replay.empty()) {
        demo = true;
        if (!ReadDemo(content, script, out, error))
            return bad(error);
    }

    // A save that meets a file-size limit fails with a message instead of ending the game.
    engine::IgnoreFileSizeLimitSignal();
    // A replay never touches the player's own profile: it plays in a directory of its own.
    std::unique_ptr<ScratchDirectory> replayDir;
    if (!options.replay.empty()) {
        if (options.dataDir.empty()) {
            replayDir = std::make_unique<ScratchDirectory>(error);
            if (!error.empty())
                return bad("--replay: " + error);
            options.dataDir = replayDir->Path().string();
        } else if (std::filesystem::exists(std::filesystem::path(options.dataDir) / "settings.json")) {
            return bad(
                "--replay: --data-dir " + options.dataDir +
                " already holds a profile; a replay starts from the recorded one: name an empty directory");
        }
    }
    const std::filesystem::path dataDir =
        engine::DefaultDataDirectory(options.dataDir.empty() ? nullptr : options.dataDir.c_str());
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec)
        return bad("--data-dir " + dataDir.string() + ": cannot create it: " + ec.message());

    std::vector<engine::SceneEntry> build;
    if (!BuildTable::Load(content / "scenes" / "build.json", build, error))
        return bad(error);

    engine::World world(engine::WorldSettings{options.seed});
    // Warnings and errors show as they happen; stderr is kept for the fault that ends a run.
    world.Log().AddSink([&out](const engine::LogLine& line) {
        if (line.level != engine::LogLevel::Info)
            out << "ironshift: " << engine::ToString(line.level) << ": " << line.text << "\n";
    });
    // The window, before the modules, so they know whether to make sound. A script gets an
    // unseen one only for its screenshots.
    std::unique_ptr<engine::Window> window;
    if (tryWindow || UsesScreenshots(script)) {
        window = OpenGameWindow(world, tryWindow ? WindowUse::Play : WindowUse::OffScreen, !options.fpsReport,
                                options.windowWidth, options.windowHeight, error);
        if (!window && tryWindow) {
            out << "ironshift: " << error << "; running headless\n";
            demo = options.frames < 0;
            if (demo && !ReadDemo(content, script, out, error))
                return bad(error);
        } else if (!window) {
            out << "ironshift: " << error << "; screenshots are skipped\n";
        }
    }
    const bool playing = window && tryWindow;
    // A player at the window sees the first frame before the work it does not need: the
    // sound device and the checks of the other scene files follow it. Every other run (the
    // headless ones, the scenarios' frames, the arena) readies everything first, as before.
    const bool showFirst = playing && options.bench != "arena";
    const std::uint64_t windowTicks = engine::FrameProfiler::Ticks(); // the start-up's parts, for the profile
    engine::SettingsStore::Settings storeSettings{dataDir / "settings.json", &world.Log()};
    // Saved once a frame (ProfileSaver), however many changes the frame made.
    storeSettings.coalesceFlushes = true;
    engine::SettingsStore store(storeSettings);
    if (!options.replay.empty())
        LoadProfile(replay.Start()["profile"], store);

    ModuleSettings moduleSettings;
    moduleSettings.scenes = build;
    moduleSettings.store = &store;
    moduleSettings.contentDir = content;
    moduleSettings.dataDir = dataDir;
    moduleSettings.recordServices =
        options.replay.empty() ? !options.script.empty() || demo : replayRecordsServices;
    moduleSettings.audible = playing;
    moduleSettings.showFirst = showFirst;
    if (!options.platform.empty())
        engine::ParsePlatformKind(options.platform, moduleSettings.platform);
    // Taken before the modules load the profile, as the device held it.
    const nlohmann::json recordingStart = RecordingStart(options, moduleSettings, store);
    Modules modules;
    // Declared after the world and the modules, so it lets go of them first.
    struct Release {
        ~Release() { ReleaseModules(); }
    } release;
    if (!RegisterModules(world, moduleSettings, modules, error))
        return bad(error);
    const std::uint64_t modulesTicks = engine::FrameProfiler::Ticks();
    if (options.bench == "arena") {
        ArenaOptions arena = ArenaOptionsFrom(options, content);
        arena.window = playing ? window.get() : nullptr;
        return RunArenaBench(world, modules, arena, out, err);
    }

    // The frame profile: from the first frame; the start scene's load is timed on its own.
    std::unique_ptr<engine::FrameProfiler> profiler;
    if (!options.profile.empty()) {
        engine::FrameProfilerSettings profilerSettings;
        profilerSettings.reserveFrames =
            options.frames > 0 ? static_cast<std::size_t>(options.frames) + 1 : 1 << 16;
        profilerSettings.allocationCount = &engine::AllocationCounter::Total;
        profiler = std::make_unique<engine::FrameProfiler>(profilerSettings);
    }

    for (const auto& [index, path] : options.sceneFiles)
        if (!modules.scenes->OverrideFile(index, path, error))
            return bad("--scene-file " + std::to_string(index) + "=" + path + ": " + error);
    std::vector<StartupTask>& later = modules.later;
    auto checkScenes = [&modules](std::string& problem) {
        return modules.scenes->ValidateAll(problem);
    };
    if (!showFirst && !checkScenes(error))
        return bad(error);
    if (showFirst) // first of all, so a broken file ends the run before the sound device opens
        later.insert(later.begin(), {"scene checks", checkScenes});
    if (!modules.scenes->Entry(options.scene))
        return bad("--scene " + std::to_string(options.scene) +
                   ": no scene with that build index (the build has 0.." +
                   std::to_string(modules.scenes->SceneCountInBuild() - 1) + ")");

    SessionRecorder* recording = nullptr; // set below when --record is given
    RunnerSettings runnerSettings;
    std::unique_ptr<InputBot> bot;
    runnerSettings.beforeFrame = [&recording, &bot](float seconds) {
        if (bot)
            bot->Step(seconds);
        if (recording)
            recording->Frame(seconds);
    };
    runnerSettings.frameTime = 1.0f / static_cast<float>(options.fps);
    runnerSettings.frameLimit = options.frames;
    runnerSettings.trace = demo;
    std::vector<std::pair<std::int64_t, std::string>> hashes;
    runnerSettings.afterFrame = [&] {
        const std::int64_t frame = world.Time().frameCount;
        if (options.hashEvery > 0 && frame % options.hashEvery == 0) {
            hashes.emplace_back(frame, StateHash::Text(StateHash::Of(world, &store)));
            out << "ironshift: state hash at frame " << frame << ": " << hashes.back().second << "\n";
        }
        if (options.memoryEvery > 0 && frame % options.memoryEvery == 0)
            PrintMemory(frame, out);
    };
    ScenarioRunner runner(world, modules.scenes, runnerSettings, out);
    runner.Input() = modules.input;
    runner.SetQuitCheck(modules.quitRequested);
    runner.Input().screenshot = [&world](const std::string& file, bool& skipped) {
        return SaveFrame(world, file, skipped);
    };
    if (auto fault = runner.Check(script))
        return bad(fault->What());

    SessionRecorder recorder;
    if (!options.record.empty()) {
        if (!recorder.Open(options.record, recordingStart, error))
            return bad(error);
        if (!playing)
            RecordScriptedInput(runner.Input(), recorder);
        recording = &recorder;
    }
    // After the recording's hooks, so a recorded bot run replays too.
    if (options.bot >= 0)
        bot = std::make_unique<InputBot>(world, runner.Input(), static_cast<std::uint64_t>(options.bot));

    if (options.level > 0) {
        // As if the level selection had chosen it in this run.
        GameManager::Instance()->CurrentLevel = options.level;
        GameManager::Instance()->SessionStatus = 1;
    }
    const auto loadStart = std::chrono::steady_clock::now();
    if (!modules.scenes->LoadNow(options.scene, error)) {
        // With the checks left for later, they still name every fault of every file at once.
        std::string all;
        return bad(showFirst && !checkScenes(all) ? all : error);
    }
    const double loadMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - loadStart).count();
    world.SetProfiler(profiler.get());

    FrameClock clock; // for --fps-report
    // What the first frame did not need, in order, once it is shown (or as the run ends, if
    // it ends before one is): a fault found then ends the run as it would have before it.
    std::uint64_t shownTicks = 0, readiedTicks = 0;
    std::vector<std::pair<std::string, std::uint64_t>> readied; // task, ticks it took
    std::string laterError;
    bool laterFailed = false;
    auto runLater = [&] {
        for (StartupTask& task : later) {
            const std::uint64_t taskStart = engine::FrameProfiler::Ticks();
            laterFailed = !task.run(laterError);
            readied.emplace_back(task.name, engine::FrameProfiler::Ticks() - taskStart);
            if (laterFailed) {
                if (laterError.empty())
                    laterError = "start-up: " + task.name + " failed";
                return false;
            }
        }
        later.clear();
        return true;
    };
    auto afterFirstFrame = [&] {
        shownTicks = engine::FrameProfiler::Ticks();
        const auto laterStart = std::chrono::steady_clock::now();
        const bool ready = runLater();
        readiedTicks = engine::FrameProfiler::Ticks();
        // --fps-report times frames, not the start-up's tail.
        clock.Exclude(std::chrono::duration<double>(std::chrono::steady_clock::now() - laterStart).count());
        if (profiler) {
            out << "profile: the first frame was shown " << std::fixed << std::setprecision(1)
                << profiler->Milliseconds(shownTicks - startTicks) << " ms after start; then readied from "
                << profiler->Milliseconds(shownTicks - startTicks) << " to "
                << profiler->Milliseconds(readiedTicks - startTicks) << " ms:";
            for (std::size_t i = 0; i < readied.size(); ++i)
                out << (i ? ", " : " ") << readied[i].first << " "
                    << profiler->Milliseconds(readied[i].second);
            out << "\n";
            out.unsetf(std::ios::floatfield);
        }
        return ready;
    };

    std::int64_t played = 0;
    std::int64_t replayed = 0;
    if (playing)
        played = PlayInWindow(world, *window, options.frames, recording, afterFirstFrame);
    else if (!options.replay.empty())
        replayed = replay.Play(world, modules.input, modules.quitRequested);
    else if (!script.commands.empty())
        runner.Run(script);
    else
        runner.RunFrames(options.frames >= 0 ? options.frames : DemoFrames);
    if (options.fpsReport) {
        const std::string where = window
                                      ? std::string(playing ? "window " : "off screen ") +
                                            std::to_string(static_cast<int>(window->DrawableSize().x)) + "x" +
                                            std::to_string(static_cast<int>(window->DrawableSize().y)) +
                                            ", " + window->Description()
                                      : std::string("headless, nothing drawn");
        clock.Report(playing ? played : runner.Result().frames, where, out);
    }

    if (!laterFailed && !later.empty())
        runLater();
    // What the last frame changed is on the device before the report says what was played.
    store.CommitPending();
    world.SetProfiler(nullptr);
    if (laterFailed)
        return bad(laterError);
    bool profileWritten = true;
    if (profiler) {
        out << "profile: scene " << options.scene << " loaded in " << std::fixed << std::setprecision(2)
            << loadMs << " ms before the first frame\n";
        out.unsetf(std::ios::floatfield);
        if (!profiler->Frames().empty()) {
            const engine::FrameRecord& first = profiler->Frames().front();
            out << "profile: the first frame was drawn " << std::fixed << std::setprecision(1)
                << profiler->Milliseconds(first.start + first.total - startTicks) << " ms after start ("
                << (window ? "shown at the next present" : "headless, nothing drawn") << ")\n";
            // Where the start went: the window (context and renderer), the modules (content,
            // sounds), the checks and the start scene's load, the first frame itself.
            out << "profile: start-up ms: window " << profiler->Milliseconds(windowTicks - startTicks)
                << ", modules " << profiler->Milliseconds(modulesTicks - windowTicks) << ", scene "
                << profiler->Milliseconds(first.start - modulesTicks) << ", first frame "
                << profiler->Milliseconds(first.total) << "\n";
            out.unsetf(std::ios::floatfield);
        }
        ProfileReport::PrintSummary(*profiler, 0, 5, out);
        profileWritten = ProfileReport::WriteCsv(*profiler, options.profile, error);
        if (profileWritten)
            out << "profile: every frame in " << options.profile << "\n";
        else
            err << "ironshift: " << error << "\n";
    }

    const std::string stateHash = StateHash::Text(StateHash::Of(world, &store));

    const RunResult& result = runner.Result();
    int code = 0;
    if (result.error)
        code = ExitBadInput;
    else if (!result.failures.empty())
        code = ExitFailed;
    if (!profileWritten)
        code = ExitBadInput;
    if (recording && !recorder.Finish(playing ? played : result.frames, stateHash, error)) {
        err << "ironshift: " << error << "\n";
        code = ExitBadInput;
    }
    if (!options.replay.empty()) {
        for (const std::string& problem : replay.Problems())
            out << "ironshift: replay: " << problem << "\n";
        out << "ironshift: replay: " << replayed << " of " << replay.FrameCount() << " recorded frames";
        if (replay.RecordedHash().empty()) {
            out << "; the recording has no final state hash (the session did not end cleanly)\n";
        } else if (replay.RecordedHash() == stateHash && replayed == replay.FrameCount() &&
                   replay.Problems().empty()) {
            out << "; state hash " << stateHash << ", the same as the recorded session's\n";
        } else {
            out << "; state hash " << stateHash << ", but the recorded session ended in "
                << replay.RecordedHash() << "\n";
            code = ExitFailed;
        }
    }

    if (!options.report.empty()) {
        Report::Input input;
        input.world = &world;
        input.scenes = modules.scenes;
        input.result = &result;
        input.sources = modules.reportSources;
        input.script = script.file;
        input.exitCode = code;
        input.stateHash = stateHash;
        input.stateHashes = hashes;
        if (!Report::Write(options.report, Report::Build(input), error)) {
            err << "ironshift: " << error << "\n";
            code = ExitBadInput;
        }
    }

    // The summary.
    const auto& time = world.Time();
    out << "ironshift: " << time.frameCount << " frames, game time " << Seconds(time.time) << " (unscaled "
        << Seconds(time.unscaledTime) << "), scene " << modules.scenes->ActiveSceneIndex() << " \""
        << modules.scenes->ActiveSceneName() << "\"";
    if (!script.commands.empty())
        out << "; expectations: " << result.passed << " passed, " << result.failures.size() << " failed";
    out << "\n";
    out << "ironshift: state hash " << stateHash << " at frame " << time.frameCount << "\n";
    if (!result.skipped.empty())
        out << "ironshift: " << result.skipped.size()
            << " scripted inputs were ignored (listed in the report)\n";
    if (result.quit)
        out << "ironshift: the game quit\n";
    if (result.frameLimitHit && !script.commands.empty())
        out << "ironshift: stopped after --frames " << options.frames << " before the script ended\n";
    if (result.error)
        err << "ironshift: " << result.error->What() << "\n";
    return code;
}

} // namespace app
