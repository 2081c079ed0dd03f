// The persistent services object: its level tables and lookups, its survival over scene loads
// and the fate of a second instance.
#include <gtest/gtest.h>

#include <map>

#include "engine/render/render.h"
#include "game/services/AdmobAds.h"
#include "scenes/level_tables.h"
#include "support/scene_harness.h"

using namespace engine;

namespace {

constexpr int kSplash = 0;
constexpr int kMenuLoading = 1;

TEST(AdmobAds, SplashSceneCarriesTheTaggedObjectWithTheTablesAndACamera) {
    SceneHarness h;
    h.load(kSplash);
    GameObject* tagged = h.scene().findWithTag("admobads");
    ASSERT_NE(tagged, nullptr);
    AdmobAds* ads = tagged->getComponent<AdmobAds>();
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(AdmobAds::Instance, ads);
    EXPECT_TRUE(tagged->persistent());
    EXPECT_EQ(ads->bolumsure, scenes::levelSeconds());
    EXPECT_EQ(ads->bolumkackm, scenes::levelKilometres());
    EXPECT_NE(h.find<Camera>(), nullptr);
}

TEST(AdmobAds, LookupsReadEntryLevelMinusOneAndStayInsideTheTable) {
    SceneHarness h;
    h.load(kMenuLoading);  // no splash: this object becomes the instance
    GameObject& o = h.scene().create("ads");
    AdmobAds& ads = o.addComponent<AdmobAds>();
    ads.bolumsure = {100, 200, 300};
    ads.bolumkackm = {4, 5, 6};
    struct Case {
        int level, seconds, km;
    } cases[] = {
        {1, 100, 4}, {2, 200, 5}, {3, 300, 6},
        {4, 300, 6}, {1000, 300, 6},  // past the last level: the last entry
        {0, 100, 4}, {-7, 100, 4},    // below 1 (no level chosen yet): the first entry
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ads.bolumsureal(c.level), c.seconds) << c.level;
        EXPECT_EQ(ads.bolumkmal(c.level), c.km) << c.level;
    }
    ads.bolumsure.clear();
    EXPECT_EQ(ads.bolumsureal(1), 0);
}

TEST(AdmobAds, SurvivesSceneLoadsWithItsTables) {
    SceneHarness h;
    h.load(kSplash);
    AdmobAds* first = AdmobAds::Instance;
    ASSERT_NE(first, nullptr);
    first->bolumsure[0] = 999;  // marks this very instance's table
    h.frame(2);
    for (int next : {kMenuLoading, 2, 4}) {
        h.load(next);
        h.frame(2);
        EXPECT_EQ(AdmobAds::Instance, first) << next;
        EXPECT_EQ(h.scene().findComponents<AdmobAds>().size(), 1u) << next;
        ASSERT_NE(h.scene().findWithTag("admobads"), nullptr) << next;
        EXPECT_EQ(h.scene().findWithTag("admobads")->getComponent<AdmobAds>(), first) << next;
    }
    EXPECT_EQ(first->bolumsureal(1), 999);
}

// The splash scene loaded again brings a second object: it goes at once, the first stays.
TEST(AdmobAds, ASecondInstanceInALaterSceneLeavesTheFirstInPlace) {
    SceneHarness h;
    h.load(kSplash);
    AdmobAds* first = AdmobAds::Instance;
    first->bolumkackm = {77};
    h.frame(1);
    h.load(kSplash);
    // Before the end of the frame the tag already finds the first object only.
    EXPECT_EQ(h.scene().findWithTag("admobads")->getComponent<AdmobAds>(), first);
    h.frame(1);
    auto all = h.scene().findComponents<AdmobAds>();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], first);
    EXPECT_EQ(AdmobAds::Instance, first);
    EXPECT_EQ(first->bolumkmal(1), 77);
}

TEST(AdmobAds, InstanceNeverOutlivesItsEngine) {
    {
        SceneHarness h;
        h.load(kSplash);
        ASSERT_NE(AdmobAds::Instance, nullptr);
    }
    EXPECT_EQ(AdmobAds::Instance, nullptr);
    SceneHarness again;  // a later engine gets its own instance
    again.load(kSplash);
    EXPECT_EQ(AdmobAds::Instance, again.find<AdmobAds>());
}

struct FieldNames : Inspector {
    std::map<std::string, std::vector<int>> ints;
    std::map<std::string, bool> bools;
    void field(const char* n, bool v) override { bools[n] = v; }
    void field(const char*, int) override {}
    void field(const char*, float) override {}
    void field(const char*, const std::string&) override {}
    void field(const char* n, const std::vector<int>& v) override { ints[n] = v; }
    void field(const char*, const std::vector<float>&) override {}
    void field(const char*, const std::vector<bool>&) override {}
};

TEST(AdmobAds, InspectShowsItsFieldsByName) {
    SceneHarness h;
    h.load(kSplash);
    FieldNames f;
    AdmobAds::Instance->inspect(f);
    EXPECT_EQ(f.ints["bolumsure"], scenes::levelSeconds());
    EXPECT_EQ(f.ints["bolumkackm"], scenes::levelKilometres());
    EXPECT_TRUE(f.bools["Instance"]);
}

// The tables must cover every city the garage can open for car 18 (34 completed) and more;
// the run divides by the distance, and the asked average speed must stay within reach.
TEST(LevelTables, CoverTheCitiesWithPositiveReachableTargets) {
    const auto& s = scenes::levelSeconds();
    const auto& km = scenes::levelKilometres();
    ASSERT_EQ(s.size(), km.size());
    ASSERT_GE(s.size(), 40u);
    for (size_t i = 0; i < s.size(); ++i) {
        ASSERT_GT(s[i], 0) << i + 1;
        ASSERT_GT(km[i], 0) << i + 1;
        double kmh = km[i] * 3600.0 / s[i];
        EXPECT_LE(kmh, 260) << "level " << i + 1;
        if (i < 5) {
            EXPECT_LE(kmh, 100) << "early level " << i + 1 << " must be easy in car 1";
        }
    }
}

}  // namespace
