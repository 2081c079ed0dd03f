// Rival files and the choice of a rival: a file reads back as written and any fault in it is
// refused with a reason; positions between and after the samples; the stake's skill picks the
// rival, files that cannot be used are passed over; the sandbox keeps the player's best races
// per scene in its file and reads the shipped rivals from their directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/matchmaking/matchmaking.h"
#include "support/scene_harness.h"

using namespace platform;

namespace {

// A rival driving at a steady `speed` m/s for `seconds` of race clock, drifting right 1 m a second.
Rival steady(const std::string& name, float speed, double seconds, int scene = 4) {
    Rival r;
    r.name = name;
    r.scene = scene;
    r.car = 7;
    r.upgrades = "352";
    r.seed = 0x1234567890abcdefull;
    for (double t = 0; t <= seconds + 1e-9; t += Rival::kSamplePeriod) {
        r.z.push_back(float(speed * t));
        r.x.push_back(float(297 + t));  // world x: the road lies near x = 300
    }
    r.input = "0 seed 5\n0.5 press oyungazui\n";
    return r;
}

// The file with its checksum made right again after an edit of its body.
std::string resealed(std::string bytes) {
    bytes.resize(bytes.size() - 4);
    const uint32_t c = crc32(bytes);
    for (int i = 0; i < 4; ++i) bytes.push_back(char((c >> (8 * i)) & 0xff));
    return bytes;
}

TEST(RivalFile, ReadsBackAsWritten) {
    EXPECT_EQ(crc32("123456789"), 0xCBF43926u);
    const Rival r = steady("Mira", 50, 110);
    Rival back;
    std::string why;
    ASSERT_TRUE(decodeRival(encodeRival(r), back, why)) << why;
    EXPECT_EQ(back.name, "Mira");
    EXPECT_EQ(back.scene, 4);
    EXPECT_EQ(back.car, 7);
    EXPECT_EQ(back.upgrades, "352");
    EXPECT_EQ(back.seed, r.seed);
    EXPECT_EQ(back.input, r.input);
    ASSERT_EQ(back.z.size(), r.z.size());
    for (size_t i : {size_t(0), size_t(333), r.z.size() - 1}) {
        EXPECT_NEAR(back.z[i], r.z[i], 0.005);
        EXPECT_NEAR(back.x[i], r.x[i], 0.005);
    }
    EXPECT_LT(encodeRival(r).size(), 4600u);  // 110 s of samples: a few kilobytes
}

TEST(RivalFile, AFaultyFileIsRefusedWithItsReason) {
    const std::string good = encodeRival(steady("Mira", 50, 110));
    std::string flipped = good;
    flipped[40] = char(flipped[40] ^ 0x10);
    std::string otherVersion = good;
    otherVersion[4] = 2;
    std::string badScene = good;
    badScene[4 + 2 + 1 + 4] = 9;  // the scene byte, after "Mira"
    std::string lengths = good;
    lengths.insert(lengths.size() - 4, "x");
    const struct { const char* what; std::string bytes; const char* reason; } cases[] = {
        {"empty", "", "not a rival file"},
        {"another format", std::string("PNG\x0d\x0a\x1a\x0a this is no rival at all"), "not a rival file"},
        {"cut short", good.substr(0, good.size() / 2), "checksum"},
        {"one bit changed", flipped, "checksum"},
        {"another version", resealed(otherVersion), "version 2"},
        {"a scene out of range", resealed(badScene), "scene 9"},
        {"a byte too many", resealed(lengths), "lengths"},
    };
    for (const auto& c : cases) {
        Rival out;
        out.name = "untouched";
        std::string why;
        EXPECT_FALSE(decodeRival(c.bytes, out, why)) << c.what;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
        EXPECT_EQ(out.name, "untouched") << c.what;
    }
}

TEST(RivalFile, PositionsBetweenAndAfterTheSamples) {
    const Rival fast = steady("", 50, 110);  // 5000 m at 100 s
    EXPECT_NEAR(fast.finishSeconds(), 100, 1e-3);
    EXPECT_NEAR(fast.zAt(12.34), 617, 0.01);
    EXPECT_NEAR(fast.xAt(12.34), 309.34, 0.01);
    EXPECT_NEAR(fast.zAt(-1), 0, 1e-6);
    EXPECT_NEAR(fast.zAt(112), 5600, 0.05);  // finished: drives on at its last speed
    EXPECT_NEAR(fast.xAt(112), 407, 0.01);   // ... in its last lane
    const Rival crashed = steady("", 50, 40);  // ends at 2000 m
    EXPECT_FALSE(crashed.finished());
    EXPECT_EQ(crashed.finishSeconds(), -1);
    EXPECT_NEAR(crashed.zAt(60), 2000, 0.01);  // stays where it ended
    EXPECT_EQ(raceTimeText(92.404), "1:32.40");
    EXPECT_EQ(raceTimeText(-1), "-");
}

TEST(ChooseRival, TheStakesSkillPicksFromSlowestToFastestAndFaultyFilesArePassedOver) {
    std::string damaged = encodeRival(steady("Damaged", 80, 70));
    damaged[30] = char(damaged[30] ^ 1);
    const std::vector<RivalFile> offered = {
        {"shipped:fast", encodeRival(steady("Fast", 60, 90))},
        {"shipped:slow", encodeRival(steady("Slow", 40, 130))},
        {"shipped:broken", damaged},
        {"shipped:crashed", encodeRival(steady("Crashed", 90, 20))},
        {"shipped:mid", encodeRival(steady("Mid", 50, 110))},
    };
    testing::internal::CaptureStderr();
    EXPECT_EQ(chooseRival(offered, {1, 0.0f}).id, "shipped:slow");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("rival shipped:broken refused: damaged"), std::string::npos) << log;
    EXPECT_EQ(chooseRival(offered, {10, 0.5f}).id, "shipped:mid");
    EXPECT_EQ(chooseRival(offered, {50, 1.0f}).id, "shipped:fast");
    EXPECT_EQ(chooseRival(offered, {50, 7.0f}).id, "shipped:fast");
    // Another scene is refused; nothing usable is the standing second car.
    EXPECT_EQ(chooseRival(offered, {1, 0}, 5).id, "");
    EXPECT_FALSE(chooseRival({{"shipped:broken", damaged}}, {1, 0}).rival);
    EXPECT_FALSE(readRival(offered, "shipped:mid", 6));
    EXPECT_TRUE(readRival(offered, "shipped:mid", 4));
    EXPECT_FALSE(readRival(offered, "shipped:gone", 4));
}

