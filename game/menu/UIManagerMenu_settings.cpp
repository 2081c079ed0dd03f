// The settings panel: music and sound volumes and switches, graphics quality, the language, the
// steering mode and the player's own control settings. Every choice applies at once and is
// saved; the saved music, sound and graphics choices are also applied when the menu starts.
#include <cmath>

#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render.h"
#include "game/menu/UIManagerMenu.h"
#include "platform/platform.h"
#include "game/menu/settings_rules.h"
#include "game/run/player_controls.h"
#include "game/save/save_keys.h"
#include "game/save/stored_values.h"
#include "game/menu/menu_texts.h"

using namespace engine;
namespace keys = save::keys;

namespace {
// The highlight of a chosen option and of the one not chosen.
constexpr Color kChosen = Color::fromBytes(251, 165, 0, 255);
constexpr Color kNotChosen = Color::fromBytes(255, 255, 255, 255);
// The tilt button's own variants of the same two.
constexpr Color kTiltNotChosen = Color::fromBytes(255, 255, 225, 255);
constexpr Color kTiltChosen = Color::fromBytes(241, 165, 0, 255);

void pick(Image* chosen, Image* other) {
    if (chosen) chosen->color = kChosen;
    if (other) other->color = kNotChosen;
}
}  // namespace

void UIManagerMenu::settingbuton() {
    bannerac();
    clickcal();
    for (auto [a, s] : {std::pair{panel2setting, "panel2settingsduzu"}, {anim, "girispaneltersi"},
                        {anim2, "ustimagetersi"}, {nextanim, "nextbuttontersi"}, {hediyeanim, "hediyebuttontersi"}})
        play(a, s);
}

void UIManagerMenu::settingbutontersi() {
    bannerkapat();
    clickcal();
    for (auto [a, s] : {std::pair{panel2setting, "panel2settingstersi"}, {anim, "girispanelduzu"},
                        {anim2, "ustimageduzu"}, {nextanim, "nextbuttonduzu"}, {hediyeanim, "hediyebuttonduzu"}})
        play(a, s);
}

// ---------------------------------------------------------------- menu start

void UIManagerMenu::setupSettings() {
    // A saved language outside the list is ignored; a good one also switches the service, so
    // the texts come out in the language the flag shows.
    if (Prefs::hasKey(keys::language))
        if (auto k = mainmenu::savedLanguage(save::readInt(keys::language, -1), int(dilcodes.size()))) {
            kacincidil = *k;
            mainmenu::switchLanguage(dilcodes[size_t(kacincidil)]);
            dilayarla();
        }
    showLanguageFlag();
    if (Prefs::hasKey(keys::mSlider))
        if (auto v = mainmenu::savedVolume(Prefs::getFloat(keys::mSlider))) {
            if (music) music->volume = *v;
            if (mSlider) mSlider->setValue(*v);
        }
    if (Prefs::hasKey(keys::sSlider))
        if (auto v = mainmenu::savedVolume(Prefs::getFloat(keys::sSlider))) {
            for (AudioSource* s : {clicksound, cashsound, errorsound, casinosound, award1sound, award2sound})
                if (s) s->volume = *v;
            if (sSlider) sSlider->setValue(*v);
        }
    if (Prefs::hasKey(keys::kontrolsensor)) {
        if (Prefs::getInt(keys::kontrolsensor) != 0) pick(accimage, touchimage);
        else pick(touchimage, accimage);
    }
    const run::PlayerControls controls = run::loadPlayerControls();
    egimhassasiyeti = controls.egimhassasiyeti;
    if (egimsliderobject) egimsliderobject->setValue(egimhassasiyeti);
    if (controls.solakmi) pick(solakimage, saglakimage);
    else pick(saglakimage, solakimage);
    applySavedSettings();
}

namespace {
const platform::DeviceService* device() {
    return Engine::exists() ? Engine::current().findService<platform::DeviceService>() : nullptr;
}
}  // namespace

void UIManagerMenu::showDeviceControls() {
    const platform::DeviceService* d = device();
    show(quitbuttonobject, d && d->quit);
    if (touchtostarttext && d && d->pointer) writeLine(touchtostarttext, mainmenu::text("click_or_touch_to_start"));
}

void UIManagerMenu::quitbutton() {
    clickcal();
    if (const platform::DeviceService* d = device(); d && d->quit) d->quit();
}

// The saved switches take effect at menu start too, not only when the player changes them.
void UIManagerMenu::applySavedSettings() {
    digersesler = sesacikmi;
    if (music) music->mute = !muzikacikmi;
    for (AudioSource* s : {clicksound, cashsound, errorsound, casinosound, award1sound, award2sound})
        if (s) s->mute = !sesacikmi;
    QualitySettings::setLevel(goruntukalitesiiyimi ? 1 : 0);
    if (muzikacikmi) pick(musicopenimage, musicloseimage);
    else pick(musicloseimage, musicopenimage);
    if (sesacikmi) pick(soundopenimage, soundcloseimage);
    else pick(soundcloseimage, soundopenimage);
    if (goruntukalitesiiyimi) pick(graphicgoodimage, graphicfastimage);
    else pick(graphicfastimage, graphicgoodimage);
}

