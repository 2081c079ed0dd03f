// UIManagerMenu: the controller of the menu scene. It owns the money display, the owned-car
// table, the selected car and its colour flags, the city texts, the menu sounds and the panel
// animators, and offers the shared operations every other menu component calls (money, sound
// cues, the purchase panel).
//
// One instance per menu scene, reached through Instance from its creation (awake) on, so other
// menu components may use it from their own start-up. Hook order: awake (creation: everything is
// rebuilt from the store) -> start (intro or main panel) -> update every frame (touch to start,
// the headlight view flag, and the steps of the wheel and the wager lobby).
//
// The handlers live in files by concern, one class, all in game/menu/:
//   UIManagerMenu.cpp          creation, start-up, per frame, money operations, sound cues
//   UIManagerMenu_garage.cpp   car change, purchase, the grant of all cars, colour flags
//   UIManagerMenu_paint.cpp    the nine colours, the reflection slider, horn and headlights
//   UIManagerMenu_navigation.cpp  garage entry and exit, the three garage sub-menus
//   UIManagerMenu_labels.cpp   the localised labels (dilayarla)
//   UIManagerMenu_ads.cpp      banner, interstitial and video readiness through AdmobAds
//   UIManagerMenu_citymap.cpp, _settings.cpp, _wheel.cpp, _lobby.cpp  the city map and run
//                              start, settings, the daily wheel and gift panel, the wager lobby
//   UIManagerMenu_shop.cpp, _videos.cpp, _share.cpp, _signin.cpp  the purchase panel, the menu
//                              videos, sharing, rating and social links, sign-in and the
//                              leaderboard
//
// Every scene reference may be null; a missing one is skipped, never dereferenced.
#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/garage/garage_host.h"
#include "game/menu/wheel_sectors.h"
#include "game/services/reward_receiver.h"
#include "platform/matchmaking/matchmaking.h"

class AdmobAds;
namespace mainmenu {
class sehirbutonu;
}
class PixelImage;

class UIManagerMenu : public engine::Component, public rewards::RewardReceiver, public garage::GarageHost {
public:
    // ---- process-wide state: survives menu visits (the whole process)
    // The live controller; set at creation, cleared when it goes away.
    static UIManagerMenu* Instance;
    static int hangiaraba;       // car number selected in the garage, 1..18
    static int kullanilanaraba;  // car index of the car in use (from "kullanilanaraba")
    // Rebuilt at every menu start: one entry per car, 1 owned, 0 locked.
    static std::vector<int> hangiarabalaracik;
    static std::string hangiarabalaracikstring;  // working copy of the owned-car string
    static std::vector<std::string> aracfiyatlari;  // price texts shown, entry car number - 1
    // A fresh process: the values above as the process starts (tests build many engines in one).
    static void resetProcessState();

    const char* typeName() const override { return "UIManagerMenu"; }
    void inspect(engine::Inspector& in) const override;
    void inspectPanels(engine::Inspector& in) const;  // the settings, wheel and lobby fields
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;
    ~UIManagerMenu() override;

    // ---- shared operations
    // Adds money: store "money" <- stored + amount (amount when missing); shown money += amount.
    void moneydatabase(int paraekleme);
    // Takes money: store "money" <- stored - amount; shown money -= amount. Callers check first
    // that the player can pay; the stored value never passes the 32-bit range (held at its ends).
    void moneydatabaseeksilt(int paracikarma);
    void clickcal();   // clicksound
    void cashcal();    // cashsound: a payment went through
    void awardcal();   // award1sound
    void errorcal();   // not enough money: the purchase panel saying so, then errorsound
    // A request the player cannot have yet for a reason money does not mend ("Finish city 4
    // first"): the line shown over the menu for a moment instead of the shop, and errorsound.
    void refuse(const std::string& line);
    // Opens the purchase panel: click, backdrop haritaarkaplan, panel inappobject; its video
    // button only while a rewarded video is ready and videoreklambikere holds.
    void inappbutton();
    void inappcarpi();  // closes the purchase panel: click, hide haritaarkaplan and inappobject

