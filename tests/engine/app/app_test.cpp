// The command line's contract, its errors, and the report written at exit.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "engine/app/app.h"
#include "engine/app/debug_overlay.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "engine/prefs/prefs.h"

using namespace engine;

namespace {

TEST(CommandLine, AcceptsTheDocumentedOptions) {
    Options o;
    std::string err;
    ASSERT_TRUE(parseCommandLine({"--headless", "--scene", "4", "--seconds", "2.5", "--seed", "9", "--prefs", "/tmp/p.db",
                                  "--input", "in.txt", "--record", "rec.txt", "--report", "r.json", "--clock",
                                  "2026-12-23T10:00:00", "--ads", "skip", "--summary"},
                                 o, err))
        << err;
    EXPECT_TRUE(o.summary);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.scene, 4);
    EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
    EXPECT_EQ(o.seed, 9u);
    EXPECT_EQ(o.prefs, "/tmp/p.db");
    EXPECT_EQ(o.ads, "skip");
    EXPECT_EQ(o.store, "approve");  // headless defaults
    EXPECT_EQ(o.signin, "no");
    EXPECT_FALSE(o.autopilot);

    struct Case { const char* flag; bool loop; } pilots[] = {{"--autopilot", false}, {"--autopilot-loop", true}};
    for (const Case& c : pilots) {
        Options p;
        ASSERT_TRUE(parseCommandLine({c.flag}, p, err)) << err;
        EXPECT_TRUE(p.autopilot) << c.flag;
        EXPECT_EQ(p.autopilotLoop, c.loop) << c.flag;
    }
}

TEST(CommandLine, BadOptionsGiveOneClearLine) {
    struct Case { std::vector<std::string> args; const char* mentions; } cases[] = {
        {{"--scene", "9"}, "--scene"},        {{"--scene", "x"}, "--scene"},
        {{"--seconds", "-1"}, "--seconds"},   {{"--frames", "1.5"}, "--frames"},
        {{"--seed"}, "needs a value"},        {{"--bogus"}, "unknown option"},
        {{"--clock", "yesterday"}, "--clock"}, {{"--clock", "2026-02-29T10:00:00"}, "--clock"},
        {{"--clock", "2026-12-23T24:00:00"}, "--clock"}, {{"--ads", "maybe"}, "--ads"},
        {{"--size", "10x10"}, "--size"},
        // Strict numbers: no hex, no blanks, nothing so large the frame count overflows.
        {{"--seconds", "0x10"}, "--seconds"}, {{"--seconds", " 0.5"}, "--seconds"},
        {{"--seconds", "1e300"}, "at most"},  {{"--frames", "999999999999"}, "at most"},
        {{"--seconds", "inf"}, "--seconds"},  {{"--seed", "+5"}, "--seed"},
        // An empty path would quietly mean the default save.
        {{"--prefs", ""}, "empty"},           {{"--report", ""}, "empty"},
        {{"--headless", "--screenshot", "a.png"}, "needs a window"},
        {{std::string(3'000'000, '-')}, "unknown option"},
    };
    for (auto& c : cases) {
        Options o;
        std::string err;
        EXPECT_FALSE(parseCommandLine(c.args, o, err)) << c.args[0];
        EXPECT_NE(err.find(c.mentions), std::string::npos) << err;
        EXPECT_EQ(err.find('\n'), std::string::npos) << err;
        EXPECT_LT(err.size(), 200u) << "the offending text is quoted in part";
    }
}

class Counter : public Component {
public:
    const char* typeName() const override { return "Counter"; }
    void update() override { ++frames; value = Rand::range(0, 1000000); }
    void inspect(Inspector& in) const override {
        in.field("frames", frames);
        in.field("value", value);
        in.field("half", 0.5f);
    }
    int frames = 0;
    int value = 0;
};

GameSetup tinyGame() {
    GameSetup g;
    g.registerScenes = [](SceneManager& m) {
        m.registerScene(0, "counter", [](Scene& s) { s.create("c").addComponent<Counter>(); });
    };
    return g;
}

std::string tempPath(const std::string& name) {
    return "/tmp/nearmiss-app-test-" + std::to_string(getpid()) + "-" + name;
}

