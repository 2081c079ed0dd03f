// The run's end: contacts, the crash, time-out and finish, the level unlock, the game-over
// routine and count-up, the top-speed record and the money reaching the balance exactly once.
#include <gtest/gtest.h>

#include <climits>

#include "engine/audio/audio.h"
#include "engine/render/render.h"
#include "game/traffic/trafikolusturma.h"
#include "platform/config/config.h"
#include "run_end_fixture.h"

using namespace engine;

namespace {

// ---------------------------------------------------------------- contacts

struct ContactCase {
    // Printed with a failure through SCOPED_TRACE, so a failing row of the table can be told from
    // the others.
    const char* what;
    Vec3 impulse;
    int mode;          // multiplayeroyunmu
    int endFirst;      // 0 none, 1 time-out, 2 finish, 3 crash
    bool crashes;
};

// The limit is exclusive and is tested on x and z separately, by size and not by sign: 25000 on
// both axes at once is still light, while 25001 on x alone or -25001 on z alone is a crash. A
// vertical impulse counts for nothing, so 90000 on y stays light. A run that has finished or timed
// out, or a wager race (mode 3), takes even 90000 as light.
TEST(Contact, StrongOnlyAboveTheThresholdAndOnlyWhileTheRunIsOn) {
    const ContactCase cases[] = {
        {"exactly 25000 on both axes", {25000, 0, 25000}, 0, 0, false},
        {"-25000 on both axes", {-25000, 0, -25000}, 0, 0, false},
        {"just over on x", {25001, 0, 0}, 0, 0, true},
        {"just over on -z", {0, 0, -25001}, 0, 0, true},
        {"y does not count", {0, 90000, 0}, 0, 0, false},
        {"after the finish", {0, 0, 90000}, 0, 2, false},
        {"after a time-out", {0, 0, 90000}, 0, 1, false},
        {"in a wager race", {0, 0, 90000}, 3, 0, false},
    };
    for (const ContactCase& k : cases) {
        SCOPED_TRACE(k.what);
        RunEnd r;
        r.start(false, 4, k.mode);
        if (k.endFirst == 1) r.timeOut();
        if (k.endFirst == 2) r.finish();
        // Read after the run's end and before the contact, so the check below sees the effect of
        // this one contact only.
        const int hornBefore = r.vt->kornasirasi;
        r.contact(r.poolCar(5), k.impulse);
        EXPECT_EQ(r.vt->kazami, k.crashes);
        // A contact does one of two things: it crashes the run and leaves the horn turn alone, or
        // it is light and moves the turn on by one. This holds after the run's end too, where a
        // strong impulse still takes the light path.
        EXPECT_EQ(r.vt->kornasirasi, k.crashes ? hornBefore : hornBefore + 1);
        auto* traffic = r.h.object("trafikolusturma")->getComponent<trafikolusturma>();
        EXPECT_EQ(traffic->kazaliarabalar[5], 1);  // every traffic contact marks the car
    }
}

// Ten horns take turns and the counter wraps. Contacts 0 to 9 play clips 0 to 9, contact 10 plays
// clip 0 again, and the counter is left at 1.
TEST(Contact, LightContactsPlayTheTrafficHornsInTurn) {
    RunEnd r;
    r.start();
    AudioSource* horns = r.vt->audiosourceler[0];
    for (int i = 0; i < 11; ++i) {
        r.contact(r.poolCar(i % 18), {0, 0, 1000});
        // Stops the test before the next line would read the clip through a null pointer.
        ASSERT_NE(horns->lastOneShot(), nullptr);
        EXPECT_EQ(horns->lastOneShot()->clip, r.vt->trafikkornalar[size_t(i % 10)]) << "contact " << i;
    }
    EXPECT_EQ(r.vt->kornasirasi, 1);
    EXPECT_FALSE(r.vt->kazami);
}

// The wall is made with nothing but a name, without tag or collider, and its impulse is far above
// the crash limit. What is checked is that it plays one scrape on source 3, moves the camera for a
// short time and never ends the run.
TEST(Contact, ASideWallScrapesAndShakesTheCameraWhichComesBackToItsPose) {
    RunEnd r;
    r.start();
    GameObject* cam = r.vt->kameralar[size_t(r.vt->hangikamera)];
    auto* shake = cam->getComponent<CameraShake>();
    ASSERT_NE(shake, nullptr);
    // Taken before the contact, because the shake moves this same local position. Both the
    // furthest offset and the return are measured from it.
    const Vec3 home = cam->transform().localPosition();
    GameObject& wall = r.h.scene().create("yanduvar");
    const uint64_t shotsBefore = r.vt->audiosourceler[3]->oneShotCount();
    r.contact(&wall, {0, 0, 90000});
    EXPECT_EQ(r.vt->audiosourceler[3]->oneShotCount(), shotsBefore + 1);
    EXPECT_FALSE(r.vt->kazami);  // a wall is never a crash
    float furthest = 0;
    int frames = 0;
    // The cap of 100 frames keeps a shake that never stops from hanging the test; the frame count
    // check below then fails instead.
    for (; shake->shaking() && frames < 100; ++frames) {
        r.h.frame(1);
        Vec3 d = cam->transform().localPosition() - home;
        furthest = std::max(furthest, std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z));
    }
    EXPECT_GT(furthest, 0.0f);
    // The offset may reach 0.05 in length; the small addition only allows for float rounding.
    EXPECT_LE(furthest, 0.05f + 1e-5f);
    // 25 frames of 1/60 s are about 0.42 s. One frame either way is accepted, as the end may fall
    // on either side of a frame.
    EXPECT_NEAR(frames, 25, 1);
    Vec3 back = cam->transform().localPosition();
    // The pose must be restored, not just come near: a remainder left by each scrape would add up
    // over a run.
    EXPECT_FLOAT_EQ(back.x, home.x);
    EXPECT_FLOAT_EQ(back.y, home.y);
    EXPECT_FLOAT_EQ(back.z, home.z);
}

