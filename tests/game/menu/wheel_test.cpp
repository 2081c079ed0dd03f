// The daily wheel in the menu: the countdown restored from the saved clock strings and shown on
// the spin button, the spin and its prize, the reminder, the tenth spin's car, and the gift panel.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>

#include "game/menu/wheel_countdown.h"
#include "game/services/AdmobAds.h"
#include "menu_rest_fixture.h"
#include "support/relaunch.h"
#include "support/wide_int_store.h"

using namespace menutest;

namespace {

// The menu opened at `now` on a store holding the countdown's saved pair (when given).
void openAt(SceneHarness& h, platform::LocalTime now, const char* savedTime = nullptr, const char* savedDate = nullptr,
            const std::function<void(engine::PrefsStore&)>& more = {}) {
    h.clock().time = now;
    openMenuAfterIntro(h, [&](engine::PrefsStore& p) {
        if (savedTime) p.setString("eskisistemsaati", savedTime);
        if (savedDate) p.setString("eskisistemtarihi", savedDate);
        if (more) more(p);
    });
}

const platform::LocalTime kTen{2026, 12, 23, 10, 0, 0};

// The spin button's face shows a spin due (it takes presses either way).
bool spinDue(SceneHarness& h) { return menu(h).zarbuttonface->color == menu(h).zarhazirrenk; }

// What a sector pays in money (the all-cars sector pays none).
int moneyOf(SceneHarness& h, int sector) {
    const mainmenu::WheelPrize& p = menu(h).wheelprizes.at(size_t(sector - 1));
    return p.allCarsOffer ? 0 : p.money;
}

TEST(Wheel, CountdownAtMenuStartAndOnTheSpinButton) {
    struct Case {
        const char *time, *date;
        platform::LocalTime now;
        int left;
        const char* label;  // after the first tick
    } cases[] = {
        {nullptr, nullptr, kTen, 21600, "05:59:59"},  // first start ever
        {"10:00:00", "12/23/2026", {2026, 12, 23, 13, 30, 0}, 9000, "02:29:59"},
        {"23:00:00", "12/22/2026", {2026, 12, 23, 1, 0, 0}, 14400, "03:59:59"},
        {"03:30:00", "12/23/2026", kTen, 0, "spin"},
        {"05:00:00", "12/23/2026", kTen, 3600, "00:59:59"},
        {"10:00:00", "12/20/2026", {2026, 12, 23, 9, 0, 0}, 0, "spin"},  // another date
        {"23:00:00", "10/23/2026", kTen, 0, "spin"},                     // two months later
        // Values the game never writes: the menu opens, the wait stays within 6 h.
        {"99:99:99", "12/23/2026", kTen, 21600, "05:59:59"},
        {"10:00:00", "garbage", kTen, 21600, "05:59:59"},
        {"10:00:00", "01/05/2027", kTen, 21600, "05:59:59"},  // a date in the future
        {"12:00:00", "12/23/2026", kTen, 28800, "07:59:59"},  // the clock set back 2 h since
    };
    for (const Case& c : cases) {
        SceneHarness h;
        openAt(h, c.now, c.time, c.date);
        EXPECT_EQ(menu(h).gerisayim, c.left) << (c.time ? c.time : "first");
        h.seconds(1.0);  // the first tick, 1 s after creation (0.5 s already ran)
        EXPECT_EQ(menu(h).gerisayimtextcanvas->text, c.label) << (c.time ? c.time : "first");
        EXPECT_EQ(menu(h).moregametext->text, c.label);
        EXPECT_EQ(spinDue(h), c.left == 0);
        // A restarted wait is saved at once, as now; a longer one keeps the pair it was counted from.
        if (c.left > 21600) {
            EXPECT_EQ(h.prefs().getString("eskisistemsaati"), c.time);
        }
        if (c.left == 21600) {
            EXPECT_EQ(h.prefs().getString("eskisistemsaati"), mainmenu::clockTimeOf(c.now));
            EXPECT_EQ(h.prefs().getString("eskisistemtarihi"), mainmenu::clockDateOf(c.now));
        }
    }
}

TEST(Wheel, FirstStartSchedulesTheReminderSixHoursAhead) {
    // The spins counted so far; counts the wheel never writes (negative, past the int range,
    // which used to wrap to 3) count as none.
    struct Case { std::optional<int64_t> spins; const char* text; } cases[] = {
        {std::nullopt, "1/10 for car 18"}, {3, "4/10 for car 18"}, {12, "Car 18 is ready."},
        {-5, "1/10 for car 18"}, {(int64_t(1) << 32) + 3, "1/10 for car 18"}};
    for (const Case& c : cases) {
        SceneHarness h;
        useGameTexts(h);
        const bool wide = c.spins && *c.spins > INT_MAX;
        if (wide) WideIntStore::install(h, "kacwheelfortune", *c.spins);
        openAt(h, kTen, nullptr, nullptr, [&](engine::PrefsStore& p) {
            if (c.spins && !wide) p.setInt("kacwheelfortune", int(*c.spins));
        });
        auto list = h.notifications().list();
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].id, 1);
        EXPECT_EQ(list[0].title, "*** FREE CAR ***");
        EXPECT_EQ(list[0].text, c.text) << (c.spins ? std::to_string(*c.spins) : "absent");
        EXPECT_EQ(list[0].due, (platform::LocalTime{2026, 12, 23, 16, 0, 0}));
    }
}

