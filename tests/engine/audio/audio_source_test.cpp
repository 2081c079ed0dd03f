// AudioSource state driven by real engine frames: transport, the pitch-scaled clock, clip ends,
// playOnAwake, switching off, one-shots and the listener.
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/core/core.h"

using namespace engine;

namespace {

// At 1000 samples a second a length in seconds maps directly to a sample count: 0.35 s gives 350
// samples. Zero seconds gives a clip with no samples, which the tests use as one that exists but
// cannot be played.
AudioClipPtr clipOf(float seconds, std::string name = "c") {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->sampleRate = 1000;
    c->samples.assign(static_cast<size_t>(seconds * 1000), 0.25f);
    return c;
}

// Each test describes its scene through `build`, then loads scene 0. The listener's pause and
// volume are static, shared by every source, so they are reset both before and after each test to
// keep one test's settings out of the next.
class AudioFixture : public ::testing::Test {
protected:
    void SetUp() override {
        AudioListener::setPaused(false);
        AudioListener::setVolume(1);
        // `build` is looked up when the scene loads, not when it is registered, so a test can
        // assign a new builder and load scene 0 again.
        e.scenes().registerScene(0, "a", [this](Scene& s) { if (build) build(s); });
        e.scenes().registerScene(1, "b", [](Scene&) {});
    }
    void TearDown() override {
        AudioListener::setPaused(false);
        AudioListener::setVolume(1);
    }
    // The returned reference belongs to the scene just loaded; fetch the source again after
    // another load.
    AudioSource& loadWithSource(AudioClipPtr clip, bool playOnAwake = false) {
        // Captured by value, because the stored builder outlives this call's parameters.
        build = [clip, playOnAwake](Scene& s) {
            auto& src = s.create("speaker").addComponent<AudioSource>();
            src.clip = clip;
            src.playOnAwake = playOnAwake;
        };
        e.scenes().loadScene(0);
        return *e.scene()->findComponent<AudioSource>();
    }
    // With the default step, n frames advance unscaled time by n tenths of a second, the unit
    // behind the expected clock values below.
    void frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) e.frame(dt);
    }
    Engine e;
    std::function<void(Scene&)> build;
};

TEST_F(AudioFixture, ClockAdvancesWithPitchOnUnscaledTime) {
    struct Case { float pitch; float timeScale; int frames; float expected; };
    const Case cases[] = {
        {1.0f, 1.0f, 5, 0.5f},
        {0.5f, 1.0f, 4, 0.2f},
        {2.0f, 1.0f, 3, 0.6f},
        {1.0f, 0.0f, 3, 0.3f},   // a paused game (time scale 0) still plays its sounds
        {1.5f, 0.25f, 2, 0.3f},
        {-1.0f, 1.0f, 3, 0.0f},  // no negative rate: the clock holds
    };
    // Every case loads a fresh source, so its clock starts at zero. The expected time is frames ×
    // 0.1 × pitch, with the time scale left out: pitch 1.5 over two frames gives 0.3 even at scale
    // 0.25. The 10 s clip is long enough that no case reaches its end.
    for (const Case& c : cases) {
        AudioSource& s = loadWithSource(clipOf(10));
        s.pitch = c.pitch;
        Time::setTimeScale(c.timeScale);
        s.play();
        frames(c.frames);
        EXPECT_NEAR(s.time(), c.expected, 1e-4) << "pitch " << c.pitch << " scale " << c.timeScale;
        EXPECT_TRUE(s.isPlaying());
    }
    // TearDown resets only the listener, so the time scale is put back here.
    Time::setTimeScale(1);
}

TEST_F(AudioFixture, PauseKeepsThePositionStopRewindsAndPlayRestarts) {
    AudioSource& s = loadWithSource(clipOf(10));
    s.unPause();  // nothing to resume
    s.pause();    // nothing to pause
    EXPECT_EQ(s.state(), AudioSource::State::Stopped);

    s.play();
    frames(3);
    s.pause();
    // Frames spent paused add nothing: the clock stays at 0.3, and two more frames after resuming
    // bring it to 0.5.
    frames(5);
    EXPECT_TRUE(s.isPaused());
    EXPECT_NEAR(s.time(), 0.3f, 1e-4);

    s.unPause();
    frames(2);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.5f, 1e-4);

    // Calling play() on a source that is already playing is a restart, not a no-op: the clock
    // returns to zero and the play count rises by one.
    const uint64_t before = s.playCount();
    s.play();
    EXPECT_EQ(s.time(), 0.0f);
    EXPECT_EQ(s.playCount(), before + 1);
    frames(1);
    EXPECT_NEAR(s.time(), 0.1f, 1e-4);

    s.pause();
    s.stop();
    EXPECT_EQ(s.state(), AudioSource::State::Stopped);
    EXPECT_EQ(s.time(), 0.0f);
    s.unPause();  // a stopped source does not resume
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioFixture, NonLoopingClipStopsAtItsEndAndALoopWraps) {
    AudioSource& s = loadWithSource(clipOf(0.35f));
    s.play();
    frames(3);
    EXPECT_TRUE(s.isPlaying());
    frames(1);  // 0.4 s > 0.35 s
    EXPECT_FALSE(s.isPlaying());
    // The clock rewinds at the end instead of resting on the clip's length.
    EXPECT_EQ(s.time(), 0.0f);

    s.loop = true;
    s.play();
    frames(4);
    EXPECT_TRUE(s.isPlaying());
    // A loop carries the overshoot into the next pass: 0.4 s played less the 0.35 s length leaves
    // 0.05.
    EXPECT_NEAR(s.time(), 0.05f, 1e-4);
}

