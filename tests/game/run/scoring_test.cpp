// Near misses, combos, the high-speed banner, the clock, the top speed and the HUD texts.
#include <gtest/gtest.h>

#include "engine/ui/ui.h"
#include "run_fixture.h"

using namespace engine;

namespace {

// The car's centre line is x = 299.5. A box 1.6 m wide centred on 297 has its near face at 297.8,
// and one centred on 302 at 301.2, both 1.7 m away.
constexpr float kLeftOfCar = 297.0f;   // a box here is 1.7 m left of the car's centre line
constexpr float kRightOfCar = 302.0f;  // and here 1.7 m to its right
// With its centre at y = 1.5 the box spans heights 0 to 3, so a ray at 2 m meets it.
constexpr Vec3 kCarBox{1.6f, 3, 4};    // reaches the rays' height of 2 m

// A plain struct rather than a gtest fixture, so a test must call SetUpRun or start itself before
// anything that reads vt.
struct Scoring : RunFixture {
    void SetUpRun() {
        start();
        roll(50);  // 180 km/h; nothing held, so it only rolls
    }
    // Sets the car rolling at v m/s; the drive reads the speed of the last step, so it is set
    // with the velocity (else the creep rule would catch a car that was below 35 km/h).
    void roll(float v) {
        setVelocity({0, 0, v});
        vt->speed = v * 3.6f;
    }
    float z() const { return vt->transform().position().z; }
    void driveTo(float targetZ) {
        // Stops on the first frame at or past the target, so at 50 m/s it can overshoot by about
        // 0.8 m. The cap of 3600 frames ends the loop if the car stalls short.
        for (int i = 0; i < 60 * 60 && z() < targetZ; ++i) h.frame(1);
    }
    // Indices used here: 0 speed, 1 kilometres driven, 2 score, 3 combo count, 4 clock, 5
    // high-speed seconds.
    std::string text(int i) const { return vt->gameplaycanvastext[size_t(i)]->text; }
    Animator* anim(int i) const { return vt->animasyonlar[size_t(i)]; }
};

// The boxes leave gaps of 26 m, about 31 frames at 50 m/s, well under the 121 clear frames that
// close a combo, so all three join one combo.
TEST(NearMiss, ThreeCarsInOneComboPayThreeHundred) {
    Scoring s;
    s.SetUpRun();
    s.box("trafik01aa", {kLeftOfCar, 1.5f, 100}, kCarBox);
    s.box("trafik02aa", {kRightOfCar, 1.5f, 130}, kCarBox);
    s.box("trafik03aa", {kLeftOfCar, 1.5f, 160}, kCarBox);
    s.driveTo(170);
    EXPECT_EQ(s.vt->combosayisi, 3);
    EXPECT_EQ(s.vt->toplamcombosayisi, 3);
    // Points are held back until the combo closes; 130 more frames then pay 3 x 100. The combo's
    // own count resets, while the run's total stays at 3.
    EXPECT_EQ(s.vt->totalscore, 0);
    EXPECT_TRUE(s.vt->comboanimacikmi);
    EXPECT_EQ(s.text(3), "3");
    EXPECT_EQ(s.anim(1)->lastPlayed(), "comboduzu");
    EXPECT_EQ(s.vt->hitnamesag, "empty");
    s.h.frame(130);
    EXPECT_EQ(s.vt->totalscore, 300);
    EXPECT_EQ(s.vt->combosayisi, 0);
    EXPECT_EQ(s.vt->toplamcombosayisi, 3);
    EXPECT_FALSE(s.vt->comboanimacikmi);
    EXPECT_EQ(s.anim(1)->lastPlayed(), "combotersi");
    EXPECT_EQ(s.text(3), "3");  // keeps the last count
}

TEST(NearMiss, ComboClosesOnThe121stClearFrame) {
    Scoring s;
    s.SetUpRun();
    s.box("trafik04aa", {kLeftOfCar, 1.5f, 100}, kCarBox);
    s.driveTo(99);
    while (!s.vt->comboacikmi2 && s.z() < 110) s.h.frame(1);
    ASSERT_TRUE(s.vt->comboacikmi2);
    int frames = 0;
    while (s.vt->comboacikmi2) s.h.frame(1);
    frames = 1;  // the first clear frame already counted
    // The limit of 200 turns a combo that stays open into a failed expectation instead of a hang.
    while (s.vt->comboanimacikmi && frames < 200) {
        EXPECT_EQ(s.vt->totalscore, 0);
        s.h.frame(1);
        ++frames;
    }
    EXPECT_EQ(frames, 121);
    EXPECT_EQ(s.vt->totalscore, 100);
}

// The boxes span z 98 to 102 and 102 to 106, so the ray goes from one to the other without a clear
// cast between, and the new name alone does not count.
TEST(NearMiss, ARayStayingOnASecondCarCountsOnce) {
    Scoring s;
    s.SetUpRun();
    s.box("trafik05aa", {kLeftOfCar, 1.5f, 100}, kCarBox);
    s.box("trafik06aa", {kLeftOfCar, 1.5f, 104}, kCarBox);  // bumper to bumper
    s.driveTo(115);
    EXPECT_EQ(s.vt->toplamcombosayisi, 1);
    EXPECT_EQ(s.vt->combosayisi, 1);
}

// Uses start instead of SetUpRun so the box is in place before the car is fast enough to cast
// rays. Half a second at 50 m/s covers 25 m, which leaves the car beside the 80 m box.
TEST(NearMiss, FirstHitNeedsAClearCastFirst) {
    Scoring s;
    s.start();
    s.box("trafik07aa", {kLeftOfCar, 1.5f, 30}, {1.6f, 3, 80});  // already beside the car
    s.roll(50);
    s.h.frame(30);
    EXPECT_TRUE(s.vt->hitname.empty());
    EXPECT_EQ(s.vt->toplamcombosayisi, 0);
}

TEST(NearMiss, ASideWallCountsOnceWhileTouched) {
    Scoring s;
    s.SetUpRun();
    s.box("yanduvar", {kLeftOfCar, 1.5f, 200}, {1.6f, 3, 200});  // as long as a road segment
    // The wall spans z 100 to 300, so at 280 the car still touches it and the combo has nothing to
    // pay yet.
    s.driveTo(280);
    EXPECT_EQ(s.vt->toplamcombosayisi, 1);
    EXPECT_EQ(s.vt->hitname, "yanduvar");
    EXPECT_TRUE(s.vt->comboacikmi2);
    EXPECT_TRUE(s.vt->comboanimacikmi);
    EXPECT_EQ(s.vt->totalscore, 0);
}

TEST(NearMiss, SlowingTo150WhileTouchingKeepsTheComboOpen) {
    Scoring s;
    s.SetUpRun();
    s.box("trafik08aa", {kLeftOfCar, 1.5f, 90}, {1.6f, 3, 40});
    s.driveTo(85);
    ASSERT_TRUE(s.vt->comboacikmi2);
    // Just under 150 km/h, about 149.96, while the car is still beside the box, which spans z 70
    // to 110.
    s.roll(150 / 3.6f - 0.01f);
    s.h.frame(1);
    s.roll(30);
    s.driveTo(140);  // past the box, rays no longer cast
    // More than the 121 frames that would close a combo, but without casts no frame counts as
    // clear.
    s.h.frame(200);
    EXPECT_TRUE(s.vt->comboacikmi2);
    EXPECT_TRUE(s.vt->comboanimacikmi);
    EXPECT_EQ(s.vt->totalscore, 0);
    // Back at 180 km/h the rays find the side clear, the contact ends and the count to 121 can
    // run, paying the one car.
    s.roll(50);
    s.h.frame(130);
    EXPECT_FALSE(s.vt->comboacikmi2);
    EXPECT_EQ(s.vt->totalscore, 100);
}

TEST(NearMiss, NoRaysAtOrBelow150) {
    Scoring s;
    s.start();
    s.roll(150 / 3.6f - 0.05f);
    s.box("trafik09aa", {kLeftOfCar, 1.5f, 60}, kCarBox);
    s.driveTo(70);
    EXPECT_EQ(s.vt->toplamcombosayisi, 0);
    // A clear cast would have left a name here too, so an unset one shows that no ray was cast,
    // not that one missed.
    EXPECT_TRUE(s.vt->hitname.empty());
}

// ---------------------------------------------------------------- the rest of the after-frame work
// These detach the drive (rb null) so the speed stays exactly where the test puts it; the
// body is moved through its own Rigidbody.

struct Detached : Scoring {
    // Keeps the body reachable once vt->rb is null. After SetUpDetached, do not call roll,
    // setVelocity or velocity, which go through vt->rb.
    Rigidbody* body = nullptr;
    void SetUpDetached(int car = 1) {
        start(car);
        body = vt->rb;
        // Stopped before it is detached, or the body would coast on and shift the distance under
        // the test.
        body->setVelocity({0, 0, 0});
        vt->rb = nullptr;
    }
    void moveTo(float targetZ) { body->teleport({299.5f, 0, targetZ}); }
};

TEST(HighSpeed, BannerOpensAboveFourFifthsOfTheNominalTopSpeed) {
    Detached d;
    d.SetUpDetached(1);
    d.vt->speed = 160;  // exactly the threshold: nothing
    d.h.frame(3);
    EXPECT_FALSE(d.vt->animasyonlaracikmi[0]);
    d.vt->speed = 160.01f;
    d.h.frame(1);
    EXPECT_TRUE(d.vt->animasyonlaracikmi[0]);
    EXPECT_EQ(d.anim(0)->lastPlayed(), "highspeedanimationduzu");
    EXPECT_FLOAT_EQ(d.vt->highspeedcurrent, 0);  // counts from the next frame
    d.h.frame(30);
    EXPECT_NEAR(d.vt->highspeedcurrent, 0.5f, 1e-4f);
    EXPECT_EQ(d.text(5), "0.5");
    d.vt->speed = 160;  // exactly the threshold again: stays open
    d.h.frame(1);
    EXPECT_TRUE(d.vt->animasyonlaracikmi[0]);
    d.vt->speed = 159.99f;
    d.h.frame(1);
    EXPECT_FALSE(d.vt->animasyonlaracikmi[0]);
    EXPECT_EQ(d.anim(0)->lastPlayed(), "highspeedanimationtersi");
    EXPECT_FLOAT_EQ(d.vt->highspeedcurrent, 0);
    // The opening frame adds nothing; the 30 frames, the one at exactly 160 and the closing one
    // make 32.
    EXPECT_NEAR(d.vt->highspeedtotal, 32 / 60.0f, 1e-4f);
}

TEST(HighSpeed, ThresholdFollowsTheCar) {
    // Four fifths of 230 and of 370 km/h; the threshold itself does not open the banner.
    struct Case { int car; float below, above; } cases[] = {{14, 184, 184.1f}, {18, 296, 296.1f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.car);
        Detached d;
        d.SetUpDetached(c.car);
        d.vt->speed = c.below;
        d.h.frame(1);
        EXPECT_FALSE(d.vt->animasyonlaracikmi[0]);
        d.vt->speed = c.above;
        d.h.frame(1);
        EXPECT_TRUE(d.vt->animasyonlaracikmi[0]);
    }
}

TEST(TopSpeed, RecordedOnlyAboveTheSavedBest) {
    {
        // Scoped so this engine is gone before the next starts, as they share process-wide
        // services.
        Detached d;
        d.h.prefs().setInt("topspeed", 250);
        d.SetUpDetached();
        d.vt->speed = 249.9f;
        d.h.frame(2);
        EXPECT_FALSE(d.vt->topspeeddegistimi);
        EXPECT_EQ(d.vt->topspeedyeni, 0);
    }
    Detached d;
    d.h.prefs().setInt("topspeed", 100);
    d.SetUpDetached();
    d.vt->speed = 180.9f;
    d.h.frame(1);
    EXPECT_TRUE(d.vt->topspeeddegistimi);
    // The fraction is cut off, 180.9 to 180, and the slower frame below does not lower the record.
    EXPECT_EQ(d.vt->topspeedyeni, 180);
    d.vt->speed = 170;
    d.h.frame(1);
    EXPECT_EQ(d.vt->topspeedyeni, 180);
}

TEST(Hud, TextsShowTheRunInTheirFormats) {
    Detached d;
    d.SetUpDetached();
    d.vt->speed = 99.99f;
    d.vt->totalscore = 300;
    d.vt->highspeedtotal = 2.59f;
    d.vt->kalanzaman = 10;
    d.moveTo(1234.5f);
    d.h.frame(1);
    EXPECT_EQ(d.text(0), "99");
    EXPECT_EQ(d.text(1), "1.23");
    // Distance gives a point per 10 m and high speed ten per second, each cut to a whole number
    // before adding: 123.45 and 25.9 give 448, where cutting the sum would give 449.
    EXPECT_EQ(d.text(2), std::to_string(300 + 123 + 25));
    EXPECT_EQ(d.text(4), "9.98");
    d.vt->speed = -3.7f;  // rolling back
    d.h.frame(1);
    EXPECT_EQ(d.text(0), "-3");
}

// fixedText rounds, so 9.96 carries to 10.0, while truncText cuts towards zero and gives -0.9 no
// minus sign.
TEST(Hud, NumberFormats) {
    struct Case { float v; int decimals; const char* text; } cases[] = {
        {0, 2, "0.00"}, {5.5f, 2, "5.50"}, {123.456f, 2, "123.46"}, {-0.25f, 2, "-0.25"},
        {9.96f, 1, "10.0"}, {0.04f, 1, "0.0"}, {3.14159f, 1, "3.1"}};
    for (const Case& c : cases) EXPECT_EQ(velocitytest::fixedText(c.v, c.decimals), c.text) << c.v;
    EXPECT_EQ(velocitytest::truncText(199.99f), "199");
    EXPECT_EQ(velocitytest::truncText(-0.9f), "0");
    EXPECT_EQ(velocitytest::truncText(-3.7f), "-3");
}

TEST(Hud, ClockStopsWhenTheRunHasEnded) {
    Detached d;
    d.SetUpDetached();
    d.vt->kalanzaman = 10;
    d.h.frame(60);
    EXPECT_NEAR(d.vt->kalanzaman, 9, 1e-3f);
    // Pointers let one loop raise each flag alone and lower it again, showing that any one of them
    // stops the clock.
    bool* flags[] = {&d.vt->kazami, &d.vt->finishmi, &d.vt->surebittimi};
    for (bool* flag : flags) {
        *flag = true;
        float before = d.vt->kalanzaman;
        d.h.frame(10);
        EXPECT_FLOAT_EQ(d.vt->kalanzaman, before);
        *flag = false;
    }
}

TEST(Hud, VideoIconHidesPast200AndMarkerMovesAlongTheBar) {
    Detached d;
    d.SetUpDetached();
    GameObject* icon = d.object("videoiconartion");
    GameObject* marker = d.object("arabaimage");
    d.h.frame(1);
    EXPECT_FLOAT_EQ(marker->transform().localPosition().x, -250);
    EXPECT_FLOAT_EQ(marker->transform().localPosition().y, 18.5f);
    d.moveTo(200);
    d.h.frame(1);
    EXPECT_TRUE(icon->activeSelf());
    d.moveTo(200.5f);
    d.h.frame(1);
    EXPECT_FALSE(icon->activeSelf());
    EXPECT_FALSE(d.vt->videoiconbikere);
    // Half the route: the length is in kilometres, so times 500 gives half of it in metres. The
    // marker starts at -250 and is at 0 here.
    d.moveTo(d.vt->gidilecekmesafe * 500);
    d.h.frame(1);
    EXPECT_NEAR(marker->transform().localPosition().x, 0, 1e-3f);
}

}  // namespace