TEST(Wheel, ASpinWhenDuePaysItsSectorAndRestartsTheCountdown) {
    SceneHarness h;
    useGameTexts(h);
    openAt(h, kTen, "03:30:00", "12/23/2026", [](engine::PrefsStore& p) { p.setInt("money", 100); });
    tapAndSettle(h, "gunlukgiris");
    ASSERT_TRUE(active(h, "gunlukpanel"));
    h.seconds(1);
    ASSERT_TRUE(spinDue(h));
    h.clock().advance(90);
    h.tap("zarbutton");
    h.frame(2);  // pressed, then released: the click
    UIManagerMenu& m = menu(h);
    EXPECT_TRUE(m.wheelfortunehazirmi);
    EXPECT_TRUE(active(h, "wheelfortune"));
    EXPECT_TRUE(m.music->mute);
    EXPECT_EQ(m.gerisayim, 21600);
    EXPECT_FALSE(spinDue(h));
    EXPECT_EQ(h.prefs().getString("eskisistemsaati"), "10:01:30");  // restarted at the spin
    EXPECT_EQ(h.prefs().getInt("kacwheelfortune"), 1);
    EXPECT_EQ(h.notifications().cancelAllCalls, 1);
    ASSERT_EQ(h.notifications().list().size(), 1u);
    EXPECT_EQ(h.notifications().list()[0].text, "2/10 for car 18");
    h.seconds(14);
    EXPECT_TRUE(m.wheelfortunehazirmi);  // a spin lasts 15 s
    h.seconds(1.5);
    EXPECT_FALSE(m.wheelfortunehazirmi);
    EXPECT_TRUE(active(h, "wheelsonuc")) << "the stopped wheel shows its prize a moment";
    h.seconds(3);
    EXPECT_FALSE(active(h, "wheelfortune"));
    EXPECT_FALSE(active(h, "wheelmoneybox"));
    const int sector = m.kacinciwheelfortune;
    ASSERT_GE(sector, 1);
    const mainmenu::WheelPrize& prize = m.wheelprizes[size_t(sector - 1)];
    EXPECT_EQ(sector, mainmenu::wheelSector(m.wheelfortuneici->transform().localEulerAngles().z));
    EXPECT_EQ(h.prefs().getInt("money"), 100 + (prize.allCarsOffer ? 0 : prize.money));
    EXPECT_EQ(m.money, h.prefs().getInt("money"));
    EXPECT_FALSE(m.music->mute);
}

