// The wager race's rival: a recorded run raced again as a ghost. Every frame the rival's z at
// the race clock feeds the progress bar's marker (multiplayerarabadeger) and its ghost car drives
// its recorded lane; a recording that ends before the finish is a rival who left. The race's
// traffic draws from its own generator, seeded with the rival's seed, so both drove the same
// road. The player's own race is recorded the same way (every 0.1 s of race clock) and, once it
// reaches the finish, handed to the matchmaking as a candidate rival.
#include <cmath>
#include <memory>

#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render.h"
#include "game/run/ghost_car.h"
#include "game/run/velocitytest.h"
#include "game/save/save_keys.h"
#include "game/traffic/trafikolusturma.h"
#include "platform/localisation/localisation.h"
#include "platform/matchmaking/matchmaking.h"

using namespace engine;

namespace {
constexpr float kRaceMetres = platform::Rival::kRaceMetres;
constexpr float kMaxGhostYaw = 20;  // degrees: a lane change, never a spin

platform::Matchmaking* matchmaking() {
    auto* s = Engine::current().findService<platform::MatchmakingService>();
    return s ? s->matchmaking.get() : nullptr;
}

std::string upgradeDigits(const int (&levels)[3]) {
    std::string s;
    for (int l : levels) s.push_back(char('0' + std::clamp(l, 0, 6)));
    return s;
}
}  // namespace

void velocitytest::setUpRival() {
    rakipid = Prefs::getString(save::keys::multiplayerrakip);
    platform::Matchmaking* m = matchmaking();
    if (!rakipid.empty() && m) rakip = m->rival(rakipid, scene().buildIndex());
    // The traffic's own generator: the rival's seed, or a fresh one kept with this race.
    const uint64_t seed = rakip ? rakip->seed : uint64_t(Engine::current().random().next());
    auto rng = std::make_shared<Random>(seed);
    if (trafikolusturmascript) trafikolusturmascript->drawInt = [rng](int lo, int hi) { return rng->range(lo, hi); };
    kayit_ = {};
    kayit_.scene = scene().buildIndex();
    kayit_.car = kacinciaraba;
    kayit_.upgrades = upgradeDigits(kacincikademe);
    kayit_.seed = seed;
    const Vec3 start = transform().position();
    sonz_ = start.z;
    sonx_ = start.x;
    zemin_ = start.y;
    if (!rakip) return;
    // The player's own wheel mesh rolls under the ghost too.
    GameObject* wheel = scene().findIncludingInactive("lastik0");
    MeshFilter* wheelMesh = wheel ? wheel->getComponent<MeshFilter>() : nullptr;
    hayaletaraba = run::buildGhostCar(scene(), rakip->car, hayaletlift_, wheelMesh ? wheelMesh->sharedMesh : nullptr);
    placeGhost();
}

void velocitytest::placeGhost() {
    if (!hayaletaraba || !rakip) return;
    const double t = yarissaati;
    const float z = rakip->zAt(t), x = rakip->xAt(t);
    const float dz = rakip->zAt(t + 0.1) - z, dx = rakip->xAt(t + 0.1) - x;
    const float yaw = dz > 0.01f ? std::clamp(std::atan2(dx, dz) * 57.29578f, -kMaxGhostYaw, kMaxGhostYaw) : 0.0f;
    run::placeGhostCar(*hayaletaraba, {x, zemin_ + hayaletlift_, z}, yaw);
}

void velocitytest::raceRival() {
    if (multiplayeroyunmu != 3) return;
    const double before = yarissaati;
    yarissaati += Time::deltaTime();
    recordRace(before);
    if (!rakip) return;
    if (!rakipayrildi && !rakip->finished() && yarissaati > rakip->lastSeconds()) oyuncuayrildi();
    multiplayerarabadeger(int(std::floor(rakip->zAt(yarissaati))));
    placeGhost();
}

// Samples at every 0.1 s of race clock this frame passed, between the last frame's position and
// this one's; the finish time where the car crossed 5 km. Ends with the first sample past the
// finish, which hands the race to the matchmaking.
void velocitytest::recordRace(double before) {
    const Vec3 now = transform().position();
    const double span = yarissaati - before;
    auto at = [&](double t, float a, float b) { return span > 0 ? float(a + (b - a) * ((t - before) / span)) : b; };
    if (oyuncubitirmesuresi < 0 && sonz_ < kRaceMetres && now.z >= kRaceMetres)
        oyuncubitirmesuresi = before + span * (kRaceMetres - sonz_) / (now.z - sonz_);
    while (!kayitbitti_ && double(kayit_.z.size()) * platform::Rival::kSamplePeriod <= yarissaati + 1e-9) {
        const double t = double(kayit_.z.size()) * platform::Rival::kSamplePeriod;
        kayit_.z.push_back(t <= before ? sonz_ : at(t, sonz_, now.z));
        kayit_.x.push_back(t <= before ? sonx_ : at(t, sonx_, now.x));
        if (kayit_.z.back() >= kRaceMetres) keepRace();
        if (kayit_.z.size() >= platform::Rival::kMaxSamples) kayitbitti_ = true;
    }
    sonz_ = now.z;
    sonx_ = now.x;
}

void velocitytest::keepRace() {
    kayitbitti_ = true;
    const InputSystem& input = Input::system();
    if (input.recording)
        for (const InputEvent& e : input.recorded()) kayit_.input += formatInputEvent(e) + "\n";
    if (platform::Matchmaking* m = matchmaking()) m->keepRace(kayit_);
}

// The result's car rows: each car's time, and the rival's name in its row (the standing second
// car keeps the row's own caption and shows no time).
void velocitytest::showRivalOnResult() {
    if (multiaraba1sure) multiaraba1sure->text = platform::raceTimeText(oyuncubitirmesuresi);
    if (!rakip) return;
    if (multiaraba2ad)
        multiaraba2ad->text = rakip->name.empty() ? platform::localisedText("ghost_own") : rakip->name;
    if (multiaraba2sure)
        multiaraba2sure->text =
            rakipayrildi ? platform::localisedText("ghost_left") : platform::raceTimeText(rakip->finishSeconds());
}