// ---------------------------------------------------------------- volumes and switches

void UIManagerMenu::musicslider() {
    if (!mSlider) return;
    if (music) music->volume = mSlider->value();
    Prefs::setFloat(keys::mSlider, mSlider->value());
}

void UIManagerMenu::soundslider() {
    if (!sSlider) return;
    for (AudioSource* s : {clicksound, cashsound, errorsound, casinosound, award1sound, award2sound})
        if (s) s->volume = sSlider->value();
    Prefs::setFloat(keys::sSlider, sSlider->value());
}

void UIManagerMenu::musicopen() {
    muzikacikmi = true;
    if (music) music->mute = false;
    Prefs::setInt(keys::muzikacikmi, 1);
    pick(musicopenimage, musicloseimage);
}

void UIManagerMenu::musicclose() {
    muzikacikmi = false;
    if (music) music->mute = true;
    Prefs::setInt(keys::muzikacikmi, 0);
    pick(musicloseimage, musicopenimage);
}

void UIManagerMenu::soundopen() {
    sesacikmi = digersesler = true;
    for (AudioSource* s : {clicksound, cashsound, errorsound, casinosound, award1sound, award2sound})
        if (s) s->mute = false;
    Prefs::setInt(keys::sesacikmi, 1);
    pick(soundopenimage, soundcloseimage);
}

void UIManagerMenu::soundclose() {
    sesacikmi = digersesler = false;
    for (AudioSource* s : {clicksound, cashsound, errorsound, casinosound, award1sound, award2sound})
        if (s) s->mute = true;
    Prefs::setInt(keys::sesacikmi, 0);
    pick(soundcloseimage, soundopenimage);
}

void UIManagerMenu::graphicfast() {
    goruntukalitesiiyimi = false;
    QualitySettings::setLevel(0);
    Prefs::setInt(keys::goruntukalitesiiyimi, 0);
    pick(graphicfastimage, graphicgoodimage);
}

void UIManagerMenu::graphicgood() {
    goruntukalitesiiyimi = true;
    QualitySettings::setLevel(1);
    Prefs::setInt(keys::goruntukalitesiiyimi, 1);
    pick(graphicgoodimage, graphicfastimage);
}

// ---------------------------------------------------------------- language

namespace {
void changeLanguage(UIManagerMenu& m, int index) {
    m.kacincidil = index;
    if (!m.dilcodes.empty()) mainmenu::switchLanguage(m.dilcodes[size_t(index)]);
    Prefs::setInt(keys::language, index);
    m.dilayarla();
    m.showLanguageFlag();
}
}  // namespace

void UIManagerMenu::dilsaga() { changeLanguage(*this, mainmenu::nextLanguage(kacincidil, int(dilcodes.size()))); }
void UIManagerMenu::dilorta() { dilsaga(); }
void UIManagerMenu::dilsola() { changeLanguage(*this, mainmenu::previousLanguage(kacincidil, int(dilcodes.size()))); }

// The flag of the current language shows on the language button, with the language's own name.
void UIManagerMenu::showLanguageFlag() {
    for (size_t i = 0; i < dilflags.size(); ++i)
        if (dilflags[i]) dilflags[i]->setActive(int(i) == kacincidil);
    if (dilismi) dilismi->text = mainmenu::text("language_name");
}

// ---------------------------------------------------------------- steering

void UIManagerMenu::acclerationbutton() {
    Prefs::setInt(keys::kontrolsensor, 1);
    clickcal();
    if (touchimage) touchimage->color = kTiltNotChosen;
    if (accimage) accimage->color = kTiltChosen;
}

void UIManagerMenu::touchbutton() {
    Prefs::setInt(keys::kontrolsensor, 0);
    clickcal();
    if (touchimage) touchimage->color = kChosen;
    if (accimage) accimage->color = kNotChosen;
}

void UIManagerMenu::egimslider() {
    if (!egimsliderobject) return;
    egimhassasiyeti = run::savedTiltSensitivity(egimsliderobject->value()).value_or(run::kTiltSensitivityDefault);
    Prefs::setFloat(keys::egimhassasiyeti, egimhassasiyeti);
}

// Takes the device's tilt now as straight ahead; a tilt past the limit is refused with the
// error sound, since it would leave too little tilt to steer with.
void UIManagerMenu::egimmerkezle() {
    std::optional<float> centre = run::acceptedTiltCentre(Input::acceleration().x);
    if (!centre) {
        playSound(errorsound);
        return;
    }
    clickcal();
    Prefs::setFloat(keys::egimmerkezi, *centre);
}

void UIManagerMenu::solakbutton() {
    clickcal();
    Prefs::setInt(keys::solakmi, 1);
    pick(solakimage, saglakimage);
}

void UIManagerMenu::saglakbutton() {
    clickcal();
    Prefs::setInt(keys::solakmi, 0);
    pick(saglakimage, solakimage);
}