// The prize is decided and saved with the spin; the stop pays it and sets the record back, so
// the next launch pays nothing more.
TEST(Wheel, ASpinSavesItsPrizeWithItAndTheStopPaysItOnce) {
    SceneHarness h;
    openAt(h, kTen, "03:30:00", "12/23/2026", [](engine::PrefsStore& p) { p.setInt("money", 100); });
    h.seconds(1);
    menu(h).zarbutton();
    const int sector = h.prefs().getInt("wheelfortuneodul");
    ASSERT_GE(sector, 1);
    ASSERT_LE(sector, 16);
    EXPECT_EQ(h.prefs().getInt("kacwheelfortune"), 1);
    h.seconds(16);
    ASSERT_FALSE(menu(h).wheelfortunehazirmi);
    EXPECT_EQ(menu(h).kacinciwheelfortune, sector);  // the sector the disc shows at rest
    EXPECT_EQ(mainmenu::wheelSector(menu(h).wheelfortuneici->transform().localEulerAngles().z), sector);
    EXPECT_EQ(h.prefs().getInt("wheelfortuneodul"), 0);
    const int paid = h.prefs().getInt("money");
    EXPECT_EQ(paid, 100 + moneyOf(h, sector));
    SceneHarness next;
    relaunchFrom(h, next);
    openAt(next, kTen);
    EXPECT_EQ(next.prefs().getInt("money"), paid);
    EXPECT_EQ(menu(next).money, paid);
}

// Where the disc rests does not depend on the frame rate, so the prize saved at the start is the
// one the wheel shows: the same spin at 60 and at 24 frames a second.
TEST(Wheel, TheWheelRestsOnItsSavedSectorAtAnyFrameRate) {
    float rest[2] = {};
    for (int i = 0; i < 2; ++i) {
        SceneHarness h;
        openAt(h, kTen, "03:30:00", "12/23/2026");
        h.seconds(1);
        menu(h).zarbutton();
        const int saved = h.prefs().getInt("wheelfortuneodul");
        const double dt = i == 0 ? 1.0 / 60 : 1.0 / 24;
        for (int f = 0; f < int(16 / dt) && menu(h).wheelfortunehazirmi; ++f) h.engine().frame(dt);
        ASSERT_FALSE(menu(h).wheelfortunehazirmi);
        rest[i] = menu(h).wheelfortuneici->transform().localEulerAngles().z;
        EXPECT_EQ(mainmenu::wheelSector(rest[i]), saved) << dt;
    }
    EXPECT_NEAR(rest[0], rest[1], 1e-3);
}

// A game closed while the wheel turns: the spin and its wait were saved, and so was its prize,
// which the next menu start pays once, with the award sound and the new money on show.
TEST(Wheel, ASpinCutOffBeforeTheStopIsPaidOnceAtTheNextMenuStart) {
    SceneHarness h;
    openAt(h, kTen, "03:30:00", "12/23/2026", [](engine::PrefsStore& p) { p.setInt("money", 100); });
    h.seconds(1);
    menu(h).zarbutton();
    h.seconds(5);
    ASSERT_TRUE(menu(h).wheelfortunehazirmi);
    const int sector = menu(h).spinSector;
    EXPECT_EQ(h.prefs().getInt("wheelfortuneodul"), sector);
    EXPECT_EQ(h.prefs().getInt("money"), 100);  // not paid before the stop
    SceneHarness next;
    relaunchFrom(h, next);
    openAt(next, kTen);
    const int paid = 100 + moneyOf(next, sector);
    EXPECT_EQ(next.prefs().getInt("money"), paid);
    EXPECT_EQ(menu(next).money, paid);
    EXPECT_EQ(menu(next).moneytext->text, std::to_string(paid));
    EXPECT_EQ(next.prefs().getInt("wheelfortuneodul"), 0);
    EXPECT_EQ(next.prefs().getInt("kacwheelfortune"), 1);
    EXPECT_GT(menu(next).gerisayim, 0);  // the spin's wait goes on
    SceneHarness third;
    relaunchFrom(next, third);
    openAt(third, kTen);
    EXPECT_EQ(third.prefs().getInt("money"), paid);
}

