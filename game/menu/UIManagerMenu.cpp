// Creation, start-up and per-frame steps of the menu controller, its money operations and
// sound cues.
#include "game/menu/UIManagerMenu.h"
#include "game/menu/menu_texts.h"

#include <climits>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "game/save/save_formats.h"
#include "platform/localisation/localisation.h"
#include "platform/overlay/overlay.h"
#include "game/save/stored_values.h"
#include "game/save/save_keys.h"
#include "game/services/AdmobAds.h"

using namespace engine;
namespace keys = save::keys;

UIManagerMenu* UIManagerMenu::Instance = nullptr;
// Being static, the car selection and the ownership list outlive a menu object: the next menu's
// loadSavedState still finds the last hangiaraba and reads that car's colours.
int UIManagerMenu::hangiaraba = 1;
int UIManagerMenu::kullanilanaraba = 0;
std::vector<int> UIManagerMenu::hangiarabalaracik;
std::string UIManagerMenu::hangiarabalaracikstring;
std::vector<std::string> UIManagerMenu::aracfiyatlari;

namespace {
// The price shown for each car, "." as the thousands separator; car 1 is never sold.
const char* const kShownPrices[18] = {"0",       "4.000",   "7.000",   "10.000",  "13.000",  "20.000",
                                      "30.000",  "35.000",  "50.000",  "60.000",  "70.000",  "90.000",
                                      "110.000", "120.000", "150.000", "200.000", "250.000", "300.000"};

}  // namespace

// Gives the static members their initial values again, since destroying a menu resets none of them
// but Instance.
void UIManagerMenu::resetProcessState() {
    Instance = nullptr;
    hangiaraba = 1;
    kullanilanaraba = 0;
    hangiarabalaracik.clear();
    hangiarabalaracikstring.clear();
    aracfiyatlari.clear();
}

// ---------------------------------------------------------------- creation
// A menu start is one game event: everything it writes (the idle mode, a cut-off run's or
// spin's payment, the visit count, the launch's first-menu mark) goes in one commit.
void UIManagerMenu::awake() {
    Prefs::transaction([&] {
        loadSavedState();
        // The mark is read before it is written; in the other order this would be false for every
        // menu. start uses the result to choose between the sign-in and the main panel.
        firstMenuOfLaunch = Prefs::getInt(keys::starttobeginmi) != 2;
        if (firstMenuOfLaunch) Prefs::setInt(keys::starttobeginmi, 2);
    });
    // Runs after the transaction has returned, so it is not part of the commit above.
    scheduleStartReminder();
}

// The order matters. The ownership list must be filled before the car in use is checked against it
// and before loadVideoCount sets an entry in it. The balance must be read before a cut-off run is
// paid, because moneydatabase adds to the stored and the shown balance separately, and a later
// read would replace the field it had just raised.
void UIManagerMenu::loadSavedState() {
    Prefs::setInt(keys::multiplayeroyunmu, 2);
    Prefs::setInt(keys::kacinciaraba, 1);
    if (!Prefs::hasKey(keys::money)) Prefs::setInt(keys::money, 0);
    Instance = this;
    // Both slots hold a plain pointer to this menu, so onDestroy or the destructor has to empty
    // them before the object is gone.
    rewards::setReceiver(rewards::Slot::Menu, this);
    garage::setHost(this);

    if (aracfiyatlaritextobject) aracfiyatlaritext = aracfiyatlaritextobject->getComponent<Text>();
    aracfiyatlari.assign(kShownPrices, kShownPrices + 18);
    kilitresmiobject = scene().findWithTag("kilitresmi");
    loadOwnedCars();
    if (Prefs::hasKey(keys::money)) {
        money = save::readInt(keys::money, 0);
        writeNumber(moneytext, money);
    }
    // Each switch keeps the member's default when its key has not been stored yet.
    if (Prefs::hasKey(keys::muzikacikmi)) muzikacikmi = Prefs::getInt(keys::muzikacikmi) != 0;
    if (Prefs::hasKey(keys::sesacikmi)) sesacikmi = Prefs::getInt(keys::sesacikmi) != 0;
    if (Prefs::hasKey(keys::goruntukalitesiiyimi)) goruntukalitesiiyimi = Prefs::getInt(keys::goruntukalitesiiyimi) != 0;

    // The selected car's colours: flags and working string together, so the next colour bought
    // keeps the colours paid for earlier. Only bought colours lose their lock here; the others
    // stay as the scene has them.
    const save::CarColours colours = save::loadCarColours(Prefs::store(), hangiaraba);
    aracrenkleristring = colours.working;
    for (int p = 0; p < 8; ++p) {
        aracrenkleriacikolanlar[p] = colours.flags[p];
        if (colours.flags[p] == 1) show(renkkilitleri[p], false);
    }
    loadCityTexts();
    // The presence of the key is what counts; its value is not read.
    if (Prefs::hasKey(keys::butunarabalaracildimi)) butunarabalaracikmi = true;
    kullanilanaraba = save::readInt(keys::kullanilanaraba, kullanilanaraba, 0, kacarabavar - 1);
    // A car in use that is not a car or not owned (a save the game never writes) is car 1.
    if (kullanilanaraba < 0 || kullanilanaraba >= kacarabavar || !hangiarabalaracik[kullanilanaraba]) kullanilanaraba = 0;
    show(kilitresmiobject, false);
    if (musicobject) music = musicobject->getComponent<AudioSource>();
    setupLuckyWheel();
    payCutOffSpin();
    payCutOffRun();
    dilayarla();
    setupSettings();
    loadVideoCount();
    kacwheelfortune = save::readInt(keys::kacwheelfortune, kacwheelfortune, 0, INT_MAX);
    // The field keeps the number of visits before this one while the store receives one more: on
    // the very first visit the field is 0 and the store 1. The addition saturates, so a count at
    // the top of the range does not wrap to a negative one.
    menukacincigiris = save::readInt(keys::menukacincigiris, 0, 0, INT_MAX);
    Prefs::setInt(keys::menukacincigiris, save::saturatingAdd(menukacincigiris, 1));
}

