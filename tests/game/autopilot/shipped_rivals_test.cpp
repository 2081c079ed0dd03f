// The rivals shipped in assets/rivals: each reads, finishes and is a few kilobytes; a wager race
// against each with the autopilot driving ends the same way twice; and the autopilot driving the
// rival's own car on the rival's traffic seed drives the rival's race again, to the frame, so the
// ghost on the road changes nothing the traffic or the player's car meets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/app/app.h"
#include "game/autopilot/autopilot_setup.h"
#include "game/run/velocitytest.h"
#include "platform/config/config.h"
#include "platform/matchmaking/rival.h"
#include "support/scene_harness.h"

namespace {

struct Shipped {
    std::string id;
    std::string bytes;
    platform::Rival rival;
};

std::vector<Shipped> shippedRivals() {
    std::vector<Shipped> out;
    const std::filesystem::path dir = std::filesystem::path(platform::assetDirectory()) / "rivals";
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        if (e.path().extension() != ".rival") continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        Shipped r{"shipped:" + e.path().stem().string(), s.str(), {}};
        std::string why;
        EXPECT_TRUE(platform::decodeRival(r.bytes, r.rival, why)) << e.path() << ": " << why;
        out.push_back(std::move(r));
    }
    std::sort(out.begin(), out.end(), [](const Shipped& a, const Shipped& b) { return a.id < b.id; });
    return out;
}

struct Outcome {
    bool finished = false, won = false;
    double finish = -1;
    uint64_t hash = 0;
};

// A wager race against `r` with the autopilot driving car `car` (upgrades `upgrades`), to the
// finish and one second past it, or `seconds` of race clock if sooner.
Outcome race(const Shipped& r, int car, const std::string& upgrades, double seconds) {
    SceneHarness h(3);
    h.matchmaking().offer(r.id, r.bytes);
    h.prefs().setInt("kacinciaraba", car);
    h.prefs().setString("kacincikademe" + std::to_string(car - 1), upgrades);
    h.prefs().setInt("kontrolsensor", 0);
    h.prefs().setInt("multiplayeroyunmu", 3);
    h.prefs().setInt("hangimulti", 1);
    h.prefs().setString("multiplayerrakip", r.id);
    autopilot::attach(h.engine(), {});
    h.load(r.rival.scene);
    h.frame();
    velocitytest* vt = h.find<velocitytest>();
    EXPECT_TRUE(vt && vt->rakip) << r.id;
    if (!vt || !vt->rakip) return {};
    for (int f = 0; f < seconds * 60 && !vt->finishmi; ++f) h.frame();
    h.seconds(1);
    return {vt->finishmi, vt->multiplayerkimkazandi, vt->oyuncubitirmesuresi, engine::stateHash(h.engine())};
}

TEST(ShippedRivals, EachReadsFinishesAndIsAFewKilobytesWithItsOwnScene) {
    const std::vector<Shipped> all = shippedRivals();
    ASSERT_GE(all.size(), 5u);
    std::vector<int> scenes;
    double slowest = 0, fastest = 1e9;
    for (const Shipped& r : all) {
        EXPECT_TRUE(r.rival.finished()) << r.id;
        EXPECT_FALSE(r.rival.name.empty()) << r.id;
        EXPECT_LT(r.bytes.size(), 8u * 1024) << r.id;
        scenes.push_back(r.rival.scene);
        slowest = std::max(slowest, r.rival.finishSeconds());
        fastest = std::min(fastest, r.rival.finishSeconds());
    }
    std::sort(scenes.begin(), scenes.end());
    EXPECT_EQ(scenes, (std::vector<int>{3, 4, 5, 6, 7}));
    EXPECT_GT(slowest - fastest, 30);  // a ladder of skills, not five of a kind
}

TEST(ShippedRivals, ARaceAgainstEachEndsTheSameTwiceAndItsOwnCarDrivesItsRaceAgain) {
    for (const Shipped& r : shippedRivals()) {
        // The first car, bare: on some rivals' traffic the autopilot is still boxed in at 200 s.
        const Outcome a = race(r, 1, "000", 200), b = race(r, 1, "000", 200);
        EXPECT_EQ(a.finished, b.finished) << r.id;
        EXPECT_EQ(a.won, b.won) << r.id;
        EXPECT_EQ(a.finish, b.finish) << r.id;
        EXPECT_EQ(a.hash, b.hash) << r.id;
        const Outcome again = race(r, r.rival.car, r.rival.upgrades, 400);
        ASSERT_TRUE(again.finished) << r.id;
        EXPECT_NEAR(again.finish, r.rival.finishSeconds(), 0.02) << r.id;
    }
}

}  // namespace