    // ---- garage: car change, purchase, grant (UIManagerMenu_garage.cpp)
    // Makes car `sayi` (1..18) the selected car and refreshes the garage panel for it.
    void arabadegistir(int sayi);
    void buybutton();          // buys the selected car when every condition holds
    void butunarabalariac();   // every car owned, in the store and in memory; nothing redrawn
    // The steps of a completed purchase after the money test, without taking money: owned,
    // paint reset, owned-car string written, owned view. Used by the purchase and by a car won
    // by a video.
    void grantSelectedCar();
    // Colour flags and locks of car `carNumber` from "aracrenkleri" + number (or none bought).
    void loadCarColours(int carNumber);
    // Whether car `c` (1..18) can be bought now: money, not car 14, enough cities completed.
    bool canBuy(int c) const;
    // The garage's components reach the menu only through these (held from awake until it goes).
    int garageSelectedCar() const override { return hangiaraba; }
    void garageCarShown(int carNumber) override { arabadegistir(carNumber); }
    void garageOpenedOnFrontView() override;  // the menu camera's front-view state, once
    bool garageOwnsCar(int carNumber) const override { return owns(carNumber); }
    int garageMoney() const override { return money; }
    void garageRefuse() override { errorcal(); }
    void garagePay(int price) override;  // the cash cue, then the balance down by price

    // ---- paint shop and lights (UIManagerMenu_paint.cpp)
    void beyazrenk();
    void siyahrenk();
    void turuncurenk();
    void pemberenk();
    void kirmizirenk();
    void mavirenk();
    void turkuazrenk();
    void yesilrenk();
    void sarirenk();
    void reflectiveslider();  // hSlider's value v: "_ReflectColor" <- (v, v, v, 1)
    void far();               // flashes the headlights for 0.3 s
    void korna();             // horn button of the lights sub-menu: no effect
    engine::Routine Example(std::vector<engine::GameObject*> flares,
                            std::vector<engine::GameObject*> beams);  // ends one flash

    // ---- navigation of the garage (UIManagerMenu_navigation.cpp)
    void garagebutton();   // first press: main panel -> garage; later presses: the city map
    void backbutton();     // one step back, by hangimenu
    void renkbutton();     // colour sub-menu
    void motorbutton();    // performance sub-menu
    void farbutton();      // horn-and-lights sub-menu
    void closeSubMenu();   // plays the hide state of the open sub-menu; sonmenu <- 0
    void refreshVideoButton();  // step 1 of a car change: the garage's video offer
    // The next button's caption, by where it leads now: the garage, or from there the city map.
    void showNextCaption();

    // ---- localised labels (UIManagerMenu_labels.cpp)
    // Re-localises every registered label from the localisation service, shrinking a text that
    // would not fit its box on one line. Run at creation and after every language change.
    void dilayarla();
    // Registers a label under its localisation key; index >= 0 also files it in localizetextler.
    void localise(engine::Text& text, const std::string& key, int index = -1);
    struct LocalisedLabel {
        engine::Text* text;
        std::string key;
        float size;  // the size it is drawn at when the text fits
    };
    std::vector<engine::Text*> localizetextler = std::vector<engine::Text*>(33, nullptr);
    std::vector<LocalisedLabel> localisedLabels;
    // The key of each index of localizetextler ("" for the indices left alone).
    static const char* localizeKey(int index);
    // Writes a number into a one-line label (money, videos, city), drawn at the size it was built
    // with unless that would spill out of its box, as a hand-edited save's ten digits would.
    void writeNumber(engine::Text* text, long long value);
    // The same for any one-line text shown as it is (a prize, a count): built size, or smaller.
    void writeLine(engine::Text* text, const std::string& line);
    std::vector<std::pair<const engine::Text*, float>> numberSizes;  // each label's built size