// Fills both forms of the ownership record, the list of flags and its string, from the same load
// so that they start out equal.
void UIManagerMenu::loadOwnedCars() {
    const save::OwnedCars owned = save::loadOwnedCars(Prefs::store());
    hangiarabalaracik.assign(owned.begin(), owned.end());
    hangiarabalaracikstring = save::ownedCarsString(owned);
}

// The open city is numbered from 1. With city 4 open, gorevkonum shows 4, gpskacincisehir shows 3,
// and the fallback tables are read at index 3. Without a stored city the member's default is used
// and gpskacincisehir keeps the scene's text.
void UIManagerMenu::loadCityTexts() {
    if (Prefs::hasKey(keys::kacinciharitaacik)) {
        kacinciharitaacik = save::readInt(keys::kacinciharitaacik, kacinciharitaacik, 1, INT_MAX);
        writeNumber(gpskacincisehir, kacinciharitaacik - 1);
    }
    writeNumber(gorevkonum, kacinciharitaacik);
    // The tables are read within their range: the city after the last one (opened when the
    // last is finished) shows the last city's distance and time.
    const AdmobAds* ads = AdmobAds::Instance;
    // Picks the distance when km is true and the time otherwise, from the advertising object's
    // tables if it exists and from the menu's own lists if not. An empty list gives 0. With ten
    // entries and city 11 open, index 10 is clamped to 9, the last city's figure.
    auto entry = [&](const std::vector<int>& fallback, bool km) {
        if (ads) return km ? ads->bolumkmal(kacinciharitaacik) : ads->bolumsureal(kacinciharitaacik);
        if (fallback.empty()) return 0;
        return fallback[static_cast<size_t>(std::clamp(kacinciharitaacik - 1, 0, int(fallback.size()) - 1))];
    };
    // The figures with their units in the player's language, shrunk where a unit runs long.
    writeLine(gorevyol, std::to_string(entry(fallbackLevelKilometres, true)) + " " + platform::localisedText("unit_km"));
    writeLine(gorevsure, std::to_string(entry(fallbackLevelSeconds, false)) + " " + platform::localisedText("unit_seconds"));
}

void UIManagerMenu::loadVideoCount() {
    // The first visit stores a count of 0 and leaves the label as the scene has it.
    if (!Prefs::hasKey(keys::kacvideo)) {
        Prefs::setInt(keys::kacvideo, 0);
        return;
    }
    kacvideoizlendi = save::readInt(keys::kacvideo, 0, 0, INT_MAX);
    writeNumber(textvideoust, kacvideoizlendi);
    // A hundred watched videos earn car 14, which is index 13. This runs at every menu start from
    // then on and sets the same flag again, so repeating it changes nothing.
    if (kacvideoizlendi >= 100) {
        hangiarabalaracik[13] = 1;
        writeOwnedCars();
    }
}

