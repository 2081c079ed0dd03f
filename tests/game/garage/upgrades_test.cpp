// Performance upgrades: step prices, levels, the maximum, and what the run receives.
#include <gtest/gtest.h>

#include "game/run/velocitytest.h"
#include "game/save/save_formats.h"
#include "game/world/surucuaracayarlama.h"
#include "menu_fixture.h"

using namespace garagetest;

namespace {
// The tests drive a garage scene by tapping its buttons, then compare what the player sees
// (prices, bars, buttons) with what is saved in the preferences; one test reads only the price and
// level rules. openTune puts the money in place before the menu starts, lets the caller add or
// override saved values, and stops on the tune screen. A power step must change the money, the
// statistics table and the car's level string together. The last test carries a tuned car on into
// the run scene.
void openTune(SceneHarness& h, int money, const std::function<void(engine::PrefsStore&)>& more = {}) {
    openMenuAfterIntro(h, [&](engine::PrefsStore& p) {
        p.setInt("money", money);
        if (more) more(p);
    });
    enterGarage(h);
    tapAndSettle(h, "motorbutton");
}

// The faces a player sees in a statistic row, drawn across the band of the row's bar.
std::vector<engine::GameObject*> facesAcross(engine::GameObject& row, const engine::Rect& band) {
    std::vector<engine::GameObject*> out;
    // A std::function is needed because the lambda calls itself for the children.
    std::function<void(engine::Transform&)> walk = [&](engine::Transform& t) {
        engine::GameObject& o = t.gameObject();
        // An inactive object ends the walk here, so its children are skipped too. An active object
        // without a picture still has its children searched.
        if (!o.activeInHierarchy()) return;
        const auto* img = o.getComponent<engine::Image>();
        const auto* rt = o.getComponent<engine::RectTransform>();
        if (img && rt && img->color.a > 0 && rt->effectiveAlpha() > 0) {
            const engine::Rect r = rt->rect();
            // The comparisons are strict, so a picture that only touches the band's edge does not
            // count as drawn across it.
            if (r.y < band.y + band.h && band.y < r.y + r.h && r.x < band.x + band.w && band.x < r.x + r.w)
                out.push_back(&o);
        }
        for (engine::Transform* c : t.children()) walk(*c);
    };
    walk(row.transform());
    return out;
}
}  // namespace

TEST(Upgrades, EachStatisticIsOneTrackWithItsFill) {
    // Car 1 (maximum 30 of a full 60), car 13 (maximum 60) and car 1 after a power step.
    struct Case { int car; bool step; };
    // Car 1 starts at 12 of 30 and a power step takes it to 15 of 30, so the fill goes from 0.4 to
    // 0.5 of its track.
    for (Case c : {Case{1, false}, Case{13, false}, Case{1, true}}) {
        SCOPED_TRACE(testing::Message() << "car " << c.car << (c.step ? " after a step" : ""));
        SceneHarness h;
        // One digit for each of the 18 cars, all set to 1, so that car 13 is open when the test
        // browses to it.
        openTune(h, 5000, [](engine::PrefsStore& p) { p.setString("hangiarabalaracik", "111111111111111111"); });
        browseTo(h, c.car);
        tapAndSettle(h, "motorbutton");
        if (c.step) tapAndSettle(h, "powerbutton");
        garage::menudatabase& st = stats(h);
        for (int s = 0; s < 3; ++s) {
            engine::GameObject* row = h.object("manevrasatir" + std::to_string(s));
            ASSERT_NE(row, nullptr);
            // Entries 0 to 2 of panels are the tracks and 3 to 5 the fills, in the same order of
            // statistics.
            const engine::Rect track = st.panels[s]->getComponent<engine::RectTransform>()->rect();
            const engine::Rect fill = st.panels[3 + s]->getComponent<engine::RectTransform>()->rect();
            engine::Transform* holder = row->transform().find("bar");
            ASSERT_NE(holder, nullptr);
            const engine::Rect room = holder->gameObject().getComponent<engine::RectTransform>()->rect();
            const auto faces = facesAcross(*row, room);
            // Exactly two pictures may cross the bar. A third one, such as a leftover background,
            // fails here even if track and fill are right.
            ASSERT_EQ(faces.size(), 2u) << "statistic " << s;
            EXPECT_TRUE((faces[0] == st.panels[s] && faces[1] == st.panels[3 + s]) ||
                        (faces[1] == st.panels[s] && faces[0] == st.panels[3 + s]));
            // The fill starts where the track starts, stays inside it and is as long as the value.
            EXPECT_NEAR(fill.x, track.x, 1e-3f);
            EXPECT_NEAR(fill.y, track.y, 1e-3f);
            EXPECT_NEAR(fill.h, track.h, 1e-3f);
            // Cars are counted from 1 on screen but from 0 in the table, hence car - 1.
            const int v = st.value(c.car - 1, s), m = garage::menudatabase::maximum(c.car - 1, s);
            EXPECT_NEAR(fill.w / track.w, float(v) / m, 1e-4f);
            // A maximum of 60 fills the whole length the row leaves for a bar.
            EXPECT_NEAR(track.w * 60 / m, room.w, 1e-3f);
        }
    }
}

