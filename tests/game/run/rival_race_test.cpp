// A wager race against a recorded rival: the marker and the ghost follow the recording at the
// race clock, a rival ahead at the finish wins the pot and one behind loses it, a rival whose
// recording ends early has left (the player wins), a rival file that cannot be used leaves the
// standing second car, the traffic draws from the rival's seed, and the player's finished race
// is kept as a candidate rival.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "game/run/run_summary.h"
#include "game/traffic/trafikolusturma.h"
#include "platform/matchmaking/rival.h"
#include "run_end_fixture.h"

using namespace engine;
using platform::Rival;

namespace {

// A rival that speeds up at 2 m/s^2 to `top` m/s and holds it for `seconds` of recording,
// changing lanes (x 296 -> 299.5) over its fifth second.
Rival recorded(float top, double seconds, int scene = 4) {
    Rival r;
    r.name = "Mira";
    r.scene = scene;
    r.car = 9;
    r.upgrades = "240";
    r.seed = 987654321;
    float z = 0, v = 0;
    for (double t = 0; t <= seconds + 1e-9; t += Rival::kSamplePeriod) {
        r.z.push_back(z);
        r.x.push_back(t < 4 ? 296.0f : t < 5 ? float(296 + 3.5 * (t - 4)) : 299.5f);
        v = std::min(top, v + 2 * float(Rival::kSamplePeriod));
        z += v * float(Rival::kSamplePeriod);
    }
    return r;
}

struct RivalRace : RunEnd {
    Rival rival;
    void startAgainst(const Rival& r, const std::string& bytes = "", int stake = 2) {
        rival = r;
        h.matchmaking().offer("shipped:mira", bytes.empty() ? platform::encodeRival(r) : bytes);
        h.prefs().setString("multiplayerrakip", "shipped:mira");
        h.prefs().setInt("hangimulti", stake);
        h.prefs().setInt("money", 500);  // what is left once the lobby took the stake
        start(true, 4, 3);
    }
    float marker() const { return h.object("arabaimage2")->transform().localPosition().x; }
    void finishAt(double raceSeconds) {
        vt->yarissaati = raceSeconds;
        finish();
        untilCountUpEnds();
    }
};

TEST(RivalRace, TheMarkerAndTheGhostFollowTheRecordingAtTheRaceClock) {
    RivalRace w;
    w.startAgainst(recorded(45, 130));
    ASSERT_TRUE(w.vt->rakip);
    ASSERT_NE(w.vt->hayaletaraba, nullptr);
    for (double until : {1.25, 4.6, 12.0, 31.7}) {
        w.h.seconds(until - w.vt->yarissaati);
        const double t = w.vt->yarissaati;
        EXPECT_NEAR(t, until, 1.0 / 60 + 1e-6);
        const float z = w.rival.zAt(t);
        EXPECT_EQ(w.vt->multiplayerzkonum, int(std::floor(z))) << t;
        EXPECT_NEAR(w.marker(), std::floor(z) / 5000 * 500 - 250, 1e-3) << t;
        const Vec3 ghost = w.vt->hayaletaraba->transform().position();
        EXPECT_NEAR(ghost.z, z, 1e-3) << t;
        EXPECT_NEAR(ghost.x, w.rival.xAt(t), 1e-3) << t;
    }
    EXPECT_GT(w.marker(), -250 + 50);  // it has left the start well behind
    // A ghost: nothing physical, so no ray, line test or contact meets it.
    GameObject* g = w.vt->hayaletaraba;
    EXPECT_TRUE(g->getComponentsInChildren<BoxCollider>(true).empty());
    EXPECT_TRUE(g->getComponentsInChildren<Rigidbody>(true).empty());
    const Vec3 at = g->transform().position();
    EXPECT_FALSE(Physics::linecast({at.x - 3, at.y + 0.6f, at.z}, {at.x + 3, at.y + 0.6f, at.z}));
    for (MeshRenderer* r : g->getComponentsInChildren<MeshRenderer>(true)) {
        EXPECT_NE(r->gameObject().tag(), "oyundakiarabalar");  // searches for the player's body pass it by
        EXPECT_EQ(r->sharedMaterial()->shader, Shader::Transparent);
        EXPECT_LT(r->sharedMaterial()->color().a, 0.6f);  // see-through
    }
}

TEST(RivalRace, ARivalAheadAtTheFinishTakesThePotAndOneBehindLosesIt) {
    const struct { const char* what; float top; bool won; } cases[] = {
        {"the rival finished at 1:58", 43, true},   // behind at 1:30
        {"the rival finished at 1:13", 70, false},  // ahead: it drove on past the line
    };
    for (const auto& c : cases) {
        RivalRace w;
        w.startAgainst(recorded(c.top, 130), "", 2);
        w.finishAt(90);
        EXPECT_EQ(w.vt->multiplayerkimkazandi, c.won) << c.what;
        if (!c.won) {  // past the line: its z counts, its marker waits at the bar's end
            EXPECT_GT(w.vt->multiplayerzkonum, 5000) << c.what;
            EXPECT_FLOAT_EQ(w.marker(), 250) << c.what;
        }
        EXPECT_EQ(w.text(10), c.won ? "youwin" : "youlose") << c.what;
        EXPECT_EQ(w.money(), c.won ? 500 + 4000 : 500) << c.what;  // the stake was taken by the lobby
        EXPECT_EQ(w.vt->multiaraba1text->text, c.won ? "4000" : "0") << c.what;
        EXPECT_EQ(w.vt->multiaraba2text->text, c.won ? "0" : "4000") << c.what;
        // The rows: the rival's name, and both times.
        EXPECT_EQ(w.vt->multiaraba2ad->text, "Mira");
        EXPECT_EQ(w.vt->multiaraba2sure->text, platform::raceTimeText(w.rival.finishSeconds()));
        EXPECT_EQ(w.vt->multiaraba1sure->text.substr(0, 4), "1:30") << w.vt->multiaraba1sure->text;
        const std::string summary = run::summary(w.h.engine());  // the headless run's words
        EXPECT_NE(summary.find("wager race against rival Mira (car 9, " + platform::raceTimeText(w.rival.finishSeconds()) +
                               "): " + (c.won ? "won" : "lost") + " in 1:30"),
                  std::string::npos)
            << summary;
    }
}

TEST(RivalRace, ARivalWhoseRecordingEndsEarlyHasLeftAndThePlayerWins) {
    RivalRace w;
    w.startAgainst(recorded(45, 20));  // ended 20 s in, far ahead of the standing player
    w.h.seconds(19.5);
    EXPECT_FALSE(w.shown("multiplayercarpiui"));
    const int lastZ = w.vt->multiplayerzkonum;
    EXPECT_GT(lastZ, 300);
    w.h.seconds(1);
    EXPECT_TRUE(w.vt->rakipayrildi);
    EXPECT_TRUE(w.shown("multiplayercarpiui"));
    EXPECT_EQ(w.vt->multiplayerzkonum, 0);  // its position no longer counts
    EXPECT_NEAR(w.marker(), float(int(w.rival.z.back())) / 5000 * 500 - 250, 0.5f);  // stays where it left
    w.vt->multiplayerarabadeger(4000);  // a late feed moves nothing
    EXPECT_EQ(w.vt->multiplayerzkonum, 0);
    w.finishAt(200);
    EXPECT_TRUE(w.vt->multiplayerkimkazandi);
    EXPECT_EQ(w.text(10), "youwin");
    EXPECT_EQ(w.money(), 4500);
    EXPECT_EQ(w.vt->multiaraba2sure->text, "ghost_left");
}

TEST(RivalRace, ARivalFileThatCannotBeUsedLeavesTheStandingSecondCar) {
    std::string damaged = platform::encodeRival(recorded(45, 130));
    damaged[60] = char(damaged[60] ^ 4);
    const struct { const char* what; Rival rival; std::string bytes; const char* log; } cases[] = {
        {"damaged", recorded(45, 130), damaged, "damaged"},
        {"another scene", recorded(45, 130, 6), "", "recorded on scene 6"},
    };
    for (const auto& c : cases) {
        RivalRace w;
        testing::internal::CaptureStderr();
        w.startAgainst(c.rival, c.bytes);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(std::string("rival shipped:mira refused: ") + c.log), std::string::npos) << c.what << log;
        EXPECT_FALSE(w.vt->rakip) << c.what;
        EXPECT_EQ(w.vt->hayaletaraba, nullptr) << c.what;
        w.h.seconds(3);
        EXPECT_EQ(w.vt->multiplayerzkonum, 0) << c.what;  // the standing car stays at the start
        w.finishAt(90);
        EXPECT_TRUE(w.vt->multiplayerkimkazandi) << c.what;
        EXPECT_EQ(w.vt->multiaraba2sure->text, "") << c.what;
    }
}