// The flags are the source and the string is rebuilt from them, so change hangiarabalaracik first
// and call this afterwards. It reads kCarCount entries, which loadOwnedCars must have put there.
void UIManagerMenu::writeOwnedCars() {
    save::OwnedCars owned{};
    for (int k = 0; k < save::kCarCount; ++k) owned[k] = hangiarabalaracik[k];
    hangiarabalaracikstring = save::ownedCarsString(owned);
    Prefs::setString(keys::hangiarabalaracik, hangiarabalaracikstring);
}

// ---------------------------------------------------------------- start-up
void UIManagerMenu::start() {
    if (!firstMenuOfLaunch) showMainPanel();
    else startSignIn();
    if (GameObject* ads = scene().findWithTag("admobads")) admobscript = ads->getComponent<AdmobAds>();
    bannerkapat();
    setupPurchases();
}

void UIManagerMenu::showMainPanel() {
    show(supercarlogo, false);
    show(touchtostart, false);
    play(anim, "girispanelduzu");
    play(anim2, "ustimageduzu");
    play(nextanim, "nextbuttonduzu");
    play(hediyeanim, "hediyebuttonduzu");
    // From here on touchToStart returns at once, so further touches do not replay the opening
    // animations.
    bikeregirismenu = true;
}

// ---------------------------------------------------------------- every frame
void UIManagerMenu::update() {
    updateWagerCountdown();
    turnIcons();
    updateLuckyWheel();
    touchToStart();
    // Worked out afresh each frame from the camera's heading; without a camera the last value
    // stays.
    if (kameratakip) faryansinmi = frontView(kameratakip->transform().localEulerAngles().y);
}

void UIManagerMenu::turnIcons() {
    // 2 degrees a frame, as the icons have always turned.
    for (GameObject* icon : {kucukwheelfortune, multiplayerdireksiyon})
        if (icon) icon->transform().rotate({0, 0, 2});
}

// Goes through all current touches, so a second finger can open the panel while the first rests on
// a system dialog. Only a touch that began this frame counts, and the first accepted one ends the
// search.
void UIManagerMenu::touchToStart() {
    if (bikeregirismenu) return;
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch t = Input::getTouch(i);
        if (t.phase != TouchPhase::Began) continue;
        if (platform::isOverSystemDialog(scene(), t.position)) continue;  // the dialog's touch
        showMainPanel();
        return;
    }
}

// True within 70 degrees either side of heading 0, the limits themselves excluded. std::fmod keeps
// the sign of its input, so negative headings are moved up by a full turn: -30 becomes 330, which
// is a front view, and 430 becomes 70, which is not.
bool UIManagerMenu::frontView(float yawDegrees) {
    float y = std::fmod(yawDegrees, 360.0f);
    if (y < 0) y += 360;
    return y < 70 || y > 290;
}

// ---------------------------------------------------------------- money and sounds
void UIManagerMenu::moneydatabase(int paraekleme) {
    Prefs::setInt(keys::money, save::saturatingAdd(save::readInt(keys::money, 0), paraekleme));
    money = save::saturatingAdd(money, paraekleme);
    writeNumber(moneytext, money);
}

// Pays the amount a run left waiting in the store, with the award sound only when something was
// paid. It relies on the balance being loaded already.
void UIManagerMenu::payCutOffRun() {
    // 0 is no run waiting; a value the game never writes pays nothing and stays as it is.
    const int amount = save::readInt(keys::bekleyenpara, 0, 1, keys::bekleyenparaMax);
    if (amount == 0) return;
    payClearing(amount, keys::bekleyenpara);
    awardcal();
}

// Payment and clearing share one commit: if they were stored separately, stopping in between could
// pay the same record twice or lose it. An amount of 0 still clears the record. When reached
// through payCutOffRun, awake's transaction is already open, so this one runs nested inside it.
void UIManagerMenu::payClearing(int amount, const char* recordKey) {
    Prefs::transaction([&] {
        if (amount != 0) moneydatabase(amount);
        Prefs::setInt(recordKey, 0);
    });
}