// The tag is the right one and the impulse is above the limit, so the name alone keeps this object
// from counting. It causes neither a crash nor a horn, since there is no index under which a pool
// car could be marked.
TEST(Contact, ANameWithoutAPoolIndexIsNoTrafficCar) {
    RunEnd r;
    r.start();
    GameObject& fake = r.h.scene().create("trafikXYlorry");
    fake.setTag("trafikarabalar");
    r.contact(&fake, {0, 0, 90000});
    EXPECT_FALSE(r.vt->kazami);
    EXPECT_EQ(r.vt->kornasirasi, 0);
}

// ---------------------------------------------------------------- crash and record

TEST(Crash, RecordsTheTopSpeedSubmitsItWhenSignedInAndStartsOneGameOver) {
    // The record is saved on the device in both cases, while the leaderboard gets it only from a
    // signed-in player. Two strong contacts must still give one submission and one game-over
    // routine.
    for (bool signedIn : {false, true}) {
        SCOPED_TRACE(signedIn ? "signed in" : "not signed in");
        RunEnd r;
        // The sign-in state and the leaderboard id are set before start() loads the splash scene,
        // so they are in place for whatever reads them from launch on.
        r.h.games().signedIn = signedIn;
        r.h.engine().service<platform::DeploymentService>().deployment.leaderboardId = "topspeedboard";
        r.start();
        // The car has hardly driven, so a new record is put in by hand: the figure together with
        // the flag that it has changed.
        r.vt->topspeedyeni = 187;
        r.vt->topspeeddegistimi = true;
        r.crash();
        r.crash();  // a second strong contact while crashed is light
        EXPECT_TRUE(r.vt->kazami);
        EXPECT_EQ(r.h.prefs().getInt("topspeed"), 187);
        // The size is compared as well as the content, so a second submission from the repeated
        // contact would fail here.
        EXPECT_EQ(r.h.games().submissions.size(), signedIn ? 1u : 0u);
        if (signedIn) {
            EXPECT_EQ(r.h.games().submissions[0].score, 187);
            EXPECT_EQ(r.h.games().submissions[0].leaderboardId, "topspeedboard");
            EXPECT_EQ(r.h.games().submissions[0].tag, "");
        }
        EXPECT_EQ(r.vt->audiosourceler[2]->volume, 0.0f);
        EXPECT_TRUE(r.vt->frendugmesi);
        Camera* cam = r.vt->kameralar[size_t(r.vt->hangikamera)]->getComponent<Camera>();
        EXPECT_TRUE(cam->blur);
        r.untilCountUpEnds();
        EXPECT_TRUE(r.shown("crashcanvas"));
        EXPECT_EQ(r.entry(14)->lastPlayed(), "gameoverkirikcamduzu");
        EXPECT_EQ(r.entry(4)->playCount(), 1);  // one game-over routine
        // No video is ready, so nothing is offered and the count-up itself has paid the run's
        // money. The save started empty, so the balance equals the total.
        EXPECT_EQ(r.money(), int(r.vt->totalmoney));
    }
}

