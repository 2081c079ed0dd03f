// The autopilot in real levels: it finishes level 1 with time to spare, presses only what a
// player could press, acts only through input (a recording of it replays to the same run), and
// hands the car back when the player touches a key or the screen.
#include <nlohmann/json.hpp>

#include <set>

#include "autopilot_fixture.h"
#include "engine/app/app.h"
#include "engine/app/debug_overlay.h"
#include "engine/input/input.h"
#include "game/run/run_button.h"

using namespace autopilot_test;
using engine::InputEvent;

namespace {

// The level-1 row of the balance table, on a few seeds: car 1 bare (in both steering modes),
// car 8 bare and car 18 fully upgraded cover the 2 km with at least a quarter of the clock left
// on at least three seeds of four (the traffic now and then walls off all four lanes at 10 m/s,
// which no driver gets through).
TEST(Autopilot, FinishesLevelOneWithAQuarterOfTheTimeToSpare) {
    struct Case { int car; const char* upgrades; int control; } cases[] = {
        {1, "000", 0}, {1, "000", 1}, {8, "000", 0}, {18, "666", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "car " << c.car << " " << c.upgrades << " control " << c.control);
        int finished = 0;
        for (uint64_t seed : {1, 2, 3, 4}) {
            PilotedRun r(seed);
            r.start(1, c.car, c.upgrades, c.control);
            float left = r.driveToTheFinish();
            finished += left >= r.limit / 4;
            EXPECT_FALSE(r.vt->kazami) << "seed " << seed;
            EXPECT_GT(r.pilot->lanechanges, 0) << "seed " << seed;
            if (left >= 0) {
                EXPECT_EQ(r.h.prefs().getInt("kacinciharitaacik"), 2) << "level 2 opened, seed " << seed;
            }
        }
        EXPECT_GE(finished, 3);
    }
}

// A wager race for a stake of 3 (the lobby has taken it: 7000 left) driven to the 5 km finish
// pays twice the stake once the count-up ends; the autopilot lets go at the finish.
TEST(Autopilot, WinsAWagerRaceThatPaysSixThousand) {
    PilotedRun r(1);
    r.h.prefs().setInt("multiplayeroyunmu", 3);
    r.h.prefs().setInt("hangimulti", 3);
    r.h.prefs().setInt("money", 7000);
    r.start(1, 1);
    ASSERT_EQ(r.vt->multiplayeroyunmu, 3);
    for (int f = 0; f < 400 * 60 && !r.vt->finishmi; ++f) r.h.frame();
    ASSERT_TRUE(r.vt->finishmi);
    r.h.seconds(8);  // the result screen shows its rows, then counts the purses over
    EXPECT_EQ(r.h.prefs().getInt("money"), 13000);
    EXPECT_EQ(r.pilot->mode, "run over");
    EXPECT_FALSE(r.vt->hizdugmesi || r.vt->nosbasmak || r.vt->sagabasmak || r.vt->solabasmak);
}

// Every frame the run's held flags are exactly what the on-screen buttons report, every press
// names a button the mode shows, and tilt steering is steered by tilt alone.
TEST(Autopilot, PressesOnlyTheButtonsTheScreenShows) {
    for (int control : {0, 1}) {
        SCOPED_TRACE(control ? "tilt" : "buttons");
        PilotedRun r(5);
        r.h.engine().service<engine::InputSystem>().recording = true;
        r.start(1, 1, "000", control);
        auto button = [&](const char* name) -> RunButton* {
            for (auto& o : r.h.scene().objects())
                if (o->name() == name && o->activeInHierarchy()) return o->getComponent<RunButton>();
            return nullptr;
        };
        for (int f = 0; f < 40 * 60; ++f) {
            r.h.frame();
            RunButton* gas = button("oyungazui");
            RunButton* brake = button("oyunfrenui");
            ASSERT_TRUE(gas && brake);
            ASSERT_EQ(r.vt->hizdugmesi, gas->pressing) << "frame " << f;
            ASSERT_EQ(r.vt->frendugmesi, brake->pressing) << "frame " << f;
            RunButton* right = button("oyunsagui");
            RunButton* left = button("oyunsolui");
            ASSERT_EQ(r.vt->sagabasmak, right && right->pressing) << "frame " << f;
            ASSERT_EQ(r.vt->solabasmak, left && left->pressing) << "frame " << f;
        }
        std::set<std::string> allowed = {"oyungazui", "oyunfrenui", "oyunnos", "oyunkorna"};
        if (control == 0) allowed.insert({"oyunsagui", "oyunsolui"});
        int tilts = 0, steers = 0;
        for (const InputEvent& e : r.h.engine().service<engine::InputSystem>().recorded()) {
            if (e.type == InputEvent::Type::Tilt) ++tilts;
            if (e.type != InputEvent::Type::Press && e.type != InputEvent::Type::Release && e.type != InputEvent::Type::Tap)
                continue;
            EXPECT_TRUE(allowed.count(e.name)) << e.name;
            steers += e.name == "oyunsagui" || e.name == "oyunsolui";
        }
        EXPECT_GT(control ? tilts : steers, 0);
        EXPECT_EQ(control ? steers : tilts, 0);
        EXPECT_GT(r.z(), 500) << "it drove";
    }
}

// With the horn button hidden the autopilot still wants the horn when boxed in, but nothing
// reaches the run or the traffic: the press lands on no button.
TEST(Autopilot, CannotSoundAHornTheScreenDoesNotShow) {
    for (bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "horn shown" : "horn hidden");
        PilotedRun r(6);
        r.start(1, 1);
        if (!shown) r.h.object("kornabuton")->setActive(false);
        bool heard = false;
        for (int f = 0; f < 60 * 60 && !heard; ++f) {
            r.h.frame();
            heard = r.vt->audiosourceler[6]->volume > 0;
        }
        EXPECT_GT(r.pilot->horns, 0) << "boxed in at some point, it wanted the horn";
        EXPECT_EQ(heard, shown);
    }
}

