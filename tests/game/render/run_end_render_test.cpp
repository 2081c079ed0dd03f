// The screens of a run's end drawn through Mesa, on a wide and a small phone: the game-over
// screen while its money counts up and when it has counted (with the broken glass of a crash
// and the four-times offer), after a finish, the continue offer, the pause menu and the wager
// result.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/physics/physics.h"
#include "platform/config/config.h"
#include "game/run/velocitytest.h"
#include "game/services/AdmobAds.h"
#include "game/traffic/pool_index.h"
#include "render_fixture.h"

using namespace engine;

namespace {

using rendertest::accent;
using rendertest::Picture;
using rendertest::white;

bool money(int r, int g, int b) { return r > 225 && g > 190 && g < 235 && b < 110; }

struct Size {
    int width, height;
};

class RunEndRender : public rendertest::RenderFixture, public ::testing::WithParamInterface<Size> {
protected:
    void SetUp() override {
        width = GetParam().width;
        height = GetParam().height;
        RenderFixture::SetUp();
    }
    // A level with its traffic, rewards to the run; `videoReady` loads a rewarded video.
    void startRun(bool videoReady, int mode = 0, double drive = 4) {
        h.prefs().setInt("kacinciaraba", 7);
        h.prefs().setInt("kontrolsensor", 0);
        h.load(0);
        h.frame();
        AdmobAds::Instance->bolumayarla(0);
        if (videoReady) h.ads().rewarded.finishLoad();
        h.prefs().setInt("multiplayeroyunmu", mode);
        h.prefs().setInt("hangimulti", 5);
        h.load(5);
        h.frame();
        vt = h.find<velocitytest>();
        ASSERT_NE(vt, nullptr);
        vt->hizdugmesipress(true);
        h.seconds(drive);  // under way, with traffic around
    }
    void crash() {
        for (auto& obj : h.scene().objects())
            if (obj->tag() == "trafikarabalar" && traffic::poolIndexFromName(obj->name()) == 2) {
                Collision c;
                c.other = obj.get();
                c.impulse = {0, 0, 40000};
                vt->onCollisionEnter(c);
                return;
            }
    }
    void countUp() {
        for (int i = 0; i < 20 * 60 && !vt->countUpFinished; ++i) h.frame();
        h.seconds(0.5);  // the buttons come in
    }
    // Draws at both sizes' names: "NAME" at 1280x720, "NAME_800x480" on the small phone.
    Picture shot(const std::string& name) { return draw(width == 1280 ? name : name + "_800x480"); }
    velocitytest* vt = nullptr;
};

TEST_P(RunEndRender, TheGameOverRowsComeInAndTheMoneyCountsUp) {
    startRun(false, 0, 9);
    vt->toplamcombosayisi = 4;  // a run with something in every row
    vt->highspeedtotal = 6.4f;
    vt->totalscore = 400;
    vt->kalanzaman = 0.01f;
    h.seconds(4.6);
    ASSERT_TRUE(vt->totalmoney > 0);
    ASSERT_FALSE(vt->countUpFinished);
    Picture p = shot("run_gameover_counting");
    EXPECT_GT(p.count(rectOf("gameovertexts9"), money), 40) << "the money counting in gold";
    EXPECT_GT(p.count(rectOf("gameoverbaslik"), white), 200) << "the heading";
    EXPECT_FALSE(h.object("mainmenu")->activeSelf()) << "buttons come at the end";
}

TEST_P(RunEndRender, ACrashBreaksTheGlassAndOffersFourTimesTheMoney) {
    startRun(true);
    crash();
    h.seconds(1);
    Picture offer = shot("run_continue_offer");
    EXPECT_GT(offer.count(rectOf("videoiconartionbutton"), accent), 5000) << "watch for 60 s";
    auto grey = [](int r, int g, int b) { return r > 150 && g > 150 && b > 170; };
    EXPECT_GT(offer.count(rectOf("nothanksbuttonyazi"), grey), 50) << "no thanks";
    h.tap("nothanksbutton");
    countUp();
    Picture p = shot("run_gameover_crash");
    EXPECT_GT(p.count(rectOf("ikikatkazan"), accent), 5000) << "the four-times button";
    EXPECT_GT(p.count(rectOf("mainmenuyazi"), white), 100);
    EXPECT_GT(p.count(rectOf("restartbuttonyazi"), white), 100);
    // The cracks show through the dimmed screen above the panel: that strip lightens where they run.
    h.object("kirikcam")->setActive(false);
    const Picture bare = draw();
    const Rect panel = rectOf("gameoverpanel");
    int lighter = 0;
    for (int y = 0; y < int(panel.y); ++y)
        for (int x = 0; x < p.w; ++x) {
            const size_t i = (size_t(y) * p.w + x) * 3;
            lighter += p.rgb[i] + p.rgb[i + 1] + p.rgb[i + 2] > bare.rgb[i] + bare.rgb[i + 1] + bare.rgb[i + 2] + 90;
        }
    EXPECT_GT(lighter, 200) << "cracks";
}

TEST_P(RunEndRender, AFinishSaysTheCityIsDoneAndWhereTheNextOneIsChosen) {
    h.prefs().setInt("kacinciharitaoynanan", 1);
    h.prefs().setInt("kacinciharitaacik", 1);
    startRun(false, 0, 9);
    vt->toplamcombosayisi = 3;
    vt->highspeedtotal = 4.2f;
    vt->rb->teleport({299.5f, 0, vt->gidilecekmesafe * 1000});
    h.frame();
    countUp();
    Picture p = shot("run_gameover_finish");
    EXPECT_GT(p.count(rectOf("gameoverbaslik"), white), 200) << "the headline";
    auto green = [](int r, int g, int b) { return g > 170 && r < 140 && b < 160; };
    EXPECT_GT(p.count(rectOf("nexticon"), green), 150) << "the next city's line";
    EXPECT_GT(p.count(rectOf("mainmenuyazi"), white), 100) << "the way to the map";
}

TEST_P(RunEndRender, ThePauseMenuOffersContinueRestartAndTheMenu) {
    startRun(false);
    h.tap("pausebutton");
    h.seconds(0.6);
    Picture p = shot("run_pause_menu");
    EXPECT_GT(p.count(rectOf("pausecontiune"), accent), 5000);
    EXPECT_GT(p.count(rectOf("pauserestartyazi"), white), 100);
    EXPECT_GT(p.count(rectOf("pausemainmenuyazi"), white), 100);
    EXPECT_FALSE(h.object("gameplaycanvas")->activeSelf());
}

TEST_P(RunEndRender, TheWagerResultShowsBothPurses) {
    startRun(false, 3);
    vt->rb->teleport({299.5f, 0, 5000});
    h.frame();
    countUp();
    Picture p = shot("run_wager_result");
    EXPECT_EQ(vt->multiaraba1text->text, "10000");
    EXPECT_GT(p.count(rectOf("multiaraba1text"), money), 100) << "the player's purse";
    EXPECT_GT(p.count(rectOf("gameovertexts10"), accent), 200) << "the result";
}

// Lost to a shipped rival who crossed the line long before: its name and time in its row, the
// player's time in the other, the pot on its side.
TEST_P(RunEndRender, ALostWagerRaceShowsTheRivalsNameAndBothTimes) {
    std::ifstream in(platform::assetDirectory() + "/rivals/jonas.rival", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    h.matchmaking().offer("shipped:jonas", bytes.str());
    h.prefs().setString("multiplayerrakip", "shipped:jonas");
    startRun(false, 3);
    ASSERT_TRUE(vt->rakip);
    vt->yarissaati = 161.5;
    vt->rb->teleport({299.5f, 0, 5000});
    h.frame();
    countUp();
    Picture p = shot("run_wager_lost");
    EXPECT_FALSE(vt->multiplayerkimkazandi);
    EXPECT_EQ(vt->multiaraba2text->text, "10000");
    EXPECT_EQ(vt->multiaraba2ad->text, "Jonas");
    EXPECT_EQ(vt->multiaraba2sure->text, "2:12.91");
    EXPECT_EQ(vt->multiaraba1sure->text.substr(0, 4), "2:41");
    EXPECT_GT(p.count(rectOf("multiplayerarac2yazi"), white), 80) << "the rival's name";
    EXPECT_GT(p.count(rectOf("multiplayerarac2sure"), [](int r, int g, int b) { return r > 150 && g > 150 && b > 170; }), 40)
        << "the rival's time";
    EXPECT_GT(p.count(rectOf("multiaraba2text"), money), 100) << "the pot on the rival's side";
}

INSTANTIATE_TEST_SUITE_P(Sizes, RunEndRender, ::testing::Values(Size{1280, 720}, Size{800, 480}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
