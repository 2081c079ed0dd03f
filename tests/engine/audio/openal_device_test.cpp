// The OpenAL output against a real device. Without sound hardware OpenAL Soft's "null" driver
// still mixes, so the suite sets ALSOFT_DRIVERS=null unless the caller chose a driver; where no
// device opens at all, the tests skip with a message.
#include <AL/al.h>
#include <AL/alc.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio/audio.h"
#include "engine/audio/backend/audio_device.h"
#include "engine/core/core.h"

using namespace engine;

namespace {

AudioClipPtr tone(float seconds, std::string name) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->samples.resize(static_cast<size_t>(seconds * c->sampleRate));
    for (size_t i = 0; i < c->samples.size(); ++i) c->samples[i] = 0.5f * std::sin(0.05f * float(i));
    return c;
}

class DeviceFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { setenv("ALSOFT_DRIVERS", "null", 0); }
    void SetUp() override {
        AudioListener::setPaused(false);
        AudioListener::setVolume(1);
        ALCdevice* probe = alcOpenDevice(nullptr);
        if (!probe) GTEST_SKIP() << "no OpenAL device can be opened here";
        alcCloseDevice(probe);
        device = openAudioDevice();
        ASSERT_TRUE(device->stats().output);
        e.scenes().registerScene(0, "a", [this](Scene& s) { if (build) build(s); });
        e.scenes().registerScene(1, "b", [](Scene& s) { s.create("empty"); });
    }
    void TearDown() override { AudioListener::setPaused(false); }
    // One engine frame followed by the device's mirror, as the window does it.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            e.frame(1.0 / 60);
            device->mirror(e);
            ASSERT_EQ(alGetError(), AL_NO_ERROR);
        }
    }
    Engine e;
    std::unique_ptr<AudioDevice> device;
    std::function<void(Scene&)> build;
};

TEST_F(DeviceFixture, MirrorsTransportOfAPlayingLoop) {
    auto clip = tone(0.5f, "loop");
    build = [clip](Scene& s) {
        auto& a = s.create("engine").addComponent<AudioSource>();
        a.clip = clip;
        a.loop = true;
        a.pitch = 1.7f;
        a.volume = 0.3f;
        a.playOnAwake = true;
        auto& b = s.create("second").addComponent<AudioSource>();
        b.clip = clip;  // same clip: one upload
    };
    e.scenes().loadScene(0);
    frames(2);
    AudioDeviceStats st = device->stats();
    EXPECT_EQ(st.voices, 2);
    EXPECT_EQ(st.playing, 1);
    EXPECT_EQ(st.buffers, 1);

    auto sources = e.scene()->findComponents<AudioSource>();
    AudioSource& eng = *sources[0];
    eng.pause();
    frames(1);
    EXPECT_EQ(device->stats().playing, 0);
    eng.unPause();
    eng.pitch = 9;  // beyond the device's range: clamped, not an error
    frames(1);
    EXPECT_EQ(device->stats().playing, 1);
    frames(40);  // 0.67 s: a loop keeps going past its end
    EXPECT_EQ(device->stats().playing, 1);
    eng.stop();
    sources[1]->play();
    frames(1);
    EXPECT_EQ(device->stats().playing, 1);

    AudioListener::setPaused(true);
    frames(1);
    EXPECT_EQ(device->stats().playing, 0);
    AudioListener::setPaused(false);
    frames(1);
    EXPECT_EQ(device->stats().playing, 1);
}

TEST_F(DeviceFixture, AClipMadeOnDemandIsSynthesisedWhenTheDeviceFirstPlaysIt) {
    auto lazy = std::make_shared<AudioClip>();
    AudioClipPtr made = tone(0.5f, "made");
    lazy->promisedFrames = made->samples.size();
    lazy->synthesise = [made] { return made->samples; };
    build = [lazy](Scene& s) {
        auto& a = s.create("engine").addComponent<AudioSource>();
        a.clip = lazy;
        a.loop = true;
    };
    e.scenes().loadScene(0);
    frames(2);
    EXPECT_FALSE(lazy->synthesised());  // a stopped source uploads nothing
    e.scene()->findComponents<AudioSource>()[0]->play();
    frames(1);
    EXPECT_TRUE(lazy->synthesised());
    EXPECT_EQ(device->stats().playing, 1);
}

