// The input service on a real engine: touch phases, due times, two fingers, presses and taps of
// named elements, tilt, keys and their bindings, quit, and recording then replaying.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"

namespace {

using namespace engine;
using T = InputEvent::Type;

// Drives the input service through a real engine: a test pushes events, advances frames of 1/60 s,
// then reads touches, keys, acceleration or the per-button counts kept here. Pushed events wait in
// the input system and take effect inside a later frame, so a check placed before the frame call
// would see the old state. The fixture builds a scene of four buttons whose callbacks add to these
// counts. The last test records one session and replays it on a second engine.
struct Counts {
    int down = 0, up = 0, click = 0;
};

// One canvas with the buttons the key bindings press, each counting its events.
class InputTest : public ::testing::Test {
protected:
    // Held by pointer so that the replay test can destroy the engine and start a new one within
    // the same fixture.
    std::unique_ptr<Engine> eng = std::make_unique<Engine>();
    std::map<std::string, Counts> counts;

    void SetUp() override { load(); }
    // The screen size is shared by all tests in the process, and the replay test changes it; the
    // button coordinates used here hold at 1280x720.
    void TearDown() override { Screen::setSize(1280, 720); }
    void load() {
        counts.clear();
        eng->scenes().registerScene(0, "input", [this](Scene& s) {
            GameObject& root = s.create("canvas");
            root.addComponent<Canvas>();
            // Offsets from the canvas centre run -500, -250, 0, 250. At 1280x720 the centre is
            // (640, 360), so the buttons sit at x 140, 390, 640 and 890, each reaching 60 to
            // either side.
            float x = -500;
            for (const char* name : {"oyungazui", "oyunfrenui", "pausebutton", "b"}) {
                GameObject& g = s.create(name, &root.transform());
                g.addComponent<RectTransform>().place({0.5f, 0.5f}, {x, 0}, {120, 120});
                g.addComponent<Image>();
                Button& b = g.addComponent<Button>();
                // Map nodes stay in place as later names are added, so the callbacks can keep this
                // pointer. Clearing counts ends its life, which is why load() builds the scene
                // again.
                Counts* c = &counts[name];
                b.onDown.push_back([c] { c->down++; });
                b.onUp.push_back([c] { c->up++; });
                b.onClick.push_back([c] { c->click++; });
                x += 250;
            }
        });
        eng->scenes().loadScene(0);
    }
    // Asked for on every use and not stored, so it follows eng when that is replaced. The tests
    // need repeated calls on one engine to give the same system.
    InputSystem& in() { return attachInput(*eng); }
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) eng->frame(1 / 60.0);
    }
    // time is the engine time at which the event falls due; the default 0 makes it apply in the
    // next frame.
    void push(T type, int id = 0, Vec2 p = {}, const std::string& name = "", double time = 0) {
        InputEvent e;
        e.type = type;
        e.id = id;
        e.position = p;
        e.name = name;
        e.time = time;
        in().push(e);
    }
    const Touch* touch(int id) {
        for (const Touch& t : in().touches())
            if (t.fingerId == id) return &t;
        return nullptr;
    }
};

TEST_F(InputTest, TouchGoesThroughItsPhasesAndLeavesTheFrameAfterItEnds) {
    push(T::TouchDown, 3, {100, 100});
    frame();
    // Asserted, not expected, because the next lines dereference the result.
    ASSERT_TRUE(touch(3));
    EXPECT_EQ(touch(3)->phase, TouchPhase::Began);
    frame();
    EXPECT_EQ(touch(3)->phase, TouchPhase::Stationary);
    push(T::TouchMove, 3, {110, 95});
    push(T::TouchMove, 3, {130, 90});
    frame();
    EXPECT_EQ(touch(3)->phase, TouchPhase::Moved);
    // From (100, 100) to (130, 90) is (30, -10); the last move alone would give (20, -5).
    EXPECT_EQ(touch(3)->deltaPosition, (Vec2{30, -10})) << "moves of one frame add up";
    push(T::TouchUp, 3, {130, 90});
    frame();
    EXPECT_EQ(touch(3)->phase, TouchPhase::Ended);
    frame();
    EXPECT_EQ(touch(3), nullptr);
}