TEST(RivalRace, TheTrafficDrawsFromTheRivalsSeed) {
    RivalRace w;
    w.startAgainst(recorded(45, 130));
    auto* traffic = w.h.find<trafikolusturma>();
    if (!traffic)
        for (auto& o : w.h.scene().objects())
            if (auto* t = o->getComponent<trafikolusturma>()) traffic = t;
    ASSERT_NE(traffic, nullptr);
    ASSERT_TRUE(traffic->drawInt);
    // The traffic has drawn nothing yet (it is switched off here): its draws are the seed's.
    Random same(w.rival.seed);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(traffic->drawInt(0, 17), same.range(0, 17));
}

TEST(RivalRace, ThePlayersFinishedRaceIsKeptAsACandidateRival) {
    RivalRace w;
    w.h.prefs().setString("kacincikademe0", "314");
    w.startAgainst(recorded(45, 130));
    // The player holds 50 m/s from the start, 2 m to the right of the start lane.
    const Vec3 start = w.vt->transform().position();
    for (int i = 0; i < 120; ++i) {
        w.vt->rb->teleport({start.x + 2, start.y, float(50 * w.vt->yarissaati)});
        w.h.frame(1);
    }
    EXPECT_TRUE(w.h.matchmaking().kept.empty());  // not before the finish
    w.finishAt(100);
    ASSERT_EQ(w.h.matchmaking().kept.size(), 1u);
    const Rival& kept = w.h.matchmaking().kept[0];
    EXPECT_TRUE(kept.finished());
    EXPECT_NEAR(kept.finishSeconds(), 100, 0.1);
    EXPECT_EQ(kept.scene, 4);
    EXPECT_EQ(kept.car, 1);
    EXPECT_EQ(kept.upgrades, "314");
    EXPECT_EQ(kept.seed, w.rival.seed);  // raced on the rival's road
    EXPECT_EQ(kept.name, "");
    for (double t : {0.5, 1.0, 1.5}) {
        EXPECT_NEAR(kept.zAt(t), 50 * t, 1.0) << t;  // a frame's travel at most
        EXPECT_NEAR(kept.xAt(t), start.x + 2, 0.01) << t;
    }
    // Kept once: the frames after the finish add nothing.
    w.h.seconds(1);
    EXPECT_EQ(w.h.matchmaking().kept.size(), 1u);
}

}  // namespace