nlohmann::json readJson(const std::string& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

TEST(RunGame, HeadlessRunWritesTheReportWithSceneFramePrefsAndComponents) {
    Options o;
    o.headless = true;
    o.frames = 30;
    o.prefs = tempPath("report.db");
    o.report = tempPath("report.json");
    ASSERT_EQ(runGame(o, tinyGame(), nullptr), 0);
    nlohmann::json r = readJson(o.report);
    EXPECT_EQ(r["scene"], 0);
    EXPECT_EQ(r["frame"], 30);
    EXPECT_NEAR(r["time"].get<double>(), 0.5, 1e-9);
    EXPECT_TRUE(r["prefs"].is_object());
    EXPECT_EQ(r["components"]["Counter"]["frames"], 30);
    EXPECT_EQ(r["components"]["Counter"]["half"], 0.5);
    struct stat st{};
    ASSERT_EQ(stat(o.prefs.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    unlink(o.prefs.c_str());
    unlink(o.report.c_str());
}

// A headless run of twenty frames of the tiny game, its save and report named after `tag`.
Options twentyFrames(const std::string& tag) {
    Options o;
    o.headless = true;
    o.frames = 20;
    o.prefs = tempPath(tag + ".db");
    o.report = tempPath(tag + ".json");
    return o;
}

// Runs it and returns the report's text; the save and the report are removed.
std::string reportOf(const Options& o) {
    EXPECT_EQ(runGame(o, tinyGame(), nullptr), 0);
    std::ifstream in(o.report);
    std::stringstream ss;
    ss << in.rdbuf();
    unlink(o.prefs.c_str());
    unlink(o.report.c_str());
    return ss.str();
}

TEST(RunGame, SameSeedGivesTheSameReportAndAnotherSeedDoesNot) {
    auto run = [](uint64_t seed) {
        Options o = twentyFrames("seed");
        o.seed = seed;
        return reportOf(o);
    };
    std::string a = run(5), b = run(5), c = run(6);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST(RunGame, SeedComesFromTheCommandLineThenTheInputFileThenTheWindowsEntropy) {
    InputEvent line;
    line.type = InputEvent::Type::Seed;
    line.seed = 77;
    const std::vector<InputEvent> recorded{line}, none;
    struct Case { bool headless, given; const std::vector<InputEvent>* script; uint64_t want; } cases[] = {
        {true, true, &recorded, 9},    // --seed wins over the recording
        {false, true, &none, 9},
        {true, false, &recorded, 77},  // a replay meets the recorded traffic
        {false, false, &recorded, 77},
        {true, false, &none, 20261223},  // headless keeps the fixed default
    };
    for (const Case& c : cases) {
        Options o;
        o.headless = c.headless;
        if (c.given) o.seed = 9, o.seedGiven = true;
        EXPECT_EQ(resolveSeed(o, *c.script), c.want) << c.headless << c.given;
    }
    Options window;
    const uint64_t a = resolveSeed(window, none), b = resolveSeed(window, none);
    EXPECT_NE(a, b);  // two launches in a window draw new traffic
    EXPECT_NE(a, window.seed);

    Options parsed;
    std::string err;
    ASSERT_TRUE(parseCommandLine({"--seed", "20261223"}, parsed, err)) << err;
    EXPECT_TRUE(parsed.seedGiven);  // the default value given on purpose still counts as given
}

TEST(RunGame, ARecordingStartsWithItsSeedAndReplaysToTheSameReport) {
    std::string rec = tempPath("seedrec.txt");
    auto run = [&](bool record, bool replay, uint64_t seed) {
        Options o = twentyFrames("seedrec");
        if (seed) o.seed = seed, o.seedGiven = true;
        if (record) o.record = rec;
        if (replay) o.input = rec;
        return reportOf(o);
    };
    const std::string original = run(true, false, 31);
    std::vector<InputEvent> events;
    std::string err;
    ASSERT_TRUE(parseInputFile(rec, events, err)) << err;
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0].type, InputEvent::Type::Seed);
    EXPECT_EQ(events[0].seed, 31u);
    EXPECT_EQ(run(false, true, 0), original);  // no --seed: the recording's seed
    EXPECT_NE(run(false, false, 0), original);
    unlink(rec.c_str());
}

TEST(RunGame, UnreadableInputUnusableStoreAndMissingSceneExitWithTwo) {
    Options bad;
    bad.headless = true;
    bad.frames = 1;
    bad.prefs = tempPath("bad.db");
    bad.input = tempPath("does-not-exist.txt");
    EXPECT_EQ(runGame(bad, tinyGame(), nullptr), 2);

    std::string malformed = tempPath("malformed.txt");
    std::ofstream(malformed) << "0.5 press\n";
    bad.input = malformed;
    EXPECT_EQ(runGame(bad, tinyGame(), nullptr), 2);
    unlink(malformed.c_str());

    Options store = bad;
    store.input.clear();
    store.prefs = "/proc/nearmiss-cannot-be-here/prefs.db";
    EXPECT_EQ(runGame(store, tinyGame(), nullptr), 2);

    Options scene = bad;
    scene.input.clear();
    scene.scene = 5;
    EXPECT_EQ(runGame(scene, tinyGame(), nullptr), 2);
    unlink(bad.prefs.c_str());
}

TEST(RunGame, FrameLinesOfARecordingSetTheHeadlessFrameTimes) {
    std::string in = tempPath("frames.txt");
    std::ofstream(in) << "0.05 frame 0.05\n0.08 frame 0.03\n0.12 frame 0.04\n";
    Options o;
    o.headless = true;
    o.frames = 4;  // three recorded frames, then the headless 1/60 s
    o.input = in;
    o.prefs = tempPath("frames.db");
    o.report = tempPath("frames.json");
    ASSERT_EQ(runGame(o, tinyGame(), nullptr), 0);
    EXPECT_NEAR(readJson(o.report)["time"].get<double>(), 0.12 + 1.0 / 60, 1e-9);
    for (auto& p : {in, o.prefs, o.report}) unlink(p.c_str());
}

// No output option may name the save, its log files or the input script: the run refuses
// before anything is written, and the save is untouched.
TEST(RunGame, OutputNamingTheSaveOrTheInputIsRefused) {
    const std::string save = tempPath("clash.db"), input = tempPath("clash.txt");
    std::ofstream(input) << "0 quit\n";
    {
        Options first;
        first.headless = true;
        first.frames = 1;
        first.prefs = save;
        ASSERT_EQ(runGame(first, tinyGame(), nullptr), 0);
    }
    struct stat before{};
    ASSERT_EQ(stat(save.c_str(), &before), 0);
    for (std::string target : {save, save + "-wal", save + "-shm", input}) {
        for (int which = 0; which < 2; ++which) {
            Options o;
            o.headless = true;
            o.frames = 1;
            o.prefs = save;
            o.input = input;
            (which ? o.record : o.report) = target;
            EXPECT_EQ(runGame(o, tinyGame(), nullptr), 2) << target;
        }
    }
    struct stat after{};
    ASSERT_EQ(stat(save.c_str(), &after), 0);
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_EQ(after.st_mtime, before.st_mtime);
    for (auto& p : {save, input, save + "-wal", save + "-shm"}) unlink(p.c_str());
}

class Thrower : public Component {
public:
    const char* typeName() const override { return "Thrower"; }
    void update() override { throw std::runtime_error("bad state"); }
};

// A failure nothing handles ends the run with exit 2, and the last good report stays.
TEST(RunGame, UnhandledErrorExitsWithTwoAndKeepsTheOldReport) {
    Options o;
    o.headless = true;
    o.frames = 5;
    o.prefs = tempPath("throw.db");
    o.report = tempPath("throw.json");
    std::ofstream(o.report) << "{\"good\": true}\n";
    GameSetup g;
    g.registerScenes = [](SceneManager& m) {
        m.registerScene(0, "thrower", [](Scene& s) { s.create("t").addComponent<Thrower>(); });
    };
    EXPECT_EQ(runGame(o, g, nullptr), 2);
    EXPECT_EQ(readJson(o.report)["good"], true);
    for (auto& p : {o.prefs, o.report}) unlink(p.c_str());
}

// Stored text that is not UTF-8 (a hand edit) is reported with U+FFFD in place of its bad
// bytes, instead of failing the whole report.
TEST(Report, TextThatIsNotUtf8IsReplacedNotFatal) {
    Engine e;
    e.service<PrefsService>().store = openPrefsMemory();
    e.service<PrefsService>().store->setString("foo", "a\xff\xfe");
    nlohmann::json r = nlohmann::json::parse(buildReport(e));
    EXPECT_EQ(r["prefs"]["foo"], "a\xef\xbf\xbd\xef\xbf\xbd");
}

// Set up with the test program's static data, as the game's start time is.
const auto kTestStart = std::chrono::steady_clock::now();

// A window that draws nothing; its first frame takes `firstDraw` of wall time.
class SlowFirstFrameWindow final : public WindowBackend {
public:
    explicit SlowFirstFrameWindow(std::chrono::milliseconds firstDraw) : firstDraw_(firstDraw) {}
    bool open(Engine&, const Options&, std::string&) override { return true; }
    bool pumpEvents(Engine&) override { return true; }
    void draw(Engine&) override {
        if (draws_++ == 0) std::this_thread::sleep_for(firstDraw_);
    }
    void mixAudio(Engine&) override {}
    double seconds() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - kTestStart).count();
    }
    bool screenshot(const std::string&, std::string&) override { return false; }

private:
    std::chrono::milliseconds firstDraw_;
    int draws_ = 0;
};

