// Each game event writes its keys in one durable commit: a menu start, every kind of purchase
// and reward, a spin, and a run's end. Counted on the store's own commit counter, so a change
// that splits an event into several commits (and a kill between them) shows here.
#include <gtest/gtest.h>

#include <functional>

#include "game/garage/menudatabase.h"
#include "game/run/run_end_fixture.h"
#include "engine/prefs/temp_dir.h"
#include "game/services/AdmobAds.h"
#include "platform/notifications/notifications.h"
#include "platform/platform.h"
#include "services_fixture.h"

using namespace servicestest;

namespace {

uint64_t commits(SceneHarness& h) { return h.prefs().commits(); }

// The commits `event` makes, counted from just before it to the end of the frame it runs in.
uint64_t commitsOf(SceneHarness& h, const std::function<void()>& event) {
    const uint64_t before = commits(h);
    event();
    return commits(h) - before;
}

void richGarage(engine::PrefsStore& p) {
    p.setInt("money", 1000000);
    p.setInt("kacinciharitaacik", 40);
    p.setString("hangiarabalaracik", "110000000000000000");
}

TEST(EventCommits, AMenuStartCommitsOnce) {
    for (bool firstOfLaunch : {true, false}) {
        SCOPED_TRACE(firstOfLaunch ? "first menu of the launch" : "a later menu start");
        SceneHarness h;
        h.load(0);
        h.frame();
        h.purchasing().finishInitialization();
        if (!firstOfLaunch) h.prefs().setInt("starttobeginmi", 2);
        h.prefs().setInt("bekleyenpara", 300);  // a cut-off run's money, paid at the start
        EXPECT_EQ(commitsOf(h, [&] {
                      h.load(2);
                      h.frame();
                  }),
                  1u);
        EXPECT_EQ(h.prefs().getInt("bekleyenpara"), 0);
        EXPECT_EQ(commitsOf(h, [&] { h.seconds(1); }), 0u) << "the menu's frames write nothing";
    }
}

// The desktop sandbox keeps its notifications in the save's own file through a second
// connection: the wheel's reminder a first menu start asks for is scheduled after the start's
// commit, never while that transaction holds the file (it would wait and fail).
TEST(EventCommits, TheFirstMenuStartsReminderReachesTheSandboxInTheSavesFile) {
    TempDir dir;
    const std::string path = dir.file("prefs.db");
    SceneHarness h;
    h.engine().service<engine::PrefsService>().store = engine::openPrefsFile(path);
    auto clock = std::shared_ptr<platform::Clock>(&h.clock(), [](platform::Clock*) {});
    auto sandbox = std::make_shared<platform::SandboxNotifications>(path, clock);
    h.engine().service<platform::NotificationsService>().notifications = sandbox;
    ::testing::internal::CaptureStderr();
    h.load(2);
    h.frame();
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("locked"), std::string::npos) << log;
    ASSERT_EQ(sandbox->list().size(), 1u);
    EXPECT_EQ(sandbox->list()[0].title, "*** FREE CAR ***");
}

TEST(EventCommits, EveryPurchaseAndRewardInTheMenuCommitsOnce) {
    struct Case {
        const char* what;
        std::function<void(SceneHarness&)> event;
    } cases[] = {
        {"car", [](SceneHarness& h) { UIManagerMenu::hangiaraba = 3; menu(h).buybutton(); }},
        {"colour", [](SceneHarness& h) { UIManagerMenu::hangiaraba = 1; menu(h).kirmizirenk(); }},
        {"upgrade", [](SceneHarness& h) { h.find<garage::menudatabase>()->powerbutton(); }},
        {"money video", [](SceneHarness& h) { menu(h).videoizlendiadmobad(); }},
        {"car video", [](SceneHarness& h) {
             UIManagerMenu::hangiaraba = 5;
             menu(h).arabavideosumuizlendi = true;
             menu(h).videoizlendiadmobad();
         }},
        {"in-app money", [](SceneHarness& h) {
             menu(h).buyProduct("50.000gold");
             h.purchasing().deliver("t-money", "50.000gold");
         }},
        {"in-app cars", [](SceneHarness& h) {
             menu(h).buyProduct("allcars");
             h.purchasing().deliver("t-cars", "allcars");
         }},
        {"social page", [](SceneHarness& h) { menu(h).facebooklike(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneHarness h;
        openMenu(h, {}, richGarage);
        EXPECT_EQ(commitsOf(h, [&] { c.event(h); }), 1u);
    }
}

TEST(EventCommits, ASpinCommitsOnceAtItsStartAndOnceAtItsStop) {
    SceneHarness h;
    openMenu(h, {}, [](engine::PrefsStore& p) {
        p.setString("eskisistemsaati", "03:30:00");
        p.setString("eskisistemtarihi", "12/23/2026");
    });
    menu(h).sayim();
    EXPECT_EQ(commitsOf(h, [&] { menu(h).zarbutton(); }), 1u);
    ASSERT_TRUE(menu(h).wheelfortunehazirmi);
    EXPECT_EQ(commitsOf(h, [&] { h.seconds(16); }), 1u);
    EXPECT_FALSE(menu(h).wheelfortunehazirmi);
}

// A run's end is three events for the store, one commit each: the end itself (a new top speed,
// the city a finish opens), the results with the run's money saved as waiting, and its payment
// at the count's end. A crash, a time-out and a finish alike.
TEST(EventCommits, ARunsEndItsResultsAndItsPaymentCommitOnceEach) {
    for (int end = 0; end < 3; ++end) {
        SCOPED_TRACE(end == 0 ? "crash" : end == 1 ? "time-out" : "finish");
        RunEnd r;
        r.start();
        r.h.prefs().setInt("kacinciharitaoynanan", 1);
        r.vt->topspeeddegistimi = true;
        r.vt->topspeedyeni = 250;
        r.standAt(2000);  // 400 of distance money
        EXPECT_EQ(commitsOf(r.h, [&] {
                      if (end == 0) r.crash();
                      else if (end == 1) r.timeOut();
                      else r.finish();
                  }),
                  1u);
        EXPECT_EQ(r.h.prefs().getInt("topspeed"), 250);
        if (end == 2) {
            EXPECT_EQ(r.h.prefs().getInt("kacinciharitaacik"), 2);
        }
        // The rows come in until the money is known and saved as waiting.
        EXPECT_EQ(commitsOf(r.h, [&] {
                      for (int i = 0; i < 10 * 60 && r.h.prefs().getInt("bekleyenpara") == 0; ++i) r.h.frame();
                  }),
                  1u);
        EXPECT_GT(r.h.prefs().getInt("bekleyenpara"), 0);
        EXPECT_EQ(commitsOf(r.h, [&] { r.untilCountUpEnds(); }), 1u);
        EXPECT_EQ(r.h.prefs().getInt("bekleyenpara"), 0);
    }
}

}  // namespace
