// trafikolusturma: the traffic controller of a level. It owns a fixed pool of eighteen cars that
// stand in the scene from the start, puts them on the road ahead of the player, drives them
// straight ahead at a speed that only ever drops, parks the ones that fall behind or run too far
// ahead, and runs two independent lane-change machines (a timed one and one provoked by the
// player's horn) with their indicators.
//
// World frame: y up, the road along +z, +x to the right of a driver facing +z. Distances in
// metres, speeds in metres per second. Everything runs on the main thread: the five repeating
// calls run between frames, the per-frame work in update().
#pragma once
#include <array>
#include <functional>
#include <vector>

#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "game/traffic/pool_index.h"

class trafikolusturma : public engine::Component {
public:
    static constexpr int kPool = traffic::kPoolSize;  // sizes every per-car array
    static constexpr int kLightsPerCar = 4;           // brake, brake, left indicator, right indicator
    static constexpr float kParkSpacing = 5;          // parking row: car i rests at x = 5 i, z = 0

    const char* typeName() const override { return "trafikolusturma"; }
    void inspect(engine::Inspector& in) const override;

    // Start-up: caches the bodies and registers the five repeating calls. No car is moved.
    void start() override;
    // Per frame: pool driving, the active-car cap, the horn-provoked motion, the timed motion.
    void update() override;

    // One spawn attempt (every 0.2 s from 1 s): at most one parked car enters the road 200 m
    // ahead of the player, and leaves again at once when it overlaps a car in its lane.
    void aracolustur();
    // One recycling pass (every 2 s from 2 s): parks every active car more than 20 m behind or
    // 230 m ahead of the player, clearing its crashed mark and its four lights.
    void aracgeridekaldi();
    // The player's car touched pool car `hangitrafikaraci` (0..17): marks it crashed and nothing
    // else. An index outside the pool is ignored.
    void carpisma(int hangitrafikaraci);

    // Timed chooser (every 5 s from 5 s): starts at most one lane change of the first car that
    // qualifies, 60..150 m ahead of the player.
    void seritdegistirme();
    // Timed blinker (every 0.3 s from 4 s): toggles the indicator of the timed change.
    void sinyaller();

    // The horn found pool car `kornaarac` (0..17) straight ahead. Refused while a horn-provoked
    // change runs, for the car of the current or last timed change, and for indices outside the
    // pool.
    void kornaserit(int kornaarac);
    // Horn chooser for car `kornaarachangi`: one draw, then the left-first or right-first path.
    void seritdegistirmekorna(int kornaarachangi);
    // Horn blinker (every 0.3 s from 4 s).
    void sinyallerkorna();

    // ------------------------------------------------ set by the scene
    std::vector<engine::GameObject*> trafikarabalar;  // the pool; entry i has pool index i
    engine::GameObject* surucu = nullptr;              // the player's car (carries a Rigidbody)
    std::vector<float> trafikxkonumlar;                // lane centres x; entries 0..3 are used
    std::vector<engine::GameObject*> aracisiklari;     // 4 per car: 4i, 4i+1 brake; 4i+2 left; 4i+3 right

    // ------------------------------------------------ pool state
    std::array<int, kPool> aktifarabalar{};    // 1 while car i is on the road
    std::array<int, kPool> kazaliarabalar{};   // 1 from the player's touch until car i is parked
    std::array<engine::Rigidbody*, kPool> aracrigidbodyler{};
    engine::Rigidbody* surucurigidbody = nullptr;
    int kacarabaaktif = 0;
    int maxarac = 10;
    int rasgelekacinci = 0;
    int rasgelexkonum = 0;
    engine::Vec3 aracbaslangickonum{};         // front probe point of the car driven last

    // ------------------------------------------------ timed lane change
    bool seritdegistirmeislemi = true;         // free: no timed change in progress
    bool seritdegistiriliyormu = false;        // a timed change is in progress
    bool seritdegistirmeilk = true;            // next motion frame takes the start x
    float ilkxkonumseritdegistirme = 0;
    int hangiaracserit = 0;                    // car of the current or last timed change
    bool seritsolsag = false;                  // true toward +x
    int sinyalvarmi = 0;                       // 0 none, 1 left, 2 right
    bool sinyalleracikmi = false;

    // ------------------------------------------------ horn-provoked lane change
    bool seritdegistirmeislemikorna = true;
    bool seritdegistiriliyormukorna = false;
    bool seritdegistirmeilkkorna = true;
    float ilkxkonumseritdegistirmekorna = 0;
    int hangiaracseritkorna = 0;
    bool seritsolsagkorna = false;
    int sinyalvarmikorna = 0;
    bool sinyalleracikmikorna = false;

    // Source of every random integer (both ends included). Defaults to engine::Rand::range;
    // tests may replace it to make a particular draw come out.
    std::function<int(int, int)> drawInt;

    // Length (collider size along z, metres) of pool car i as cached at start-up.
    float length(int i) const { return lengths_[i]; }

private:
    // One lane-change machine's fields, bound by reference so the timed and the horn-provoked
    // machines share the motion and the blinker.
    struct LaneChange {
        bool& islemi;
        bool& degistiriliyormu;
        bool& ilk;
        float& ilkx;
        int& hangi;
        bool& solsag;
        int& sinyal;
        bool& acikmi;
    };
    LaneChange timedChange();
    LaneChange hornChange();
    void moveLaneChange(LaneChange c);
    void blink(LaneChange c);
    void startChange(LaneChange c, int car, bool right);

    void driveCar(int i);
    void updateCap();
    int draw(int lo, int hi);
    bool validCar(int i) const { return i >= 0 && i < kPool && aracrigidbodyler[i] != nullptr; }
    engine::Vec3 carPosition(int i) const;
    engine::Vec3 playerPosition() const;
    float playerSpeed() const;
    void park(int i);
    bool overlapsAnother(int k) const;
    void setLight(int index, bool on);
    bool roadClear(int i, float reach) const;
    bool sideClear(int i, float side, float margin) const;

    std::array<float, kPool> lengths_{};
};