TEST(Upgrades, StepPricesAndLevels) {
    struct Case { int value, max, price, level; };
    // All rows fit a price of 100 for every 3 points of value (12 gives 400, 57 gives 1900) and a
    // level of one for every 3 points above the start, which lies 18 below the maximum: 27 of 30
    // is (27 - 12) / 3 = 5. At the maximum there is still a price, so something other than the
    // price has to stop a purchase there.
    const Case cases[] = {{12, 30, 400, 0}, {15, 30, 500, 1}, {27, 30, 900, 5}, {30, 30, 1000, 6},
                          {42, 60, 1400, 0}, {57, 60, 1900, 5}};
    for (const Case& c : cases) {
        EXPECT_EQ(garage::menudatabase::stepPrice(c.value), c.price) << c.value;
        EXPECT_EQ(garage::menudatabase::level(c.max, c.value), c.level) << c.value;
    }
    // Every statistic of every car has six steps from its start to its maximum.
    const std::string table(save::kBuiltInStatistics);
    // Six steps of 3 points make the 18.
    for (int k = 0; k < 18; ++k)
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(garage::menudatabase::maximum(k, s) - save::statisticValue(table, k, s), 18) << k << " " << s;
}

TEST(Upgrades, FirstPowerStepOfCarOne) {
    SceneHarness h;
    openTune(h, 1000);
    garage::menudatabase& st = stats(h);
    EXPECT_EQ(st.fiyatlar[0]->text, "400");
    tapAndSettle(h, "powerbutton");
    EXPECT_EQ(h.prefs().getInt("money"), 600);
    // The key ends in the car's index from 0, and the string holds one level digit per statistic,
    // power first.
    EXPECT_EQ(h.prefs().getString("kacincikademe0"), "100");
    EXPECT_EQ(st.fiyatlar[0]->text, "500");
    // Two digits per statistic: only the first pair moves from 12 to 15, and the other two of car
    // 1 stay.
    EXPECT_EQ(h.prefs().getString("kayitlidegerler").substr(0, 6), "151212");
    // 18 cars of 3 statistics with 2 digits each make 108. A value written with another width
    // would shift everything behind it.
    EXPECT_EQ(h.prefs().getString("kayitlidegerler").size(), 108u);
    // The scale is measured against 60 for fill and track alike, not against the car's own maximum
    // of 30.
    EXPECT_NEAR(st.panels[3]->transform().localScale().x, 15.0f / 60, 1e-6f);
    EXPECT_NEAR(st.panels[0]->transform().localScale().x, 30.0f / 60, 1e-6f);
    EXPECT_NEAR(st.panels[3]->transform().localScale().y, 0.85f, 1e-6f);
}

TEST(Upgrades, SixthStepMaxesTheStatisticAndFurtherPressesDoNothing) {
    SceneHarness h;
    std::string table(save::kBuiltInStatistics);
    table.replace(0, 2, "27");
    openTune(h, 5000, [&](engine::PrefsStore& p) {
        p.setString("kayitlidegerler", table);
        // The first digit must agree with the table: 27 of 30 is level 5. The last digit, 2, is
        // there to show that a power step leaves the other digits alone.
        p.setString("kacincikademe0", "502");
    });
    garage::menudatabase& st = stats(h);
    EXPECT_EQ(st.fiyatlar[0]->text, "900");
    tapAndSettle(h, "powerbutton");
    EXPECT_EQ(h.prefs().getInt("money"), 4100);
    EXPECT_EQ(h.prefs().getString("kacincikademe0"), "602");
    EXPECT_FALSE(st.imageler[0]->activeSelf());
    EXPECT_FALSE(st.imageler[6]->activeSelf());
    EXPECT_TRUE(st.imageler[1]->activeSelf());
    EXPECT_FALSE(active(h, "powerbutton"));
    // Called directly because the hidden button can't be tapped. The price at value 30 would be
    // 1000 and 4100 is left, so only the maximum can be what refuses it.
    st.powerbutton();  // with enough money: ignored
    EXPECT_EQ(h.prefs().getInt("money"), 4100);
    EXPECT_EQ(h.prefs().getString("kacincikademe0"), "602");
    EXPECT_EQ(st.value(0, 0), 30);
}