TEST(Crash, WithAVideoReadyTheContinueOfferWaitsForTheAnswer) {
    RunEnd r;
    r.start(true);
    r.crash();
    // Six seconds pass without an answer and the offer still stands over the HUD. Game over
    // follows only once the button is tapped.
    r.h.seconds(6);
    EXPECT_TRUE(r.shown("rewardedgui"));
    EXPECT_FALSE(r.shown("gameovercanvas"));
    EXPECT_TRUE(r.shown("gameplaycanvas"));
    r.h.tap("nothanksbutton");
    r.h.frame(2);
    EXPECT_FALSE(r.shown("rewardedgui"));
    EXPECT_TRUE(r.shown("gameovercanvas"));
}

// ---------------------------------------------------------------- time-out and finish

TEST(TimeOut, LessThanAFrameLeftEndsTheRunOnTheNextFrame) {
    // With a video ready the continue offer comes first and game over is held back; without one,
    // game over opens directly. A time-out never brings up the crash canvas.
    for (bool ready : {false, true}) {
        SCOPED_TRACE(ready ? "video ready" : "no video");
        RunEnd r;
        r.start(ready);
        r.vt->topspeedyeni = 120;
        r.vt->topspeeddegistimi = true;
        // 0.005 s is less than one frame of 1/60 s, so the clock passes zero and stops at about
        // -0.012. That is why the checks below want a clock under 0 and yet a HUD text of 0.00.
        r.vt->kalanzaman = 0.005f;
        r.h.frame(1);
        EXPECT_TRUE(r.vt->surebittimi);
        EXPECT_EQ(r.vt->kalanzamanbikere, 1);
        EXPECT_EQ(r.h.prefs().getInt("topspeed"), 120);
        const float clock = r.vt->kalanzaman;
        r.h.seconds(3);
        EXPECT_EQ(r.vt->kalanzaman, clock);  // the clock stopped
        EXPECT_LT(clock, 0);
        // The HUD stays in sight behind the continue offer: it reads no time left, not "-0.01".
        EXPECT_EQ(r.vt->gameplaycanvastext[4]->text, "0.00");
        EXPECT_EQ(r.shown("rewardedgui"), ready);
        EXPECT_EQ(r.shown("gameovercanvas"), !ready);
        EXPECT_FALSE(r.shown("crashcanvas"));
    }
}

// With the brake held the car cannot reach the finish, so only the clock can end the run. Level
// one gives 105 s, which is 6300 frames; the tolerance of 0.05 s allows three frames.
TEST(TimeOut, BrakeHeldFromTheStartOnLevelOneEndsAtTheLevelsTime) {
    RunEnd r;
    r.h.prefs().setInt("kacinciharitaoynanan", 1);
    r.start();
    r.h.press("oyunfrenui");
    // Starts at 1 because start() has already run one frame of the level, in which the clock was
    // running.
    int frames = 1;
    // The limit of 200 s ends the loop if the clock never runs out, and the check on the time then
    // fails.
    while (!r.vt->surebittimi && frames < 200 * 60) {
        r.h.frame(1);
        ++frames;
    }
    EXPECT_NEAR(frames / 60.0f, 105.0f, 0.05f);
    EXPECT_FALSE(r.vt->finishmi);
}