// The first frame's wall time counts from the program's start, so it holds the start-up before
// the run as well as the frame's own drawing.
TEST(RunGame, WindowedReportTimesTheFirstFrameFromTheProgramsStart) {
    Options o;
    o.frames = 3;
    o.prefs = tempPath("firstframe.db");
    o.report = tempPath("firstframe.json");
    auto window = [] { return std::make_unique<SlowFirstFrameWindow>(std::chrono::milliseconds(60)); };
    const double before = std::chrono::duration<double>(std::chrono::steady_clock::now() - kTestStart).count();
    ASSERT_EQ(runGame(o, tinyGame(), window), 0);
    const double after = std::chrono::duration<double>(std::chrono::steady_clock::now() - kTestStart).count();
    nlohmann::json w = readJson(o.report)["window"];
    EXPECT_EQ(w["frames"], 3);
    const double first = w["first_frame_seconds"].get<double>();
    // The two start readings are taken moments apart during static initialisation, in an
    // unspecified order: the bounds leave a few milliseconds for that.
    EXPECT_GE(first, before + 0.055);
    EXPECT_LE(first, after + 0.01);
    unlink(o.prefs.c_str());
    unlink(o.report.c_str());
}

TEST(RunGame, WindowedRunWithoutABackendAsksForHeadless) {
    Options o;
    o.frames = 1;
    o.prefs = tempPath("window.db");
    EXPECT_EQ(runGame(o, tinyGame(), nullptr), 2);
    unlink(o.prefs.c_str());
}

}  // namespace