    // ---- advertising (UIManagerMenu_ads.cpp)
    bool rewardedVideoReady() const; // the advertising controller has a rewarded video
    void showInterstitial();         // interstitial before the city map
    void bannerac();
    void bannerkapat();
    void setRewardReceiver(int receiver);  // bolumayarla: 0 the run, 2 the menu, 3 nobody
    void showRewardedVideo();              // rewardedgoster: one video, paid to the receiver set

    // ---- city map and run start (UIManagerMenu_citymap.cpp)
    void bolumegirisdeneme();            // opens the city map
    // Starts a run in city c: refused with the error sound when c < 1 or not open yet. The car
    // driven is the selected one when owned, else car 1.
    void citybuttons(int kacincisehir);
    void startbutton();                  // a run in the highest open city
    int ownedCarOrFirst() const;         // the selected car when owned, else car 1
    static bool owns(int carNumber);     // car 1..18 is the player's
    int levelKilometres(int city) const; // the level tables, city 1 upwards (held in range)
    int levelSeconds(int city) const;

    // ---- settings (UIManagerMenu_settings.cpp)
    void settingbuton();
    void settingbutontersi();
    void musicslider();
    void soundslider();
    void musicopen();
    void musicclose();
    void soundopen();
    void soundclose();
    void graphicfast();
    void graphicgood();
    void dilsaga();
    void dilsola();
    void dilorta();
    void showLanguageFlag();  // the current language's flag and name on the language button
    void acclerationbutton();
    void touchbutton();
    void egimslider();     // tilt sensitivity slider changed: "egimhassasiyeti"
    void egimmerkezle();   // "centre here": the device's tilt now is straight ahead ("egimmerkezi")
    void solakbutton();    // left-handed layout of the run's buttons ("solakmi" 1)
    void saglakbutton();   // right-handed layout ("solakmi" 0)
    // Quit, in the settings of a device whose game may close itself (a desktop): closes it. The
    // button is shown only there; on a phone it does not exist for the player.
    void quitbutton();
    void showDeviceControls();  // creation: the Quit button and the intro's prompt by the device

    // ---- daily wheel and gift panel (UIManagerMenu_wheel.cpp)
    void gunlukgiris();
    void gunlukgiristersi();
    void zarbutton();
    void gunlukgiristakemoney();
    void sayim();  // the countdown tick, every second of game time from 1 s after creation
    void hediyebutton();
    void hediyebuttontersi();
    // Starts the in-app purchase of a product (the wheel's all-cars offer); the purchasing
    // service's part of the menu.
    void buyProduct(const std::string& productId);

    // ---- wager lobby (UIManagerMenu_lobby.cpp)
    void multiplayerpaneliac();  // opens the lobby panel (the mirror of multiplayerpanelitersi)
    // Chooses a stake of h thousand: refused with the error sound when h < 1, with the purchase
    // panel and the error sound when the money is short; otherwise the waiting picture opens and
    // the matchmaking looks for an opponent, who calls multiplayerbaslat.
    void multiplayerbutton(int hangimulti);
    // The matchmaking's opponent has joined: its rival (if any) is remembered for the race and
    // shown on the countdown, then multiplayerbaslat.
    void rakipgeldi(const platform::Opponent& opponent);
    void multiplayerbaslat();
    void multiplayerkontrol();
    void multiplayerbitir();
    void multiplayerprogressiptal();
    void multiplayercarpi();
    void multiplayerpanelitersi();