struct UnlockCase {
    const char* what;
    int played;   // "kacinciharitaoynanan", -1 = missing
    int open;     // "kacinciharitaacik", -1 = missing
    int expected; // "kacinciharitaacik" afterwards, -1 = still missing
};

// A finish opens the next level only when the level played is also the highest open one, with a
// missing key counting as 1 on either side. Playing 2 with 2 open gives 3; playing 1 with 3 open
// leaves 3. A saved 51 plays level 50, which is not the open 51, so nothing changes.
TEST(Finish, UnlocksTheNextLevelOnlyFromTheHighestOpenOne) {
    const UnlockCase cases[] = {
        {"highest open level", 2, 2, 3},
        {"an earlier level", 1, 3, 3},
        {"no saved open level", 1, -1, 2},
        {"no saved level played counts as level 1", -1, 1, 2},
        {"the last level opens one past the tables", 50, 50, 51},
        {"a level past the tables plays the last and opens nothing", 51, 51, 51},
    };
    for (const UnlockCase& k : cases) {
        SCOPED_TRACE(k.what);
        RunEnd r;
        // A value of -1 leaves the key unwritten. Both keys are written before start(), because
        // the level is set up from them when its scene loads.
        if (k.played >= 0) r.h.prefs().setInt("kacinciharitaoynanan", k.played);
        if (k.open >= 0) r.h.prefs().setInt("kacinciharitaacik", k.open);
        r.start();
        r.finish();
        EXPECT_TRUE(r.vt->finishmi);
        EXPECT_EQ(r.vt->finishsayi, 1);
        if (k.expected < 0) EXPECT_FALSE(r.h.prefs().hasKey("kacinciharitaacik"));
        else EXPECT_EQ(r.h.prefs().getInt("kacinciharitaacik"), k.expected);
        r.finish();  // handled once
        EXPECT_EQ(r.h.prefs().getInt("kacinciharitaacik"), k.expected < 0 ? 0 : k.expected);
    }
}

// Whichever end comes first wins: a car that reaches the line after a crash or time-out does not
// finish and opens no level.
TEST(Finish, NothingWhileCrashedOrTimedOutAndTheOrdinaryFinishForEveryModeButTheWager) {
    // The same codes as in ContactCase::endFirst: 1 is a time-out, 3 a crash.
    for (int end : {1, 3}) {
        RunEnd r;
        r.start();
        if (end == 1) r.timeOut();
        else r.crash();
        r.finish();
        EXPECT_FALSE(r.vt->finishmi) << "end " << end;
        EXPECT_EQ(r.vt->finishsayi, 0);
    }
    for (int mode : {1, 2, 5}) {
        RunEnd r;
        r.h.prefs().setInt("hangimulti", 3);
        r.start(false, 4, mode);
        r.finish();
        r.untilCountUpEnds();
        EXPECT_EQ(r.money(), int(r.vt->totalmoney)) << "mode " << mode;  // the run's money, no wager
        // No level keys were saved, so the level played and the open one both count as 1, and the
        // finish opens 2.
        EXPECT_EQ(r.h.prefs().getInt("kacinciharitaacik"), 2);
    }
}

// ---------------------------------------------------------------- game over

TEST(GameOver, TwoKilometresThreeNearMissesAndTwelveAndAHalfSecondsPay632) {
    // Distance pays 200 a kilometre, so 2 km give 400. Three near misses at 15 give 45, and 12.5 s
    // at 15 give 187.5, shown as 187. The total is 632 and not 632.5, so each row is cut to a
    // whole number before the sum. The score of 300 is shown but pays nothing.
    RunEnd r;
    r.start();
    // In kilometres, which puts the finish line at 10000 m, well past the 2000 m where the car
    // stands.
    r.vt->gidilecekmesafe = 10;
    r.standAt(2000);
    r.vt->toplamcombosayisi = 3;
    r.vt->highspeedtotal = 12.5f;
    r.vt->totalscore = 300;
    r.timeOut();
    // timeOut() runs a frame in which the car may move, so it is put back before the distance row
    // is read.
    r.standAt(2000);
    r.untilCountUpEnds();
    EXPECT_EQ(r.text(0), "2");
    EXPECT_EQ(r.text(1), "400");  // the rows add up: 400 + 45 + 187
    EXPECT_EQ(r.text(2), "3");
    EXPECT_EQ(r.text(3), "45");
    EXPECT_EQ(r.text(4), "12.5");
    EXPECT_EQ(r.text(5), "187");
    EXPECT_EQ(r.text(8), "300");
    EXPECT_EQ(r.text(9), "632");
    EXPECT_EQ(r.vt->totalmoney, 632.0f);
    EXPECT_EQ(r.money(), 632);
    EXPECT_FALSE(r.shown("ikikatkazan"));
    EXPECT_EQ(r.entry(9)->lastPlayed(), "gameovermainmenuduzu");
    EXPECT_EQ(r.entry(10)->lastPlayed(), "gameoverrestartduzu");
    EXPECT_FALSE(r.h.object("nexticon")->activeSelf());
}

