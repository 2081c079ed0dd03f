// The same seed and input give the same end state, bit for bit; a recorded session replays to
// the same end state.
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/app/app.h"
#include "support/scene_harness.h"

using namespace engine;

namespace {

// A scripted drive through level 4: gas, a lane change each way, nitro, the horn.
uint64_t scriptedRun(SceneHarness& h) {
    h.load(4);
    h.press("oyungazui");
    h.seconds(3);
    h.press("oyunsagui");
    h.seconds(0.5);
    h.release("oyunsagui");
    h.press("oyunnos");
    h.seconds(2);
    h.release("oyunnos");
    h.tap("oyunkorna");
    h.press("oyunsolui");
    h.seconds(0.4);
    h.release("oyunsolui");
    h.seconds(6);
    return stateHash(h.engine());
}

TEST(Determinism, SameSeedAndInputGiveTheSameEndStateHash) {
    auto run = [](uint64_t seed) {
        SceneHarness h(seed);
        return scriptedRun(h);
    };
    uint64_t a = run(42), b = run(42);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, run(43));  // traffic draws differ, so the state does
}

TEST(Determinism, ARecordedSessionReplaysToTheSameEndState) {
    SceneHarness live(7);
    InputSystem* rec = &live.engine().service<InputSystem>();
    rec->recording = true;
    uint64_t original = scriptedRun(live);
    uint64_t frames = live.engine().time().frameCount;
    std::string path = "/tmp/nearmiss-replay-" + std::to_string(getpid()) + ".txt";
    std::string err;
    ASSERT_TRUE(rec->writeRecording(path, err)) << err;

    std::vector<InputEvent> events;
    ASSERT_TRUE(parseInputFile(path, events, err)) << err;
    ASSERT_FALSE(events.empty());
    SceneHarness replay(7);
    replay.engine().service<InputSystem>().pushScript(events);
    replay.load(4);
    replay.frame(int(frames));
    EXPECT_EQ(stateHash(replay.engine()), original);
    unlink(path.c_str());
}

}  // namespace
