// A level scene for the run's end: the player's car with traffic held back, a services object
// whose rewarded video is ready or not, and helpers to end the run by crash, time-out or finish
// and to wait for the game-over count-up.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/physics.h"
#include "engine/ui/ui.h"
#include "game/run/velocitytest.h"
#include "game/services/AdmobAds.h"
#include "game/traffic/pool_index.h"
#include "support/scene_harness.h"

struct RunEnd {
    SceneHarness h;
    velocitytest* vt = nullptr;
    AdmobAds* ads = nullptr;

    // Loads a level scene (build index 3..7) with car 1 in button mode and the traffic
    // controller switched off, after the splash scene has started the advertising services (fake
    // networks) and rewards go to the run; an interstitial is loaded, and `videoReady` says
    // whether a rewarded video is too. The run mode is written after the splash (which writes
    // its own at every launch), as the menu does before a run.
    void start(bool videoReady = false, int buildIndex = 4, int mode = 0) {
        h.prefs().setInt("kacinciaraba", 1);
        h.prefs().setInt("kontrolsensor", 0);
        h.load(0);  // the splash scene's services object, with the level tables, lives on
        h.frame(1);
        ads = AdmobAds::Instance;
        ASSERT_NE(ads, nullptr);
        ads->bolumayarla(0);
        if (!h.ads().interstitials.empty()) h.ads().interstitials.back()->finishLoad();
        if (videoReady) h.ads().rewarded.finishLoad();
        ASSERT_EQ(ads->rewardedhazirmi(), videoReady);
        h.prefs().setInt("multiplayeroyunmu", mode);
        h.load(buildIndex);
        if (engine::GameObject* t = h.scene().findIncludingInactive("trafikolusturma")) t->setActive(false);
        h.frame(1);
        vt = h.find<velocitytest>();
        ASSERT_NE(vt, nullptr);
    }
    // Interstitials shown so far.
    int interstitialsShown() {
        int n = 0;
        for (auto& i : h.ads().interstitials) n += i->shows;
        return n;
    }

    // Runs frames until the scene is the one of buildIndex (at most 2 s); the run's pointers
    // are gone after that.
    void untilScene(int buildIndex) {
        for (int i = 0; i < 120 && h.scene().buildIndex() != buildIndex; ++i) h.frame(1);
        EXPECT_EQ(h.scene().buildIndex(), buildIndex);
        vt = nullptr;
    }

    // A pool car of the traffic (index 0..17), the other object of a contact.
    engine::GameObject* poolCar(int index) {
        for (auto& obj : h.scene().objects())
            if (obj->tag() == "trafikarabalar" && traffic::poolIndexFromName(obj->name()) == index) return obj.get();
        return nullptr;
    }
    // The engine's contact report with another object and a total impulse (N s).
    void contact(engine::GameObject* other, engine::Vec3 impulse) {
        engine::Collision c;
        c.other = other;
        c.impulse = impulse;
        vt->onCollisionEnter(c);
    }
    void crash() { contact(poolCar(3), {0, 0, 40000}); }
    void timeOut() {
        vt->kalanzaman = 0.001f;
        h.frame(1);
    }
    // Moves the car onto the finish line, standing still (so the rows read a known distance).
    void finish() {
        standAt(vt->gidilecekmesafe * 1000);
        h.frame(1);
    }
    void standAt(float z) {
        vt->rb->teleport({299.5f, 0, z});
        vt->rb->setVelocity({0, 0, 0});
        vt->speed = 0;
    }
    // Runs frames until the money count-up has shown its final figure (at most 20 s).
    void untilCountUpEnds() {
        for (int i = 0; i < 20 * 60 && !vt->countUpFinished; ++i) h.frame(1);
        ASSERT_TRUE(vt->countUpFinished);
    }
    int money() { return h.prefs().getInt("money"); }
    bool shown(const std::string& name) const {
        engine::GameObject* o = h.object(name);
        return o && o->activeInHierarchy();
    }
    const std::string& text(int i) const { return vt->gameovertexts[size_t(i)]->text; }
    engine::Animator* entry(size_t i) const { return vt->animasyonlar[i]; }
};

enum class End { Crash, TimeOut, Finish };

// Ends the run and keeps the car where it stands, so the rows read a known distance.
inline void endRun(RunEnd& r, End end) {
    const float z = r.vt->transform().position().z;
    if (end == End::Crash) r.crash();
    else if (end == End::TimeOut) r.timeOut();
    else r.finish();
    r.standAt(end == End::Finish ? r.vt->gidilecekmesafe * 1000 : z);
}