// A clip made on demand plays for its promised length without ever being synthesised: only a
// device asks for the samples.
TEST_F(AudioFixture, ClipMadeOnDemandKeepsTimeByItsPromiseUnsynthesised) {
    auto c = std::make_shared<AudioClip>();
    c->sampleRate = 1000;
    // 350 promised frames at 1000 a second give the 0.35 s length while no samples exist yet.
    c->promisedFrames = 350;
    int runs = 0;
    c->synthesise = [&runs] { ++runs; return std::vector<float>(350, 0.25f); };
    AudioSource& s = loadWithSource(c);
    EXPECT_FLOAT_EQ(c->length(), 0.35f);
    s.play();
    s.playOneShot(c);
    frames(3);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.oneShotCount(), 1u);
    frames(1);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(c->synthesised());
    // The first pcm() call runs the generator and the second reuses its result, which the run
    // counter confirms.
    EXPECT_EQ(c->pcm().size(), 350u);
    EXPECT_EQ(c->pcm().size(), 350u);
    EXPECT_EQ(runs, 1);  // once, however often asked
}

TEST_F(AudioFixture, PlayWithoutAPlayableClipStaysStopped) {
    AudioSource& s = loadWithSource(nullptr);
    s.play();
    EXPECT_FALSE(s.isPlaying());
    s.clip = clipOf(0);
    s.play();
    EXPECT_FALSE(s.isPlaying());

    // A clip taken away while playing ends the sound at the next frame.
    s.clip = clipOf(5);
    s.play();
    s.clip = nullptr;
    frames(1);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioFixture, PlayOnAwakeStartsWithTheSceneOrWhenFirstActivated) {
    AudioSource& s = loadWithSource(clipOf(5), true);
    EXPECT_TRUE(s.isPlaying());

    build = [](Scene& sc) {
        auto& o = sc.create("hidden");
        auto& src = o.addComponent<AudioSource>();
        src.clip = clipOf(5);
        src.playOnAwake = true;
        // Deactivated while the scene is still being built, so loading does not start the sound;
        // the first activation does, at once and without a frame in between.
        o.setActive(false);
    };
    e.scenes().loadScene(0);
    GameObject* o = e.scene()->findIncludingInactive("hidden");
    AudioSource* hidden = o->getComponent<AudioSource>();
    EXPECT_FALSE(hidden->isPlaying());
    o->setActive(true);
    EXPECT_TRUE(hidden->isPlaying());
}

TEST_F(AudioFixture, SwitchingOffStopsAndSwitchingOnReplaysOnlyPlayOnAwakeSources) {
    AudioSource& s = loadWithSource(clipOf(5), true);
    frames(2);
    s.gameObject().setActive(false);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0f);
    s.gameObject().setActive(true);
    EXPECT_TRUE(s.isPlaying());

    // The source is still playing from the reactivation above, so the disable has something to
    // stop. Clearing the flag first shows that switching on consults its current value.
    s.playOnAwake = false;
    s.setEnabled(false);
    EXPECT_FALSE(s.isPlaying());
    s.setEnabled(true);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioFixture, OneShotsAreQueuedWithSerialsAndIgnoreTransport) {
    AudioSource& s = loadWithSource(clipOf(5));
    auto pop = clipOf(0.2f, "pop");
    s.playOneShot(pop, 2);
    s.playOneShot(nullptr);     // ignored
    s.playOneShot(clipOf(0));   // empty: ignored
    s.playOneShot(pop, -1);     // a negative scale is silence, not a phase flip
    // Ignored requests take neither a queue place nor a serial, so the two accepted ones are
    // numbered 1 and 2.
    ASSERT_EQ(s.oneShots().size(), 2u);
    EXPECT_EQ(s.oneShotCount(), 2u);
    EXPECT_EQ(s.oneShots()[0].volumeScale, 2.0f);
    EXPECT_EQ(s.oneShots()[1].volumeScale, 0.0f);
    EXPECT_EQ(s.lastOneShot()->serial, 2u);
    EXPECT_EQ(s.lastOneShot()->frame, Time::frameCount());
    EXPECT_FALSE(s.isPlaying());  // a one-shot is not the source's own playback
    s.play();
    s.stop();
    EXPECT_EQ(s.oneShots().size(), 2u);

    // Thirty more make 32 accepted requests, but the queue keeps only the newest 16, serials 17 to
    // 32. The count covers everything accepted, not what is still queued.
    for (int i = 0; i < 30; ++i) s.playOneShot(pop);
    EXPECT_EQ(s.oneShots().size(), 16u);
    EXPECT_EQ(s.oneShotCount(), 32u);
    EXPECT_EQ(s.oneShots().front().serial, 17u);
    EXPECT_EQ(s.oneShots().back().serial, 32u);
}

TEST_F(AudioFixture, ListenerPauseHoldsEveryClockAndVolumeStaysInRange) {
    AudioSource& s = loadWithSource(clipOf(5));
    s.play();
    frames(2);
    AudioListener::setPaused(true);
    frames(5);
    // A listener pause freezes the clock without changing the source's own state, so it still
    // reports playing and carries on from 0.2.
    EXPECT_NEAR(s.time(), 0.2f, 1e-4);
    EXPECT_TRUE(s.isPlaying());
    AudioListener::setPaused(false);
    frames(1);
    EXPECT_NEAR(s.time(), 0.3f, 1e-4);

    // NaN has its own row because it compares false against both bounds, so a simple range check
    // could let it through; it must come out as 0.
    const std::pair<float, float> volumes[] = {{0.5f, 0.5f}, {-1, 0}, {3, 1}, {NAN, 0}};
    for (auto [in, out] : volumes) {
        AudioListener::setVolume(in);
        EXPECT_EQ(AudioListener::volume(), out) << in;
    }
}

}  // namespace
