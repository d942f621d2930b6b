/*
 * Checks how script text becomes commands, mostly through tables with one script line per row.
 * ParseLine handles a single line: it returns false with a message for a bad one, and true with
 * isCommand false for a line that holds nothing to do. Parse goes through a whole text, collects
 * the commands in order and stops at the first fault with its line number. Reading a condition is
 * shared by expect and wait until, so the rows for one also describe much of the other.
 */
#include "app/ScriptParser.h"

#include <gtest/gtest.h>

namespace app {
namespace {

// One row of the table of valid lines. A part left empty is skipped by the test, so a row does not
// prove that this part of the command is empty.
struct GoodLine {
    const char* line;
    CommandKind kind;
    // What the command must carry; empty strings and null values are not checked.
    const char* object;
    const char* component;
    const char* member;
    // Parsed before comparing, so spacing does not matter. The text null is a real check against a
    // JSON null, while an empty string skips the check.
    const char* value; // JSON
};

class ParsesLine : public testing::TestWithParam<GoodLine> {};

TEST_P(ParsesLine, IntoItsCommand) {
    const GoodLine& c = GetParam();
    Command cmd;
    bool isCommand = false;
    std::string error;
    ASSERT_TRUE(ScriptParser::ParseLine(c.line, 7, cmd, isCommand, error)) << error;
    ASSERT_TRUE(isCommand);
    // The parser does not work out the number itself: it stores the 7 it was given.
    EXPECT_EQ(cmd.line, 7);
    EXPECT_EQ(cmd.kind, c.kind);
    if (*c.object) {
        EXPECT_EQ(cmd.object, c.object);
    }
    if (*c.component) {
        EXPECT_EQ(cmd.component, c.component);
    }
    if (*c.member) {
        EXPECT_EQ(cmd.member, c.member);
    }
    if (*c.value) {
        EXPECT_EQ(cmd.value, Json::parse(c.value)) << cmd.value.dump();
    }
}

// Call arguments take three shapes: none gives null, one gives the value itself, and several give
// an array such as [2, -0.5]. A bare word after load becomes a string. With set, two words before
// the value mean component and field, and three put an object in front. Echo joins its words with
// one space but keeps the double space inside quotes, and "missing" is stored as the value false.
INSTANTIATE_TEST_SUITE_P(
    Commands, ParsesLine,
    testing::Values(GoodLine{"load 4", CommandKind::Load, "", "", "", "4"},
                    GoodLine{"load \"MainMenu\"", CommandKind::Load, "", "", "", "\"MainMenu\""},
                    GoodLine{"load MainMenu", CommandKind::Load, "", "", "", "\"MainMenu\""},
                    GoodLine{"call \"Level Manager\" LevelManager HideInstruction", CommandKind::Call,
                             "Level Manager", "LevelManager", "HideInstruction", "null"},
                    GoodLine{"call CAR Counter Add 3", CommandKind::Call, "CAR", "Counter", "Add", "3"},
                    GoodLine{"call Rig CameraManager AssingCameraOffset 2 -0.5", CommandKind::Call, "Rig",
                             "CameraManager", "AssingCameraOffset", "[2, -0.5]"},
                    GoodLine{"call Menu Picker Pick {\"level\": 2, \"name\": \"a b\"}", CommandKind::Call,
                             "Menu", "Picker", "Pick", "{\"level\": 2, \"name\": \"a b\"}"},
                    GoodLine{"set CAR Transform position [0, 1, 2]", CommandKind::Set, "CAR", "Transform",
                             "position", "[0, 1, 2]"},
                    GoodLine{"set LevelManager Levels[0].coins 50", CommandKind::Set, "", "LevelManager",
                             "Levels[0].coins", "50"},
                    GoodLine{"set CAR Counter label \"two words\"", CommandKind::Set, "CAR", "Counter",
                             "label", "\"two words\""},
                    GoodLine{"click Play", CommandKind::Click, "Play", "", "", ""},
                    GoodLine{"click \"Torvane 3rd Person Combat Player\"", CommandKind::Click,
                             "Torvane 3rd Person Combat Player", "", "", ""},
                    GoodLine{"slider Music 0.25", CommandKind::Slider, "Music", "", "", "0.25"},
                    GoodLine{"pointer down Fire", CommandKind::PointerDown, "Fire", "", "", ""},
                    GoodLine{"pointer up Fire", CommandKind::PointerUp, "Fire", "", "", ""},
                    GoodLine{"key down Escape", CommandKind::KeyDown, "", "", "Escape", ""},
                    GoodLine{"key up Escape", CommandKind::KeyUp, "", "", "Escape", ""},
                    GoodLine{"button down Fire3", CommandKind::ButtonDown, "", "", "Fire3", ""},
                    GoodLine{"button up Fire3", CommandKind::ButtonUp, "", "", "Fire3", ""},
                    GoodLine{"axis Horizontal -0.5", CommandKind::Axis, "", "", "Horizontal", "-0.5"},
                    GoodLine{"axis \"Mouse X\" 1", CommandKind::Axis, "", "", "Mouse X", "1"},
                    GoodLine{"touch down 0 [100, 200]", CommandKind::Touch, "", "", "down", "[100, 200]"},
                    GoodLine{"touch up 0", CommandKind::Touch, "", "", "up", "null"},
                    GoodLine{"mouse move [5, -3]", CommandKind::MouseMove, "", "", "", "[5, -3]"},
                    GoodLine{"teleport CAR 1 0.5 -2", CommandKind::Teleport, "CAR", "", "", "[1, 0.5, -2]"},
                    GoodLine{"echo \"hello  world\" again", CommandKind::Echo, "", "", "hello  world again",
                             ""},
                    GoodLine{"expect scene == \"GamePlay\"", CommandKind::Expect, "", "", "", "\"GamePlay\""},
                    GoodLine{"expect object CAR missing", CommandKind::Expect, "", "", "", "false"}));

TEST(ScriptParser, SetOnASingletonNamesIt) {
    Command cmd;
    bool isCommand = false;
    std::string error;
    // The word singleton takes the place of an object, so the name after it is stored as the
    // component.
    ASSERT_TRUE(
        ScriptParser::ParseLine("set singleton GameManager CurrentLevel 2", 1, cmd, isCommand, error));
    EXPECT_TRUE(cmd.singleton);
    EXPECT_EQ(cmd.component, "GameManager");
    EXPECT_EQ(cmd.member, "CurrentLevel");
    // A quoted "singleton" is an object name.
    ASSERT_TRUE(ScriptParser::ParseLine("set \"singleton\" Counter count 2", 1, cmd, isCommand, error));
    // The same Command is used again, so this also shows that the flag from the line before does
    // not carry over.
    EXPECT_FALSE(cmd.singleton);
    EXPECT_EQ(cmd.object, "singleton");
}

TEST(ScriptParser, WaitAndFramesReadTheirNumbers) {
    Command cmd;
    bool isCommand = false;
    std::string error;
    ASSERT_TRUE(ScriptParser::ParseLine("wait 1.5", 1, cmd, isCommand, error));
    EXPECT_DOUBLE_EQ(cmd.seconds, 1.5);
    ASSERT_TRUE(ScriptParser::ParseLine("  frames 10   # ten of them", 1, cmd, isCommand, error));
    EXPECT_EQ(cmd.count, 10);
    // The source is the command alone, without the indent and the comment. It is the text that
    // failures quote.
    EXPECT_EQ(cmd.source, "frames 10");
}

TEST(ScriptParser, WaitUntilReadsItsConditionAndLimit) {
    Command cmd;
    bool isCommand = false;
    std::string error;
    // The number after max goes into seconds, the same field that a plain wait uses, while the
    // condition fills the probe, operator and value.
    ASSERT_TRUE(ScriptParser::ParseLine("wait until field LevelManager Objectives <= 2 max 12.5", 1, cmd,
                                        isCommand, error))
        << error;
    EXPECT_EQ(cmd.kind, CommandKind::WaitUntil);
    EXPECT_EQ(cmd.probe.kind, ProbeKind::Field);
    EXPECT_EQ(cmd.probe.component, "LevelManager");
    EXPECT_EQ(cmd.probe.path, "Objectives");
    EXPECT_EQ(cmd.op, CompareOp::LessEqual);
    EXPECT_EQ(cmd.value, 2);
    EXPECT_DOUBLE_EQ(cmd.seconds, 12.5);
    // Without max: the default limit; a tolerance before max belongs to ~=.
    ASSERT_TRUE(ScriptParser::ParseLine("wait until active LevelComplete == true", 1, cmd, isCommand, error));
    // The command still held 12.5 from the line before, so the default must be written and not
    // just left alone.
    EXPECT_DOUBLE_EQ(cmd.seconds, DefaultWaitUntilSeconds);
    ASSERT_TRUE(
        ScriptParser::ParseLine("wait until position CAR ~= [0, 0.5, 40] 2 max 9", 1, cmd, isCommand, error))
        << error;
    EXPECT_EQ(cmd.op, CompareOp::Approx);
    // In "2 max 9" the 2 is the tolerance and the 9 the limit. Mixing them up would give a wait of
    // 2 seconds.
    EXPECT_DOUBLE_EQ(cmd.tolerance, 2.0);
    EXPECT_DOUBLE_EQ(cmd.seconds, 9.0);
    ASSERT_TRUE(
        ScriptParser::ParseLine("wait until object \"Creature 1\" missing", 1, cmd, isCommand, error));
    EXPECT_EQ(cmd.probe.kind, ProbeKind::Object);
    // There is no operator in this line: "missing" stands for a comparison with false, and
    // "exists" for one with true.
    EXPECT_EQ(cmd.value, false);
    ASSERT_TRUE(ScriptParser::ParseLine("play levels/07.txt", 1, cmd, isCommand, error));
    EXPECT_EQ(cmd.kind, CommandKind::Play);
    // The path is kept just as written. Finding the file is left to the code that reads script
    // files.
    EXPECT_EQ(cmd.member, "levels/07.txt");
}

// One row of the table of expectations. Unlike GoodLine, an empty object, component or path is
// compared too, so a row also proves that nothing was stored there.
struct ProbeLine {
    const char* line;
    ProbeKind kind;
    const char* object;
    const char* component;
    const char* path;
    CompareOp op;
    const char* value;
    // Looked at only when op is Approx. The 0 in the other rows is a filler.
    double tolerance;
};

class ParsesExpect : public testing::TestWithParam<ProbeLine> {};

TEST_P(ParsesExpect, IntoProbeComparisonAndValue) {
    const ProbeLine& c = GetParam();
    Command cmd;
    bool isCommand = false;
    std::string error;
    ASSERT_TRUE(ScriptParser::ParseLine(c.line, 3, cmd, isCommand, error)) << error;
    // A fresh Command is filled for each row, so nothing here can come from an earlier line.
    EXPECT_EQ(cmd.kind, CommandKind::Expect);
    EXPECT_EQ(cmd.probe.kind, c.kind);
    EXPECT_EQ(cmd.probe.object, c.object);
    EXPECT_EQ(cmd.probe.component, c.component);
    EXPECT_EQ(cmd.probe.path, c.path);
    EXPECT_EQ(cmd.op, c.op);
    EXPECT_EQ(cmd.value, Json::parse(c.value));
    if (c.op == CompareOp::Approx) {
        EXPECT_DOUBLE_EQ(cmd.tolerance, c.tolerance);
    }
}

// Several words are short forms of a field read: text reads Text.text, interactable reads
// Button.interactable and slider reads Slider.value. A log check compares the found entry with
// null, so log means "not null" and nolog means "null". An approximate comparison without a number
// gets the default tolerance, and a # inside quotes belongs to the text instead of starting a
// comment.
INSTANTIATE_TEST_SUITE_P(
    Expectations, ParsesExpect,
    testing::Values(
        ProbeLine{"expect scene == 4", ProbeKind::Scene, "", "", "", CompareOp::Equal, "4", 0},
        ProbeLine{"expect scene != \"MainMenu\"", ProbeKind::Scene, "", "", "", CompareOp::NotEqual,
                  "\"MainMenu\"", 0},
        ProbeLine{"expect object CAR exists", ProbeKind::Object, "CAR", "", "", CompareOp::Equal, "true", 0},
        ProbeLine{"expect active CAR == true", ProbeKind::Active, "CAR", "", "", CompareOp::Equal, "true", 0},
        ProbeLine{"expect position CAR ~= [0,0,5] 0.01", ProbeKind::Position, "CAR", "", "",
                  CompareOp::Approx, "[0,0,5]", 0.01},
        ProbeLine{"expect field CAR Transform position ~= [0, 0, 5]", ProbeKind::Field, "CAR", "Transform",
                  "position", CompareOp::Approx, "[0,0,5]", DefaultTolerance},
        ProbeLine{"expect field LevelManager Objectives <= 0", ProbeKind::Field, "", "LevelManager",
                  "Objectives", CompareOp::LessEqual, "0", 0},
        ProbeLine{"expect field \"Level Manager\" LevelManager Levels[2].coins > 10", ProbeKind::Field,
                  "Level Manager", "LevelManager", "Levels[2].coins", CompareOp::Greater, "10", 0},
        ProbeLine{"expect singleton GameManager GameStatus == \"Loose\"", ProbeKind::Singleton, "",
                  "GameManager", "GameStatus", CompareOp::Equal, "\"Loose\"", 0},
        ProbeLine{"expect singleton GameManager CurrentLevel >= 2", ProbeKind::Singleton, "", "GameManager",
                  "CurrentLevel", CompareOp::GreaterEqual, "2", 0},
        ProbeLine{"expect log \"Update Score Fail\"", ProbeKind::Log, "", "", "Update Score Fail",
                  CompareOp::NotEqual, "null", 0},
        ProbeLine{"expect nolog error", ProbeKind::Log, "", "", "error", CompareOp::Equal, "null", 0},
        ProbeLine{"expect text Timer == \"00:19\"", ProbeKind::Field, "Timer", "Text", "text",
                  CompareOp::Equal, "\"00:19\"", 0},
        ProbeLine{"expect text \"Timer # 1\" == \"a # b\"  # a comment", ProbeKind::Field, "Timer # 1",
                  "Text", "text", CompareOp::Equal, "\"a # b\"", 0},
        ProbeLine{"expect interactable Play == false", ProbeKind::Field, "Play", "Button", "interactable",
                  CompareOp::Equal, "false", 0},
        ProbeLine{"expect slider Music ~= 0.5 0.001", ProbeKind::Field, "Music", "Slider", "value",
                  CompareOp::Approx, "0.5", 0.001},
        ProbeLine{"expect timescale == 0", ProbeKind::TimeScale, "", "", "", CompareOp::Equal, "0", 0},
        ProbeLine{"expect frame < 100", ProbeKind::FrameCount, "", "", "", CompareOp::Less, "100", 0}));

TEST(ScriptParser, BlankAndCommentLinesAreNoCommands) {
    for (const char* line : {"", "   ", "# only a comment", "\t  # indented comment", "\r"}) {
        Command cmd;
        // Starts as true, so the test fails if ParseLine leaves the flag untouched. The lone \r in
        // the list is what an empty line of a file with Windows line ends leaves behind.
        bool isCommand = true;
        std::string error;
        EXPECT_TRUE(ScriptParser::ParseLine(line, 1, cmd, isCommand, error)) << line;
        EXPECT_FALSE(isCommand) << line;
    }
}

struct BadLine {
    const char* line;
    // Searched for anywhere in the message, so wording around it can change without breaking the
    // row.
    const char* error; // a part of the message
};

class RefusesLine : public testing::TestWithParam<BadLine> {};

TEST_P(RefusesLine, WithAMessageThatSaysWhy) {
    Command cmd;
    bool isCommand = false;
    std::string error;
    // The return value alone marks the refusal. The test does not look at cmd, which may be partly
    // filled by then.
    EXPECT_FALSE(ScriptParser::ParseLine(GetParam().line, 1, cmd, isCommand, error));
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << "message: " << error;
}

// The rows fix the limits of each value: waits may not be negative, frames must be whole, an axis
// stays within -1 to 1 and a finger within 0 to 9. 1e400 is refused because it is too large for a
// double, and nan because it is no usable time. A tolerance goes only with ~=, and an ordering
// such as < needs a number. Faults inside a wait condition start with "wait until:", so the
// message names the command the script used.
INSTANTIATE_TEST_SUITE_P(
    Faults, RefusesLine,
    testing::Values(
        BadLine{"jump 3", "unknown command 'jump'"}, BadLine{"wait", "expected wait SECONDS"},
        BadLine{"wait -1", "bad number '-1'"}, BadLine{"wait soon", "bad number 'soon'"},
        BadLine{"wait nan", "bad number 'nan'"}, BadLine{"frames 1.5", "bad number '1.5'"},
        BadLine{"frames -2", "bad number '-2'"}, BadLine{"call A B", "expected call OBJECT"},
        BadLine{"set A B C ture", "bad value 'ture'"}, BadLine{"set A B C 1e400", "bad value '1e400'"},
        BadLine{"set A", "expected set OBJECT"}, BadLine{"set A B Levels[x] 1", "bad field path"},
        BadLine{"slider Music loud", "bad number"},
        BadLine{"pointer sideways X", "expected pointer down NAME"},
        BadLine{"key Escape", "expected key down KEY"},
        BadLine{"button press X", "expected button down NAME"},
        BadLine{"axis Horizontal 2", "expected an axis value from -1 to 1"},
        BadLine{"axis Horizontal", "expected axis NAME VALUE"},
        BadLine{"touch down 0", "expected touch down FINGER [x, y]"},
        BadLine{"touch tap 0 [1, 1]", "expected touch down FINGER [x, y]"},
        BadLine{"touch move 12 [0, 0]", "expected a finger from 0 to 9"},
        BadLine{"touch down 0 [1]", "expected a screen position [x, y]"},
        BadLine{"mouse move 5", "expected a movement [dx, dy]"},
        BadLine{"mouse [5, 5]", "expected mouse move [dx, dy]"},
        BadLine{"teleport CAR 1 2", "expected teleport OBJECT X Y Z"},
        BadLine{"expect texture == \"Robot1\"", "expected texture MATERIAL"},
        BadLine{"teleport CAR 1 2 up", "expected a number"},
        BadLine{"expect scene 4", "expected a comparison"},
        BadLine{"expect scene ==", "expected a value after =="},
        BadLine{"expect scene < \"Menu\"", "< needs a number"},
        BadLine{"expect scene == [1]", "expected a build index or a scene name"},
        BadLine{"expect position CAR ~= [0,\"a\",0]", "~= needs a number or an array of numbers"},
        BadLine{"expect field CAR Counter count == 1 0.1", "only ~= takes a tolerance"},
        BadLine{"expect position CAR ~= [0,0,0] -1", "bad tolerance '-1'"},
        BadLine{"expect position CAR ~= [0,0,0] 0.1 2", "unexpected '2'"},
        BadLine{"expect active CAR == 1", "expected true or false"},
        BadLine{"expect object CAR there", "expected object NAME exists"},
        BadLine{"expect log", "expected log \"TEXT\""}, BadLine{"expect bogus X == 1", "cannot read 'bogus'"},
        BadLine{"expect field CAR == 1", "expected field OBJECT COMPONENT FIELD"},
        BadLine{"expect position == [0,0,0]", "expected position NAME"},
        BadLine{"print log", "print cannot read the log"},
        BadLine{"click \"unterminated", "unterminated quote"},
        BadLine{"set CAR Transform position [0, 1", "unclosed ["},
        BadLine{"\"quoted\" command", "expected a command"},
        BadLine{"wait until", "expected wait until WHAT OP VALUE"},
        BadLine{"wait until max 3", "expected wait until WHAT OP VALUE"},
        BadLine{"wait until scene == 4 max soon", "bad number 'soon' after max"},
        BadLine{"wait until scene == 4 max -1", "bad number '-1' after max"},
        BadLine{"wait until scene 4", "wait until: expected a comparison"},
        BadLine{"wait until field A B C == 1 max 2 3", "wait until: unexpected"},
        BadLine{"play", "expected play FILE"}, BadLine{"play a.txt b.txt", "expected play FILE"}));

TEST(ScriptParser, HostileValuesAndBytesAreRefusedByLine) {
    Script script;
    // The brackets are balanced, so the only thing wrong with the value is its depth: 30000 levels
    // against a bound of 128.
    const std::string deep = "set A B C " + std::string(30000, '[') + std::string(30000, ']') + "\n";
    auto error = ScriptParser::Parse("wait 1\n" + deep, "s.txt", script);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->line, 2);
    EXPECT_NE(error->message.find("nested more than 128"), std::string::npos) << error->message;
    // The bad line is about 60,000 bytes long, so the message may quote no more than a short piece
    // of it.
    EXPECT_LT(error->message.size(), 400u);