// Every sector a cut-off spin can have saved: money sectors pay their money with the award
// sound; the all-cars sector pays none and opens no purchase unasked. Each record goes to 0.
TEST(Wheel, EachSavedSectorPaysItsPrizeAtMenuStart) {
    for (int sector = 1; sector <= 16; ++sector) {
        SceneHarness h;
        openAt(h, kTen, nullptr, nullptr, [&](engine::PrefsStore& p) {
            p.setInt("money", 1000);
            p.setInt("wheelfortuneodul", sector);
        });
        const bool offer = menu(h).wheelprizes[size_t(sector - 1)].allCarsOffer;
        EXPECT_EQ(h.prefs().getInt("money"), 1000 + moneyOf(h, sector)) << sector;
        EXPECT_EQ(h.prefs().getInt("wheelfortuneodul"), 0) << sector;
        EXPECT_EQ(menu(h).kacinciwheelfortune, sector);
        EXPECT_EQ(plays(h, "award1sound"), offer ? 0u : 1u) << sector;
        EXPECT_TRUE(h.purchasing().started.empty()) << sector;
    }
}

// Records the game never writes pay nothing, open nothing and stay as they are.
TEST(Wheel, ARecordTheGameNeverWritesPaysNothing) {
    enum Kind { Int, Wide, Text, Float };
    struct Case { Kind kind; int64_t value; const char* text; } cases[] = {
        {Int, -1, ""}, {Int, 17, ""}, {Int, INT_MAX, ""}, {Int, INT_MIN, ""},
        {Wide, (int64_t(1) << 32) + 3, ""},  // reads as 3 if wrapped
        {Text, 0, "5"}, {Text, 0, "garbage"}, {Float, 4, ""},
    };
    for (const Case& c : cases) {
        SceneHarness h;
        if (c.kind == Wide) WideIntStore::install(h, "wheelfortuneodul", c.value);
        openAt(h, kTen, nullptr, nullptr, [&](engine::PrefsStore& p) {
            p.setInt("money", 1000);
            if (c.kind == Int) p.setInt("wheelfortuneodul", int(c.value));
            if (c.kind == Text) p.setString("wheelfortuneodul", c.text);
            if (c.kind == Float) p.setFloat("wheelfortuneodul", float(c.value));
        });
        const std::string what = std::to_string(c.value) + c.text;
        EXPECT_EQ(h.prefs().getInt("money"), 1000) << what;
        EXPECT_EQ(plays(h, "award1sound"), 0u) << what;
        EXPECT_TRUE(h.purchasing().started.empty()) << what;
        if (c.kind == Int) {
            EXPECT_EQ(h.prefs().getInt("wheelfortuneodul"), int(c.value)) << what;
        }
    }
}

// The player's own press on the waiting button reaches the handler: the cue shows and sounds.
TEST(Wheel, PressedTooEarlyGivesTheCueAndChangesNothing) {
    SceneHarness h;
    openAt(h, kTen, "05:00:00", "12/23/2026");
    tapAndSettle(h, "gunlukgiris");
    h.seconds(1);
    ASSERT_FALSE(spinDue(h));
    const uint64_t errors = plays(h, "errorsound");
    h.tap("zarbutton");
    h.frame(3);
    EXPECT_EQ(plays(h, "errorsound"), errors + 1);
    EXPECT_EQ(menu(h).zartextanim->lastPlayed(), "zartextduzu");
    EXPECT_TRUE(active(h, "zartext")) << "the cue is seen";
    EXPECT_FALSE(menu(h).wheelfortunehazirmi);
    EXPECT_FALSE(h.prefs().hasKey("kacwheelfortune"));
    EXPECT_EQ(h.prefs().getString("eskisistemsaati"), "05:00:00");
}

