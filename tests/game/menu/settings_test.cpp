// The settings panel: saved choices applied at menu start, the sliders saved apart, the switches
// and graphics applied at once, the language stepping and its service, steering for the next run
// and the player's own control settings.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "engine/input/input.h"
#include "engine/render/render.h"
#include "game/run/velocitytest.h"
#include "menu_rest_fixture.h"
#include "support/wide_int_store.h"

using namespace menutest;

namespace {

// The music source is left out because its own switch and slider drive it. The pointers belong to
// the menu passed in, so a test that reloads the scene calls this again with the new menu.
std::vector<engine::AudioSource*> effects(UIManagerMenu& m) {
    return {m.clicksound, m.cashsound, m.errorsound, m.casinosound, m.award1sound, m.award2sound};
}

TEST(Settings, SavedChoicesApplyWhenTheMenuStarts) {
    struct Case { int music, sound, graphics; } cases[] = {{1, 1, 1}, {0, 1, 0}, {1, 0, 1}, {0, 0, 0}};
    for (const Case& c : cases) {
        SceneHarness h;
        // Starts from the level opposite to the saved one, so the check below passes only if the
        // menu applied the choice: with 1 saved the level begins at 0 and must become 1.
        engine::QualitySettings::setLevel(1 - c.graphics);
        openMenuAfterIntro(h, [&](engine::PrefsStore& p) {
            p.setInt("muzikacikmi", c.music);
            p.setInt("sesacikmi", c.sound);
            p.setInt("goruntukalitesiiyimi", c.graphics);
        });
        UIManagerMenu& m = menu(h);
        EXPECT_EQ(m.music->mute, c.music == 0);
        for (auto* s : effects(m)) EXPECT_EQ(s->mute, c.sound == 0);
        EXPECT_EQ(engine::QualitySettings::level(), c.graphics);
        // Comparing two booleans checks both directions: the highlight must be there for a saved 1
        // and must be absent for a saved 0.
        EXPECT_EQ(m.graphicgoodimage->color == engine::Color::fromBytes(251, 165, 0), c.graphics == 1);
    }
}

TEST(Settings, NoSavedKeysLeaveTheScenesValues) {
    SceneHarness h;
    openMenuAfterIntro(h);
    UIManagerMenu& m = menu(h);
    // With nothing saved the sliders take their positions from the audio sources, not the other
    // way round.
    EXPECT_FLOAT_EQ(m.mSlider->value(), m.music->volume);
    EXPECT_FLOAT_EQ(m.sSlider->value(), m.clicksound->volume);
    // Placing the sliders at start must not count as a choice by the player, so neither key may
    // appear in the store.
    EXPECT_FALSE(h.prefs().hasKey("mSlider"));
    EXPECT_FALSE(h.prefs().hasKey("sSlider"));
    EXPECT_FALSE(m.music->mute);
}

TEST(Settings, TheTwoSlidersAreSavedApartAndComeBackAfterARestart) {
    SceneHarness h;
    openMenuAfterIntro(h);
    tapAndSettle(h, "settingbuton");
    menu(h).sSlider->setValue(0.3f);
    EXPECT_FLOAT_EQ(h.prefs().getFloat("sSlider"), 0.3f);
    // Moving one slider must leave the other's key unwritten, or a volume nobody chose would be
    // restored at the next start.
    EXPECT_FALSE(h.prefs().hasKey("mSlider"));
    for (auto* s : effects(menu(h))) EXPECT_FLOAT_EQ(s->volume, 0.3f);
    // The volume before the move. The later check that it was not 0.8 already shows that the 0.8
    // found after the reload comes from the store and not from the scene's own value.
    const float music = menu(h).music->volume;
    menu(h).mSlider->setValue(0.8f);
    EXPECT_FLOAT_EQ(h.prefs().getFloat("mSlider"), 0.8f);
    EXPECT_FLOAT_EQ(h.prefs().getFloat("sSlider"), 0.3f);
    EXPECT_NE(music, 0.8f);
    // The store outlives the scene, while the menu is created anew. That is why menu(h) is looked
    // up on each use here and not kept in a reference across the load.
    h.load(2);  // the menu again
    h.frame();
    EXPECT_FLOAT_EQ(menu(h).sSlider->value(), 0.3f);
    EXPECT_FLOAT_EQ(menu(h).mSlider->value(), 0.8f);
    EXPECT_FLOAT_EQ(menu(h).music->volume, 0.8f);
    for (auto* s : effects(menu(h))) EXPECT_FLOAT_EQ(s->volume, 0.3f);
}

TEST(Settings, SavedVolumesOutsideTheSliderAreBroughtIntoIt) {
    // The sliders run from 0 to 1, so a stored 5 is applied as 1 and a stored -2 as 0, while 0.4
    // passes through unchanged.
    struct Case { float stored, applied; } cases[] = {{5, 1}, {-2, 0}, {0.4f, 0.4f}};
    for (const Case& c : cases) {
        SceneHarness h;
        openMenuAfterIntro(h, [&](engine::PrefsStore& p) {
            p.setFloat("mSlider", c.stored);
            p.setFloat("sSlider", c.stored);
        });
        EXPECT_FLOAT_EQ(menu(h).music->volume, c.applied) << c.stored;
        EXPECT_FLOAT_EQ(menu(h).clicksound->volume, c.applied) << c.stored;
        EXPECT_FLOAT_EQ(menu(h).mSlider->value(), c.applied) << c.stored;
    }
}

TEST(Settings, SwitchesAndGraphicsApplyAtOnceAndAreSaved) {
    SceneHarness h;
    openMenuAfterIntro(h);
    tapAndSettle(h, "settingbuton");
    EXPECT_TRUE(active(h, "panel2setting"));
    tapAndSettle(h, "musicclose");
    EXPECT_TRUE(menu(h).music->mute);
    EXPECT_EQ(h.prefs().getInt("muzikacikmi"), 0);
    tapAndSettle(h, "soundclose");
    // Turning the effects off shows in three places that must agree: the saved key, the menu's
    // digersesler flag and the mute of each effect source.
    EXPECT_EQ(h.prefs().getInt("sesacikmi"), 0);
    EXPECT_FALSE(menu(h).digersesler);
    for (auto* s : effects(menu(h))) EXPECT_TRUE(s->mute);
    tapAndSettle(h, "graphicfast");
    EXPECT_EQ(engine::QualitySettings::level(), 0);
    EXPECT_EQ(h.prefs().getInt("goruntukalitesiiyimi"), 0);
    // The way back: each opposite button must undo its partner, so that neither state can be
    // entered without a way out.
    tapAndSettle(h, "musicopen");
    tapAndSettle(h, "soundopen");
    tapAndSettle(h, "graphicgood");
    EXPECT_FALSE(menu(h).music->mute);
    for (auto* s : effects(menu(h))) EXPECT_FALSE(s->mute);
    EXPECT_EQ(engine::QualitySettings::level(), 1);
    EXPECT_EQ(h.prefs().getInt("muzikacikmi"), 1);
    tapAndSettle(h, "settingbutontersi");
    EXPECT_FALSE(active(h, "panel2setting"));
    EXPECT_TRUE(active(h, "girispanel"));
}

TEST(Settings, LanguageSteppingWrapsAndSwitchesTheServiceAndTheLabels) {
    SceneHarness h;
    // Tables for the first and the last language only, the two that the wrapping steps land on.
    // Differing texts for one key show that the labels were really redrawn.
    h.localisation().tables = {{"en", {{"settings", "Settings"}, {"language_name", "English"}}},
                               {"ru", {{"settings", "Настройки"}, {"language_name", "Русский"}}}};
    openMenuAfterIntro(h);
    UIManagerMenu& m = menu(h);
    const int n = int(m.dilcodes.size());
    ASSERT_EQ(n, 8);
    tapAndSettle(h, "settingbuton");
    tapAndSettle(h, "dilsola");  // left from the first is the last
    // One step left from index 0 gives 7, the last of the eight, and not -1.
    EXPECT_EQ(m.kacincidil, n - 1);
    EXPECT_EQ(h.localisation().language(), m.dilcodes.back());
    EXPECT_EQ(h.prefs().getInt("language"), n - 1);
    EXPECT_EQ(m.dilismi->text, "Русский");
    EXPECT_EQ(h.object("settingsbaslik")->getComponent<engine::Text>()->text, "Настройки");
    // The newly chosen flag must be shown and the previous one hidden, as the flags are separate
    // objects.
    EXPECT_TRUE(m.dilflags.back()->activeSelf());
    EXPECT_FALSE(m.dilflags.front()->activeSelf());
    tapAndSettle(h, "dilsaga");  // right from the last is the first
    EXPECT_EQ(m.kacincidil, 0);
    EXPECT_EQ(h.object("settingsbaslik")->getComponent<engine::Text>()->text, "Settings");
    tapAndSettle(h, "dilorta");  // the flag steps like the right arrow
    // Only the index is checked after this step, since the tables above cover just the two ends of
    // the list.
    EXPECT_EQ(m.kacincidil, 1);
}

TEST(Settings, SavedLanguageSwitchesTheServiceAtStartAndOneOutsideTheListIsIgnored) {
    // 2^32 + 7, a hand edit past the int range, used to wrap to 7.
    struct Case { int64_t stored; int index; const char* code; } cases[] = {
        {7, 7, "ru"}, {2, 2, "de"}, {99, 0, "en"}, {-3, 0, "en"}, {(int64_t(1) << 32) + 7, 0, "en"}};
    for (const Case& c : cases) {
        SceneHarness h;
        const bool wide = c.stored > INT_MAX;
        // 4294967303 does not fit the int that setInt takes, and casting it would store 7, a valid
        // language. It therefore goes in through the wide store, installed before the menu opens
        // and reads the key.
        if (wide) WideIntStore::install(h, "language", c.stored);
        openMenuAfterIntro(h, [&](engine::PrefsStore& p) {
            if (!wide) p.setInt("language", int(c.stored));
        });
        EXPECT_EQ(menu(h).kacincidil, c.index) << c.stored;
        EXPECT_EQ(h.localisation().language(), c.code) << c.stored;
        // Exactly one of the eight flags may show, including the first one when the stored index
        // was ignored.
        for (int i = 0; i < 8; ++i) EXPECT_EQ(menu(h).dilflags[size_t(i)]->activeSelf(), i == c.index) << c.stored;
    }
}

TEST(Settings, TiltChosenInTheMenuSteersTheNextRun) {
    SceneHarness h;
    openMenuAfterIntro(h);
    tapAndSettle(h, "settingbuton");
    tapAndSettle(h, "acclerationbutton");
    EXPECT_EQ(h.prefs().getInt("kontrolsensor"), 1);
    // A press colours the image with a red of 241, while a menu start with the same mode saved
    // uses 251, as checked after the reload. The two values are not interchangeable.
    EXPECT_EQ(menu(h).accimage->color, engine::Color::fromBytes(241, 165, 0));
    EXPECT_EQ(menu(h).touchimage->color, engine::Color::fromBytes(255, 255, 225));
    // The choice reaches the run through the store alone: the menu's scene is replaced here, and
    // the run's own component must come up with the saved mode.
    h.load(4);
    h.frame();
    EXPECT_TRUE(h.find<velocitytest>()->kontrolsensormu);
    h.load(2);
    h.frame();
    EXPECT_EQ(menu(h).accimage->color, engine::Color::fromBytes(251, 165, 0));  // the saved mode shows
    // Called directly because the settings panel has not been opened since the reload.
    menu(h).touchbutton();
    EXPECT_EQ(h.prefs().getInt("kontrolsensor"), 0);
    h.load(4);
    h.frame();
    EXPECT_FALSE(h.find<velocitytest>()->kontrolsensormu);
}

TEST(Settings, TiltStrengthCentreAndHandAreSavedForTheRun) {
    SceneHarness h;
    openMenuAfterIntro(h);
    tapAndSettle(h, "settingbuton");
    menu(h).egimsliderobject->setValue(1.5f);
    EXPECT_FLOAT_EQ(h.prefs().getFloat("egimhassasiyeti"), 1.5f);
    // The tilt is set a frame before the tap, and centring then saves the current 0.3 as the new
    // neutral position.
    h.tilt(0.3f);
    h.frame();
    tapAndSettle(h, "egimmerkezle");
    EXPECT_FLOAT_EQ(h.prefs().getFloat("egimmerkezi"), 0.3f);
    h.tilt(1.0f);  // held flat on its side: no tilt would be left to steer with
    h.frame();
    // Taken before the press, so the check is for exactly one more error cue. The refused centre
    // must also leave the earlier 0.3 in the store.
    const uint64_t errors = plays(h, "errorsound");
    tapAndSettle(h, "egimmerkezle");
    EXPECT_EQ(plays(h, "errorsound"), errors + 1);
    EXPECT_FLOAT_EQ(h.prefs().getFloat("egimmerkezi"), 0.3f);
    tapAndSettle(h, "solakbutton");
    EXPECT_EQ(h.prefs().getInt("solakmi"), 1);
    h.load(4);
    h.frame();
    // This refers into the run scene's component, so it may be used only until the next load.
    const run::PlayerControls& c = h.find<velocitytest>()->oyuncukontrolleri;
    EXPECT_FLOAT_EQ(c.egimhassasiyeti, 1.5f);
    EXPECT_FLOAT_EQ(c.egimmerkezi, 0.3f);
    EXPECT_TRUE(c.solakmi);
    h.load(2);
    h.frame();
    // Back in the menu, the slider and the hand's highlight must be rebuilt from the same keys
    // that the run has read.
    EXPECT_FLOAT_EQ(menu(h).egimsliderobject->value(), 1.5f);
    EXPECT_EQ(menu(h).solakimage->color, engine::Color::fromBytes(251, 165, 0));
    menu(h).saglakbutton();
    EXPECT_EQ(h.prefs().getInt("solakmi"), 0);
}

}  // namespace

namespace {

TEST(Settings, ALanguageWithNoTableReadsEnglishAndTheMenuGoesOn) {
    SceneHarness h;
    // English is the only table, so both the saved language and the one stepped to later have to
    // fall back to it.
    h.localisation().tables = {{"en", {{"settings", "Settings"}, {"language_name", "English"}}}};
    openMenuAfterIntro(h, [](engine::PrefsStore& p) { p.setInt("language", 3); });  // "es": no table here
    EXPECT_EQ(menu(h).kacincidil, 3);
    // The service keeps the chosen code although it has no table. Only the texts fall back, so the
    // player's choice is not replaced by English.
    EXPECT_EQ(h.localisation().language(), "es");
    EXPECT_EQ(h.object("settingsbaslik")->getComponent<engine::Text>()->text, "Settings");
    tapAndSettle(h, "settingbuton");
    tapAndSettle(h, "dilsaga");
    EXPECT_EQ(menu(h).kacincidil, 4);
    // Index 4 has no table either, so even the language's own name is read from the English table.
    EXPECT_EQ(menu(h).dilismi->text, "English");
    EXPECT_TRUE(active(h, "panel2setting"));
}

}  // namespace