    // ---- steps of start-up and of every frame, defined in the files of their concern
    // A rewarded video watched to the end, paid to the menu (which holds the menu's reward
    // slot from awake until it goes).
    void videoizlendiadmobad() override;
    void arabavideosuizle();         // a rewarded video for the car on show
    void setupSettings();            // creation: saved volumes, language, control mode
    void setupLuckyWheel();          // creation: the wheel's countdown and its tick
    void scheduleStartReminder();    // after creation's commit: the reminder a restarted wait asks for
    std::optional<std::string> startReminder;  // its text, set by setupLuckyWheel
    void payCutOffSpin();            // creation: the prize of a spin the last visit did not finish
    void payCutOffRun();             // creation: the money of a run closed before its results paid it
    void applySavedSettings();       // creation: music, sounds and graphics as saved
    void startSignIn();              // start-up of the first menu visit of a launch
    void setupPurchases();           // start-up: the in-app products
    void setupPurchasePanel();       // inappbutton: the panel's contents
    void updateWagerCountdown();     // every frame, first
    void updateLuckyWheel();         // every frame, after the icons turn
    void showSpinDue(bool due);      // the spin button's face: due or waiting
    void showWheelResult(int sector);  // the stopped wheel's prize and the count to car 18
    bool googleplaybaglimi() const;  // the games service is connected

    // ---- purchases, menu videos, sharing and rating, sign-in (UIManagerMenu_shop.cpp, _videos, _share, _signin)
    // Purchase panel. A purchase button pressed while the store cannot take it (not initialised,
    // an offer that has ended, another purchase open) starts nothing and plays the error sound.
    void inapp1();          // click only
    void inapp2();          // "50.000gold"
    void inapp3();          // "100.000gold"
    void inapp4();          // "500.000gold"
    void inapp5();          // "1.000.000gold"
    void inappallcars();    // "allcars", until every car is owned
    void noadsbutton();     // "removeads", until bought
    void inappremoveads();  // the panel's video: click, then a money video
    // Menu videos: money (1000 or 3000), the car on show; paid by videoizlendiadmobad.
    void videoizle();
    void videoizle3000();
    void garageVideoButton();  // the garage's video button: the money video, refused once used
    void ShowRewardedAd();
    void videokapatildi();  // withdraws the menu's video offers for this visit
    // Sharing, social links, rating, more games.
    void sharebutton();
    void sharebuttonfacebook();
    void sharebuttonwhatsapp();
    void sharebutton2();
    void facebooklike();
    void youtobebutton();
    void ratebutton();
    void multiplayerpaneli();
    void ratepleaseokey();
    void ratepleasekapat();
    void moregamesbutton();
    void refresh();
    bool IsAppInstalled(const std::string& bundleID);
    // Sign-in and leaderboard. Results arrive later; one that arrives after this controller is
    // gone changes nothing.
    void SignInNoSilent();
    void SignInFlow();
    bool isSignedIn() const;
    void UpdateUIWithAccount(const std::string& displayName);
    void PrintSignedPlayerInfo();
    void leaderbordgoster();
    void inspectServices(engine::Inspector& in) const;

    // ---- per-scene state
    int kacarabavar = 18;
    int money = 0;
    std::vector<int> arabafiyatlari;  // charged price per car, entry car number - 1 (scene)
    int kacinciharitaacik = 1;
    std::array<int, 8> aracrenkleriacikolanlar{};
    std::string aracrenkleristring = "00000000";
    bool muzikacikmi = true;
    bool sesacikmi = true;
    bool goruntukalitesiiyimi = true;
    bool butunarabalaracikmi = false;
    int kacvideoizlendi = 0;
    int kacwheelfortune = 0;
    int menukacincigiris = 0;
    bool bikeregirismenu = false;
    int multiplayeroyunmu = 2;
    int hangimenu = 0;
    bool hanginext = true;
    bool hangiileri = false;
    int sonmenu = 0;
    bool shareiconacikmi = false;
    bool menukameraanimilkdefa = true;
    bool videoreklambikere = true;
    bool hangivideobuttonacildi = false;
    int hangivideoizlendi = 1;
    int kacparalikmulti = 1;
    float digeroyuncuzaman = 20;
    float wheelfortunehiz = 3;
    bool faryansinmi = false;
    std::array<float, 4> reflectivecolor{0.7f, 0.7f, 0.7f, 1};
    std::string appIdentifier;
    std::string appName;
    AdmobAds* admobscript = nullptr;
    // Level tables used when no services object is alive (the menu started without the splash
    // scene): the same values it carries. Set by the scene.
    std::vector<int> fallbackLevelSeconds;
    std::vector<int> fallbackLevelKilometres;