TEST(Upgrades, ExactlyThePriceBuysAndOneLessOpensThePurchasePanel) {
    // Car 12 has its handling at 42, which costs 1400: the first amount just covers the step, the
    // second misses it by one.
    for (int money : {1400, 1399}) {
        SceneHarness h;
        openTune(h, money, [](engine::PrefsStore& p) { p.setString("hangiarabalaracik", "111111111111111111"); });
        browseTo(h, 12);
        tapAndSettle(h, "motorbutton");
        EXPECT_EQ(stats(h).fiyatlar[1]->text, "1400");
        tapAndSettle(h, "handlingbutton");
        const bool bought = money == 1400;
        EXPECT_EQ(h.prefs().getInt("money"), bought ? 0 : 1399) << money;
        // Handling is the second statistic, so the second digit rises. After a refusal the key has
        // not been written and reads as empty.
        EXPECT_EQ(h.prefs().getString("kacincikademe11"), bought ? "010" : "") << money;
        EXPECT_EQ(active(h, "inappobject"), !bought) << money;
    }
}

TEST(Upgrades, StatisticsOffTheStepsStopAtTheMaximum) {
    SceneHarness h;
    std::string table(save::kBuiltInStatistics);
    table.replace(0, 2, "29");  // never written by the game
    openTune(h, 5000, [&](engine::PrefsStore& p) { p.setString("kayitlidegerler", table); });
    tapAndSettle(h, "powerbutton");
    // A full step would give 29 + 3 = 32, and the value is held at 30.
    EXPECT_EQ(stats(h).value(0, 0), 30);
    // The level follows from the value reached, not from a count of presses: one press on a car
    // with no saved levels gives 6.
    EXPECT_EQ(h.prefs().getString("kacincikademe0"), "600");
    EXPECT_FALSE(active(h, "powerbutton"));
}

TEST(GarageToRun, BuyPaintAndTuneCarTwoThenDriveIt) {
    SceneHarness h;
    openMenuAfterIntro(h, [](engine::PrefsStore& p) {
        p.setInt("money", 20000);
        p.setInt("kacinciharitaacik", 3);
    });
    enterGarage(h);
    tapAndSettle(h, "sagClicked");
    tapAndSettle(h, "buybutton");
    tapAndSettle(h, "renkbutton");
    tapAndSettle(h, "kirmizirenk");
    tapAndSettle(h, "motorbutton");
    tapAndSettle(h, "powerbutton");
    // The car, the paint and the power step are paid in the order of the taps, which leaves 15000.
    EXPECT_EQ(h.prefs().getInt("money"), 20000 - 4000 - 500 - 500);
    tapAndSettle(h, "garagebutton");  // on to the city map
    tapAndSettle(h, "startbutton");   // and the run in the city on offer
    EXPECT_EQ(h.prefs().getInt("kacinciaraba"), 2);
    EXPECT_EQ(h.prefs().getInt("multiplayeroyunmu"), 0);
    const int level = h.prefs().getInt("hangibolumyuklenecek");
    // The level comes from the highest open city, 3, and is 6.
    EXPECT_EQ(level, 3 % 5 + 3);

    // The level is loaded directly by the number the menu saved, without passing through the scene
    // the start button leads to.
    h.load(level);
    h.frame();
    auto* car = h.find<world::surucuaracayarlama>();
    auto* run = h.find<velocitytest>();
    ASSERT_TRUE(car && run);
    EXPECT_EQ(car->kacinciaraba, 2);
    EXPECT_EQ(car->arabarengi, 5);
    auto* body = h.scene().findWithTag("oyundakiarabalar");
    ASSERT_TRUE(body);
    EXPECT_EQ(body->getComponent<engine::MeshRenderer>()->sharedMaterial()->getColor("_Color"), *world::paintColour(5));
    EXPECT_EQ(run->kacinciaraba, 2);
    EXPECT_EQ(run->kacincikademe[0], 1);
    // The arguments after the car are its three levels, so this is car 2 with one power step.
    EXPECT_EQ(run->aracbilgileri, velocitytest::carStatistics(2, 1, 0, 0));
    // The comparison above would also hold if levels had no effect; this one shows that the step
    // really makes the number larger.
    EXPECT_GT(run->aracbilgileri[0], velocitytest::carStatistics(2, 0, 0, 0)[0]);
}
