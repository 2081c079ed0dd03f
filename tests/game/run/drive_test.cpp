// The drive model and the controls on the real level scene and Bullet.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio.h"
#include "engine/render/render.h"
#include "run_fixture.h"
#include "game/services/AdmobAds.h"
#include "game/traffic/trafikolusturma.h"
#include "scenes/level_scene.h"
#include "scenes/level_tables.h"
#include "scenes/run_values.h"

using namespace engine;

namespace {

// One row of the statistics table. The four floats are compared in this order with
// aracbilgileri[0] to [3], so a new field there needs a matching entry here.
struct StatCase {
    int car;
    // Each character is one upgrade digit, in the order engine, brakes, tilt.
    const char* upgrades;  // "" = no key for the car
    float engine, brake, tilt, top;
};

// The rows fix the arithmetic: an upgrade step adds 0.02 to engine and brake and 0.002 to tilt,
// while the top speed depends on the car alone. Car 18 with "666" gives 2.7 + 6 * 0.02 = 2.82 and
// 0.27 + 6 * 0.002 = 0.282, still at 370.
TEST(RunSetUp, StatisticsFromCarAndUpgradeKeys) {
    const StatCase cases[] = {
        {1, "", 1.0f, 1.0f, 0.1f, 200},
        {1, "000", 1.0f, 1.0f, 0.1f, 200},
        {1, "520", 1.1f, 1.04f, 0.1f, 200},   // second digit brakes, third tilts
        {18, "666", 2.82f, 2.82f, 0.282f, 370},
        {18, "", 2.7f, 2.7f, 0.27f, 370},
        {14, "", 1.2f, 1.2f, 0.12f, 230},
        {15, "", 1.2f, 1.2f, 0.12f, 240},
        {15, "333", 1.26f, 1.26f, 0.126f, 240},
        {16, "", 2.5f, 2.5f, 0.25f, 350},
    };
    for (const StatCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "car " << c.car << " upgrades '" << c.upgrades << "'");
        // A fresh fixture for each row, so that no upgrade key is carried from one car to the
        // next.
        RunFixture f;
        f.start(c.car, c.upgrades);
        EXPECT_EQ(f.vt->kacinciaraba, c.car);
        EXPECT_FLOAT_EQ(f.vt->aracbilgileri[0], c.engine);
        EXPECT_FLOAT_EQ(f.vt->aracbilgileri[1], c.brake);
        EXPECT_FLOAT_EQ(f.vt->aracbilgileri[2], c.tilt);
        EXPECT_FLOAT_EQ(f.vt->aracbilgileri[3], c.top);
    }
}

// The key's number is the car's number less one. Had car 2 picked up the "999", its engine would
// read 1.1 + 9 * 0.02 = 1.28 instead of the plain 1.1.
TEST(RunSetUp, UpgradeKeyOfAnotherCarIsNotRead) {
    RunFixture f;
    f.h.prefs().setString("kacincikademe0", "999");  // car 1's key, but car 2 drives
    f.start(2);
    EXPECT_EQ(f.vt->kademestring, "000");
    EXPECT_FLOAT_EQ(f.vt->aracbilgileri[0], 1.1f);
}

// The string is also one character short: the second digit is zero because 'x' is no digit, the
// third because nothing stands there.
TEST(RunSetUp, MalformedUpgradeStringReadsNonDigitsAsZero) {
    RunFixture f;
    f.start(1, "7x");
    EXPECT_EQ(f.vt->kacincikademe[0], 7);
    EXPECT_EQ(f.vt->kacincikademe[1], 0);
    EXPECT_EQ(f.vt->kacincikademe[2], 0);
}

