// The wager lobby: the stake and its money test, the waiting picture until the opponent comes,
// the countdown over the garage, the race start, and every way the countdown is aborted.
#include <gtest/gtest.h>

#include "menu_rest_fixture.h"
#include "platform/matchmaking/rival.h"

using namespace menutest;

namespace {

// Money is written before the menu starts, and more runs after it, so a test can add keys or
// replace the amount. The test of more is needed because calling an empty std::function throws.
void openLobby(SceneHarness& h, int money, const std::function<void(engine::PrefsStore&)>& more = {}) {
    openMenuAfterIntro(h, [&](engine::PrefsStore& p) {
        p.setInt("money", money);
        if (more) more(p);
    });
    tapAndSettle(h, "multiplayerpaneliac");
}

engine::Text* countdownText(SceneHarness& h) { return menu(h).countdownmultiplayer->getComponent<engine::Text>(); }

// Follows multiplayeroyunmu through a whole wager: 2 while searching, 1 once the opponent has
// come, 3 when the race starts. The money goes with the last step, not with the choice of the
// stake.
TEST(Lobby, AStakeTheMoneyCoversRacesAfterTheOpponentAndTwentySeconds) {
    SceneHarness h;
    // The stale 50 must be replaced by the stake chosen now; the check for 5 after the start would
    // fail if the old value survived.
    openLobby(h, 5000, [](engine::PrefsStore& p) { p.setInt("hangimulti", 50); });  // stale from an earlier visit
    ASSERT_TRUE(active(h, "multiplayerpanel"));
    tapAndSettle(h, "multiplayerbutton/5");
    EXPECT_TRUE(active(h, "waitingimage"));
    EXPECT_EQ(menu(h).waitingtext->text, "waitingplayer");  // the key's text (the fake has no tables)
    EXPECT_TRUE(h.matchmaking().searching());
    EXPECT_EQ(h.prefs().getInt("multiplayeroyunmu"), 2);
    // announce answers whether the opponent reached a waiting search: true here, and false once a
    // search has been cancelled.
    ASSERT_TRUE(h.matchmaking().announce());
    EXPECT_EQ(h.prefs().getInt("multiplayeroyunmu"), 1);
    EXPECT_FALSE(active(h, "waitingimage"));
    h.frame();
    EXPECT_TRUE(active(h, "countdownmultiplayer"));
    // The label shows whole seconds rounded down, so one frame into the twenty it already reads
    // 19, and it reads 0 through the whole last second.
    EXPECT_EQ(countdownText(h)->text, "19");
    EXPECT_FALSE(menu(h).backbuttonmultiplayer->interactable);
    // One frame and 19.2 s leave about 0.8 s: the label is at 0 but the race has not begun. The
    // further 1.1 s below carry the countdown past 20.
    h.seconds(19.2);  // into the last second
    EXPECT_EQ(countdownText(h)->text, "0");
    EXPECT_EQ(h.scene().buildIndex(), 2);
    EXPECT_EQ(h.prefs().getInt("money"), 5000);  // nothing taken before the start
    h.seconds(1.1);
    EXPECT_EQ(h.prefs().getInt("multiplayeroyunmu"), 3);
    // A stake of 5 costs 5 x 1000, which takes exactly all of the 5000.
    EXPECT_EQ(h.prefs().getInt("money"), 0);
    EXPECT_EQ(h.prefs().getInt("hangimulti"), 5);
    EXPECT_EQ(h.prefs().getInt("kacinciaraba"), 1);
    const int level = h.prefs().getInt("hangibolumyuklenecek");
    // Without a rival on offer the level is random, so just its range can be checked; 3 to 7 is
    // also what city % 5 + 3 yields on the map.
    EXPECT_GE(level, 3);
    EXPECT_LE(level, 7);
    EXPECT_EQ(sceneAfterLoad(h), 8);
}

// A rival of car `car` on scene `scene` that holds `speed` m/s over the 5 km.
std::string rivalFile(const std::string& name, int car, int scene, float speed) {
    platform::Rival r;
    r.name = name;
    r.car = car;
    r.scene = scene;
    // The added second makes the samples run beyond the 5000 m. At 40 m/s, for instance, they
    // cover up to about 126 s, while the finish is reached at 125 s.
    for (double t = 0; t < 5000 / speed + 1; t += platform::Rival::kSamplePeriod) {
        r.z.push_back(float(speed * t));
        r.x.push_back(299);
    }
    return platform::encodeRival(r);
}

// The best times in the expected lines follow from distance over speed: 5000 / 40 = 125 s is
// 2:05.00, 5000 / 50 = 100 s is 1:40.00, and 5000 / 60 = 83.33 s is 1:23.33. The ghost_ words are
// text keys, shown as they are because no tables are loaded.
TEST(Lobby, TheOpponentIsARivalWhoseSkillFitsTheStakeAndTheRaceIsOnItsRoad) {
    const struct { int stake; float skill; const char* id; const char* line; int scene; } cases[] = {
        {1, 0.0f, "shipped:slow", "Deniz  \u00b7  ghost_car 2  \u00b7  ghost_best 2:05.00", 6},
        {5, 0.4f, "shipped:mid", "Aiko  \u00b7  ghost_car 8  \u00b7  ghost_best 1:40.00", 3},
        {50, 1.0f, "shipped:fast", "Kaan  \u00b7  ghost_car 17  \u00b7  ghost_best 1:23.33", 7},
    };
    for (const auto& c : cases) {
        SceneHarness h;
        // All three rivals are offered in each case, the fastest first, so the low stakes would
        // fail if the first one offered were simply taken.
        h.matchmaking().offer("shipped:fast", rivalFile("Kaan", 17, 7, 60));
        h.matchmaking().offer("shipped:mid", rivalFile("Aiko", 8, 3, 50));
        h.matchmaking().offer("shipped:slow", rivalFile("Deniz", 2, 6, 40));
        // Enough for the highest stake of 50 x 1000, so money does not decide any of the cases.
        openLobby(h, 60000);
        tapAndSettle(h, "multiplayerbutton/" + std::to_string(c.stake));
        EXPECT_FLOAT_EQ(h.matchmaking().lastWanted.skill, c.skill) << c.stake;
        ASSERT_TRUE(h.matchmaking().announce());
        h.frame();
        EXPECT_EQ(menu(h).rakipbilgitext->text, c.line) << c.stake;
        EXPECT_TRUE(menu(h).rakipbilgitext->gameObject().activeInHierarchy());
        h.seconds(20.2);
        EXPECT_EQ(h.prefs().getString("multiplayerrakip"), c.id) << c.stake;
        // With a rival the level is no longer random: it is the scene the rival's drive belongs
        // to.
        EXPECT_EQ(h.prefs().getInt("hangibolumyuklenecek"), c.scene) << c.stake;
        EXPECT_EQ(h.prefs().getInt("money"), 60000 - c.stake * 1000) << c.stake;
    }
    // Nobody on offer: the standing second car, on a random level, and no rival line.
    SceneHarness h;
    // An id left from an earlier race must not survive, or a race with nobody on offer would still
    // name an opponent.
    h.prefs().setString("multiplayerrakip", "shipped:stale");
    openLobby(h, 5000);
    tapAndSettle(h, "multiplayerbutton/1");
    h.matchmaking().announce();
    h.frame();
    EXPECT_EQ(menu(h).rakipbilgitext->text, "");
    h.seconds(20.2);
    EXPECT_EQ(h.prefs().getString("multiplayerrakip"), "");
}

TEST(Lobby, AStakeTheMoneyDoesNotCoverOpensThePurchasePanel) {
    SceneHarness h;
    useGameTexts(h);
    // One short of the 5000 that a stake of 5 needs, which pins the limit exactly.
    openLobby(h, 4999);
    const uint64_t errors = plays(h, "errorsound");
    tapAndSettle(h, "multiplayerbutton/5");
    EXPECT_EQ(plays(h, "errorsound"), errors + 1);
    EXPECT_TRUE(active(h, "inappobject"));
    EXPECT_EQ(menu(h).inappsebep->text, "Not enough money");
    EXPECT_TRUE(active(h, "inappsebep"));
    // The shop covers the lobby and takes its touches: the stakes under it cannot be pressed.
    tapAndSettle(h, "multiplayerbutton/1");
    EXPECT_FALSE(active(h, "waitingimage"));
    EXPECT_FALSE(active(h, "waitingimage"));
    EXPECT_FALSE(h.matchmaking().searching());
    EXPECT_EQ(menu(h).kacparalikmulti, 1);  // the refused stake replaces nothing
    EXPECT_FALSE(h.prefs().hasKey("hangimulti"));
}

// The balance of 100000 rules out lack of money as the reason. That is also why the purchase panel
// must stay closed here, unlike for a stake that is too high.
TEST(Lobby, StakesOfNothingOrLessAreRefusedWithTheErrorSound) {
    for (int stake : {0, -1, -5}) {
        SceneHarness h;
        openLobby(h, 100000);
        const uint64_t errors = plays(h, "errorsound");
        menu(h).multiplayerbutton(stake);
        EXPECT_EQ(plays(h, "errorsound"), errors + 1) << stake;
        EXPECT_FALSE(active(h, "waitingimage")) << stake;
        EXPECT_FALSE(active(h, "inappobject")) << stake;
        EXPECT_FALSE(h.matchmaking().searching()) << stake;
        menu(h).multiplayerbaslat();  // no opponent can start a countdown without a stake
        EXPECT_FALSE(menu(h).digeroyuncugeldimi) << stake;
    }
}

TEST(Lobby, ALockedCarShownWhenTheCountdownEndsRacesAsCarOne) {
    SceneHarness h;
    // Cars 1 and 2 are owned. Car 2 is visited before locked car 3, so the result shows that the
    // race falls back to car 1 and not to the last owned car looked at.
    openLobby(h, 5000, [](engine::PrefsStore& p) { p.setString("hangiarabalaracik", "110000000000000000"); });
    tapAndSettle(h, "multiplayerbutton/1");
    h.matchmaking().announce();
    h.seconds(0.5);
    browseTo(h, 2);
    EXPECT_EQ(UIManagerMenu::hangiaraba, 2);
    browseTo(h, 3);  // locked: the lock picture shows during the countdown
    EXPECT_TRUE(active(h, "kilitresmi"));
    h.seconds(21);
    EXPECT_EQ(h.prefs().getInt("multiplayeroyunmu"), 3);
    EXPECT_EQ(h.prefs().getInt("kacinciaraba"), 1);
    EXPECT_EQ(h.prefs().getInt("money"), 4000);
    EXPECT_EQ(UIManagerMenu::hangiaraba, 1) << "the menu after the race opens on the car driven";
}

// Both ways out must undo the same things: the arrival flag, the countdown and its 20 seconds, the
// multiplayer key and the car on show. Whatever stayed behind would leak into the next wager or
// map run.
TEST(Lobby, BackAndTheLobbyCloseAbortTheCountdownAndAFreshOneCountsFromTwenty) {
    for (const char* leave : {"backbutton", "multiplayerkontrol"}) {
        SceneHarness h;
        openLobby(h, 5000, [](engine::PrefsStore& p) { p.setString("hangiarabalaracik", "100100000000000000"); });
        tapAndSettle(h, "multiplayerbutton/2");
        h.matchmaking().announce();
        h.seconds(0.5);
        browseTo(h, 3);  // a locked car on show when the countdown is aborted
        h.seconds(5);
        // The std::string makes this a comparison of text; two const char pointers would be
        // compared by address.
        if (std::string(leave) == "backbutton") tapAndSettle(h, "backbutton");
        else menu(h).multiplayerkontrol();
        EXPECT_FALSE(menu(h).digeroyuncugeldimi) << leave;
        EXPECT_FALSE(active(h, "countdownmultiplayer")) << leave;
        EXPECT_EQ(menu(h).digeroyuncuzaman, 20) << leave;
        EXPECT_EQ(h.prefs().getInt("multiplayeroyunmu"), 2) << leave;
        EXPECT_EQ(UIManagerMenu::hangiaraba, 1) << leave;  // the car in use again
        // The aborted countdown had some 14 s left, so 20 s more take it well past its end. Had it
        // kept running, the scene would have changed and 2000 been taken.
        h.seconds(20);
        EXPECT_EQ(h.scene().buildIndex(), 2) << leave;
        EXPECT_EQ(h.prefs().getInt("money"), 5000) << leave;
        EXPECT_TRUE(active(h, "girispanel")) << leave;
        // A run from the map now drives an owned car.
        menu(h).startbutton();
        EXPECT_EQ(h.prefs().getInt("kacinciaraba"), 1) << leave;
    }
    // The second part opens a new wager after an abort at 5 s. A countdown that resumed would end
    // about 15 s later; at 19.5 s the menu must still be there, and one more second starts the
    // race.
    SceneHarness h;
    openLobby(h, 5000);
    tapAndSettle(h, "multiplayerbutton/1");
    h.matchmaking().announce();
    h.seconds(5);
    tapAndSettle(h, "backbutton");
    tapAndSettle(h, "multiplayerpaneliac");
    tapAndSettle(h, "multiplayerbutton/1");
    h.matchmaking().announce();
    h.frame();
    EXPECT_EQ(countdownText(h)->text, "19");
    h.seconds(19.5);
    EXPECT_EQ(h.scene().buildIndex(), 2);
    h.seconds(1);
    EXPECT_EQ(h.prefs().getInt("multiplayeroyunmu"), 3);
}

// The stake was covered when it was chosen, so the balance has to be tested again at the end: 5000
// - 4000 leaves 1000 against a stake of 5000. The race is dropped, the 1000 stay and the purchase
// panel opens.
TEST(Lobby, MoneySpentDuringTheCountdownStopsTheRaceInsteadOfGoingBelowZero) {
    SceneHarness h;
    openLobby(h, 5000);
    tapAndSettle(h, "multiplayerbutton/5");
    h.matchmaking().announce();
    h.seconds(2);
    menu(h).moneydatabaseeksilt(4000);  // a purchase in the garage meanwhile
    // 2 s and 19 s make 21, past the end of the countdown, so the menu still being there means
    // refused and not merely waiting.
    h.seconds(19);
    EXPECT_EQ(h.scene().buildIndex(), 2);
    EXPECT_EQ(h.prefs().getInt("money"), 1000);
    EXPECT_EQ(h.prefs().getInt("multiplayeroyunmu"), 2);
    EXPECT_TRUE(active(h, "inappobject"));
    EXPECT_FALSE(menu(h).digeroyuncugeldimi);
}

TEST(Lobby, TheCrossCancelsTheWaitingAndTheOpponentNoLongerCounts) {
    SceneHarness h;
    openLobby(h, 5000);
    tapAndSettle(h, "multiplayerbutton/1");
    tapAndSettle(h, "multiplayercarpi");
    EXPECT_FALSE(active(h, "waitingimage"));
    EXPECT_FALSE(h.matchmaking().searching());
    EXPECT_FALSE(h.matchmaking().announce());
    // The arrival is called directly because announce no longer delivers one; the menu must ignore
    // it on its own account too.
    menu(h).multiplayerbaslat();  // an arrival after the cancel starts nothing
    EXPECT_FALSE(menu(h).digeroyuncugeldimi);
    tapAndSettle(h, "multiplayerpanelitersi");
    EXPECT_FALSE(active(h, "multiplayerpanel"));
    EXPECT_TRUE(active(h, "girispanel"));
}

}  // namespace