// The times are seconds after the time-out. The first row comes at 2.3 s and the others follow
// half a second apart, each with one sound on source 3.
TEST(GameOver, RowsComeInOneByOneWithATickEach) {
    RunEnd r;
    r.start();
    r.timeOut();
    // Taken after the run has ended, so sounds played before game over are not counted as ticks.
    const uint64_t ticks0 = r.vt->audiosourceler[3]->oneShotCount();
    struct Row { double at; size_t entry; const char* state; };
    const Row rows[] = {{2.3, 4, "gameoverscoreduzu"}, {2.8, 5, "gameoverdistanceduzu"},
                        {3.3, 6, "gameovernearmissduzu"}, {3.8, 7, "gameoveroverspeedduzu"},
                        {4.3, 11, "gameovermoneyduzu"}};
    EXPECT_EQ(r.entry(12)->lastPlayed(), "");  // the routine starts in the frame's routines phase
    r.h.frame(1);
    EXPECT_TRUE(r.shown("gameovercanvas"));
    EXPECT_FALSE(r.shown("gameplaycanvas"));
    EXPECT_EQ(r.entry(12)->lastPlayed(), "gameoverbackgroundduzu");
    EXPECT_EQ(r.entry(13)->lastPlayed(), "gameoverbackgroundduzu");
    // One frame has already run since the time-out, and the waits below are measured from it:
    // first 2.3 - 1/60 s, then 0.5 s each.
    double now = 1 / 60.0;
    for (const Row& row : rows) {
        // Checked while the clock still stands at the previous row's time, so a row that comes in
        // together with the one before it fails here.
        EXPECT_EQ(r.entry(row.entry)->playCount(), 0) << row.state;
        r.h.seconds(row.at - now);
        now = row.at;
        EXPECT_EQ(r.entry(row.entry)->lastPlayed(), row.state);
        EXPECT_TRUE(r.shown(r.entry(row.entry)->gameObject().name()));
    }
    // Five rows, the count-up's start and, by now, not yet its end.
    EXPECT_EQ(r.vt->audiosourceler[3]->oneShotCount(), ticks0 + 6);
    EXPECT_EQ(r.entry(8)->playCount(), 0);  // no oncoming lane in this level
    r.untilCountUpEnds();
    EXPECT_EQ(r.entry(8)->playCount(), 0);
}

// The level here is the scene's build index: scene 5 has an oncoming lane, scene 3 has none.
TEST(GameOver, TheOncomingLaneRowOnlyWhereTheLevelHasOne) {
    for (int level : {3, 5}) {
        RunEnd r;
        r.start(false, level);
        r.timeOut();
        r.untilCountUpEnds();
        // Waits past the end of the count-up, so that a missing row on scene 3 means it never
        // comes and not that it is late.
        r.h.seconds(0.6);
        EXPECT_EQ(r.vt->karsiseritvarmi, level == 5);
        EXPECT_EQ(r.entry(8)->lastPlayed(), level == 5 ? "gameoveroppositeduzu" : "") << "level " << level;
    }
}