TEST_F(InputTest, DownAndUpInOneFrameAreSeenInTwo) {
    // One finger can't show two phases in a frame, so the three events spread over three: down,
    // up, down. That leaves two downs but one click, as the second press is still held.
    push(T::TouchDown, 1, {140, 360});  // on oyungazui
    push(T::TouchUp, 1, {140, 360});
    push(T::TouchDown, 1, {140, 360});
    frame();
    EXPECT_EQ(touch(1)->phase, TouchPhase::Began);
    frame();
    EXPECT_EQ(touch(1)->phase, TouchPhase::Ended);
    frame();
    EXPECT_EQ(touch(1)->phase, TouchPhase::Began) << "the second down waited for the end to be seen";
    EXPECT_EQ(counts["oyungazui"].click, 1);
    EXPECT_EQ(counts["oyungazui"].down, 2);
}

TEST_F(InputTest, TwoFingersHoldTwoButtons) {
    push(T::TouchDown, 1, {140, 360});  // oyungazui
    push(T::TouchDown, 2, {390, 360});  // oyunfrenui
    frame();
    EXPECT_EQ(in().touches().size(), 2u);
    push(T::TouchUp, 1, {140, 360});
    frame();
    EXPECT_EQ(counts["oyungazui"].up, 1);
    EXPECT_EQ(counts["oyunfrenui"].up, 0);
    EXPECT_EQ(touch(2)->phase, TouchPhase::Stationary);
    EXPECT_TRUE(eng->scene()->find("oyunfrenui")->getComponent<Button>()->pressed());
}

TEST_F(InputTest, EventsApplyAtTheFirstFrameTheyAreDue) {
    push(T::KeyDown, 0, {}, "K", 0.5);
    // 29 frames come to about 0.483 s, just short of the due time.
    frame(29);
    EXPECT_FALSE(in().key("K"));
    frame();  // unscaled time reaches 0.5 at frame 30
    EXPECT_TRUE(in().keyDown("K"));
}

TEST_F(InputTest, PressReleaseAndTapByName) {
    push(T::Press, 0, {}, "b");
    frame();
    // The press was pushed with id 0, yet its finger is 1000, clear of the small ids used for real
    // touches.
    const Touch* t = touch(1000);
    ASSERT_TRUE(t) << "a press holds a finger of its own";
    EXPECT_EQ(t->position, (Vec2{890, 360}));
    frame(10);
    EXPECT_EQ(counts["b"].down, 1);
    EXPECT_EQ(counts["b"].up, 0);
    push(T::Release, 0, {}, "b");
    frame();
    EXPECT_EQ(counts["b"].up, 1);
    EXPECT_EQ(counts["b"].click, 1);

    // Lets the released finger's ended touch leave the list before the tap starts.
    frame();
    push(T::Tap, 0, {}, "b");
    frame();
    EXPECT_EQ(counts["b"].down, 2);
    EXPECT_EQ(counts["b"].up, 1);
    frame();
    EXPECT_EQ(counts["b"].up, 2);
    EXPECT_EQ(counts["b"].click, 2);
}

TEST_F(InputTest, TiltSetsAccelerationInG) {
    EXPECT_EQ(in().acceleration(), (Vec3{0, 0, -1}));
    in().push([] { InputEvent e; e.type = T::Tilt; e.value = 0.3f; return e; }());
    frame();
    EXPECT_EQ(Input::acceleration(), (Vec3{0.3f, 0, -1}));
}

TEST_F(InputTest, KeysReportDownAndUpOnlyInTheirFrame) {
    push(T::KeyDown, 0, {}, "P");
    // If the repeat counted as a new press held over to the next frame, getKeyDown would still be
    // true there.
    push(T::KeyDown, 0, {}, "P");  // key repeat
    frame();
    EXPECT_TRUE(Input::getKeyDown("P"));
    EXPECT_TRUE(Input::getKey("P"));
    frame();
    EXPECT_FALSE(Input::getKeyDown("P"));
    EXPECT_TRUE(Input::getKey("P"));
    push(T::KeyUp, 0, {}, "P");
    frame();
    EXPECT_TRUE(Input::getKeyUp("P"));
    EXPECT_FALSE(Input::getKey("P"));
    frame();
    EXPECT_FALSE(Input::getKeyUp("P"));
}