    // The byte 0xFF never occurs in UTF-8. The message must show it as the four characters \xFF,
    // so that the fault text itself stays valid.
    error = ScriptParser::Parse("wait 1\nclick \"Play\xff\"\n", "s.txt", script);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->What().rfind("s.txt:2: the line is not valid UTF-8 text: click \"Play\\xFF\"", 0), 0u)
        << error->What();

    // Found by fuzzing: the fault quoted one byte of a two-byte character.
    error = ScriptParser::Parse("expect field A B position\xD2\x89 == 1\n", "s.txt", script);
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->message.find("unexpected '\xD2\x89'"), std::string::npos) << error->message;

    // The line is 5 + 131072 bytes, twice the limit and more. It has no line end, so the length
    // check must also cover a last line that is not closed.
    error = ScriptParser::Parse("echo " + std::string(1 << 17, 'x'), "s.txt", script);
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->message.find("longer than 65536 bytes"), std::string::npos);
}

TEST(ScriptParser, NamesTheLineOfTheFirstFault) {
    Script script;
    auto error = ScriptParser::Parse("wait 1\n\n# fine so far\nfrobnicate now\nwait x\n", "s.txt", script);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->line, 4);
    EXPECT_EQ(error->What().rfind("s.txt:4: unknown command 'frobnicate'", 0), 0u) << error->What();
}

TEST(ScriptParser, KeepsCommandsInOrderWithTheirLines) {
    Script script;
    // Uses Windows line ends and leaves the last line open, and both must parse like plain lines.
    auto error = ScriptParser::Parse("# demo\r\nwait 0.5\r\n\r\nexpect scene == 1 # menu\r\nframes 2",
                                     "d.txt", script);
    ASSERT_FALSE(error.has_value()) << error->What();
    ASSERT_EQ(script.commands.size(), 3u);
    EXPECT_EQ(script.file, "d.txt");
    EXPECT_EQ(script.commands[0].line, 2);
    EXPECT_EQ(script.commands[1].line, 4);
    // Neither the comment nor the carriage return may end up in the source, since it is quoted in
    // the output.
    EXPECT_EQ(script.commands[1].source, "expect scene == 1");
    EXPECT_EQ(script.commands[2].line, 5);
    // The last command is kept although no line end follows it.
    EXPECT_EQ(script.commands[2].count, 2);
}

} // namespace
} // namespace app