// Each call adds a hundredth of the total. For 632 the step is 6.32, so after 99 calls the text is
// 625 (625.68 cut), and for 7 it is 6. The hundredth call shows the total itself, so rounding in
// the steps cannot leave the final figure short.
TEST(GameOver, TheCountUpTakesAHundredCalls) {
    for (float total : {632.0f, 7.0f, 123457.0f}) {
        RunEnd r;
        r.start();
        r.vt->totalmoney = total;
        r.vt->surebittimi = true;  // the end of a time-out
        // The calls are made directly with no frames between them, so the game-over routine adds
        // none of its own and the count is exact.
        for (int i = 1; i <= 99; ++i) r.vt->sayim();
        EXPECT_FALSE(r.vt->countUpFinished) << total;
        EXPECT_EQ(r.text(9), std::to_string(int(total / 100 * 99))) << total;
        r.vt->sayim();
        EXPECT_TRUE(r.vt->countUpFinished) << total;
        EXPECT_EQ(r.text(9), std::to_string(int(total)));
        EXPECT_EQ(r.money(), int(total));
    }
    RunEnd r;
    r.start();
    r.vt->surebittimi = true;
    r.vt->sayim();  // a total of 0 ends at the first call
    EXPECT_TRUE(r.vt->countUpFinished);
    EXPECT_EQ(r.text(9), "0");
}

// The same buttons come in as after a time-out, and the next-city line is shown as well, which a
// time-out leaves hidden.
TEST(GameOver, AfterAFinishWithNoVideoTheMainMenuButtonComesInToo) {
    RunEnd r;
    r.start();
    r.finish();
    r.untilCountUpEnds();
    r.h.seconds(0.5);
    EXPECT_EQ(r.entry(9)->lastPlayed(), "gameovermainmenuduzu");
    EXPECT_TRUE(r.shown("mainmenu"));
    EXPECT_TRUE(r.shown("nexticon"));
    EXPECT_EQ(r.money(), int(r.vt->totalmoney));
}

// ---------------------------------------------------------------- money exactly once

enum class Step { Decline, Continue, FourTimes, SkipVideo, MainMenu, Restart, EndAgain };

// One way through the end of a run: how it ends, what the player then does in order, and what must
// have reached the balance once the run's scene is gone.
struct MoneyPath {
    const char* what;
    End end;
    bool videoReady;
    std::vector<Step> steps;
    int multiplier;     // of the run's money that reaches the balance
    int videos;         // "kacvideo" afterwards
    // One interstitial is shown on leaving unless a rewarded video was watched to its end in this
    // run. Declining an offer or closing the video early does not spare the player.
    int interstitials;  // shown on the way out
};