// The amount is widened to 64 bits before the minus sign, because negating the lowest int would
// overflow. There is no comparison with the balance here; the caller has to make it before
// charging, as menudatabase::buy does.
void UIManagerMenu::moneydatabaseeksilt(int paracikarma) {
    Prefs::setInt(keys::money, save::saturatingAdd(save::readInt(keys::money, 0), -int64_t(paracikarma)));
    money = save::saturatingAdd(money, -int64_t(paracikarma));
    writeNumber(moneytext, money);
}

void UIManagerMenu::clickcal() { playSound(clicksound); }
void UIManagerMenu::cashcal() { playSound(cashsound); }
void UIManagerMenu::awardcal() { playSound(award1sound); }

// Opens the purchase panel with a reason on it. inappbutton must come first, because it hides the
// reason line that is then filled and shown; in the other order the line would vanish again.
void UIManagerMenu::errorcal() {
    inappbutton();
    if (inappsebep) {
        inappsebep->text = mainmenu::text("not_enough_money");
        show(&inappsebep->gameObject(), true);
    }
    playSound(errorsound);
}

// A refusal that leaves the purchase panel closed: the line goes into the separate warning label,
// which is flashed with the error sound.
void UIManagerMenu::refuse(const std::string& line) {
    if (uyarimesaji) uyarimesaji->text = line;
    flash(uyarimesajianim, "uyariduzu");
    playSound(errorsound);
}

void UIManagerMenu::inappbutton() {
    playSound(clicksound);
    show(haritaarkaplan, true);
    show(inappobject, true);
    if (inappsebep) show(&inappsebep->gameObject(), false);  // opened by choice: no reason to give
    // The video button needs both a ready video and videoreklambikere. It is evaluated when the
    // panel opens, so a video that becomes ready later does not enable it by this line.
    if (inappvideobutton) inappvideobutton->interactable = rewardedVideoReady() && videoreklambikere;
    setupPurchasePanel();
}

// Undoes the two show calls of inappbutton; the reason line needs no reset, as the next opening
// hides it first.
void UIManagerMenu::inappcarpi() {
    playSound(clicksound);
    show(haritaarkaplan, false);
    show(inappobject, false);
}

// ---------------------------------------------------------------- helpers
void UIManagerMenu::play(Animator* a, const char* state) {
    if (a) a->play(state);
}

// Unlike play, switches the animator's object on before playing, so it also serves notices that
// are hidden while at rest.
void UIManagerMenu::flash(Animator* a, const char* state) {
    if (!a) return;
    a->gameObject().setActive(true);
    a->play(state);
}

void UIManagerMenu::playSound(AudioSource* s) {
    if (s) s->play();
}

void UIManagerMenu::show(GameObject* o, bool on) {
    if (o) o->setActive(on);
}

// A menu that has been replaced returns early and leaves the new menu's Instance and slots alone.
// Once this has run, Instance is null and the destructor finds nothing left to do.
void UIManagerMenu::onDestroy() {
    if (Instance != this) return;
    Instance = nullptr;
    rewards::clearReceiver(rewards::Slot::Menu, this);
    garage::clearHost(this);
}

// Repeats the release for an object destroyed without onDestroy, since the two slots would
// otherwise keep pointing at it.
UIManagerMenu::~UIManagerMenu() {
    if (Instance != this) return;
    Instance = nullptr;
    rewards::clearReceiver(rewards::Slot::Menu, this);
    garage::clearHost(this);
}

