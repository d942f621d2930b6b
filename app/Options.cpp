/*
 * Walks the arguments once, left to right, and stores each flag's value in Options, checking
 * ranges on the way. Parsing stops at the first error. Rules that involve several flags are
 * checked after the loop, so the order in which flags are given does not matter to them. The help
 * text is kept by hand beside the parser, and a new flag needs an entry in both.
 */
#include "app/Options.h"

#include "engine/input/Input.h"

#include <charconv>

namespace app {

namespace {

// True only if the entire text is one number that fits T. std::from_chars takes no leading space
// or plus sign, and it stops at the first character that does not belong: "12x" leaves `end` at
// the x and is refused. A number too large for T comes back as an error in `ec`.
template <class T> bool Whole(const std::string& text, T& out) {
    if (text.empty())
        return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

} // namespace

bool Options::Parse(const std::vector<std::string>& args, Options& out, std::string& error) {
    // Starts from the defaults, so nothing of an earlier parse survives. After a failure `out`
    // holds whatever was read before the error and should not be used; `error` is written only on
    // failure.
    out = Options();
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Moves `i` on to the argument it takes, so the loop does not read the value as a flag.
        // The next argument is taken whatever it looks like: "--script --headless" names a script
        // called "--headless".
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                error = flag + ": expected a value after it";
                return false;
            }
            into = args[++i];
            return true;
        };
        std::string v;
        if (flag == "--help" || flag == "-h") {
            out.help = true;
        } else if (flag == "--version") {
            out.version = true;
        } else if (flag == "--headless") {
            out.headless = true;
        } else if (flag == "--fps-report") {
            out.fpsReport = true;
        } else if (flag == "--data-dir") {
            if (!value(out.dataDir))
                return false;
            // An empty directory would be indistinguishable from leaving the flag out, which
            // stands for the default directory.
            if (out.dataDir.empty()) {
                error = "--data-dir: expected a directory, got an empty value";
                return false;
            }
        } else if (flag == "--scene") {
            if (!value(v))
                return false;
            if (!Whole(v, out.scene) || out.scene < 0) {
                error = "--scene: expected a build index (0 or more), got '" + v + "'";
                return false;
            }
        } else if (flag == "--level") {
            if (!value(v))
                return false;
            // 0 is the field's mark for "no level chosen", so it cannot be asked for.
            if (!Whole(v, out.level) || out.level < 1) {
                error = "--level: expected a level number (1 or more), got '" + v + "'";
                return false;
            }
        } else if (flag == "--script") {
            // An empty value is let through here and for the report, record and replay files; it
            // equals leaving the flag out.
            if (!value(out.script))
                return false;
        } else if (flag == "--report") {
            if (!value(out.report))
                return false;
        } else if (flag == "--record") {
            if (!value(out.record))
                return false;
        } else if (flag == "--replay") {
            if (!value(out.replay))
                return false;
        } else if (flag == "--seed") {
            if (!value(v))
                return false;
            // No range check is needed: `seed` is unsigned, and std::from_chars does not accept a
            // minus sign for unsigned types.
            if (!Whole(v, out.seed)) {
                error = "--seed: expected a whole number of 0 or more, got '" + v + "'";
                return false;
            }
        } else if (flag == "--fps") {
            if (!value(v))
                return false;
            // Below 4 a frame would be longer than the engine's longest frame time.
            if (!Whole(v, out.fps) || out.fps < 4 || out.fps > 1000) {
                error = "--fps: expected a whole number from 4 to 1000, got '" + v + "'";
                return false;
            }
        } else if (flag == "--window") {
            if (!value(v))
                return false;
            // "1280x720" splits at index 4 into "1280" and "720". With "1280x720x2" the second
            // part is "720x2", which Whole refuses.
            const std::size_t x = v.find('x');
            int w = 0, h = 0;
            // The test for a missing x must come first, since the substr calls below it rely on a
            // real position. Width and height are read into locals, so the options change only
            // when both are good.
            if (x == std::string::npos || !Whole(v.substr(0, x), w) || !Whole(v.substr(x + 1), h) || w < 64 ||
                h < 64 || w > 8192 || h > 8192) {
                error = "--window: expected WIDTHxHEIGHT in pixels, each from 64 to 8192, got '" + v + "'";
                return false;
            }
            out.windowWidth = w;
            out.windowHeight = h;
        } else if (flag == "--frames") {
            if (!value(v))
                return false;
            // 0 is a valid limit, distinct from the default of -1 that means no limit.
            if (!Whole(v, out.frames) || out.frames < 0) {
                error = "--frames: expected a whole number of 0 or more, got '" + v + "'";
                return false;
            }
        } else if (flag == "--bot") {
            if (!value(v))
                return false;
            // Seed 0 is a real seed; only the negative default means that no bot plays.
            if (!Whole(v, out.bot) || out.bot < 0) {
                error = "--bot: expected a seed, a whole number of 0 or more, got '" + v + "'";
                return false;
            }
        } else if (flag == "--memory-every") {
            if (!value(v))
                return false;
            // 0 stands for "never" in the field and is refused as a value, so the flag cannot be
            // given and yet do nothing.
            if (!Whole(v, out.memoryEvery) || out.memoryEvery < 1) {
                error = "--memory-every: expected a whole number of frames, 1 or more, got '" + v + "'";
                return false;
            }
        } else if (flag == "--hash-every") {
            if (!value(v))
                return false;
            if (!Whole(v, out.hashEvery) || out.hashEvery < 1) {
                error = "--hash-every: expected a whole number of frames, 1 or more, got '" + v + "'";
                return false;
            }
        } else if (flag == "--scene-file") {
            if (!value(v))
                return false;
            // Splits at the first equals sign, so the path may contain more of them: "3=a=b.json"
            // gives index 3 and path "a=b.json". An empty path is refused.
            const std::size_t eq = v.find('=');
            int index = 0;
            if (eq == std::string::npos || !Whole(v.substr(0, eq), index) || index < 0 ||
                eq + 1 >= v.size()) {
                error = "--scene-file: expected INDEX=PATH, got '" + v + "'";
                return false;
            }
            // The same index may be given twice; both entries are kept, in the order given.
            out.sceneFiles.emplace_back(index, v.substr(eq + 1));
        } else if (flag == "--platform") {
            if (!value(out.platform))
                return false;
            // Parsed only to check the name. The text is what Options keeps, so `kind` is dropped.
            engine::PlatformKind kind;
            if (!engine::ParsePlatformKind(out.platform, kind)) {
                error = "--platform: expected desktop, android, ios or other, got '" + out.platform + "'";
                return false;
            }
        } else if (flag == "--profile") {
            if (!value(out.profile))
                return false;
            if (out.profile.empty()) {
                error = "--profile: expected a file, got an empty value";
                return false;
            }
        } else if (flag == "--bench") {
            if (!value(out.bench))
                return false;
            if (out.bench != "arena") {
                error = "--bench: expected arena, got '" + out.bench + "'";
                return false;
            }
        } else if (flag == "--soldiers" || flag == "--turrets" || flag == "--boxes") {
            if (!value(v))
                return false;
            // Binds to the field the flag stands for, so one check and one message serve all
            // three. The number is written straight into the field, even when the range check then
            // fails.
            int& count = flag == "--soldiers" ? out.soldiers : flag == "--turrets" ? out.turrets : out.boxes;
            if (!Whole(v, count) || count < 0 || count > MaxArenaCount) {
                error = flag + ": expected a whole number from 0 to " + std::to_string(MaxArenaCount) +
                        ", got '" + v + "'";
                return false;
            }
        } else if (flag == "--content-dir") {
            if (!value(out.contentDir))
                return false;
        } else {
            // Arguments that are not flags end up here too, as there are no positional arguments.
            error = "unknown flag '" + flag + "' (see --help)";
            return false;
        }
    }
    // Counts are compared with 0, not with whether the flag was given, so "--boxes 0" passes
    // without --bench.
    if (out.bench.empty() && (out.soldiers > 0 || out.turrets > 0 || out.boxes > 0)) {
        error = "--soldiers, --turrets and --boxes go with --bench arena";
        return false;
    }
    // The bot has no end of its own, so a frame limit is required; a negative `frames` means that
    // none was given. A script or a recording would be a second source of input.
    if (out.bot >= 0 && (!out.script.empty() || !out.replay.empty() || out.frames < 0)) {
        error = "--bot: plays on its own for --frames N headless; not with --script or --replay";
        return false;
    }
    if (!out.replay.empty() && !out.script.empty()) {
        error = "--replay: plays a recorded session; it cannot also play --script " + out.script;
        return false;
    }
    // Recording alone or replaying alone is fine; only the pair is refused.
    if (!out.replay.empty() && !out.record.empty()) {
        error = "--replay: a replay is not recorded again (--record " + out.record + ")";
        return false;
    }
    return true;
}

