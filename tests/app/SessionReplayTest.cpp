/*
 * Exercises the round trip of a recorded session, a text of one JSON object per line: a header,
 * one line per frame and an end line. Broken texts and a FIFO go to SessionReplay::Read, which has
 * to refuse them with a precise error. Then SessionRecorder writes a real file, Read loads it and
 * Play steps a world with it while a probe system notes the input of each frame. Events belong to
 * the frame closed by the next Frame call, so events come before their Frame, and Finish comes
 * last.
 */
#include "app/SessionReplay.h"

#include "app/SessionRecorder.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "tests/app/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace app {
namespace {

const std::string Start =
    R"({"recording":"ironshift session","version":1,"seed":1,"scene":0,"level":0,"platform":"desktop",)"
    R"("services":"recording","profile":{}})";

TEST(SessionReplay, ABadRecordingIsRefusedNamingTheLineAndTheProblem) {
    struct Case {
        const char* name;
        std::string text;
        const char* said;
    };
    // Several numbers look valid once cut to 32 bits: 4294967297 would wrap to 1 and 4294967296 to
    // 0, so the range has to be checked before narrowing. Likewise 1e39 fits a double but not a
    // float.
    const Case cases[] = {
        {"empty", "", ":0: the file is empty"},
        {"not JSON", "hello\n", ":1: not a JSON object"},
        {"another file",
         R"({"recording":"something else","version":1})"
         "\n",
         ":1: not an ironshift session recording"},
        {"a later format",
         R"({"recording":"ironshift session","version":9})"
         "\n",
         ":1: recording format 9, this build reads 1"},
        {"no frame time", Start + "\n{\"in\":[]}\n", ":2: \"dt\": expected a frame time"},
        {"negative frame time", Start + "\n{\"dt\":-1}\n", ":2: \"dt\": expected"},
        {"unknown event", Start + "\n{\"dt\":0.016,\"in\":[[\"jump\",1]]}\n", ":2: input event [\"jump\",1]"},
        {"key without state", Start + "\n{\"dt\":0.016,\"in\":[[\"key\",\"w\"]]}\n", ":2: input event"},
        {"touch phase out of range", Start + "\n{\"dt\":0.016,\"in\":[[\"touch\",0,9,1,1]]}\n",
         ":2: input event"},
        {"a line that is not JSON", Start + "\n{\"dt\": }\n", ":2: not a JSON object (column 8: bad JSON: "},
        {"frame time beyond the float range", Start + "\n{\"dt\":1e39}\n", ":2: \"dt\": expected"},
        {"mouse beyond the float range", Start + "\n{\"dt\":0.016,\"in\":[[\"mouse\",1e39,0]]}\n",
         ":2: input event"},
        {"finger beyond 32 bits", Start + "\n{\"dt\":0.016,\"in\":[[\"touch\",4294967297,0,1,1]]}\n",
         ":2: input event"},
        {"touch phase wrapping to 0", Start + "\n{\"dt\":0.016,\"in\":[[\"touch\",0,4294967296,1,1]]}\n",
         ":2: input event"},
        {"screen beyond any display", Start + "\n{\"dt\":0.016,\"in\":[[\"screen\",4294967297,720]]}\n",
         ":2: input event"},
        {"pad axis a text",
         Start +
             "\n{\"dt\":0.016,\"in\":[[\"pad\",true,[\"x\",0,0,0,0,0],"
             "[false,false,false,false,false,false,false,false,false,false,false,false,false,false],0.1]]}\n",
         ":2: input event"},
        {"pad button a number",
         Start + "\n{\"dt\":0.016,\"in\":[[\"pad\",true,[0,0,0,0,0,0],"
                 "[1,false,false,false,false,false,false,false,false,false,false,false,false,false],0.1]]}\n",
         ":2: input event"},
        {"object path beyond 32 bits", Start + "\n{\"dt\":0.016,\"in\":[[\"click\",[0,4294967296]]]}\n",
         ":2: input event"},
        {"a line after the end",
         Start + "\n{\"end\":true,\"frames\":0,\"stateHash\":\"0\"}\n{\"dt\":0.016}\n",
         ":3: nothing may follow the last line"},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dir.Write(std::string(c.name) + ".jsonl", c.text);
        SessionReplay replay;
        std::string error;
        EXPECT_FALSE(SessionReplay::Read(file, replay, error));
        EXPECT_NE(error.find(file.string() + c.said), std::string::npos) << error;
    }
}

// A plain blocking open of a FIFO waits for a writer, and none comes here, so the test would hang
// instead of failing.
TEST(SessionReplay, AFifoInPlaceOfTheRecordingIsRefusedWithoutWaiting) {
    test::TempDir dir;
    const auto fifo = dir / "session.jsonl";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    SessionReplay replay;
    std::string error;
    EXPECT_FALSE(SessionReplay::Read(fifo, replay, error));
    EXPECT_EQ(error, "--replay " + fifo.string() + ": not a regular file");
}

TEST(SessionReplay, WhatTheRecorderWritesPlaysBackInOrderWithTheFrameTimes) {
    test::TempDir dir;
    const auto file = dir / "session.jsonl";
    SessionRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.Open(file, nlohmann::json::parse(Start), error)) << error;
    recorder.Key("w", true);
    recorder.Frame(0.02f);
    // No event precedes this frame, so "w" stays held from the first one and the probe expects
    // true again.
    recorder.Frame(1.0f / 60.0f);
    recorder.Key("w", false);
    recorder.MouseMove({3.5f, -1.25f});
    recorder.Frame(0.1f);
    ASSERT_TRUE(recorder.Finish(3, "00000000000000ab", error)) << error;

    SessionReplay replay;
    ASSERT_TRUE(SessionReplay::Read(file, replay, error)) << error;
    EXPECT_EQ(replay.FrameCount(), 3);
    EXPECT_EQ(replay.RecordedHash(), "00000000000000ab");
    EXPECT_EQ(replay.Start()["seed"], 1);

    engine::World world;
    auto& input = world.AddSystem(std::make_unique<engine::Input>());
    std::vector<std::pair<bool, float>> seen; // w held, mouse axis, per frame
    // Reads the input during the animation step, by which time the events of the frame have to be
    // applied.
    struct Probe : engine::System {
        engine::Input* input;
        std::vector<std::pair<bool, float>>* seen;
        void OnAnimate(engine::World&) override {
            seen->push_back({input->GetKey("w"), input->GetAxis("Mouse X")});
        }
    };
    auto probe = std::make_unique<Probe>();
    probe->input = &input;
    probe->seen = &seen;
    world.AddSystem(std::move(probe));
    EXPECT_EQ(replay.Play(world, {}, nullptr), 3);
    EXPECT_TRUE(replay.Problems().empty());
    // The mouse moved 3.5 in the third frame, which the axis reports as 0.35; the frames before it
    // read 0.
    EXPECT_EQ(seen, (std::vector<std::pair<bool, float>>{{true, 0.0f}, {true, 0.0f}, {false, 0.35f}}));
    // Each float is widened before adding, because a sum made in float would round differently.
    EXPECT_DOUBLE_EQ(world.Time().unscaledTime, static_cast<double>(0.02f) +
                                                    static_cast<double>(1.0f / 60.0f) +
                                                    static_cast<double>(0.1f));
}

} // namespace
} // namespace app
