// The menu's rewarded videos, the social and rating rewards, sharing, and the sign-in with the
// games badge.
#include <gtest/gtest.h>

#include "game/services/PixelImage.h"
#include "services_fixture.h"

using namespace servicestest;
using platform::LinkRole;
using platform::ShareTarget;

namespace {

// start chooses the amount and videoizlendiadmobad is then called directly, as the ad controller
// would on a reward. From 200 the money becomes 1200 or 3200. It is checked both in the
// preferences and in the menu's own field, since the two are kept separately and must agree.
TEST(MenuVideos, MoneyVideosPayTheirAmountAndCloseTheOffersForTheVisit) {
    struct Case { void (UIManagerMenu::*start)(); int paid; } cases[] = {
        {&UIManagerMenu::videoizle, 1000}, {&UIManagerMenu::videoizle3000, 3000}};
    for (const Case& c : cases) {
        SceneHarness h;
        openMenu(h, {}, [](engine::PrefsStore& p) { p.setInt("money", 200); });
        UIManagerMenu& m = menu(h);
        (m.*c.start)();
        m.videoizlendiadmobad();
        EXPECT_EQ(h.prefs().getInt("money"), 200 + c.paid);
        EXPECT_EQ(m.money, 200 + c.paid);
        EXPECT_EQ(h.prefs().getInt("kacvideo"), 1);
        EXPECT_EQ(m.textvideoust->text, "1");
        EXPECT_FALSE(m.videoreklambikere);
        EXPECT_FALSE(m.inappvideobutton->interactable);
        EXPECT_FALSE(active(h, "menuvideobuttongercek"));
        // Opening the purchase panel afterwards must not switch its video button back on, because
        // the one money video of the visit has been used.
        tapAndSettle(h, "inappbutton");
        EXPECT_FALSE(m.inappvideobutton->interactable) << "the purchase panel offers no second money video";
    }
}

// The garage's video button (the form shown while a car is still locked) plays the money
// video, one a visit as every menu video offer; it had no handler, so in every garage visit
// the player's tap on it did nothing.
TEST(MenuVideos, TheGaragesVideoButtonPlaysTheMoneyVideoOnceAVisit) {
    // Runs the whole path through real taps: the video must be loaded first, the button starts it,
    // and the watched video pays through the ad controller, taking 200 to 1200.
    SceneHarness h;
    openMenu(h, {}, [](engine::PrefsStore& p) { p.setInt("money", 200); });
    h.ads().rewarded.finishLoad();
    tapAndSettle(h, "garagebutton");
    ASSERT_TRUE(active(h, "menuvideobutton"));
    tapAndSettle(h, "menuvideobuttonface");
    ASSERT_TRUE(h.ads().rewarded.playing);
    h.ads().rewarded.watch();
    h.frame();
    EXPECT_EQ(h.prefs().getInt("money"), 1200);
    EXPECT_EQ(h.prefs().getInt("kacvideo"), 1);
    // A second video is made ready on purpose, so that an unchanged show count means the menu
    // refused and not that there was nothing to play.
    h.ads().rewarded.finishLoad();
    const int shows = h.ads().rewarded.shows;
    // Either outcome is accepted, a hidden button or one whose tap does nothing; what counts is
    // that no video starts and the money stays at 1200.
    if (active(h, "menuvideobutton")) tapAndSettle(h, "menuvideobuttonface");
    EXPECT_EQ(h.ads().rewarded.shows, shows) << "no second money video in the visit";
    EXPECT_EQ(h.prefs().getInt("money"), 1200);
}

// Starts at 99 so that a single money video reaches 100. Car 14 is at index 13, both in the menu's
// array and in the saved string, because both count from zero.
TEST(MenuVideos, TheHundredthVideoUnlocksCar14AndReloadsTheMenu) {
    SceneHarness h;
    openMenu(h, {}, [](engine::PrefsStore& p) { p.setInt("kacvideo", 99); });
    UIManagerMenu& m = menu(h);
    // The array is static and outlives a menu, so the test first makes sure that the car is
    // locked; otherwise the unlock could not be told from an old value.
    EXPECT_FALSE(UIManagerMenu::hangiarabalaracik[13]);
    m.videoizle();
    m.videoizlendiadmobad();
    EXPECT_EQ(h.prefs().getInt("kacvideo"), 100);
    EXPECT_EQ(h.prefs().getString("hangiarabalaracik").substr(13, 1), "1");
    EXPECT_TRUE(menuReloads(h));
}

// The car video opens the second car, the second character of the saved string, and leaves money,
// kacvideo and the money video's offer as they were.
TEST(MenuVideos, ACarVideoGivesTheCarOnShowWithoutMoney) {
    SceneHarness h;
    openMenu(h, {}, [](engine::PrefsStore& p) { p.setInt("money", 50); });
    UIManagerMenu& m = menu(h);
    m.arabadegistir(2);
    m.arabavideosuizle();
    m.videoizlendiadmobad();
    EXPECT_EQ(h.prefs().getString("hangiarabalaracik"), "110000000000000000");
    EXPECT_EQ(h.prefs().getInt("money"), 50);
    EXPECT_EQ(h.prefs().getInt("kacvideo"), 0);
    EXPECT_TRUE(m.videoreklambikere) << "a car video leaves the money video on offer";
    // The purchase panel's video pays money even right after a car video.
    m.inappremoveads();
    // Payment depends on which kind of video was asked for last. A car request left standing would
    // give a car again; here the purchase panel's choice replaces it, and 50 becomes 1050.
    m.videoizlendiadmobad();
    EXPECT_EQ(h.prefs().getInt("money"), 1050);
}

TEST(SocialRewards, EachIsPaidOnceAndOpensItsPage) {
    struct Case { const char* button; void (UIManagerMenu::*press)(); const char* key; int reward; LinkRole page; } cases[] = {
        {"facebooklike", &UIManagerMenu::facebooklike, "facebookbutton", 5000, LinkRole::SocialPage},
        {"youtobebutton", &UIManagerMenu::youtobebutton, "youtubebutton", 3000, LinkRole::VideoChannel},
    };
    for (const Case& c : cases) {
        SceneHarness h;
        openMenu(h);
        UIManagerMenu& m = menu(h);
        // The buttons can be tapped only while this panel is open, and the half second lets it
        // settle before the tap.
        m.hediyebutton();  // the gift panel, where the two buttons sit
        h.seconds(0.5);
        tapAndSettle(h, c.button);
        EXPECT_FALSE(interactable(h, c.button));
        (m.*c.press)();  // a second press that got through anyway
        EXPECT_EQ(h.prefs().getInt("money"), c.reward);
        EXPECT_EQ(h.prefs().getInt(c.key), 1);
        // Both presses open the page although only the first pays: the saved key guards the
        // reward, not the link.
        EXPECT_EQ(h.links().opened, (std::vector<LinkRole>{c.page, c.page}));
        h.load(2);  // a later visit: the key stays, so nothing more is paid
        h.frame();
        (menu(h).*c.press)();
        EXPECT_EQ(h.prefs().getInt("money"), c.reward);
    }
}

TEST(RatePrompt, ShowsAtTheSecondFourthAndSixthStartUntilAccepted) {
    // Menu starts before this one -> whether the garage's next step shows the prompt. The
    // handlers run at once, before the city step's scene change.
    SceneHarness h;
    // Opens a new menu on the same harness for each call, so money and rateyapildimi carry over
    // from one start to the next. The argument is the number of earlier starts: 1 stands for the
    // second start, 3 for the fourth. The first garagebutton opens the garage and the second is
    // the step that may show the prompt.
    auto promptAt = [&](int earlierStarts) {
        openMenu(h, {}, [&](engine::PrefsStore& p) { p.setInt("menukacincigiris", earlierStarts); });
        menu(h).garagebutton();
        menu(h).garagebutton();
        return active(h, "ratepleaseobject");
    };
    EXPECT_FALSE(promptAt(0));
    EXPECT_TRUE(promptAt(1));
    // Dismissing pays nothing and writes no key, which is what lets the prompt return at the
    // fourth start.
    menu(h).ratepleasekapat();
    EXPECT_FALSE(active(h, "ratepleaseobject"));
    EXPECT_EQ(h.prefs().getInt("money"), 0);
    EXPECT_FALSE(h.prefs().hasKey("rateyapildimi"));
    EXPECT_FALSE(promptAt(2));
    EXPECT_TRUE(promptAt(3)) << "back after a dismissal";
    menu(h).ratepleaseokey();
    EXPECT_FALSE(active(h, "ratepleaseobject"));
    EXPECT_EQ(h.prefs().getInt("money"), 30000);
    EXPECT_EQ(h.prefs().getInt("rateyapildimi"), 1);
    EXPECT_EQ(h.links().opened.back(), LinkRole::StorePage);
    EXPECT_FALSE(promptAt(5)) << "never again once accepted";
    // The handler is called without a prompt on screen, so the saved key alone has to stop a
    // second 30000.
    menu(h).ratepleaseokey();
    EXPECT_EQ(h.prefs().getInt("money"), 30000) << "the rating reward is paid once";
}

// The plain rate button opens the store page and leaves rateyapildimi unset. multiplayerpaneli
// opens the same page and does set the key, the one the rating prompt uses, yet pays nothing.
TEST(StorePage, RateAndMoreGamesOpenPagesWithoutPaying) {
    SceneHarness h;
    openMenu(h);
    tapAndSettle(h, "ratebutton");
    EXPECT_FALSE(h.prefs().hasKey("rateyapildimi"));
    menu(h).multiplayerpaneli();
    EXPECT_TRUE(h.prefs().hasKey("rateyapildimi"));
    tapAndSettle(h, "moregamesbutton");
    EXPECT_EQ(h.links().opened, (std::vector<LinkRole>{LinkRole::StorePage, LinkRole::StorePage, LinkRole::PublisherPage}));
    EXPECT_EQ(h.prefs().getInt("money"), 0);
}

TEST(Sharing, EachTargetSharesAPictureWithItsTexts) {
    SceneHarness h;
    openMenu(h);
    UIManagerMenu& m = menu(h);
    tapAndSettle(h, "garagebutton");
    tapAndSettle(h, "sharebutton");
    EXPECT_TRUE(m.shareiconacikmi);
    EXPECT_EQ(m.hangimenu, 2);
    EXPECT_EQ(m.sharebutton2anim->lastPlayed(), "sharebutton2duzu");
    // Tried before any app is installed: the button has to stop before the capture, or a picture
    // would be taken with nowhere to go.
    tapAndSettle(h, "sharebuttonfacebook");
    EXPECT_TRUE(h.sharing().captures.empty()) << "no Facebook app: nothing happens";
    h.sharing().installed.insert("com.facebook.katana");
    for (const char* b : {"sharebuttonfacebook", "sharebuttonwhatsapp", "sharebutton2"}) tapAndSettle(h, b);
    ASSERT_EQ(h.sharing().captures.size(), 3u);
    // Captures finish later than the taps, so all three are waiting here and are completed
    // together. The shares come out in the order of the taps, which the indexes below rely on.
    h.sharing().finishCaptures({"/pictures/nearmiss-0001.png", 1280, 720});
    ASSERT_EQ(h.sharing().shared.size(), 3u);
    EXPECT_EQ(h.sharing().shared[0].target, ShareTarget::Facebook);
    EXPECT_EQ(h.sharing().shared[1].target, ShareTarget::WhatsApp);
    EXPECT_EQ(h.sharing().shared[1].text, "Google Play & App Store");
    EXPECT_EQ(h.sharing().shared[2].target, ShareTarget::Chooser);
    EXPECT_EQ(h.sharing().shared[2].title, "Google Play & App Store");
    EXPECT_EQ(h.sharing().shared[2].text, "Download now");
    EXPECT_EQ(h.sharing().shared[2].path, "/pictures/nearmiss-0001.png");
    EXPECT_EQ(h.sharing().returns.size(), 1u) << "only the chooser waits for the player's return";
    tapAndSettle(h, "backbutton");
    EXPECT_FALSE(m.shareiconacikmi);
}

// The silent attempt comes first, and the interactive dialog follows only if it fails. A known
// player is signed in after "silent" alone; an unknown one gets both calls and is signed in only
// by accepting.
TEST(SignIn, FirstMenuStartOnlySilentFirstThenInteractive) {
    struct Case { bool known, accepts; std::vector<std::string> calls; bool signedIn; } cases[] = {
        {true, false, {"silent"}, true},
        {false, true, {"silent", "interactive"}, true},
        {false, false, {"silent", "interactive"}, false},
    };
    for (const Case& c : cases) {
        SceneHarness h;
        h.games().knownPlayer = c.known;
        h.games().acceptsSignIn = c.accepts;
        openMenu(h, {.afterIntro = false}, [](engine::PrefsStore& p) { p.setInt("starttobeginmi", 1); });
        // Answers are held back until this call, so the menu is already standing on its intro when
        // they arrive, and the badge must wait.
        h.games().deliver();
        h.frame();
        UIManagerMenu& m = menu(h);
        EXPECT_EQ(h.games().calls, c.calls);
        EXPECT_FALSE(active(h, "iconplaygamesobject")) << "nothing over the intro's touch prompt";
        // A touch ends the intro and brings the main panel; only then may the badge, the name and
        // the picture appear.
        h.touch(engine::InputEvent::Type::TouchDown, 1, {640, 400});
        h.touch(engine::InputEvent::Type::TouchUp, 1, {640, 400});
        h.seconds(0.5);
        EXPECT_EQ(active(h, "iconplaygamesobject"), c.signedIn) << "with the main panel";
        EXPECT_EQ(m.nameplaygames->text, c.signedIn ? "Ayla" : "");
        EXPECT_EQ(m.m_userAvatar->hasPicture(), c.signedIn);
        EXPECT_EQ(m.googleplaybaglimi(), c.signedIn);
        // Emptied so that the check below sees only what the second menu start asks for, which
        // must be nothing, even for a player who declined.
        h.games().calls.clear();
        h.load(2);  // a later menu start of the same launch
        h.frame();
        h.games().deliver();
        EXPECT_TRUE(h.games().calls.empty());
    }
}

// The badge is seen with the main panel only: not over the intro, the settings, the wheel's
// panel or the shop, and nothing it covers is text or a button.
TEST(SignIn, TheBadgeShowsOnlyWithTheMainPanelAndCoversNothing) {
    SceneHarness h;
    h.games().knownPlayer = true;
    openMenu(h, {}, {});
    // Supplies the account name directly, so the badge is up without going through the first
    // start's sign-in.
    menu(h).UpdateUIWithAccount("Ayla");
    h.seconds(0.5);
    ASSERT_TRUE(active(h, "iconplaygamesobject"));
    const engine::Rect badge = h.object("iconplaygamesobject")->getComponent<engine::RectTransform>()->screenRect();
    for (const char* other : {"garagebutton", "multiplayerpaneliac", "gunlukgiris", "girispanel", "servicebuttons"}) {
        const engine::Rect r = h.object(other)->getComponent<engine::RectTransform>()->screenRect();
        // Two rectangles are apart when one ends before the other begins, on either axis. Edges
        // that touch count as apart: a badge ending at x 100 passes beside a button starting at
        // 100.
        const bool apart = badge.x + badge.w <= r.x || r.x + r.w <= badge.x || badge.y + badge.h <= r.y || r.y + r.h <= badge.y;
        EXPECT_TRUE(apart) << other;
    }
    for (const char* panel : {"settingbuton", "gunlukgiris", "inappbutton"}) {
        tapAndSettle(h, panel);
        // The badge may be hidden, or it may stay active while the shop is open over it; both
        // count as not seen.
        const bool covered = !active(h, "iconplaygamesobject") || active(h, "inappobject");
        EXPECT_TRUE(covered) << panel;
        // Each panel has its own close button, so the loop taps whichever is active and works for
        // all three panels.
        for (const char* close : {"settingbutontersi", "gunlukgiristersi", "inappcarpi"})
            if (active(h, close)) tapAndSettle(h, close);
        EXPECT_TRUE(active(h, "iconplaygamesobject")) << "back with the main panel after " << panel;
    }
}

TEST(SignIn, AnAnswerAfterTheMenuIsGoneChangesNothing) {
    SceneHarness h;
    h.games().acceptsSignIn = true;
    openMenu(h, {.afterIntro = false}, [](engine::PrefsStore& p) { p.setInt("starttobeginmi", 1); });
    // The scene changes while the silent answer is still on its way. The player would accept a
    // dialog, so a handler that went on without its menu would show up as an "interactive" call.
    h.load(1);
    h.frame();
    h.games().deliver();  // must not touch the freed menu
    EXPECT_EQ(h.games().calls, std::vector<std::string>{"silent"}) << "no dialog for a menu that has gone";
    EXPECT_EQ(h.find<UIManagerMenu>(), nullptr);
}

TEST(SignIn, LeaderboardButtonOpensTheServicesScreen) {
    SceneHarness h;
    openMenu(h);
    tapAndSettle(h, "leaderbordgoster");
    // The whole list is compared, so this also shows that opening the menu this way asks for no
    // sign-in of its own.
    EXPECT_EQ(h.games().calls, std::vector<std::string>{"leaderboards"});
}

}  // namespace