TEST(Wheel, TheTenthSpinUnlocksCar18) {
    for (int before : {8, 9, 10}) {
        SceneHarness h;
        useGameTexts(h);
        openAt(h, kTen, "03:00:00", "12/23/2026", [&](engine::PrefsStore& p) { p.setInt("kacwheelfortune", before); });
        h.seconds(1);
        menu(h).zarbutton();
        EXPECT_EQ(h.prefs().getInt("kacwheelfortune"), before + 1);
        const bool unlocked = before == 9;
        EXPECT_EQ(h.prefs().hasKey("hangiarabalaracik"), unlocked) << before;
        if (unlocked) {
            EXPECT_EQ(h.prefs().getString("hangiarabalaracik"), "100000000000000001");
        }
        EXPECT_EQ(h.notifications().list().at(0).text,
                  before + 1 > 9 ? "Car 18 is ready." : std::to_string(before + 2) + "/10 for car 18");
    }
}

TEST(Wheel, ASecondSpinInOneVisitTurnsAsLongAsTheFirst) {
    SceneHarness h;
    openAt(h, kTen, "03:00:00", "12/23/2026");
    h.seconds(1);
    menu(h).zarbutton();
    h.seconds(19);  // stopped, and its prize shown
    ASSERT_FALSE(menu(h).wheelfortunehazirmi);
    ASSERT_FALSE(active(h, "wheelfortune"));
    menu(h).gerisayim = 0;  // six hours later in the same visit
    menu(h).zarbutton();
    EXPECT_EQ(menu(h).wheelfortunehiz, 3);
    h.seconds(10);
    EXPECT_TRUE(menu(h).wheelfortunehazirmi);
}

TEST(Wheel, MusicTurnedOffStaysOffAfterASpin) {
    SceneHarness h;
    openAt(h, kTen, "03:00:00", "12/23/2026", [](engine::PrefsStore& p) { p.setInt("muzikacikmi", 0); });
    EXPECT_TRUE(menu(h).music->mute);  // the saved choice applies at menu start
    h.seconds(1);
    menu(h).zarbutton();
    h.seconds(16);
    ASSERT_FALSE(menu(h).wheelfortunehazirmi);
    EXPECT_TRUE(menu(h).music->mute);
}

