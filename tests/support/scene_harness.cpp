/*
 * Builds an engine whose outside services are all in-process fakes, then drives it by hand. The
 * constructor fills the engine's service slots and registers the scenes, but loads none, so a test
 * calls load before it looks up objects. Input calls only queue an event; it takes effect when
 * frame, seconds or fixedStep next advances the engine.
 */
#include "support/scene_harness.h"

#include <cmath>

#include "game/menu/UIManagerMenu.h"
#include "platform/platform.h"
#include "scenes/scenes.h"

using namespace engine;

SceneHarness::SceneHarness(uint64_t seed) : engine_(std::make_unique<Engine>()) {
    UIManagerMenu::resetProcessState();  // each harness is a fresh process of the game
    engine_->random().setSeed(seed);
    engine_->service<PrefsService>().store = openPrefsMemory();
    Screen::setSize(1280, 720);
    attachInput(*engine_);
    // Each fake is held twice, by the engine's slot and by the harness, so what a test changes
    // through an accessor is what the game sees.
    engine_->service<platform::ClockService>().clock = clock_ = std::make_shared<platform::FakeClock>(
        platform::LocalTime{2026, 12, 23, 12, 0, 0});
    engine_->service<platform::PurchasingService>().store = purchasing_ = std::make_shared<platform::FakePurchasing>();
    engine_->service<platform::SharingService>().sharing = sharing_ = std::make_shared<platform::FakeSharing>();
    engine_->service<platform::LinksService>().links = links_ = std::make_shared<platform::FakeLinks>();
    engine_->service<platform::GamesServiceSlot>().games = games_ = std::make_shared<platform::FakeGames>();
    // Takes the fake clock, so clock_ must be assigned before this line.
    engine_->service<platform::NotificationsService>().notifications = notifications_ =
        std::make_shared<platform::FakeNotifications>(clock_);
    engine_->service<platform::MatchmakingService>().matchmaking = matchmaking_ =
        std::make_shared<platform::FakeMatchmaking>();
    auto& ads = engine_->service<platform::AdsService>();
    ads.primary = ads_ = std::make_shared<platform::FakeAdNetwork>();
    ads.second = secondAds_ = std::make_shared<platform::FakePlacementAds>();
    engine_->service<platform::LocalisationService>().localisation = localisation_ =
        std::make_shared<platform::FakeLocalisation>();
    scenes::registerResources();
    scenes::registerScenes(engine_->scenes());
}

SceneHarness::~SceneHarness() = default;

// Looks the store up at each call, so it follows a store put in the slot later, as
// WideIntStore::install does. A reference taken before such a swap still points at the inner
// store.
PrefsStore& SceneHarness::prefs() { return *engine_->service<PrefsService>().store; }

void SceneHarness::load(int buildIndex) { engine_->scenes().loadScene(buildIndex); }

void SceneHarness::frame(int n) {
    for (int i = 0; i < n; ++i) engine_->frame(1.0 / 60.0);
}

// Rounds to whole frames: 0.02 s is 1.2 frames and runs one, while 0.005 s is 0.3 and runs none.
void SceneHarness::seconds(double s) { frame(int(std::llround(s * 60.0))); }

void SceneHarness::fixedStep() { engine_->frame(0.02); }

void SceneHarness::push(InputEvent e) {
    // Overwrites any time the caller set. Events pushed with no frame between them share one time,
    // so a press and release meant to last need a frame in between.
    e.time = engine_->time().unscaledTime;  // due at the start of the next frame
    engine_->service<InputSystem>().push(std::move(e));
}

void SceneHarness::press(const std::string& element) {
    InputEvent e;
    e.type = InputEvent::Type::Press;
    e.name = element;
    push(e);
}

void SceneHarness::release(const std::string& element) {
    InputEvent e;
    e.type = InputEvent::Type::Release;
    e.name = element;
    push(e);
}

void SceneHarness::tap(const std::string& element) {
    InputEvent e;
    e.type = InputEvent::Type::Tap;
    e.name = element;
    push(e);
}

void SceneHarness::touch(InputEvent::Type phase, int id, Vec2 referencePos) {
    InputEvent e;
    e.type = phase;
    e.id = id;
    e.position = referencePos;
    push(e);
}

void SceneHarness::tilt(float xG) {
    InputEvent e;
    e.type = InputEvent::Type::Tilt;
    e.value = xG;
    push(e);
}

void SceneHarness::key(const std::string& name, bool down) {
    InputEvent e;
    e.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    e.name = name;
    push(e);
}

GameObject* SceneHarness::object(const std::string& name) const {
    return engine_->scene()->findIncludingInactive(name);
}