TEST_F(DeviceFixture, PitchAndVolumeChangesReachTheDeviceVoice) {
    auto clip = tone(0.5f, "loop");
    build = [clip](Scene& s) {
        auto& a = s.create("engine").addComponent<AudioSource>();
        a.clip = clip;
        a.loop = true;
        a.playOnAwake = true;
    };
    e.scenes().loadScene(0);
    AudioListener::setVolume(1);
    AudioSource& src = *e.scene()->findComponent<AudioSource>();
    struct Step { float pitch, volume; bool mute; float alPitch, alGain; } steps[] = {
        {1.9f, 0.3f, false, 1.9f, 0.3f},  // an engine at high revs, gas pressed
        {0.5f, 0.2f, false, 0.5f, 0.2f},  // back to idle, gas released
        {9.0f, 0.2f, false, 4.0f, 0.2f},  // beyond the device's range: clamped
        {1.0f, 0.8f, true, 1.0f, 0.0f},   // muted: silent, pitch still followed
    };
    for (const Step& st : steps) {
        src.pitch = st.pitch;
        src.volume = st.volume;
        src.mute = st.mute;
        frames(1);
        auto l = device->levels(src);
        ASSERT_TRUE(l.has_value());
        EXPECT_NEAR(l->pitch, st.alPitch, 1e-4f) << st.pitch;
        EXPECT_NEAR(l->gain, st.alGain, 1e-4f) << st.volume;
    }
}

TEST_F(DeviceFixture, OneShotsOverlapOnThePoolAndSceneChangesReleaseEverything) {
    auto pop = tone(0.3f, "pop");
    build = [](Scene& s) { s.create("fx").addComponent<AudioSource>(); };
    e.scenes().loadScene(0);
    AudioSource& fx = *e.scene()->findComponent<AudioSource>();
    fx.playOneShot(pop, 2);
    fx.playOneShot(pop);
    frames(1);
    EXPECT_EQ(device->stats().shots, 2);
    frames(1);
    EXPECT_EQ(device->stats().shots, 2);  // already started ones are not started again
    for (int i = 0; i < 30; ++i) fx.playOneShot(pop);
    frames(1);
    EXPECT_LE(device->stats().shots, 12);  // a small pool; the oldest give way
    EXPECT_GE(device->stats().shots, 1);

    e.scenes().loadScene(1);
    frames(1);
    AudioDeviceStats st = device->stats();
    EXPECT_EQ(st.voices, 0);
    EXPECT_EQ(st.shots, 0);
}

TEST_F(DeviceFixture, ASourceMetLateStartsOnlyItsFreshOneShots) {
    auto pop = tone(0.5f, "pop");
    build = [](Scene& s) { s.create("fx").addComponent<AudioSource>(); };
    e.scenes().loadScene(0);
    AudioSource& fx = *e.scene()->findComponent<AudioSource>();
    fx.playOneShot(pop);
    for (int i = 0; i < 10; ++i) e.frame(1.0 / 60);  // the device has not looked yet
    fx.playOneShot(pop);
    frames(1);
    EXPECT_EQ(device->stats().shots, 1);  // the stale request stays unplayed
}

TEST_F(DeviceFixture, DestroyedSourcesFallSilentAndAFinishedOneShotFreesItsVoice) {
    auto clip = tone(0.1f, "short");
    build = [clip](Scene& s) {
        auto& a = s.create("horn").addComponent<AudioSource>();
        a.clip = clip;
        a.loop = true;
        a.playOnAwake = true;
        s.create("fx").addComponent<AudioSource>();
    };
    e.scenes().loadScene(0);
    frames(1);
    EXPECT_EQ(device->stats().playing, 1);
    e.scene()->find("fx")->getComponent<AudioSource>()->playOneShot(clip);
    e.scene()->destroy(*e.scene()->find("horn"));
    frames(1);
    EXPECT_EQ(device->stats().voices, 1);
    EXPECT_EQ(device->stats().playing, 0);
    EXPECT_EQ(device->stats().shots, 1);
    // The null driver mixes in real time, so the 0.1 s one-shot ends after about 0.1 s of wall
    // time whatever the engine's frames say; give it up to two seconds.
    for (int i = 0; i < 100 && device->stats().shots > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        frames(1);
    }
    EXPECT_EQ(device->stats().shots, 0);
}

TEST(AudioDeviceNull, NoDeviceGivesASilentStandIn) {
    // An output that does not exist cannot open, and the stand-in answers.
    auto d = openAudioDevice("no such output device");
    ASSERT_TRUE(d);
    EXPECT_FALSE(d->stats().output);
    Engine e;
    e.scenes().registerScene(0, "a", [](Scene& s) { s.create("x").addComponent<AudioSource>().play(); });
    e.scenes().loadScene(0);
    e.frame(0.016);
    d->mirror(e);  // does nothing, and does not fail
    EXPECT_EQ(d->stats().voices, 0);
}

}  // namespace
