// The paint shop (nine colours, eight of them bought once per car), the reflection slider and
// the horn-and-lights sub-menu with its headlight flash.
#include "engine/prefs/prefs.h"
#include "engine/render/render.h"
#include "game/menu/UIManagerMenu.h"
#include "game/save/save_formats.h"
#include "game/save/save_keys.h"

using namespace engine;
namespace keys = save::keys;

namespace {
constexpr float kFlashSeconds = 0.3f;
constexpr int kFirstUnpaintedCar = 14;
constexpr float kFlareBright = 0.2f;

// The first two objects of a list (the pair of headlights); fewer is not an error.
std::vector<GameObject*> firstTwo(const std::vector<GameObject*>& all) {
    return {all.begin(), all.begin() + std::min<size_t>(2, all.size())};
}

void setFlare(GameObject* o, float brightness) {
    if (!o) return;
    if (auto* f = o->getComponent<LensFlare>()) f->brightness = brightness;
}

void setBeam(GameObject* o, bool on) {
    if (!o) return;
    if (auto* r = o->getComponent<MeshRenderer>()) r->visible = on;
}
}  // namespace

void UIManagerMenu::paintSelected(Color paint) {
    if (hangiaraba < 1 || hangiaraba > 18) return;
    if (MaterialPtr m = arabarenkmaterials[hangiaraba - 1]) m->setColor("_Color", paint);
}

void UIManagerMenu::beyazrenk() {
    clickcal();
    paintSelected(Color{1, 1, 1, 1});
    Prefs::setInt(keys::arabarengi, 1);
}

void UIManagerMenu::paidColour(int flag, int price, Color paint, int keyValue) {
    // Colours are sold for the player's own cars 1 to 13 only (14 to 18 keep their model's).
    if (!owns(hangiaraba) || hangiaraba >= kFirstUnpaintedCar) return;
    if (aracrenkleriacikolanlar[flag] == 1) {
        clickcal();
        paintSelected(paint);
    } else if (money < price) {
        errorcal();
        return;
    } else {
        // The colour, its price and the paint chosen in one commit.
        Prefs::transaction([&] {
            cashcal();
            show(renkkilitleri[flag], false);
            aracrenkleristring = save::withColourBought(aracrenkleristring, flag);
            Prefs::setString(keys::aracrenkleri(hangiaraba), aracrenkleristring);
            aracrenkleriacikolanlar[flag] = 1;
            paintSelected(paint);
            moneydatabaseeksilt(price);
            Prefs::setInt(keys::arabarengi, keyValue);
        });
        return;
    }
    Prefs::setInt(keys::arabarengi, keyValue);
}

void UIManagerMenu::siyahrenk() { paidColour(save::Black, 200, Color::fromBytes(71, 71, 71), 2); }
void UIManagerMenu::turuncurenk() { paidColour(save::Orange, 300, Color::fromBytes(212, 118, 0), 3); }
void UIManagerMenu::pemberenk() { paidColour(save::Pink, 400, Color::fromBytes(212, 0, 153), 4); }
void UIManagerMenu::kirmizirenk() { paidColour(save::Red, 500, Color::fromBytes(240, 0, 0), 5); }
void UIManagerMenu::mavirenk() { paidColour(save::Blue, 600, Color::fromBytes(96, 17, 233), 6); }
void UIManagerMenu::turkuazrenk() { paidColour(save::Turquoise, 700, Color::fromBytes(13, 202, 219), 7); }
void UIManagerMenu::yesilrenk() { paidColour(save::Green, 900, Color::fromBytes(24, 234, 104), 8); }
void UIManagerMenu::sarirenk() { paidColour(save::Yellow, 800, Color::fromBytes(223, 234, 24), 9); }

void UIManagerMenu::reflectiveslider() {
    if (!hSlider) return;
    const float v = hSlider->value();
    reflectivecolor = {v, v, v, 1};
    if (hangiaraba < 1 || hangiaraba > 18) return;
    if (MaterialPtr m = arabarenkmaterials[hangiaraba - 1]) m->setColor("_ReflectColor", Color{v, v, v, 1});
}

void UIManagerMenu::korna() {}

void UIManagerMenu::far() {
    // Each flash remembers what it lit and puts exactly that back, so a car change during the
    // flash never leaves the first car's lights on.
    std::vector<GameObject*> lit;
    if (faryansinmi) {
        farlar = scene().findAllWithTag("farlar");
        lit = firstTwo(farlar);
        for (GameObject* f : lit) setFlare(f, kFlareBright);
    }
    farizleri = scene().findAllWithTag("lightbeam");
    std::vector<GameObject*> beams = firstTwo(farizleri);
    for (GameObject* b : beams) setBeam(b, true);
    startRoutine(Example(std::move(lit), std::move(beams)));
}

Routine UIManagerMenu::Example(std::vector<GameObject*> flares, std::vector<GameObject*> beams) {
    co_await seconds(kFlashSeconds);
    // The objects belong to this scene, which outlives the routine (a routine stops with its
    // component); a model hidden since keeps its object.
    for (GameObject* f : flares) setFlare(f, 0);
    for (GameObject* b : beams) setBeam(b, false);
}