TEST_F(InputTest, BoundKeysPressTheirButtonsUntilTheLastKeyLetsGo) {
    push(T::KeyDown, 0, {}, "Up");
    frame();
    push(T::KeyDown, 0, {}, "W");
    frame();
    push(T::KeyUp, 0, {}, "Up");
    frame();
    EXPECT_EQ(counts["oyungazui"].down, 1);
    EXPECT_EQ(counts["oyungazui"].up, 0) << "W still holds the gas";
    push(T::KeyUp, 0, {}, "W");
    frame();
    EXPECT_EQ(counts["oyungazui"].up, 1);

    push(T::KeyDown, 0, {}, "Escape");
    push(T::KeyUp, 0, {}, "Escape");  // one frame: the release waits a frame
    frame(2);
    EXPECT_EQ(counts["pausebutton"].click, 1);
    push(T::KeyDown, 0, {}, "S");
    frame();
    EXPECT_EQ(counts["oyunfrenui"].down, 1);
}

TEST_F(InputTest, QuitAsksTheEngineToStop) {
    push(T::Quit);
    frame();
    EXPECT_TRUE(eng->quitRequested);
}

// A session recorded on a 1920x1080 window with device touches in pixels replays headless at
// 1280x720 to the same events (touches in reference coordinates) and the same button effects.
TEST_F(InputTest, RecordingReplaysTheSameEvents) {
    Screen::setSize(1920, 1080);
    in().recording = true;
    // Positions here are window pixels, 1.5 times the reference size: (1335, 540) becomes (890,
    // 360), the centre of "b".
    auto pixels = [&](T type, Vec2 p) {
        InputEvent e;
        e.type = type;
        e.position = p;
        e.screenPixels = true;
        in().push(e);
    };
    pixels(T::TouchDown, {1335, 540});  // on "b"
    push(T::KeyDown, 0, {}, "Up");
    frame(3);
    pixels(T::TouchMove, {1350, 560});
    in().push([] { InputEvent e; e.type = T::Tilt; e.value = -0.25f; return e; }());
    frame(2);
    pixels(T::TouchUp, {1350, 560});
    push(T::KeyUp, 0, {}, "Up");
    push(T::Tap, 0, {}, "pausebutton");
    frame(5);
    // Copies, since the engine is destroyed and load() clears counts before the comparison.
    const auto first = in().recorded();
    const auto firstCounts = counts;
    // Two events, then two, then three; the tap is recorded as one event, not as a down and an up.
    ASSERT_EQ(first.size(), 7u);
    EXPECT_EQ(first[0].position, (Vec2{890, 360}));
    EXPECT_EQ(first[0].time, 1 / 60.0);
    EXPECT_NEAR(first[4].time, 6 / 60.0, 1e-12) << "stamped with the frame it applied in";

    std::string path = (std::filesystem::temp_directory_path() /
                        ("nearmiss_input_replay_" + std::to_string(getpid()) + ".txt")).string();
    std::string err;
    ASSERT_TRUE(in().writeRecording(path, err)) << err;
    std::vector<InputEvent> script;
    ASSERT_TRUE(parseInputFile(path, script, err)) << err;
    std::remove(path.c_str());

    // Reset first, so the old engine is gone before the new one is constructed; assigning alone
    // would have both alive for a moment.
    eng.reset();
    eng = std::make_unique<Engine>();
    Screen::setSize(1280, 720);
    load();
    in().recording = true;
    in().pushScript(script);
    // The same 3 + 2 + 5 frames as the recording. The last events fall due in frame 6, and the tap
    // needs one more for its release.
    frame(10);
    const auto& second = in().recorded();
    ASSERT_EQ(second.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(formatInputEvent(second[i]), formatInputEvent(first[i]));
    for (const auto& [name, c] : firstCounts) {
        EXPECT_EQ(counts[name].down, c.down) << name;
        EXPECT_EQ(counts[name].up, c.up) << name;
        EXPECT_EQ(counts[name].click, c.click) << name;
    }
    // Matching counts would also come from two runs that pressed nothing, so real effects are
    // checked too.
    EXPECT_EQ(counts["b"].click, 1);
    EXPECT_EQ(counts["oyungazui"].up, 1);
    EXPECT_EQ(counts["pausebutton"].click, 1);
}

}  // namespace
