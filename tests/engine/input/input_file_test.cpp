// The input file format: every event kind, comments, malformed lines with their messages, and
// format -> parse giving back the same events.
#include <gtest/gtest.h>

#include "engine/input/input.h"

namespace {

using engine::InputEvent;
using T = InputEvent::Type;

TEST(InputFile, ParsesEveryEventKind) {
    // Twelve lines give ten events, as the comment line and the blank line yield none. Two events
    // may share a time, as at 1.25 and at 2, and they keep the order of their lines.
    const char* text =
        "# a comment line\n"
        "\n"
        "0 press oyungazui   # trailing comment\n"
        "0.5 release oyungazui\n"
        "1 tap citybuttons/5\n"
        "1.25 touch down 3 640 360\n"
        "1.25 touch move 3 700.5 -10\n"
        "2 touch up 3 700.5 -10\n"
        "2 tilt -0.35\n"
        "3 key down Space\n"
        "3.5 key up Space\n"
        "4 quit\n";
    std::vector<InputEvent> ev;
    std::string err;
    ASSERT_TRUE(engine::parseInputText(text, ev, err)) << err;
    ASSERT_EQ(ev.size(), 10u);
    EXPECT_EQ(ev[0].type, T::Press);
    EXPECT_EQ(ev[0].name, "oyungazui");
    EXPECT_EQ(ev[1].type, T::Release);
    // An exact comparison works because 0.5 has an exact binary form, as have the 700.5 and -10
    // below. The tilt of -0.35 has none and is compared as a float.
    EXPECT_EQ(ev[1].time, 0.5);
    EXPECT_EQ(ev[2].type, T::Tap);
    EXPECT_EQ(ev[2].name, "citybuttons/5");
    EXPECT_EQ(ev[3].type, T::TouchDown);
    EXPECT_EQ(ev[3].id, 3);
    EXPECT_EQ(ev[3].position, (engine::Vec2{640, 360}));
    EXPECT_EQ(ev[4].type, T::TouchMove);
    EXPECT_EQ(ev[4].position, (engine::Vec2{700.5f, -10}));
    EXPECT_EQ(ev[5].type, T::TouchUp);
    EXPECT_EQ(ev[6].type, T::Tilt);
    EXPECT_FLOAT_EQ(ev[6].value, -0.35f);
    EXPECT_EQ(ev[7].type, T::KeyDown);
    EXPECT_EQ(ev[7].name, "Space");
    EXPECT_EQ(ev[8].type, T::KeyUp);
    EXPECT_EQ(ev[9].type, T::Quit);
    EXPECT_EQ(ev[9].time, 4);
}

// One bad line and the whole error expected for it, so a change to the wording of a parser message
// has to be repeated in the table.
struct BadLine {
    const char* text;
    const char* message;
};

TEST(InputFile, MalformedLinesNameFileAndLine) {
    // Several cases sit on a limit: id 100 is one past the range, 0 is outside the open end of (0,
    // 1], and 1e39 is a valid number but too large for a float. "-1" must be reported as negative,
    // although it is also earlier than the line before.
    const BadLine cases[] = {
        {"soon press a", "run.txt:2: expected a time in seconds, not 'soon'"},
        {"-1 press a", "run.txt:2: time must not be negative"},
        {"0.1 press a", "run.txt:2: time '0.1' is earlier than the line before"},
        {"5", "run.txt:2: missing event after the time"},
        {"5 jump", "run.txt:2: unknown event 'jump' (press, release, tap, touch, tilt, key, frame, seed or quit)"},
        {"5 press", "run.txt:2: 'press' needs one element name"},
        {"5 tap a b", "run.txt:2: 'tap' needs one element name"},
        {"5 touch down 1 2", "run.txt:2: 'touch' needs down|move|up ID X Y"},
        {"5 touch hover 1 2 3", "run.txt:2: touch phase must be down, move or up, not 'hover'"},
        {"5 touch down 1.5 2 3", "run.txt:2: touch id must be a whole number 0..99, not '1.5'"},
        {"5 touch down 100 2 3", "run.txt:2: touch id must be a whole number 0..99, not '100'"},
        {"5 touch down 1 x 3", "run.txt:2: touch x must be a number, not 'x'"},
        {"5 touch up 1 2 nan", "run.txt:2: touch y must be a number, not 'nan'"},
        {"5 tilt", "run.txt:2: 'tilt' needs one number (g)"},
        {"5 tilt left", "run.txt:2: tilt must be a number in g, not 'left'"},
        {"5 tilt inf", "run.txt:2: tilt must be a number in g, not 'inf'"},
        {"5 tilt 1e39", "run.txt:2: tilt must be a number in g, not '1e39'"},
        {"5 tilt 0x1", "run.txt:2: tilt must be a number in g, not '0x1'"},
        {"5 key press W", "run.txt:2: 'key' needs down|up NAME"},
        {"5 quit now", "run.txt:2: 'quit' takes no arguments"},
        {"5 frame", "run.txt:2: 'frame' needs one duration in seconds"},
        {"5 frame 0", "run.txt:2: frame duration must be a number of seconds in (0, 1], not '0'"},
        {"5 frame 2", "run.txt:2: frame duration must be a number of seconds in (0, 1], not '2'"},
        {"5 seed", "run.txt:2: 'seed' needs one whole number"},
        {"5 seed -3", "run.txt:2: seed must be a whole number >= 0, not '-3'"},
    };
    for (const BadLine& c : cases) {
        std::vector<InputEvent> ev;
        std::string err;
        std::string text = std::string("1 press ok\n") + c.text + "\n2 press after\n";
        EXPECT_FALSE(engine::parseInputText(text, ev, err, "run.txt")) << c.text;
        EXPECT_EQ(err, c.message);
        // The first line was valid, yet its event must not be handed over either: a failed parse
        // leaves the list empty.
        EXPECT_TRUE(ev.empty()) << "nothing is taken from a bad file";
    }
}

TEST(InputFile, MissingFileOrDirectoryIsNamed) {
    // Two different failures: the first path does not exist, while on Linux a directory can be
    // opened for reading and fails only once it is read.
    for (const char* path : {"/nonexistent/dir/run.txt", "/tmp"}) {
        std::vector<InputEvent> ev;
        std::string err;
        EXPECT_FALSE(engine::parseInputFile(path, ev, err));
        EXPECT_NE(err.find(path), std::string::npos) << err;
    }
}

// A huge bad token is quoted in part, so the error stays one readable line.
TEST(InputFile, ErrorQuotesAtMostEightyCharacters) {
    std::vector<InputEvent> ev;
    std::string err;
    EXPECT_FALSE(engine::parseInputText("1 tilt " + std::string(3'000'000, 'x') + "\n", ev, err, "run.txt"));
    // Leaves room for the file name, the line number and the wording around 80 quoted characters.
    // On failure only the first 200 characters are printed, as the error could be megabytes long.
    EXPECT_LT(err.size(), 160u) << err.substr(0, 200);
    EXPECT_NE(err.find("xxx...'"), std::string::npos) << err;
}

// Events a script queues wait in time order and leave from the front: a frame applies what is
// due, in order, and leaves the rest pending.
TEST(InputQueue, DueEventsLeaveInTimeOrder) {
    engine::Engine e;
    engine::InputSystem& in = engine::attachInput(e);
    std::vector<InputEvent> script;
    for (int i = 0; i < 1000; ++i) {
        InputEvent t;
        t.type = T::Tilt;
        t.time = i * 0.5;
        // The values repeat as 0, 0.25, 0.5, so neighbouring events differ and the final tilt
        // tells which event was applied last.
        t.value = float(i % 3) * 0.25f;
        script.push_back(t);
    }
    in.pushScript(script);
    EXPECT_EQ(in.pending(), 1000u);
    // The events at 0, 0.5 and 1.0 s are due by the last of these frames and the one at 1.5 s is
    // not, which leaves 1000 - 3 = 997.
    for (int f = 0; f < 61; ++f) e.frame(1.0 / 60);  // unscaled time 1.0 at the last frame start
    EXPECT_EQ(in.pending(), 997u);
    EXPECT_FLOAT_EQ(in.acceleration().x, 0.5f);  // the event at 1.0 s, the third
}

TEST(InputFile, FormattedEventsReadBackExactly) {
    auto ev = [](double time, T type, std::string name = "") {
        InputEvent e;
        e.time = time;
        e.type = type;
        e.name = std::move(name);
        return e;
    };
    // The times must not decrease, about 0.117, 0.4, 1.5 and then 9, because the parser rejects a
    // line earlier than the one before it. The fields below are filled in by index, so keep each
    // entry in its place.
    std::vector<InputEvent> in = {ev(1.0 / 60.0 * 7, T::TouchDown), ev(0.3 + 0.1, T::Tilt),
                                  ev(1.5, T::Tap, "multiplayerbutton/3"), ev(1.5, T::KeyUp, "Escape"),
                                  ev(9, T::Quit), ev(9, T::Frame), ev(9, T::Seed)};
    in[0].id = 4;
    in[0].position = {123.456789f, 0.1f};
    in[1].value = 0.123456f;  // at time 0.30000000000000004, which stays that
    in[5].duration = 1.0 / 59.94;  // a windowed frame time keeps every bit
    // Far above 2^53, beyond which a double cannot hold every whole number, so reading the seed
    // through a double would change it.
    in[6].seed = 18446744073709551557u;  // an entropy seed keeps all 64 bits
    std::string text;
    // The formatter returns a line without its end, so the newline is added here to separate the
    // events.
    for (auto& e : in) text += engine::formatInputEvent(e) + "\n";
    std::vector<InputEvent> out;
    std::string err;
    ASSERT_TRUE(engine::parseInputText(text, out, err)) << err;
    ASSERT_EQ(out.size(), in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        // Exact equality on purpose: a time that came back slightly smaller could make an event
        // due a frame earlier on replay. Fields that a type does not use must come back with their
        // defaults.
        EXPECT_EQ(out[i].time, in[i].time) << text;
        EXPECT_EQ(out[i].type, in[i].type);
        EXPECT_EQ(out[i].name, in[i].name);
        EXPECT_EQ(out[i].position, in[i].position);
        EXPECT_EQ(out[i].value, in[i].value);
        EXPECT_EQ(out[i].duration, in[i].duration);
        EXPECT_EQ(out[i].id, in[i].id);
        EXPECT_EQ(out[i].seed, in[i].seed);
    }
}

}  // namespace
