// velocitytest: the run controller on the player's car. It sets the run up from the saved
// state, drives the car (gearbox, drive forces, steering, lean, engine and nitro sound, nitro
// field of view), takes the control buttons' presses, counts near misses and combos, keeps the
// HUD, the clock, the progress marker and the run's top speed, and switches cameras. It ends
// the run (crash, time-out, finish), shows the game-over screen, counts the money up and adds
// it to the balance once, and runs the wager race's side of a run.
//
// Files: velocitytest.cpp (set-up, drive, scoring, HUD), velocitytest_end.cpp (contacts, the
// run's end, game over, money, videos, the pause menu and the buttons), velocitytest_wager.cpp
// (the wager race), velocitytest_rival.cpp (the wager race's rival and its ghost).
//
// Hook order: awake (set-up) -> start -> every physics step fixedUpdate (drive) -> every frame
// update (body pitch, near misses) -> lateUpdate (lean, sound, nitro, HUD). The gearbox runs
// as the repeating call "vitesdegistirme" every 0.1 s from start-up.
// Every scene reference may be null; a missing one is skipped, never dereferenced.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/run/player_controls.h"
#include "game/services/reward_receiver.h"
#include "platform/matchmaking/rival.h"

class trafikolusturma;
class AdmobAds;

class velocitytest : public engine::Component, public rewards::RewardReceiver {
public:
    // The running instance, set at awake; cleared when it goes away.
    static velocitytest* Instance;
    // Points each near miss of a combo is worth, credited when the combo closes.
    static constexpr int kComboPoints = 100;

    const char* typeName() const override { return "velocitytest"; }
    void inspect(engine::Inspector& in) const override;
    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void update() override;
    void lateUpdate() override;
    void onCollisionEnter(const engine::Collision& c) override;
    void onDestroy() override;
    ~velocitytest() override;  // also gives up the reward slot if onDestroy never ran
    // The window lost focus or was minimised: a run in progress opens the pause menu.
    void onApplicationFocus(bool hasFocus) override;

    // Control buttons: true on touch-down, false on touch-up.
    void hizdugmesipress(bool basildimi);      // gas
    void frendugmesipress(bool basildimifren); // brake
    void nosdugmesipress(bool nosbasildimi);   // nitro
    void arabakornaplay(bool kornases);        // horn (casts its ray once per touch-down)
    void sagabas(bool sagabastimi);
    void solabas(bool solabastimi);
    // Camera button: cycles kameralar 0, 1, 2, 3, 0.
    void kameradegistir();
    // Gearbox step; called only by the repeating call registered at start-up.
    void vitesdegistirme();
    // A rewarded video watched while the run was the chosen receiver (AdmobAds pays it; the run
    // holds the run's reward slot from awake until it goes).
    void videoizlendiadmobad() override;

    // ---- the run's end (every handler may be called at any time; each is safe to repeat)
    // Starts the game-over routine; runs once per end of the run (a paid continue re-arms it).
    void gameovermenu();
    // One step of the money count-up; called only by the repeating call "sayim".
    void sayim();
    // A tap on the game-over screen while it reveals its rows or counts: jumps to the exact end
    // of the count (every row written, the money counted and paid as the count's end pays it).
    // The wager race's count is skipped the same way. Does nothing before the screen starts or
    // after the count has ended.
    void sayimatla();
    void pausebutton();
    void pausecontiune();
    void pausemainmenu();
    void pauserestart();
    void restartgame();
    void restartbutton();
    void mainmenu();
    void nothanksbutton();
    void ikikatkazan();
    void videoiconartionbutton();
    void ShowRewardedAd();
    void videokapatildi();

    // ---- the wager race
    void multiplayergameovermenu();
    // One step of the wager count-up; called only by the repeating call "sayimmultiplayer".
    void sayimmultiplayer();
    // Feed of the second car's z position in metres: in a wager race it moves the progress bar's
    // marker; the rival's recording feeds it every frame. Ignored once the rival has left.
    void multiplayerarabadeger(int zkonum);
    // The second car's player has left (the rival's recording ended before the finish): the
    // "left" sign shows and the rival's position no longer counts, so reaching the finish wins.
    void oyuncuayrildi();

    // Nitro is held and adds its force this frame: nothing that comes before it in the drive
    // rules (crash, brake above creeping speed, gas) applies. Only then does it burn.
    bool nitroPushing() const;

    // Car statistics of a car number and upgrade levels: engine, brake and tilt multipliers and
    // the nominal top speed in km/h, in float arithmetic.
    static std::array<float, 4> carStatistics(int car, int k0, int k1, int k2);

    // ---- run set-up
    int kacinciaraba = 6;
    bool carFromSave = false;  // kacinciaraba came from the store (else the default above)
    std::string kademestring = "000";
    int kacincikademe[3] = {0, 0, 0};
    std::array<float, 4> aracbilgileri{};
    int multiplayeroyunmu = 0;
    float gidilecekmesafe = 5;   // km
    float kalanzaman = 0;        // s
    int topspeed = 0;            // km/h
    bool kontrolsensormu = true;
    run::PlayerControls oyuncukontrolleri;  // tilt strength and centre, left-handed layout
    trafikolusturma* trafikolusturmascript = nullptr;  // the traffic controller, when present
    AdmobAds* admobscript = nullptr;                   // the persistent services object, when present
    // Level tables used when no services object is alive (a run started straight into a
    // level, without the splash scene): the same values it carries. Set by the scene.
    std::vector<int> fallbackLevelSeconds;
    std::vector<int> fallbackLevelKilometres;