    // ---- settings, wheel and lobby state
    bool digersesler = true;
    int kacincidil = 0;
    std::vector<std::string> dilcodes;  // language codes, same order as dilflags (scene)
    float egimhassasiyeti = 1;
    int gerisayim = 0;
    int gerisayimsaniye = 0;
    int saat = 0, dakika = 0, saniye = 0;
    std::string gerisayimtext;
    std::string sistemsaati, sistemtarihi, eskisistemsaati, eskisistemtarihi;
    bool wheelfortunehazirmi = false;
    int kacinciwheelfortune = 0;
    double spinSeconds = 0;    // time the spin under way has run
    float spinStartAngle = 0;  // the disc's angle when it started, its random turn included
    int spinSector = 0;        // the sector it rests on and pays, decided at its start
    std::string reminderstring1;
    bool wheelsonucu = false;  // the stopped wheel shows what it paid, until kWheelResultSeconds more
    mainmenu::WheelPrizes wheelprizes{};  // what each sector pays (scene)
    bool digeroyuncugeldimi = false;
    bool multiplayerprogressbikere = false;
    int kabuledilenstake = 0;  // stake (thousands) accepted in this visit; 0 none
    // The stakes the lobby offers, lowest first (scene): a stake's place among them is the skill
    // of the rival it meets.
    std::vector<int> multiplayerstakes;
    // The opponent found in this visit: the rival's id for the run ("" the standing second car)
    // and the level scene it was recorded on (0 when there is no rival).
    std::string rakipid;
    int rakipsahne = 0;