// The defaults quoted here are plain text, not taken from the fields, so a changed default in
// Options, such as 60 frames per second or 1280x720, must be changed here too. The limits in
// Parse's messages are separate text as well.
std::string Options::Help() {
    return "usage: ironshift [flags]\n"
           "  --help                  list the flags and exit\n"
           "  --version               print the version and exit\n"
           "  --headless              run without a window, with a fixed frame time\n"
           "  --data-dir DIR          keep the profile and logs in DIR\n"
           "  --scene N               start in the scene with build index N (default 0)\n"
           "  --level N               start the session with level N chosen, as the level selection does\n"
           "  --script FILE           play a scenario script (see docs/scenarios.md)\n"
           "  --report FILE           write the run's report (JSON) to FILE\n"
           "  --record FILE           keep the input of the session in FILE, for --replay (see "
           "docs/determinism.md)\n"
           "  --replay FILE           play a recorded session back headless and check it ends in the same "
           "state\n"
           "  --seed N                seed for the random source (default 1)\n"
           "  --fps N                 frames per second of game time in headless runs (default 60)\n"
           "  --frames N              stop after N frames\n"
           "  --window WxH            the window's (and the screenshots') size in pixels (default 1280x720)\n"
           "  --bot SEED              a random player plays headless for --frames N (soak runs)\n"
           "  --memory-every N        print the memory in use every N frames\n"
           "  --hash-every N          also print the state hash every N frames (headless; it is always\n"
           "                          printed and reported at the end)\n"
           "  --fps-report            print the real frames per second at the end (windowed: no vsync)\n"
           "  --scene-file INDEX=PATH use the scene file PATH for build index INDEX (repeatable)\n"
           "  --content-dir DIR       take scenes and templates from DIR (default: the source tree's "
           "content/)\n"
           "  --platform NAME         the device the game believes it runs on: desktop, android, ios, other\n"
           "                          (default: this host's)\n"
           "  --profile FILE          write every frame's time by section (CSV) to FILE and print a summary\n"
           "                          with the slowest frames (see docs/performance.md)\n"
           "  --bench arena           the stress arena instead of a scene, timed (drawn in a window unless\n"
           "                          --headless): --soldiers N --turrets M --boxes K --frames F (default "
           "600)\n"
           "Without --headless a window opens where there is a display and the game plays in real time;\n"
           "scripts still play at the fixed frame time, drawing only for their screenshots.\n"
           "Without --script and --frames, a headless run plays the demo playthrough and says what it did.\n"
           "Exit codes: 0 success, 1 a failed expectation, 2 bad input.\n";
}

} // namespace app