// The report's components, less the autopilot's own entry and the test's contact log.
nlohmann::json runState(SceneHarness& h) {
    nlohmann::json j = nlohmann::json::parse(engine::buildReport(h.engine()))["components"];
    j.erase("Autopilot");
    j.erase("ContactLog");
    return j;
}

// The same seed drives the same run; and the autopilot's input, recorded and played back with no
// autopilot at all, gives the same run: it acts on the game only through the player's input.
// (One engine at a time: each harness is gone before the next is made.)
TEST(Autopilot, IsDeterministicAndActsOnlyThroughInput) {
    const int frames = 25 * 60;
    auto piloted = [&](std::vector<InputEvent>* recorded) {
        PilotedRun r(9);
        r.h.engine().service<engine::InputSystem>().recording = true;
        r.start(1, 1);
        r.h.frame(frames);
        if (recorded) *recorded = r.h.engine().service<engine::InputSystem>().recorded();
        return std::make_pair(engine::stateHash(r.h.engine()), runState(r.h));
    };
    std::vector<InputEvent> events;
    auto first = piloted(&events);
    EXPECT_EQ(piloted(nullptr).first, first.first);
    ASSERT_GT(events.size(), 10u);

    SceneHarness replay(9);
    replay.prefs().setInt("kacinciaraba", 1);
    replay.prefs().setString("kacincikademe0", "000");
    replay.prefs().setInt("kacinciharitaoynanan", 1);
    replay.prefs().setInt("kacinciharitaacik", 1);
    replay.prefs().setInt("kontrolsensor", 0);
    replay.engine().service<engine::InputSystem>().pushScript(events);
    replay.load(4);
    replay.frame(frames + 1);
    EXPECT_EQ(replay.find<Autopilot>(), nullptr);
    EXPECT_EQ(runState(replay), first.second);
}

// In a window any key or touch of the player hands the car back; the overlay's key does not.
// A button the player holds by its key stays held; the others are let go.
TEST(Autopilot, HandsTheCarBackOnAKeyOrATouch) {
    struct Case { const char* what; bool key; } cases[] = {{"key Up", true}, {"touch", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PilotedRun r(3);
        r.start(1, 1, "000", 0, {true, true});
        r.h.seconds(8);
        ASSERT_EQ(r.pilot->mode, "driving");
        EXPECT_NE(engine::debugOverlayText(r.h.scene()).find("Autopilot: mode=\"driving\""), std::string::npos);
        r.h.key("F3", true);
        r.h.frame();
        r.h.key("F3", false);
        r.h.frame();
        ASSERT_EQ(r.pilot->mode, "driving");
        if (c.key) {
            r.h.key("Up", true);
        } else {
            r.h.touch(InputEvent::Type::TouchDown, 1, {640, 300});
        }
        r.h.frame(3);
        EXPECT_EQ(r.pilot->mode, "handed back");
        EXPECT_FALSE(r.pilot->enabled());
        EXPECT_EQ(r.vt->hizdugmesi, c.key) << "gas is held by the player's key only";
        EXPECT_FALSE(r.vt->frendugmesi || r.vt->nosbasmak || r.vt->sagabasmak || r.vt->solabasmak);
        if (c.key) {
            r.h.key("Up", false);
            r.h.frame(2);
            EXPECT_FALSE(r.vt->hizdugmesi);
        }
        r.h.load(4);
        r.h.frame();
        EXPECT_EQ(r.h.find<Autopilot>(), nullptr) << "the player keeps the car in later runs";
    }
}

}  // namespace