// The stopped wheel says what it paid, the money stays in view, and the count to car 18 shows
// until the spin that wins it.
TEST(Wheel, TheStoppedWheelShowsItsPrizeAndTheCountToCar18) {
    struct Case { int spinsBefore, sector; const char* prize; const char* progress; } cases[] = {
        {0, 1, "+35000", "10 spins: 1/10"},
        {6, 16, "+2500", "10 spins: 7/10"},
        {9, 2, nullptr, "Car 18 is yours!"},
        {12, 13, "All cars offer!", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sector " << c.sector << " after " << c.spinsBefore);
        SceneHarness h;
        useGameTexts(h);
        openAt(h, kTen, "03:00:00", "12/23/2026", [&](engine::PrefsStore& p) {
            p.setInt("money", 1000);
            p.setInt("kacwheelfortune", c.spinsBefore);
        });
        tapAndSettle(h, "gunlukgiris");
        EXPECT_TRUE(active(h, "moneytext")) << "the money stays in view over the daily panel";
        h.seconds(1);
        UIManagerMenu& m = menu(h);
        h.tap("zarbutton");
        h.frame(2);
        ASSERT_TRUE(m.wheelfortunehazirmi);
        m.spinSector = c.sector;  // the prize the test looks at
        EXPECT_TRUE(active(h, "wheelmoneybox"));
        EXPECT_FALSE(active(h, "wheelsonuc"));
        h.seconds(15.2);
        ASSERT_FALSE(m.wheelfortunehazirmi);
        const std::string prize = c.prize ? c.prize : "+" + std::to_string(moneyOf(h, c.sector));
        EXPECT_EQ(m.wheelsonuctext->text, prize);
        EXPECT_EQ(m.wheelilerleme->text, c.progress);
        EXPECT_EQ(active(h, "wheelilerleme"), *c.progress != 0);
        EXPECT_EQ(m.wheelmoneytext->text, std::to_string(1000 + moneyOf(h, c.sector)));
        EXPECT_TRUE(active(h, "wheelfortune"));
    }
}

// The spin's own video pays nobody, however long it stays open: the menu gets its rewards back
// when that video closes, or at the wheel's stop when no video is up.
TEST(Wheel, TheSpinsVideoPaysNobodyAndTheMenuIsPaidAgainOnceItCloses) {
    // SecondGone: the service announced a video, then lost it; its show puts nothing up.
    enum class Video { None, PrimaryWatched, SecondFinished, PrimaryClosedEarly, SecondGone };
    for (Video v : {Video::None, Video::PrimaryWatched, Video::SecondFinished, Video::PrimaryClosedEarly, Video::SecondGone}) {
        SceneHarness h;
        h.load(0);  // the splash's services object
        h.frame();
        openAt(h, kTen, "03:00:00", "12/23/2026", [](engine::PrefsStore& p) { p.setInt("money", 100); });
        ASSERT_NE(AdmobAds::Instance, nullptr);
        if (v == Video::SecondFinished || v == Video::SecondGone) h.secondAds().makeReady("rewardedVideo");
        else if (v != Video::None) h.ads().rewarded.finishLoad();
        if (v == Video::SecondGone) h.secondAds().ready.clear();
        h.seconds(1);
        menu(h).zarbutton();
        EXPECT_EQ(AdmobAds::Instance->kacincibolum, 3);
        h.seconds(16);  // the wheel stops and pays its sector while the video is still open
        ASSERT_FALSE(menu(h).wheelfortunehazirmi);
        const int afterSpin = h.prefs().getInt("money");
        const int videos = h.prefs().getInt("kacvideo");
        const bool shown = v != Video::None && v != Video::SecondGone;
        EXPECT_EQ(AdmobAds::Instance->kacincibolum, shown ? 3 : 2) << int(v);
        if (v == Video::PrimaryWatched) h.ads().rewarded.watch();
        if (v == Video::PrimaryClosedEarly) h.ads().rewarded.closeEarly();
        if (v == Video::SecondFinished) h.secondAds().finish("rewardedVideo", platform::ShowResult::Finished);
        h.frame();
        EXPECT_EQ(h.prefs().getInt("money"), afterSpin) << "the spin's video is no menu video " << int(v);
        EXPECT_EQ(h.prefs().getInt("kacvideo"), videos) << int(v);
        EXPECT_TRUE(menu(h).videoreklambikere) << "the visit's money video is still on offer " << int(v);
        EXPECT_EQ(AdmobAds::Instance->kacincibolum, 2) << int(v);
    }
}

TEST(Wheel, GiftPanelOffersTheSocialRewardsNotTakenYet) {
    for (bool taken : {false, true}) {
        SceneHarness h;
        openMenuAfterIntro(h, [&](engine::PrefsStore& p) {
            if (taken) p.setInt("facebookbutton", 1);
        });
        tapAndSettle(h, "hediyebutton");
        EXPECT_TRUE(active(h, "hediyepaneli"));
        EXPECT_EQ(menu(h).facebookbutton->interactable, !taken);
        EXPECT_TRUE(menu(h).youtubebutton->interactable);
        EXPECT_FALSE(menu(h).hediyevideobutton->interactable);  // no video ready
        tapAndSettle(h, "hediyebuttontersi");
        EXPECT_FALSE(active(h, "hediyepaneli"));
        EXPECT_TRUE(active(h, "girispanel"));
    }
}

}  // namespace