    // ---- scene references
    engine::Text* moneytext = nullptr;
    engine::Text* nextbuttontext = nullptr;  // the next button's caption
    engine::Text* touchtostarttext = nullptr;  // the intro's prompt: "Touch", or "Click or touch"
    engine::GameObject* quitbuttonobject = nullptr;  // the settings' Quit (desktop only)
    engine::Text* aracfiyatlaritext = nullptr;
    engine::GameObject* aracfiyatlaritextobject = nullptr;
    engine::GameObject* kilitresmiobject = nullptr;  // found by the tag "kilitresmi"
    engine::AudioSource* music = nullptr;
    engine::GameObject* musicobject = nullptr;
    engine::Text* gpskacincisehir = nullptr;
    engine::Text* gorevkonum = nullptr;
    engine::Text* gorevyol = nullptr;
    engine::Text* gorevsure = nullptr;
    engine::Text* textvideoust = nullptr;
    std::array<engine::GameObject*, 8> renkkilitleri{};
    engine::GameObject* kameratakip = nullptr;
    engine::AudioSource* clicksound = nullptr;
    engine::AudioSource* cashsound = nullptr;
    engine::AudioSource* errorsound = nullptr;
    engine::AudioSource* casinosound = nullptr;
    engine::AudioSource* award1sound = nullptr;
    engine::AudioSource* award2sound = nullptr;
    engine::GameObject* supercarlogo = nullptr;
    engine::GameObject* touchtostart = nullptr;
    engine::Animator* anim = nullptr;         // main panel
    engine::Animator* anim2 = nullptr;        // top image
    engine::Animator* nextanim = nullptr;     // next button
    engine::Animator* hediyeanim = nullptr;   // gift button
    engine::Animator* backbutonanim = nullptr;
    engine::Animator* solbutonsaga = nullptr;  // left arrow
    engine::Animator* sagbutonsola = nullptr;  // right arrow
    engine::Animator* coloranim = nullptr;     // the garage buttons
    engine::Animator* sharebuttonanim = nullptr;
    engine::Animator* sharebutton2anim = nullptr;
    engine::Animator* nextbutton2 = nullptr;   // city map
    engine::Animator* panel2setting = nullptr; // settings panel
    engine::Animator* renkanim = nullptr;
    engine::Animator* reflectiveanim = nullptr;
    engine::Animator* manevraanim = nullptr;
    engine::Animator* kornaanim = nullptr;
    engine::Animator* menukameraanim = nullptr;
    // Slides the garage camera aside while a sub-menu is open, so the car stays in view beside
    // it: "kamerakaydirduzu" aside, "kamerakaydirtersi" back.
    engine::Animator* kamerakaydir = nullptr;
    engine::Button* solbuton = nullptr;
    engine::Button* sagbuton = nullptr;
    engine::Button* boyabutton = nullptr;
    engine::GameObject* videoimagebuy = nullptr;
    engine::Text* videoimagetext = nullptr;
    engine::GameObject* sonarabawheelfortune = nullptr;
    engine::Text* sonarabawheeltext = nullptr;
    engine::GameObject* arabaikivideobutton = nullptr;
    engine::GameObject* goldimagebuy = nullptr;
    engine::Text* kilitgpssayi = nullptr;
    engine::GameObject* menuvideobutton = nullptr;
    engine::GameObject* menuvideobuttongercek = nullptr;
    engine::GameObject* haritaarkaplan = nullptr;
    engine::GameObject* inappobject = nullptr;
    engine::Button* inappvideobutton = nullptr;
    engine::Text* inappsebep = nullptr;         // the shop's line saying why it opened, or none
    engine::Text* uyarimesaji = nullptr;        // the refusal line shown instead of the shop
    engine::Animator* uyarimesajianim = nullptr;  // its "uyariduzu" shows it, then fades it out
    engine::GameObject* iconplaygamesobject = nullptr;
    engine::GameObject* ratepleaseobject = nullptr;
    engine::GameObject* kucukwheelfortune = nullptr;
    engine::GameObject* multiplayerdireksiyon = nullptr;
    std::array<engine::MaterialPtr, 18> arabarenkmaterials{};
    engine::Slider* hSlider = nullptr;
    std::vector<engine::GameObject*> farlar;     // headlight flares (tag "farlar")
    std::vector<engine::GameObject*> farizleri;  // headlight beams (tag "lightbeam")
    // city map
    std::vector<mainmenu::sehirbutonu*> sehirbutonlari;  // one per level, city 1 first
    engine::ScrollView* haritascroll = nullptr;
    // settings
    engine::Slider* mSlider = nullptr;
    engine::Slider* sSlider = nullptr;
    engine::Slider* egimsliderobject = nullptr;
    std::vector<engine::GameObject*> dilflags;  // one flag per language, children of dilbutton
    engine::GameObject* dilbutton = nullptr;
    engine::Text* dilismi = nullptr;            // the language's own name beside the flag
    engine::Image* touchimage = nullptr;
    engine::Image* accimage = nullptr;
    engine::Image* saglakimage = nullptr;
    engine::Image* solakimage = nullptr;
    engine::Image* musicopenimage = nullptr;
    engine::Image* musicloseimage = nullptr;
    engine::Image* soundopenimage = nullptr;
    engine::Image* soundcloseimage = nullptr;
    engine::Image* graphicfastimage = nullptr;
    engine::Image* graphicgoodimage = nullptr;
    // daily wheel and gift panel
    engine::Text* gerisayimtextcanvas = nullptr;
    engine::Text* moregametext = nullptr;
    engine::Button* gerisayimbutton = nullptr;
    engine::GameObject* wheelfortune = nullptr;
    engine::GameObject* wheelfortuneici = nullptr;
    engine::Animator* zartextanim = nullptr;
    // The spin button takes every press (an early one gets the "not yet" cue); its face says
    // whether a spin is due: zarhazirrenk when it is, zarbeklerenk while the wait runs (scene).
    engine::Image* zarbuttonface = nullptr;
    engine::Color zarhazirrenk{1, 1, 1, 1}, zarbeklerenk{1, 1, 1, 1};
    engine::GameObject* wheelsonucpanel = nullptr;  // holds the two lines below
    engine::Text* wheelsonuctext = nullptr;   // over the stopped wheel: "+5000", the all-cars offer
    engine::Text* wheelilerleme = nullptr;    // under it: "10 spins: 7/10", or car 18 won
    engine::Text* wheelmoneytext = nullptr;   // the money, in view while the wheel covers the menu
    engine::GameObject* wheelmoneybox = nullptr;  // its box, shown with the wheel
    engine::Animator* gunlukpanelanim = nullptr;
    engine::Animator* gunlukgirisanim = nullptr;
    engine::Animator* hediyepanelianim = nullptr;
    engine::Button* hediyevideobutton = nullptr;
    engine::Button* facebookbutton = nullptr;
    engine::Button* youtubebutton = nullptr;
    // wager lobby
    engine::GameObject* waitingimage = nullptr;
    engine::Text* waitingtext = nullptr;
    engine::GameObject* countdownmultiplayer = nullptr;
    engine::Button* backbuttonmultiplayer = nullptr;
    engine::Button* inappbuttonmultiplayer = nullptr;
    engine::Animator* multiplayeranim = nullptr;
    engine::Text* rakipbilgitext = nullptr;  // the countdown's line on the rival: name, car, best time
    // purchases, videos, sharing, sign-in
    bool inappbikere = false;            // a purchase was granted in this visit (cleared by the buttons)
    bool arabavideosumuizlendi = false;  // the next video pays the car on show
    engine::Button* inappallcarsbutton = nullptr;
    engine::Button* noadsbuttonobject = nullptr;
    std::array<engine::Text*, 7> inappfiyatlari{};  // price labels, registration order
    engine::Text* nameplaygames = nullptr;
    PixelImage* m_userAvatar = nullptr;
    bool googleplaybagli = false;  // a sign-in succeeded: the back button shows the badge again
    // Guards the services' late callbacks: they hold a weak reference and do nothing once it
    // has expired with this controller.
    std::shared_ptr<int> servicestoken = std::make_shared<int>(0);

