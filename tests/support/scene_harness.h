// SceneHarness: one engine with an in-memory store, a fake device clock (2026-12-23 12:00:00,
// moved only by the test), fake notifications and matchmaking (an opponent only when the test
// announces one), fake advertising services (nothing loads until the test says so), a fake
// localisation (empty tables: every key reads as itself), a fake games service (nobody signed
// in until the test says), the game's scenes and resources, a fixed seed and headless 1/60 s
// frames. Most game tests are a few lines on it:
//
//   SceneHarness h;                      // fresh engine, empty store
//   h.prefs().setInt("kacinciaraba", 5); // set up saved state before loading
//   h.load(4);                           // build level scene 4 (awake/start run on the first frame)
//   h.press("oyungazui");                // touch at the element's centre
//   h.seconds(10);
//   EXPECT_GT(h.find<velocitytest>()->speed, 100);
#pragma once
#include <memory>
#include <string>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "platform/games/games.h"
#include "platform/matchmaking/matchmaking.h"
#include "platform/notifications/notifications.h"
#include "platform/links/links.h"
#include "platform/platform.h"
#include "platform/purchasing/purchasing.h"
#include "platform/sharing/sharing.h"

class SceneHarness {
public:
    explicit SceneHarness(uint64_t seed = 1);
    ~SceneHarness();
    engine::Engine& engine() { return *engine_; }
    engine::Scene& scene() { return *engine_->scene(); }
    engine::PrefsStore& prefs();
    platform::FakeClock& clock() { return *clock_; }
    platform::FakePurchasing& purchasing() { return *purchasing_; }
    platform::FakeSharing& sharing() { return *sharing_; }
    platform::FakeLinks& links() { return *links_; }
    platform::FakeGames& games() { return *games_; }
    platform::FakeNotifications& notifications() { return *notifications_; }
    platform::FakeMatchmaking& matchmaking() { return *matchmaking_; }
    platform::FakeAdNetwork& ads() { return *ads_; }
    platform::FakePlacementAds& secondAds() { return *secondAds_; }
    platform::FakeLocalisation& localisation() { return *localisation_; }

    void load(int buildIndex);          // replaces the scene at once; no frame is run
    void frame(int n = 1);              // n frames of exactly 1/60 s
    void seconds(double s);             // round(s * 60) frames
    void fixedStep();                   // one frame of exactly 0.02 s (one physics step)

    // Input, applied at the start of the next frame (same path as an input file).
    void press(const std::string& element);
    void release(const std::string& element);
    void tap(const std::string& element);
    void touch(engine::InputEvent::Type phase, int id, engine::Vec2 referencePos);
    void tilt(float xG);
    void key(const std::string& name, bool down);

    engine::GameObject* object(const std::string& name) const;  // includes inactive
    template <class T>
    T* find() const { return engine_->scene()->findComponent<T>(); }

private:
    void push(engine::InputEvent e);
    std::unique_ptr<engine::Engine> engine_;
    std::shared_ptr<platform::FakeClock> clock_;
    std::shared_ptr<platform::FakePurchasing> purchasing_;
    std::shared_ptr<platform::FakeSharing> sharing_;
    std::shared_ptr<platform::FakeLinks> links_;
    std::shared_ptr<platform::FakeGames> games_;
    std::shared_ptr<platform::FakeNotifications> notifications_;
    std::shared_ptr<platform::FakeMatchmaking> matchmaking_;
    std::shared_ptr<platform::FakeAdNetwork> ads_;
    std::shared_ptr<platform::FakePlacementAds> secondAds_;
    std::shared_ptr<platform::FakeLocalisation> localisation_;
};