    // ---- drive state
    engine::Rigidbody* rb = nullptr;
    std::vector<float> gearratios;
    int kacincivites = 1;
    float kullanilanforce = 8000;
    float speed = 0;       // km/h along z, signed
    float rpm = 0;
    bool hizdugmesi = false;
    bool frendugmesi = false;
    bool nosbasmak = false;
    bool sagabasmak = false;
    bool solabasmak = false;
    float yanalhiz = 0;    // m/s
    float onarkahiz = 0;   // degrees
    float nosmiktar = 100;
    bool nosbittimi = false;
    bool kazami = false;

    // ---- scene references
    std::array<engine::GameObject*, 2> onlastikler{};
    engine::GameObject* carbodysagasola = nullptr;
    engine::GameObject* carbodyonearkaya = nullptr;
    engine::GameObject* carbodyyekseni = nullptr;
    std::array<engine::GameObject*, 4> kameralar{};
    int hangikamera = 0;
    std::array<engine::AudioSource*, 8> audiosourceler{};
    std::vector<engine::AudioClipPtr> trafikkornalar;
    engine::ParticleSystem* egsozparticle1 = nullptr;
    engine::ParticleSystem* egsozparticle2 = nullptr;
    engine::ParticleSystem* nosparticle1 = nullptr;
    engine::ParticleSystem* nosparticle2 = nullptr;
    engine::GameObject* nosbutton = nullptr;
    engine::GameObject* finishraceobject = nullptr;
    engine::GameObject* solbuton = nullptr;
    engine::GameObject* sagbuton = nullptr;
    engine::GameObject* frenbuton = nullptr;
    engine::GameObject* frenbutongizli = nullptr;
    engine::GameObject* solstop = nullptr;
    engine::GameObject* sagstop = nullptr;

    // ---- scoring and HUD
    int totalscore = 0;
    int combosayisi = 0;
    int toplamcombosayisi = 0;
    bool comboacikmi1 = false;  // right ray touching
    bool comboacikmi2 = false;  // left ray touching
    bool comboanimacikmi = false;
    float combosuresi = 0;      // frames
    engine::Vec3 nearmissvector{};
    std::string hitname;        // left ray; "empty" after a clear cast
    std::string hitnamesag;     // right ray
    float highspeedcurrent = 0;
    float highspeedtotal = 0;
    bool surebittimi = false;
    bool finishmi = false;
    bool videoiconbikere = true;
    int topspeedyeni = 0;
    bool topspeeddegistimi = false;
    std::array<engine::Text*, 6> gameplaycanvastext{};
    std::vector<engine::Animator*> animasyonlar;
    std::vector<bool> animasyonlaracikmi = std::vector<bool>(1, false);
    engine::GameObject* arabaimage = nullptr;
    engine::GameObject* videoiconartion = nullptr;

    // ---- the run's end
    int kornasirasi = 0;            // next traffic horn of a light contact, 0..9
    bool videoizledimi = false;     // a rewarded video paid out in this run
    bool videoreklambikere = true;  // the four-times offer may still be made
    bool hangivideobutton = false;  // the pending video: true four times the money, false continue
    float totalmoney = 0;
    float gameoversayi = 0;
    int kalanzamanbikere = 0;
    int finishsayi = 0;
    bool karsiseritvarmi = false;   // set by the scene: the level has an oncoming lane
    // Screen layers: 0 HUD, 1 game-over screen, 2 crash overlay, 3 pause menu.
    std::array<engine::GameObject*, 4> canvaslar{};
    std::array<engine::Text*, 11> gameovertexts{};
    engine::GameObject* rewardedgui = nullptr;   // the continue offer
    engine::GameObject* ikikatbutton = nullptr;  // the four-times button
    engine::GameObject* nexticon = nullptr;      // the finish's line naming the city it opened
    engine::Text* gameoverbaslik = nullptr;      // the headline: how the run ended
    // Set by the scene: the top-speed leaderboard's identifier (a deployment setting).
    std::string topSpeedLeaderboard;
    // The level being driven, counted from 1 and inside the level tables (0 in a wager race).
    int playedLevel = 0;
    // What the level's scenery is called (set by the scene: "countryside", "coast", ...).
    std::string levelLookName;
    // The game-over routine of the current end has started; cleared by a paid continue.
    bool gameOverStarted = false;
    // This run's money has been added to the balance (by whichever path came first).
    bool runMoneyCredited = false;
    // A money count-up (ordinary or wager) has shown its final figure.
    bool countUpFinished = false;
    // Reveal steps of the game-over screen done so far (0..kRevealSteps); a skip does the rest.
    int revealedSteps = 0;
    // The car's z (m) when the distance row came in (reveal step 1): the one distance the rows,
    // the total and the summary read from then on, however far the car rolls behind them.
    float resultZ = 0;