    // The headlight view flag of a pivot yaw in degrees: the camera sees the car from the front.
    static bool frontView(float yawDegrees);

private:
    bool firstMenuOfLaunch = false;  // no menu has started in this launch before this one
    void loadSavedState();           // awake's reads and writes, inside its one transaction
    void payWatchedVideo();          // videoizlendiadmobad's writes, inside its transaction
    void chargeWagerRace();          // the wager start's writes, inside its transaction
    void payOnce(const char* paidKey, int reward);  // a social reward and its paid mark
    void loadOwnedCars();
    void loadCityTexts();
    void loadVideoCount();
    void showMainPanel();
    void touchToStart();
    void turnIcons();
    void play(engine::Animator* a, const char* state);
    // Shows a hidden cue and plays its state, which fades it and hides it again at its end.
    void flash(engine::Animator* a, const char* state);
    static void playSound(engine::AudioSource* s);
    static void show(engine::GameObject* o, bool on);
    // A colour: already bought -> click and paint; short of money -> purchase panel; else buy.
    void paidColour(int flag, int price, engine::Color paint, int keyValue);
    void paintSelected(engine::Color paint);
    void hideSubMenu(int which);
    void openSubMenu(int which);
    void showOwnedView(int c);
    void showLockedView(int c);
    void writeOwnedCars();
    // Pays a spin's sector and sets its record back to 0 in one write; the all-cars sector pays
    // no money and opens its offer when `openOffer`.
    void payWheelSector(int sector, bool openOffer);
    // Adds `amount` (none when 0) to the money and sets the waiting record `recordKey` back to 0
    // in one write, so a payout found waiting is paid once.
    void payClearing(int amount, const char* recordKey);
    void scrollMapToOffer();  // the city map from its start to the city on offer and the next
};