struct TempDir {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("nearmiss_rivals_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                  "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    TempDir() { std::filesystem::create_directories(path); }
    ~TempDir() { std::filesystem::remove_all(path); }
};

TEST(SandboxMatchmaking, KeepsTheBestRacesPerSceneAndOffersThemBeforeTheShippedOnes) {
    TempDir dir;
    const std::string kept = (dir.path / "prefs.rivals.db").string();
    std::filesystem::create_directories(dir.path / "rivals");
    std::ofstream(dir.path / "rivals" / "mira.rival", std::ios::binary) << encodeRival(steady("Mira", 45, 120));
    std::ofstream(dir.path / "rivals" / "junk.rival", std::ios::binary) << "junk";
    std::ofstream(dir.path / "rivals" / "notes.txt") << "not a rival";
    SceneHarness h;
    {
        SandboxMatchmaking m(h.engine(), kept, (dir.path / "rivals").string());
        for (float speed : {40.f, 55.f, 45.f, 60.f, 50.f}) m.keepRace(steady("", speed, 5000 / speed + 1));
        m.keepRace(steady("", 90, 20));          // did not finish: not kept
        m.keepRace(steady("", 30, 170, 6));      // another scene: its own three
    }
    SandboxMatchmaking m(h.engine(), kept, (dir.path / "rivals").string());  // read back from the file
    std::vector<std::string> names;
    std::vector<double> times;
    for (const RivalFile& f : m.offered()) {
        names.push_back(f.id.substr(0, f.id.find(':')));
        Rival r;
        std::string why;
        times.push_back(decodeRival(f.bytes, r, why) ? r.finishSeconds() : -2);
    }
    ASSERT_EQ(names, (std::vector<std::string>{"kept", "kept", "kept", "kept", "shipped", "shipped"}));
    EXPECT_NEAR(times[0], 5000 / 60.0, 0.01);  // scene 4's best three, fastest first
    EXPECT_NEAR(times[1], 5000 / 55.0, 0.01);
    EXPECT_NEAR(times[2], 5000 / 50.0, 0.01);
    EXPECT_NEAR(times[3], 5000 / 30.0, 0.01);  // then scene 6's
    EXPECT_EQ(times[4], -2);                   // junk, refused when it is read
    EXPECT_NEAR(times[5], 5000 / 45.0, 0.01);
    // A shipped rival by its id; an id cannot reach outside the rivals' directory.
    ASSERT_TRUE(m.rival("shipped:mira", 4));
    EXPECT_EQ(m.rival("shipped:mira", 4)->name, "Mira");
    EXPECT_FALSE(m.rival("shipped:../rivals/mira", 4));
    // The slowest kept or shipped rival meets the lowest stake.
    int arrivals = 0;
    m.findOpponent({1, 0}, [&](const Opponent& o) {
        ++arrivals;
        ASSERT_TRUE(o.rival);
        EXPECT_NEAR(o.rival->finishSeconds(), 5000 / 30.0, 0.01);
    });
    h.load(2);
    m.findOpponent({1, 0}, [&](const Opponent& o) {
        ++arrivals;
        ASSERT_TRUE(o.rival);
        EXPECT_NEAR(o.rival->finishSeconds(), 5000 / 30.0, 0.01);
    });
    h.seconds(3.1);
    EXPECT_EQ(arrivals, 1);
}

}  // namespace