// Who pays depends on the path. If no four-times offer is open, the count-up adds the money. If
// one is open, nothing is added until the video has been watched or the player leaves, so the two
// must never both pay.
TEST(Money, AddedExactlyOnceWhicheverWayTheRunEnds) {
    using enum Step;
    const MoneyPath paths[] = {
        {"crash, no video, main menu", End::Crash, false, {MainMenu}, 1, 0, 1},
        {"crash, no video, restart", End::Crash, false, {Restart}, 1, 0, 1},
        {"time-out, no video, main menu", End::TimeOut, false, {MainMenu}, 1, 0, 1},
        {"finish, no video, main menu", End::Finish, false, {MainMenu}, 1, 0, 1},
        {"crash, declined, four times watched", End::Crash, true, {Decline, FourTimes, MainMenu}, 4, 1, 0},
        {"crash, declined, four times skipped", End::Crash, true, {Decline, SkipVideo, MainMenu}, 1, 0, 1},
        {"crash, declined, restart", End::Crash, true, {Decline, Restart}, 1, 0, 1},
        {"time-out, declined, four times", End::TimeOut, true, {Decline, FourTimes, Restart}, 4, 1, 0},
        {"finish, four times watched", End::Finish, true, {FourTimes, MainMenu}, 4, 1, 0},
        {"finish, four times skipped", End::Finish, true, {SkipVideo, Restart}, 1, 0, 1},
        {"crash, continued, crash again", End::Crash, true, {Continue, EndAgain, MainMenu}, 1, 0, 0},
        {"time-out, continued, time-out again", End::TimeOut, true, {Continue, EndAgain, Restart}, 1, 0, 0},
    };
    for (const MoneyPath& p : paths) {
        SCOPED_TRACE(p.what);
        RunEnd r;
        r.h.prefs().setInt("money", 1000);
        r.start(p.videoReady);
        r.standAt(700);  // 140 of distance money, and nothing else
        // Hides the fixture's function of the same name. This one reads the position after the
        // end, so a finish keeps the car on the line it was moved to.
        auto endRun = [&] {
            if (p.end == End::Crash) r.crash();
            else if (p.end == End::TimeOut) r.timeOut();
            else r.finish();
            r.standAt(r.vt->transform().position().z);
        };
        endRun();
        bool countedUp = false;
        float total = 0;  // the run's money, read before the run's scene goes
        for (Step s : p.steps) {
            switch (s) {
                case Decline: r.h.tap("nothanksbutton"); break;
                case Continue: {
                    ASSERT_TRUE(r.shown("rewardedgui"));
                    const float clock = r.vt->kalanzaman;
                    r.h.tap("videoiconartionbutton");
                    r.h.frame(2);
                    ASSERT_TRUE(r.h.ads().rewarded.playing);
                    r.h.ads().rewarded.watch();
                    // Exact here, because the clock stands still while the run is over; the 60 s
                    // are added to what was left when it stopped.
                    EXPECT_FLOAT_EQ(r.vt->kalanzaman, clock + 60);
                    // Both end flags must be cleared, or the next contact or time-out would not
                    // count as a new end.
                    EXPECT_FALSE(r.vt->kazami || r.vt->surebittimi);
                    EXPECT_FALSE(r.shown("rewardedgui"));
                    r.h.frame(1);
                    continue;
                }
                case EndAgain:
                    // The second end is at another distance than the first, 900 m for 180 instead
                    // of 140, so money paid at the first end would show in the final balance.
                    r.standAt(900);
                    endRun();
                    EXPECT_FALSE(r.shown("rewardedgui"));  // one continue a run
                    break;
                case FourTimes:
                case SkipVideo:
                    r.untilCountUpEnds();
                    countedUp = true;
                    ASSERT_TRUE(r.shown("ikikatkazan"));
                    EXPECT_EQ(r.money(), 1000);  // nothing yet
                    r.h.tap("ikikatkazan");
                    r.h.frame(2);
                    ASSERT_TRUE(r.h.ads().rewarded.playing);
                    if (s == SkipVideo) {
                        r.h.ads().rewarded.closeEarly();  // pays nothing
                        EXPECT_EQ(r.money(), 1000);
                        // The single amount is still owed at this point and reaches the balance on
                        // the way out, through the step that follows.
                        continue;
                    }
                    r.h.ads().rewarded.watch();
                    EXPECT_FALSE(r.shown("ikikatkazan"));
                    // The fraction is cut before multiplying, the same order as in the balance
                    // check at the end.
                    EXPECT_EQ(r.text(9), std::to_string(int(r.vt->totalmoney) * 4));
                    continue;
                case MainMenu:
                case Restart:
                    if (!countedUp) r.untilCountUpEnds();
                    r.h.seconds(0.5);  // the buttons come in
                    // Must be read before the tap: untilScene() clears the pointer to the car once
                    // the scene has changed.
                    total = r.vt->totalmoney;
                    r.h.tap(s == MainMenu ? "mainmenu" : "restartbutton");
                    // Scene 1 is the main menu and scene 8 the loader that a restart goes through.
                    r.untilScene(s == MainMenu ? 1 : 8);
                    continue;
            }
            // Only Decline and EndAgain reach this line; the other steps run the frames they need
            // themselves and go straight on to the next step.
            r.h.frame(2);
        }
        // Without this a total of 0 would satisfy the next check for any multiplier, even if
        // nothing were ever paid.
        EXPECT_GT(total, 0.0f);
        // At 700 m the run earns 140, so the balance goes from 1000 to 1140, or to 1560 when the
        // four-times video was watched.
        EXPECT_EQ(r.money() - 1000, int(total) * p.multiplier);
        EXPECT_EQ(r.h.prefs().getInt("kacvideo"), p.videos);
        EXPECT_EQ(r.h.prefs().getInt("bekleyenpara"), 0);  // paid, nothing left waiting
        EXPECT_EQ(r.interstitialsShown(), p.interstitials);
        EXPECT_EQ(AdmobAds::Instance->kacincibolum, p.steps.back() == MainMenu ? 2 : 0);
    }
}