// Writes the state in a fixed order of fields. A missing reference is still reported, as an empty
// string or false, so the set of fields does not depend on what the scene provides.
void UIManagerMenu::inspect(Inspector& in) const {
    in.field("Instance", Instance == this);
    in.field("hangiaraba", hangiaraba);
    in.field("kullanilanaraba", kullanilanaraba);
    in.field("hangiarabalaracik", hangiarabalaracik);
    in.field("hangiarabalaracikstring", hangiarabalaracikstring);
    std::string prices;
    for (const auto& p : aracfiyatlari) prices += (prices.empty() ? "" : " ") + p;
    in.field("aracfiyatlari", prices);
    in.field("kacarabavar", kacarabavar);
    in.field("money", money);
    in.field("arabafiyatlari", arabafiyatlari);
    in.field("kacinciharitaacik", kacinciharitaacik);
    in.field("aracrenkleriacikolanlar", std::vector<int>(aracrenkleriacikolanlar.begin(), aracrenkleriacikolanlar.end()));
    in.field("aracrenkleristring", aracrenkleristring);
    in.field("muzikacikmi", muzikacikmi);
    in.field("sesacikmi", sesacikmi);
    in.field("goruntukalitesiiyimi", goruntukalitesiiyimi);
    in.field("butunarabalaracikmi", butunarabalaracikmi);
    in.field("kacvideoizlendi", kacvideoizlendi);
    in.field("kacwheelfortune", kacwheelfortune);
    in.field("menukacincigiris", menukacincigiris);
    in.field("bikeregirismenu", bikeregirismenu);
    in.field("multiplayeroyunmu", multiplayeroyunmu);
    in.field("hangimenu", hangimenu);
    in.field("hanginext", hanginext);
    in.field("hangiileri", hangiileri);
    in.field("sonmenu", sonmenu);
    in.field("shareiconacikmi", shareiconacikmi);
    in.field("menukameraanimilkdefa", menukameraanimilkdefa);
    in.field("videoreklambikere", videoreklambikere);
    in.field("hangivideobuttonacildi", hangivideobuttonacildi);
    in.field("hangivideoizlendi", hangivideoizlendi);
    in.field("kacparalikmulti", kacparalikmulti);
    in.field("digeroyuncuzaman", digeroyuncuzaman);
    in.field("wheelfortunehiz", wheelfortunehiz);
    in.field("faryansinmi", faryansinmi);
    in.field("reflectivecolor", std::vector<float>(reflectivecolor.begin(), reflectivecolor.end()));
    in.field("appIdentifier", appIdentifier);
    in.field("appName", appName);
    // The garage's scene references: each animator by the state it last played, each object by
    // whether it is shown, each label by its text.
    const std::pair<const char*, const Animator*> animators[] = {
        {"anim", anim}, {"anim2", anim2}, {"nextanim", nextanim}, {"hediyeanim", hediyeanim},
        {"backbutonanim", backbutonanim}, {"solbutonsaga", solbutonsaga}, {"sagbutonsola", sagbutonsola},
        {"coloranim", coloranim}, {"sharebuttonanim", sharebuttonanim}, {"renkanim", renkanim},
        {"reflectiveanim", reflectiveanim}, {"manevraanim", manevraanim}, {"kornaanim", kornaanim},
        {"menukameraanim", menukameraanim}, {"kamerakaydir", kamerakaydir}};
    for (auto [name, a] : animators) in.field(name, a ? a->lastPlayed() : std::string());
    const std::pair<const char*, const GameObject*> objects[] = {
        {"kilitresmiobject", kilitresmiobject}, {"supercarlogo", supercarlogo}, {"touchtostart", touchtostart},
        {"goldimagebuy", goldimagebuy}, {"videoimagebuy", videoimagebuy}, {"sonarabawheelfortune", sonarabawheelfortune},
        {"arabaikivideobutton", arabaikivideobutton}, {"haritaarkaplan", haritaarkaplan}, {"inappobject", inappobject}};
    // Asks whether the object is really visible, parents included: one that is on under a hidden
    // parent is reported as false.
    for (auto [name, o] : objects) in.field(name, o && o->activeInHierarchy());
    const std::pair<const char*, const Text*> texts[] = {
        {"moneytext", moneytext}, {"aracfiyatlaritext", aracfiyatlaritext}, {"kilitgpssayi", kilitgpssayi},
        {"videoimagetext", videoimagetext}, {"sonarabawheeltext", sonarabawheeltext}, {"gorevkonum", gorevkonum},
        {"gorevyol", gorevyol}, {"gorevsure", gorevsure}, {"gpskacincisehir", gpskacincisehir}};
    for (auto [name, t] : texts) in.field(name, t ? t->text : std::string());
    std::vector<bool> locks;
    // Locks are reported by their own switch instead, so the paint locks can be read even while
    // the panel around them is hidden.
    for (const GameObject* l : renkkilitleri) locks.push_back(l && l->activeSelf());
    in.field("renkkilitleri", locks);
    in.field("solbuton", solbuton && solbuton->interactable);
    in.field("sagbuton", sagbuton && sagbuton->interactable);
    in.field("boyabutton", boyabutton && boyabutton->interactable);
    inspectPanels(in);
    inspectServices(in);
}