    // ---- the wager race
    int multiplayerkacparalikoyun = 1;  // the stake in thousands
    int multiplayerzkonum = 0;          // the second car's z in metres
    bool multiplayerkimkazandi = true;
    int multigerisayimdeger = 0;
    engine::GameObject* multiplayerarabaui = nullptr;
    engine::GameObject* multiplayercarpiui = nullptr;
    engine::Text* multiaraba1text = nullptr;
    engine::Text* multiaraba2text = nullptr;
    // The rival (velocitytest_rival.cpp): a recorded run raced as a ghost, named by the
    // preference "multiplayerrakip"; none races the standing second car.
    std::optional<platform::Rival> rakip;
    std::string rakipid;
    double yarissaati = 0;            // s of race clock since the start; runs on after the finish
    double oyuncubitirmesuresi = -1;  // race-clock s the player crossed the finish; -1 before
    bool rakipayrildi = false;        // the rival's recording ended before the finish
    engine::GameObject* hayaletaraba = nullptr;  // the rival's ghost car on the road
    engine::Text* multiaraba1sure = nullptr;     // result rows: the player's time ...
    engine::Text* multiaraba2sure = nullptr;     // ... the rival's time (or "left") ...
    engine::Text* multiaraba2ad = nullptr;       // ... and the rival's name

    // Impulse (N s, either horizontal axis) above which a contact with traffic is a crash.
    static constexpr float kStrongImpulse = 25000;
    // Adds `amount` to the stored int "money", saturating at the int's range. Returns the sum.
    static int addMoney(long long amount);

    // Text formats of the HUD: trunc toward zero, and fixed-point with 2 or 1 decimals.
    static std::string truncText(float v);
    static std::string fixedText(float v, int decimals);

private:
    // Set-up steps.
    void readControlMode();
    void readCarAndUpgrades();
    void readLevel();
    void setUpWagerRace();
    // Drive steps.
    void steer();
    void pushAlong();
    // Per-frame and after-frame steps.
    void pitchTarget();
    void nearMisses();
    void sideRay(engine::Vec3 dir, std::string& name, bool& touching, int indicator);
    void closeCombo();
    void leanAndSound();
    void nitroAndFov();
    void nitroRunsOut();
    void easeFov(float target);
    void hudAndClock();
    void highSpeed();
    void timeOutCheck();
    void finishCheck();
    void trackTopSpeed();
    // The run's end.
    bool runEnded() const { return kazami || surebittimi || finishmi; }
    void lightContact();
    void crash();
    void topSpeedRecord();
    void ordinaryFinish();
    void unlockNextLevel();
    void recordLevelScene();  // names this level scene for the loader (a level started directly)
    engine::Routine gameOverRoutine();
    // The game-over screen's reveal steps, in order; each runs once, by the routine or a skip.
    void revealStep(int step, bool withTick);
    void writeHeadline();
    void showNextCity();
    void tick();
    void countUpEnds();
    void creditRunMoney(int multiplier);
    long long distanceMoney() const;  // the distance row's money, as paid
    void recordWaitingRunMoney();  // the results' money saved as waiting, until it is paid
    void recordWaitingWagerPot();  // a won race's pot saved as waiting, until its count pays it
    static void recordWaiting(long long amount);  // held to 0..the waiting limit
    void payClearingWaiting(long long amount);  // pays, and clears what waits, in one write
    void showLayer(int i, bool shown);
    void playOn(size_t entry, const std::string& state);
    void setGameOverText(int i, const std::string& s);
    void shakeCamera(float intensity);
    void setBlur(bool on);
    void freezeBackdrop();
    void loadScene(int buildIndex);
    void restartLevel();
    AdmobAds* ads() const;
    bool rewardedReady() const;
    void showInterstitial();
    void inspectRunEnd(engine::Inspector& in) const;
    // The wager race.
    void inspectWager(engine::Inspector& in) const;
    void wagerFinish();
    engine::Routine wagerGameOverRoutine();
    void setPurses(const std::string& player, const std::string& rival);
    void setUpRival();
    void raceRival();  // every frame of a wager race, before the finish check
    void recordRace(double before);
    void keepRace();
    void placeGhost();
    void showRivalOnResult();
    platform::Rival kayit_;      // this race as driven, sampled every 0.1 s of race clock
    bool kayitbitti_ = false;    // the recording has reached the finish (or its length limit)
    float sonz_ = 0, sonx_ = 0;  // the car's z and x at the previous frame
    float zemin_ = 0;            // ground height under the cars (the player's start height)
    float hayaletlift_ = 0;      // the ghost's root above the ground
    void skipWagerCount();

    engine::Camera* activeCamera() const;
    engine::AudioSource* source(int i) const;
    engine::Animator* animator(size_t i) const;
    void setText(int i, const std::string& s);
    void setEngineVolume(float v);
    float carZ() const;
    engine::BoxCollider* collider() const;
    void trafficContact(int index);
    void trafficHorn(int index);
};

