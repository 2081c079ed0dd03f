// The splash, the two loading screens and the stand-in menu: launch keys, the 3 s floor, the
// staged bar, the level scene rule, loads with time stopped, and where a bad or missing level
// key leads.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <map>

#include "engine/ui/ui.h"
#include "game/flow/flow.h"
#include "game/flow/loadingbargameplay.h"
#include "game/services/AdmobAds.h"
#include "support/scene_harness.h"
#include "support/wide_int_store.h"

using namespace engine;

namespace {

// Steps real scenes frame by frame in a SceneHarness and judges them by the active scene index,
// the stored keys, the fake ad services and the loading bar's width. The scene tests build a new
// harness for each case, so stored keys and the clock start afresh. Tests that look at ads pass
// through the splash first, since that is where the services object behind AdmobAds::Instance
// comes from. State the loader needs is put in place before its scene is loaded, because creation
// already reads it.
int sceneIndex(SceneHarness& h) { return h.scene().buildIndex(); }

// Frames until the scene changes away from the current one, at most maxSeconds; returns the
// unscaled time of the change.
double runUntilSceneChanges(SceneHarness& h, double maxSeconds) {
    // maxSeconds is compared with the engine's running unscaled clock, so it is a point in time
    // and not a span counted from this call. On timeout the result is -1, which passes an
    // upper-bound check; callers therefore also check which scene they ended in.
    const int from = sceneIndex(h);
    while (h.engine().time().unscaledTime < maxSeconds) {
        h.frame();
        if (sceneIndex(h) != from) return h.engine().time().unscaledTime;
    }
    return -1;
}

// Gives -1 when the scene has no bar, a value that cannot be mistaken for one of the staged
// widths.
float barWidth(SceneHarness& h) {
    GameObject* bar = h.object("loadingbar");
    return bar ? bar->getComponent<RectTransform>()->sizeDelta.x : -1;
}

TEST(Splash, FirstLaunchWritesTheDefaultsAndALaterLaunchKeepsTheChosenOnes) {
    // These values differ from the defaults, so the second case separates kept keys from reset
    // ones: kontrolsensor stays 1 and menukacincigiris stays 12, while kacincireklam goes from 9
    // back to 2. ilkacilis is left out on purpose of the comparison: the choices must survive even
    // when that key is absent.
    std::map<std::string, int> second = {{"kontrolsensor", 1}, {"menukacincigiris", 12}, {"kacinciharitaacik", 4},
                                         {"starttobeginmi", 2}, {"multiplayeroyunmu", 2}, {"kacincireklam", 9}};
    struct Case { const char* name; std::map<std::string, int> before, after; } cases[] = {
        {"empty store", {},
         {{"starttobeginmi", 1}, {"ilkacilis", 1}, {"kontrolsensor", 0}, {"menukacincigiris", 0},
          {"multiplayeroyunmu", 5}, {"kacincireklam", 2}, {"kacinciharitaacik", 1}}},
        {"second launch", second,
         {{"starttobeginmi", 1}, {"ilkacilis", 1}, {"kontrolsensor", 1}, {"menukacincigiris", 12},
          {"multiplayeroyunmu", 5}, {"kacincireklam", 2}, {"kacinciharitaacik", 4}}},
    };
    for (const Case& c : cases) {
        SceneHarness h;
        for (const auto& [k, v] : c.before) h.prefs().setInt(k, v);
        h.load(flow::kSplashScene);  // the keys are written at creation, before any frame
        for (const auto& [k, v] : c.after) EXPECT_EQ(h.prefs().getInt(k), v) << c.name << ": " << k;
        // Both cases expect seven keys. The loop above cannot notice an extra one, but it would
        // raise this count.
        EXPECT_EQ(h.prefs().list().size(), c.after.size()) << c.name << ": no other key is written";
    }
}

TEST(Splash, StartsTheAdServicesAndOpensTheMenuNoSoonerThanThreeSeconds) {
    SceneHarness h;
    h.load(flow::kSplashScene);
    h.frame();
    EXPECT_TRUE(h.ads().initialized);
    EXPECT_TRUE(h.secondAds().initialized);
    EXPECT_EQ(h.ads().rewarded.loads, 1);
    h.seconds(2.9);
    EXPECT_EQ(sceneIndex(h), flow::kSplashScene);
    double at = runUntilSceneChanges(h, 5);
    EXPECT_EQ(sceneIndex(h), flow::kMenuScene);
    // The lower bound also rejects the -1 of a timeout.
    EXPECT_GE(at, 3.0);
    EXPECT_LT(at, 3.2) << "the menu loads in a few frames once the wait is over";
    EXPECT_EQ(AdmobAds::Instance, h.scene().findWithTag("admobads")->getComponent<AdmobAds>());
}

TEST(Splash, TheThreeSecondsAreGameTime) {
    SceneHarness h;
    h.load(flow::kSplashScene);
    h.engine().time().timeScale = 0.5f;
    // seconds() counts unscaled time, so at half speed 5.9 s is 2.95 s of game time, just short of
    // the wait; the next 0.3 s brings it to 3.1 s.
    h.seconds(5.9);
    EXPECT_EQ(sceneIndex(h), flow::kSplashScene);
    h.seconds(0.3);
    EXPECT_EQ(sceneIndex(h), flow::kMenuScene);
}

// Enters the level loading screen the way a run does: through the splash, so the services
// object lives, with the level key set.
void enterLevelLoader(SceneHarness& h, std::optional<int> level) {
    h.load(flow::kSplashScene);
    h.frame();
    // With no level given the key is not written, so a test can leave it absent or keep a value it
    // stored by other means.
    if (level) h.prefs().setInt("hangibolumyuklenecek", *level);
    h.load(flow::kLevelLoadingScene);
}

TEST(LevelLoader, TheBarStandsAtEachWidthForASecondThenTheLevelActivatesAtNinetyPercent) {
    SceneHarness h;
    enterLevelLoader(h, 5);
    const float initial = barWidth(h);
    // The samples straddle each whole second, which pins the steps at 1, 2 and 3 s without
    // depending on the exact frame. Times are counted from the loader's start, so the loop runs
    // only the difference, such as 0.48 s from 0.5 to 0.98.
    struct Sample { double at; float width; } samples[] = {{0.5, initial}, {0.98, initial}, {1.05, 120}, {1.95, 120},
                                                           {2.05, 180}, {2.95, 180}, {3.02, 240}};
    double now = 0;
    for (const Sample& s : samples) {
        h.seconds(s.at - now);
        now = s.at;
        EXPECT_EQ(sceneIndex(h), flow::kLevelLoadingScene) << s.at;
        EXPECT_FLOAT_EQ(barWidth(h), s.width) << "at " << s.at << " s";
    }
    // The width right before the level replaces the screen.
    float last = -1;
    // The last width can be set and the scene replaced within one frame, so reading between frames
    // would miss it. The hook reads it from the outgoing scene instead; it holds a reference to
    // last, which must outlive the frames run below.
    h.engine().sceneChangeHooks.push_back([&last](Scene&, Scene* old) {
        if (GameObject* bar = old ? old->findIncludingInactive("loadingbar") : nullptr)
            last = bar->getComponent<RectTransform>()->sizeDelta.x;
    });
    double at = runUntilSceneChanges(h, 5);
    EXPECT_EQ(sceneIndex(h), 5);
    EXPECT_FLOAT_EQ(last, 270);
    EXPECT_LT(at, 3.2);
}

TEST(LevelLoader, ReplacesTheBannerAndAsksForAnInterstitialBeforeLoading) {
    SceneHarness h;
    h.load(flow::kSplashScene);
    h.frame();
    h.ads().interstitials.back()->finishLoad();
    AdmobAds::Instance->interstitial->show();  // used up at a run's end: the next screen asks again
    h.ads().banners.back()->loadAd({});
    h.ads().banners.back()->finishLoad();
    // Taken before the loader runs, because afterwards back() is the replacement banner.
    platform::FakeBanner& old = *h.ads().banners.back();
    h.prefs().setInt("hangibolumyuklenecek", 4);
    h.load(flow::kLevelLoadingScene);
    h.frame();
    EXPECT_TRUE(old.destroyed);
    ASSERT_EQ(h.ads().banners.size(), 2u);
    EXPECT_TRUE(h.ads().banners.back()->loading);
    EXPECT_EQ(h.ads().interstitials.size(), 1u);
    h.seconds(2.9);
    EXPECT_EQ(h.ads().interstitials.size(), 1u) << "no request before the third second";
    h.seconds(0.2);
    EXPECT_EQ(h.ads().interstitials.size(), 2u);
    EXPECT_TRUE(h.ads().interstitials.back()->loading);
}

TEST(LevelLoader, OnlyALevelSceneIsLoadedAndAnythingElseLeadsToTheMenu) {
    // Hand edits past the int range lead to the menu too (2^32 + 3 and 5 - 2^32 used to wrap to
    // levels 3 and 5).
    struct Case { std::optional<int64_t> stored; int ends; } cases[] = {
        {3, 3}, {5, 5}, {7, 7}, {std::nullopt, 2}, {2, 2}, {8, 2}, {0, 2}, {1, 2}, {9, 2}, {-4, 2}, {1000, 2},
        {(int64_t(1) << 32) + 3, 2}, {5 - (int64_t(1) << 32), 2}};
    for (const Case& c : cases) {
        SceneHarness h;
        const bool wide = c.stored && (*c.stored < INT_MIN || *c.stored > INT_MAX);
        // The wide value goes in before the loader is created, and enterLevelLoader then gets
        // nullopt so that its setInt does not overwrite it.
        if (wide) WideIntStore::install(h, "hangibolumyuklenecek", *c.stored);
        enterLevelLoader(h, c.stored && !wide ? std::optional<int>(int(*c.stored)) : std::nullopt);
        // Checked before any frame: the fallback to the menu is decided at creation, not when the
        // load starts.
        EXPECT_EQ(h.find<loadingbargameplay>()->hangibolumyuklenecek, c.ends);
        h.seconds(3.5);
        EXPECT_EQ(sceneIndex(h), c.ends) << (c.stored ? std::to_string(*c.stored) : "absent");
    }
}

TEST(Loaders, RestoreTimeAfterAPauseSoTheirWaitsDoNotStall) {
    struct Case { int loader, ends; } cases[] = {{flow::kLevelLoadingScene, 6}, {flow::kMenuLoadingScene, 2}};
    for (const Case& c : cases) {
        SceneHarness h;
        h.load(4);
        h.frame();
        h.prefs().setInt("hangibolumyuklenecek", 6);
        h.engine().time().timeScale = 0;  // the pause menu
        h.load(c.loader);
        // Unscaled seconds still pass at time scale 0, but a wait in game time would never end
        // unless the loader sets the scale back to 1.
        h.seconds(5);
        EXPECT_EQ(sceneIndex(h), c.ends) << c.loader;
        EXPECT_EQ(h.engine().time().timeScale, 1);
    }
}

TEST(MenuLoader, LoadsAtOnceTakesTheBannerDownAndSetsTheBarOnceRightBeforeTheMenu) {
    SceneHarness h;
    h.load(flow::kSplashScene);
    h.frame();
    AdmobAds::Instance->banneryukle();
    h.ads().banners.back()->finishLoad();
    h.load(flow::kMenuLoadingScene);
    const float initial = barWidth(h);
    float last = -1;
    h.engine().sceneChangeHooks.push_back([&last](Scene&, Scene* old) {
        if (GameObject* bar = old ? old->findIncludingInactive("loadingbar") : nullptr)
            last = bar->getComponent<RectTransform>()->sizeDelta.x;
    });
    h.frame();
    EXPECT_TRUE(h.ads().banners.back()->destroyed);
    std::vector<float> widths;
    while (sceneIndex(h) == flow::kMenuLoadingScene && h.engine().time().unscaledTime < 2) {
        // Sampled before each frame, so every width belongs to the loading screen and none to the
        // menu.
        widths.push_back(barWidth(h));
        h.frame();
    }
    EXPECT_EQ(sceneIndex(h), flow::kMenuScene);
    EXPECT_LT(widths.size(), 6u) << "the menu loads in a few frames";
    for (float w : widths) EXPECT_FLOAT_EQ(w, initial);
    EXPECT_FLOAT_EQ(last, 270);
}

TEST(Loaders, ShowTheLocalisedLoadingWordAndALocalisedTip) {
    for (int loader : {flow::kMenuLoadingScene, flow::kLevelLoadingScene}) {
        SceneHarness h;
        h.localisation().tables = {{"en", {{"loading", "Loading"}, {"tip_horn", "Horn!"}}},
                                   {"ru", {{"loading", "Загрузка"}}}};
        // The language is set before the load because the text is checked without running a frame.
        h.localisation().setLanguage("ru");
        h.load(loader);
        EXPECT_EQ(h.object("loadingtext")->getComponent<Text>()->text, "Загрузка") << loader;
    }
    SceneHarness h;
    h.load(flow::kLevelLoadingScene);
    auto* c = h.find<loadingbargameplay>();
    ASSERT_FALSE(c->ipuculari.empty());
    EXPECT_NE(std::find(c->ipuculari.begin(), c->ipuculari.end(), c->ipucu), c->ipuculari.end());
    EXPECT_EQ(h.object("ipucutext")->getComponent<Text>()->text, c->ipucu) << "the fake reads a key as itself";
    // Gas overrides nitro, which a player cannot guess: one tip says to lift off the gas.
    EXPECT_NE(std::find(c->ipuculari.begin(), c->ipuculari.end(), "tip_nitro"), c->ipuculari.end());
    // Each language's own table must hold every tip; having it in another language is not enough.
    auto shipped = platform::loadLocaleTables("assets/locale");
    for (const std::string& tip : c->ipuculari)
        for (const auto& [code, table] : shipped) EXPECT_TRUE(table.count(tip)) << code << " " << tip;
}

TEST(LevelScene, CitiesCycleThroughTheFiveLevelScenes) {
    // The scene is 3 plus the city modulo 5, with the remainder never negative: 6 gives 3 + 1 = 4,
    // and -1 gives 3 + 4 = 7. A plain C++ remainder would turn -1 into scene 2, the menu.
    struct Case { int city, scene; } cases[] = {{1, 4}, {4, 7}, {5, 3}, {6, 4}, {10, 3}, {11, 4}, {0, 3}, {-1, 7}};
    for (const Case& c : cases) EXPECT_EQ(flow::levelScene(c.city), c.scene) << c.city;
}

}  // namespace