// The one rewarded video of a run can be used up from the HUD before the run ends. After that
// there is no continue offer and no four-times button, so the count-up pays the money at once.
TEST(Money, AContinueWatchedEarlyAddsAMinuteAndRemovesBothLaterOffersAndTheInterstitial) {
    RunEnd r;
    r.h.prefs().setInt("money", 0);
    r.start(true);
    const float clock = r.vt->kalanzaman;
    ASSERT_TRUE(r.shown("videoiconartion"));  // the HUD's icon, for the first 200 m
    r.h.tap("videoiconartion");
    r.h.frame(2);
    ASSERT_TRUE(r.h.ads().rewarded.playing);
    r.h.ads().rewarded.watch();
    // Looser than after a run's end, because the clock is running here and loses about 0.03 s in
    // the two frames before the video.
    EXPECT_NEAR(r.vt->kalanzaman, clock + 60, 0.1f);
    EXPECT_TRUE(r.vt->videoizledimi);
    EXPECT_FALSE(r.vt->videoreklambikere);
    r.h.ads().rewarded.finishLoad();  // a video is ready again, but this run has had its offer
    r.standAt(600);
    r.crash();
    r.h.frame(2);
    EXPECT_FALSE(r.shown("rewardedgui"));
    r.untilCountUpEnds();
    EXPECT_FALSE(r.shown("ikikatkazan"));
    EXPECT_EQ(r.money(), 120);  // credited by the count-up
    r.h.seconds(0.5);
    r.h.tap("mainmenu");
    r.untilScene(1);
    // Leaving must not pay again: 600 m earn 120, which the count-up has already added.
    EXPECT_EQ(r.money(), 120);
    EXPECT_EQ(r.interstitialsShown(), 0);
}

// The sum is held at the limits of int. A balance 10 below the maximum takes 632 and stops at
// INT_MAX instead of turning negative. A balance below zero is an ordinary number: -50 and 632
// give 582.
TEST(Money, AdditionsSaturateInsteadOfWrapping) {
    struct Case { int stored; long long added; int expected; };
    const Case cases[] = {
        {0, 632, 632},
        {INT_MAX - 10, 632, INT_MAX},
        {INT_MIN + 5, -10, INT_MIN},
        {-50, 632, 582},
    };
    // No scene is loaded, as the static addMoney() works on the saved balance alone.
    SceneHarness h;
    for (const Case& k : cases) {
        h.prefs().setInt("money", k.stored);
        // The new balance is both returned and saved, so the two are checked separately.
        EXPECT_EQ(velocitytest::addMoney(k.added), k.expected);
        EXPECT_EQ(h.prefs().getInt("money"), k.expected);
    }
}

}  // namespace

// A level started straight into on a new save (no level named by the menu) restarts into the
// same level through the loader, not into the menu; one the menu started is left as named.
TEST(Restart, ALevelStartedDirectlyReloadsItself) {
    for (int scene : {3, 5, 7}) {
        SCOPED_TRACE(scene);
        RunEnd r;
        r.start(false, scene);
        // Nothing in the test has written this key, so the level scene names itself. The restart
        // depends on it, since the loader has to know where to go.
        EXPECT_EQ(r.h.prefs().getInt("hangibolumyuklenecek"), scene);
        r.crash();
        r.untilCountUpEnds();
        r.h.seconds(0.5);
        r.h.tap("restartbutton");
        r.untilScene(8);
        // The loader gets up to 10 s to move on. Only the harness is used here, because the
        // pointer to the car was cleared on leaving the level.
        for (int i = 0; i < 10 * 60 && r.h.scene().buildIndex() == 8; ++i) r.h.frame();
        EXPECT_EQ(r.h.scene().buildIndex(), scene);
    }
}