// Levels count from 1 and table entries from 0, so level 3 reads entry 2. Zero and negative levels
// fall to the first entry, and a number past the end takes the last one.
TEST(RunSetUp, LevelNumberOutsideTheTablesIsClamped) {
    const auto& secs = scenes::levelSeconds();
    const auto& kms = scenes::levelKilometres();
    // The case for level 3 indexes entry 2, so shorter tables must stop the test before the loop.
    ASSERT_GE(secs.size(), 3u);
    struct Case { int level; size_t entry; } cases[] = {{-1, 0}, {0, 0}, {3, 2}, {100000, secs.size() - 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        RunFixture f;
        f.h.prefs().setInt("kacinciharitaoynanan", c.level);
        f.start();
        EXPECT_FLOAT_EQ(f.vt->gidilecekmesafe, float(kms[c.entry]));
        EXPECT_NEAR(f.vt->kalanzaman, float(secs[c.entry]), 0.05f);  // one frame has run
        // The tables hold kilometres and the scene metres, hence the factor of 1000 for the finish
        // object.
        EXPECT_FLOAT_EQ(f.object("finishraceobject")->transform().position().z, kms[c.entry] * 1000.0f);
    }
    RunFixture none;  // no key at all: level 1
    none.start();
    EXPECT_FLOAT_EQ(none.vt->gidilecekmesafe, float(kms[0]));
}

// The lists are overwritten after the splash scene has made the object and before the level
// starts, because the run takes its values at set-up. Level 2 reads the second entries, 61 seconds
// and 2 km.
TEST(RunSetUp, LevelValuesComeFromTheServicesObjectWhenItLives) {
    RunFixture f;
    f.h.load(0);  // the splash scene creates the services object, which survives
    f.h.frame(1);
    ASSERT_NE(AdmobAds::Instance, nullptr);
    AdmobAds::Instance->bolumsure = {50, 61, 72};
    AdmobAds::Instance->bolumkackm = {1, 2, 3};
    f.h.prefs().setInt("kacinciharitaoynanan", 2);
    f.start();
    EXPECT_EQ(f.vt->admobscript, AdmobAds::Instance);
    EXPECT_NEAR(f.vt->kalanzaman, 61, 0.05f);
    EXPECT_FLOAT_EQ(f.vt->gidilecekmesafe, 2);
}

// Mode 0 means steering buttons and other values mean tilt; the 7 checks that an unexpected stored
// number still leaves the player with working controls.
TEST(RunSetUp, ControlModeShowsItsButtons) {
    struct Case { int mode; bool steering, tilt; } cases[] = {{0, true, false}, {1, false, true}, {7, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        RunFixture f;
        f.start(1, "", c.mode);
        EXPECT_EQ(f.vt->kontrolsensormu, c.tilt);
        for (const char* b : {"solbuton", "sagbuton", "frenbuton"}) EXPECT_EQ(f.object(b)->activeSelf(), c.steering) << b;
        // Tilt mode has its own brake button, shown exactly when the ordinary one is hidden.
        EXPECT_EQ(f.object("frenbutongizli")->activeSelf(), c.tilt);
        for (const char* b : {"gazbuton", "nosbutton", "kornabuton"}) EXPECT_TRUE(f.object(b)->activeSelf()) << b;
    }
}

// ---------------------------------------------------------------- gearbox

TEST(Gearbox, ShiftsAtTheThresholdsOnceACall) {
    RunFixture f;
    f.start();
    velocitytest& v = *f.vt;
    const auto& r = scenes::playercar::gearRatios();
    // The upshift comparison is strict: 7500 itself stays in gear.
    v.rpm = 7500;  // at the line: no shift
    v.vitesdegistirme();
    EXPECT_EQ(v.kacincivites, 1);
    // First gear has a fixed force of 8000; the gears above it use their ratio times 5000, with
    // gear n at index n - 1.
    EXPECT_FLOAT_EQ(v.kullanilanforce, 8000);
    v.rpm = 20000;  // far above: still one gear a call
    v.vitesdegistirme();
    EXPECT_EQ(v.kacincivites, 2);
    EXPECT_FLOAT_EQ(v.kullanilanforce, r[1] * 5000);
    // Between the two thresholds the gear holds. This gap keeps the box from hunting up and down
    // after a shift has changed the revs.
    v.rpm = 6000;
    v.vitesdegistirme();
    EXPECT_EQ(v.kacincivites, 2);
    // Ten more upshifts from gear 2 would end at 12 without the cap at sixth gear, and would read
    // past the ratios.
    for (int i = 0; i < 10; ++i) {
        v.rpm = 20000;
        v.vitesdegistirme();
    }
    EXPECT_EQ(v.kacincivites, 6);
    EXPECT_FLOAT_EQ(v.kullanilanforce, r[5] * 5000);
    v.rpm = 4499;
    v.vitesdegistirme();
    EXPECT_EQ(v.kacincivites, 5);
    EXPECT_FLOAT_EQ(v.kullanilanforce, r[4] * 5000);
    // First gear is the floor: even at zero revs there is no shift below it.
    v.kacincivites = 1;
    v.rpm = 0;
    v.vitesdegistirme();
    EXPECT_EQ(v.kacincivites, 1);
}

TEST(Gearbox, UpshiftPopsExceptOnTheQuietCars) {
    // Cars 13 and 17 stand just outside the quiet range of 14 to 16, so an error of one at either
    // end shows up.
    for (int car : {1, 13, 14, 15, 16, 17}) {
        SCOPED_TRACE(car);
        RunFixture f;
        f.start(car);
        AudioSource* fx = f.vt->audiosourceler[3];
        // The count is compared before and after the shift, so one-shots played during set-up do
        // not matter.
        uint64_t before = fx->oneShotCount();
        f.vt->rpm = 8000;
        f.vt->vitesdegistirme();
        EXPECT_EQ(f.vt->kacincivites, 2);
        bool quiet = car >= 14 && car <= 16;
        EXPECT_EQ(fx->oneShotCount() - before, quiet ? 0u : 1u);
        EXPECT_EQ(f.vt->egsozparticle1->isPlaying(), !quiet);
        EXPECT_EQ(f.vt->egsozparticle2->isPlaying(), !quiet);
        if (!quiet) {
            EXPECT_EQ(fx->lastOneShot()->clip, f.vt->trafikkornalar[14]);
            EXPECT_FLOAT_EQ(fx->lastOneShot()->volumeScale, 2);
        }
        f.vt->rpm = 4000;  // downshifts are always silent
        before = fx->oneShotCount();
        f.vt->vitesdegistirme();
        EXPECT_EQ(fx->oneShotCount(), before);
    }
}

// Here the test doesn't call the shift itself; reaching second gear proves that the run does so
// while driving. The revs must then match the gear now engaged, as speed in km/h * ratio * 33.
TEST(Gearbox, RunsEveryTenthOfASecondWhileDriving) {
    RunFixture f;
    f.start();
    f.vt->hizdugmesipress(true);
    f.h.seconds(12);
    EXPECT_GE(f.vt->kacincivites, 2);
    float ratio = scenes::playercar::gearRatios()[size_t(f.vt->kacincivites - 1)];
    EXPECT_FLOAT_EQ(f.vt->rpm, f.vt->speed * ratio * 33);
    EXPECT_GT(f.vt->rpm, 4500);
}

// ---------------------------------------------------------------- longitudinal rules

TEST(Drive, CreepsAtNineWithNothingHeld) {
    RunFixture f;
    f.start();
    f.h.seconds(1);
    // The speed field is in km/h and the body's velocity in m/s: 9 m/s reads as 32.4.
    EXPECT_FLOAT_EQ(f.vt->speed, 9 * 3.6f);          // measured as set, before the step
    EXPECT_NEAR(f.velocity().z, 9, 1e-3f);           // the step's drag takes a trace off
    f.setVelocity({0, 0, 2});
    f.h.frame(3);
    EXPECT_NEAR(f.velocity().z, 9, 1e-3f);
}

TEST(Drive, BrakeBelowThirtyFiveNeitherCreepsNorBrakes) {
    RunFixture f;
    f.start();
    // 5 m/s is 18 km/h, under the limit of 35 and under the creep speed, so a creep that ignored
    // the brake would lift it to 9.
    f.setVelocity({0, 0, 5});
    f.h.press("oyunfrenui");
    f.h.seconds(1);
    EXPECT_TRUE(f.vt->frendugmesi);
    // Only the body's drag acts: a little below 5, far from 9 and far from a 60000 N stop.
    EXPECT_LT(f.velocity().z, 5.0f);
    EXPECT_GT(f.velocity().z, 4.9f);
}

TEST(Drive, BrakeAboveThirtyFiveStopsHard) {
    RunFixture f;
    f.start();
    f.setVelocity({0, 0, 50});
    f.vt->frendugmesi = true;
    f.h.frame(1);
    f.h.frame(6);  // 0.1 s
    // Speed lost is force / mass * time. The tolerance of a fifth leaves room for drag and for how
    // the fixed steps fall within the frames.
    float expected = 60000 * f.vt->aracbilgileri[1] / scenes::playercar::kCarMass * 0.1f;
    EXPECT_NEAR(50 - f.velocity().z, expected, expected * 0.2f);
}

// Speed gained over 0.2 s from 20 m/s with the given buttons.
float gain(int car, bool gas, bool nitro) {
    RunFixture f;
    f.start(car);
    f.setVelocity({0, 0, 20});
    // The flags are set directly, so the result depends on the force rules and not on button
    // handling.
    f.vt->hizdugmesi = gas;
    f.vt->nosbasmak = nitro;
    f.h.frame(12);
    return f.velocity().z - 20;
}

TEST(Drive, GasWinsOverNitroAndNitroAloneDoublesTheGearForce) {
    const int car = 5;  // engine multiplier 1.4, so all three forces differ
    float gas = gain(car, true, false);
    float both = gain(car, true, true);
    float nitro = gain(car, false, true);
    EXPECT_FLOAT_EQ(both, gas);
    // Drag is the same in both runs; the force ratio is 2 / 1.4.
    float drag = 1.17f * 20 * 20 / scenes::playercar::kCarMass * 0.2f;
    EXPECT_NEAR((nitro + drag) / (gas + drag), 2 / 1.4f, 0.03f);
}

TEST(Drive, BothSteeringButtonsSteerRight) {
    RunFixture f;
    f.start();
    f.h.press("oyunsolui");
    f.h.press("oyunsagui");
    f.h.seconds(0.2);  // ten steps of lerp 0.1 toward 16; the lane is 3.25 m wide
    EXPECT_TRUE(f.vt->solabasmak);
    EXPECT_TRUE(f.vt->sagabasmak);
    // The formula gives 16 * (1 - 0.349), about 10.4 m/s to the right.
    EXPECT_NEAR(f.vt->yanalhiz, 16 * (1 - std::pow(0.9f, 10)), 0.7f);
    EXPECT_GT(f.vt->transform().position().x, scenes::kLaneX[scenes::kPlayerStartLane]);
    // With right released, the left button that was held all along takes over. Fifteen steps from
    // 10.4 toward -16 give about -10.6, well past the bound of -5.
    f.h.release("oyunsagui");
    f.h.seconds(0.3);
    EXPECT_LT(f.vt->yanalhiz, -5);
    f.h.release("oyunsolui");
    f.h.seconds(1.5);
    EXPECT_NEAR(f.vt->yanalhiz, 0, 0.1f);
}

TEST(Drive, TiltSteersOnlyInTiltMode) {
    for (int mode : {0, 1}) {
        RunFixture f;
        f.start(1, "", mode);
        f.h.tilt(0.25f);
        f.h.seconds(0.4);  // 20 steps of lerp 0.2 toward 0.25 g * 400 * 0.1
        if (mode == 1)
            EXPECT_NEAR(f.vt->yanalhiz, 10 * (1 - std::pow(0.8f, 20)), 0.3f);
        else
            EXPECT_NEAR(f.vt->yanalhiz, 0, 1e-4f);
    }
}

TEST(Drive, CrashedCarIsPushedBackThenHeldAtRest) {
    RunFixture f;
    f.start();
    f.setVelocity({0, 0, 10});
    f.h.frame(1);
    f.vt->kazami = true;
    // Steering stays held to the end, so the sideways speed of zero checked below comes from the
    // barrier and not from a released button.
    f.vt->sagabasmak = true;
    f.h.frame(3);
    EXPECT_LT(f.velocity().z, 10);
    EXPECT_GT(f.velocity().z, 0);
    EXPECT_GT(f.velocity().x, 0);  // steering still moves it sideways
    f.h.seconds(2);
    EXPECT_NEAR(f.velocity().x, 0, 1e-2f);  // resting against the barrier
    EXPECT_NEAR(f.velocity().z, 0, 1e-2f);
    // At most zero, not exactly zero: the push back may leave a trace of backward motion.
    EXPECT_LE(f.vt->speed, 0);
}

// ---------------------------------------------------------------- nitro, sounds and lights

TEST(Controls, EngineVolumeFollowsPressesAndReleases) {
    RunFixture f;
    f.start();
    AudioSource* engineSound = f.vt->audiosourceler[2];
    f.h.press("oyungazui");
    f.h.frame(1);
    EXPECT_FLOAT_EQ(engineSound->volume, 0.3f);
    f.h.press("oyunnos");
    f.h.frame(1);
    f.h.release("oyungazui");  // nitro still held
    f.h.frame(1);
    // The volume follows the latest event, not the buttons still down: letting go of either one
    // sets 0.2 even while the other is held.
    EXPECT_FLOAT_EQ(engineSound->volume, 0.2f);
    f.h.press("oyungazui");
    f.h.frame(1);
    f.h.release("oyunnos");  // gas still held
    f.h.frame(1);
    EXPECT_FLOAT_EQ(engineSound->volume, 0.2f);
    EXPECT_TRUE(f.vt->hizdugmesi);
    EXPECT_FALSE(f.vt->nosbasmak);
}

TEST(Controls, NitroRunsOutForTheRestOfTheRun) {
    RunFixture f;
    f.start();
    AudioSource* nitroSound = f.vt->audiosourceler[4];
    f.h.press("oyunnos");
    f.h.frame(1);
    EXPECT_TRUE(nitroSound->isPlaying());
    EXPECT_TRUE(f.vt->nosparticle1->isPlaying());
    // 340 * 0.3 is 102, a little more than the full 100, so the tank empties near frame 334 and
    // ends just below zero, with the button still down.
    f.h.frame(340);  // 0.3 a frame from 100
    EXPECT_TRUE(f.vt->nosbittimi);
    EXPECT_FALSE(f.vt->nosbasmak);
    EXPECT_LT(f.vt->nosmiktar, 0);
    EXPECT_FALSE(f.object("nosbutton")->activeSelf());
    EXPECT_EQ(nitroSound->state(), AudioSource::State::Stopped);
    EXPECT_FALSE(f.vt->nosparticle1->isPlaying());
    EXPECT_FALSE(f.vt->nosparticle2->isPlaying());
    EXPECT_FLOAT_EQ(f.vt->audiosourceler[2]->volume, 0.2f);

    // A press afterwards changes nothing.
    f.vt->audiosourceler[2]->volume = 0.25f;
    // 0.25 differs from both 0.2 and 0.3, so any write to the volume by the late press would be
    // seen.
    uint64_t plays = nitroSound->playCount();
    // The handler is called directly because the button object is hidden by now.
    f.vt->nosdugmesipress(true);
    EXPECT_FALSE(f.vt->nosbasmak);
    EXPECT_EQ(nitroSound->playCount(), plays);
    EXPECT_FALSE(f.vt->nosparticle1->isPlaying());
    EXPECT_FLOAT_EQ(f.vt->audiosourceler[2]->volume, 0.25f);
    // The release of the held button still pauses the sound and sets the idle volume.
    f.vt->nosdugmesipress(false);
    EXPECT_FLOAT_EQ(f.vt->audiosourceler[2]->volume, 0.2f);
}

TEST(Controls, FieldOfViewAfterRunOutEasesBackOnlyAbove60AndAHalf) {
    RunFixture f;
    f.start();
    f.vt->nosbittimi = true;
    Camera* cam = f.vt->kameralar[0]->getComponentInChildren<Camera>(true);
    cam->fieldOfView = 60.4f;
    f.h.frame(5);
    // Below 60.5 the easing stops, so the view settles slightly above 60 and is not pulled to it
    // exactly.
    EXPECT_FLOAT_EQ(cam->fieldOfView, 60.4f);
    cam->fieldOfView = 90;
    f.h.frame(1);
    // One frame moves a fiftieth of the way: 90 becomes 89.4.
    EXPECT_FLOAT_EQ(cam->fieldOfView, lerp(90.0f, 60.0f, 0.02f));
}

TEST(Controls, NitroWidensOnlyCamerasZeroAndThree) {
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        RunFixture f;
        f.start();
        // The run begins on camera 0, so c switches lead to camera c.
        for (int i = 0; i < c; ++i) f.vt->kameradegistir();
        Camera* cam = f.vt->kameralar[size_t(c)]->getComponentInChildren<Camera>(true);
        float before = cam->fieldOfView;
        f.vt->nosdugmesipress(true);
        f.h.frame(30);
        if (c == 0 || c == 3)
            EXPECT_GT(cam->fieldOfView, before + 5);
        else
            EXPECT_LE(cam->fieldOfView, before);
    }
}

TEST(Controls, BrakeLightsFollowTheBrakeButtonOnly) {
    RunFixture f;
    f.start();
    GameObject* lights[2] = {f.object("solstop"), f.object("sagstop")};
    for (GameObject* l : lights) EXPECT_FALSE(l->activeSelf());
    f.h.press("oyunfrenui");
    f.h.frame(1);
    for (GameObject* l : lights) EXPECT_TRUE(l->activeSelf());
    f.h.release("oyunfrenui");
    f.h.frame(1);
    for (GameObject* l : lights) EXPECT_FALSE(l->activeSelf());
    // The lights are switched by the button's press and release, so setting the flag alone leaves
    // them dark.
    f.vt->frendugmesi = true;  // braking forced by the run's end
    f.h.frame(2);
    for (GameObject* l : lights) EXPECT_FALSE(l->activeSelf());
}

// The same control name must work here although the ordinary brake button is hidden in tilt mode.
TEST(Controls, TiltModeBrakeButtonBrakes) {
    RunFixture f;
    f.start(1, "", 1);
    f.h.press("oyunfrenui");
    f.h.frame(1);
    EXPECT_TRUE(f.vt->frendugmesi);
    f.h.release("oyunfrenui");
    f.h.frame(1);
    EXPECT_FALSE(f.vt->frendugmesi);
}

TEST(Controls, HornSoundsAndProvokesTheCarAheadInReach) {
    // dz: the lorry's centre z, or with `gap` set, the gap from the player's front bumper to the
    // lorry's rear (0.5 m: the ray starts inside the lorry, which still counts).
    struct Case { float dz, x; bool provoked; bool gap = false; } cases[] = {
        {30, 299.5f, true}, {90, 299.5f, false}, {30, 296.25f, false},  // rear beyond 70 m: not reached
        {0.5f, 299.5f, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dz << " m at x " << c.x);
        RunFixture f;
        f.start(1, "", 0, true);
        GameObject* pool = nullptr;
        // The two characters from position 6 of the name are the pool number; it is the 5 that the
        // horn check below looks for.
        for (GameObject* o : f.h.scene().findAllWithTag("trafikarabalar"))
            if (o->name().substr(6, 2) == "05") pool = o;
        ASSERT_NE(pool, nullptr);
        float z = c.dz;
        if (c.gap) {
            auto* own = f.vt->gameObject().getComponent<BoxCollider>();
            // Positions are centres, so the gap is measured from the player's nose and half the
            // lorry's length is added.
            z = own->center().z + own->size().z / 2 + c.dz + pool->getComponent<BoxCollider>()->size().z / 2;
        }
        pool->getComponent<Rigidbody>()->teleport({c.x, pool->transform().position().y, z});
        f.h.frame(1);
        auto* traffic = f.vt->trafikolusturmascript;
        ASSERT_NE(traffic, nullptr);
        f.h.press("oyunkorna");
        f.h.frame(1);
        EXPECT_FLOAT_EQ(f.vt->audiosourceler[6]->volume, 1);
        EXPECT_TRUE(f.vt->audiosourceler[6]->isPlaying());
        // Both directions are checked: a lorry out of reach or one lane to the left must not be
        // picked.
        EXPECT_EQ(traffic->hangiaracseritkorna == 5, c.provoked);
        f.h.release("oyunkorna");
        f.h.frame(1);
        EXPECT_FLOAT_EQ(f.vt->audiosourceler[6]->volume, 0);
    }
}

TEST(Cameras, SwitchCyclesFourCamerasShowingOne) {
    RunFixture f;
    f.start();
    // The fourth switch wraps from camera 3 to 0, and the fifth shows that the cycle goes on from
    // there.
    const int expected[] = {1, 2, 3, 0, 1};
    for (int want : expected) {
        f.h.tap("kameradegistir");
        f.h.frame(2);  // down in the first frame, up (the click) in the next
        EXPECT_EQ(f.vt->hangikamera, want);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(f.vt->kameralar[size_t(i)]->activeSelf(), i == want);
    }
}

}  // namespace