namespace {

// The budget line: the mean of the last 30 frames, and what the three parts leave of the frame
// shows as "other".
TEST(DebugOverlay, FrameBudgetSplitsTheFrameIntoSimulationRenderSubmissionAndSwap) {
    Engine e;
    tinyGame().registerScenes(e.scenes());
    e.scenes().loadScene(0);
    EXPECT_EQ(debugOverlayText(*e.scene()).find("frame "), std::string::npos) << "nothing before a frame";
    FrameBudget& b = e.service<FrameBudget>();
    b.add(2, 3, 10, 16);
    EXPECT_NE(debugOverlayText(*e.scene()).find("frame 16.0 ms: simulation 2.0, render submission 3.0, swap 10.0, other 1.0"),
              std::string::npos)
        << debugOverlayText(*e.scene());
    b.add(4, 3, 10, 18);
    EXPECT_DOUBLE_EQ(b.simulationMs, 3.0);
    EXPECT_DOUBLE_EQ(b.frameMs, 17.0);
    for (int i = 0; i < FrameBudget::kWindow; ++i) b.add(1, 2, 3, 5);  // the first two frames left the window
    EXPECT_DOUBLE_EQ(b.simulationMs, 1.0);
    EXPECT_DOUBLE_EQ(b.frameMs, 5.0);
    b.add(9, 9, 9, 9);  // parts timed apart may add to more than the frame: "other" stays at zero
    b.frameMs = 1;
    EXPECT_NE(b.text().find("other 0.0"), std::string::npos) << b.text();
}

// The tiny game with input and the overlay attached; `key(type)` sends F3 at the engine's time.
struct OverlayGame {
    Engine e;
    InputSystem* input = nullptr;
    OverlayGame() {
        tinyGame().registerScenes(e.scenes());
        input = &attachInput(e);
        attachDebugOverlay(e);
        e.scenes().loadScene(0);
    }
    void key(InputEvent::Type t) {
        InputEvent ev;
        ev.type = t;
        ev.name = "F3";
        ev.time = e.time().unscaledTime;
        input->push(ev);
    }
};

// The shown text is rebuilt four times a second of game time, not every frame: it keeps the
// values of its last refresh in between and shows the current ones at the next.
TEST(DebugOverlay, TextRefreshesAQuarterSecondOfGameTimeApart) {
    OverlayGame g;
    Engine& e = g.e;
    g.key(InputEvent::Type::KeyDown);
    e.frame(1.0 / 60);
    auto shown = [&] {
        GameObject* o = e.scene()->find("debugoverlay/debugoverlayplate/debugoverlaytext");
        return o ? o->getComponent<Text>()->text : std::string("(no panel)");
    };
    const std::string first = shown();
    ASSERT_NE(first.find("Counter: frames="), std::string::npos) << first;
    const int frames = static_cast<int>(std::lround(kDebugOverlayRefresh * 60));
    for (int i = 1; i < frames; ++i) {
        e.frame(1.0 / 60);
        ASSERT_EQ(shown(), first) << "frame " << i << " of the quarter second";
    }
    e.frame(1.0 / 60);
    const std::string next = shown();
    EXPECT_NE(next, first);
    EXPECT_NE(next.find("Counter: frames=" + std::to_string(frames)), std::string::npos) << next;  // read before that frame's update
}

TEST(DebugOverlay, F3ShowsTheGameComponentsFieldsAndHidesThemAgain) {
    OverlayGame g;
    Engine& e = g.e;
    auto key = [&g](InputEvent::Type t) { g.key(t); };
    e.frame(1.0 / 60);
    EXPECT_EQ(e.scene()->find("debugoverlay"), nullptr);
    key(InputEvent::Type::KeyDown);
    e.frame(1.0 / 60);
    key(InputEvent::Type::KeyUp);
    e.frame(1.0 / 60);
    auto* text = e.scene()->find("debugoverlay/debugoverlayplate/debugoverlaytext");
    ASSERT_NE(text, nullptr);
    std::string shown = text->getComponent<Text>()->text;
    EXPECT_NE(shown.find("Counter: frames=1 value="), std::string::npos) << shown;  // as the panel appeared
    EXPECT_NE(shown.find("half=0.5"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("Text:"), std::string::npos) << "engine components stay out: " << shown;
    auto order = uiSystem(*e.scene()).drawOrder();
    EXPECT_NE(std::find(order.begin(), order.end(), text), order.end()) << "the panel is drawn";
    Rect r = text->getComponent<RectTransform>()->screenRect();
    EXPECT_GT(r.w, 500);
    EXPECT_GT(r.h, 600);
    key(InputEvent::Type::KeyDown);
    e.frame(1.0 / 60);
    e.frame(1.0 / 60);
    EXPECT_EQ(e.scene()->find("debugoverlay"), nullptr);
}

}  // namespace

namespace {
// An input file's bad line and an option's bad value are quoted back escaped: the one error
// line never carries a raw control byte to the terminal.
TEST(RunGame, ErrorLinesEscapeControlBytesOfTheInput) {
    const std::string input = tempPath("esc.txt");
    std::ofstream(input) << "1 jump\x1b[31mred\x1b]0;title\x07\n";
    Options o;
    o.headless = true;
    o.frames = 1;
    o.prefs = tempPath("esc.db");
    o.input = input;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(runGame(o, tinyGame(), nullptr), 2);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find('\x1b'), std::string::npos) << err;
    EXPECT_EQ(err.find('\x07'), std::string::npos) << err;
    EXPECT_NE(err.find("\\x1B[31m"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    Options bad;
    std::string why;
    EXPECT_FALSE(parseCommandLine({"--ads", "x\x1b[2Jy"}, bad, why));
    EXPECT_NE(why.find("x\\x1B[2Jy"), std::string::npos) << why;
    for (auto& p : {input, o.prefs}) unlink(p.c_str());
}
}  // namespace
