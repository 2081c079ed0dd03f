#include "game/menu/menuodagi.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/input/input.h"
#include "platform/overlay/overlay.h"

namespace mainmenu {

using namespace engine;

namespace {
constexpr const char* kConfirm[] = {"Return", "Space", "PadA"};
struct Way { const char* keys[2]; Vec2 direction; };
// Screen y grows downward, so up is -1.
constexpr Way kWays[] = {{{"Left", "PadLeft"}, {-1, 0}}, {{"Right", "PadRight"}, {1, 0}},
                         {{"Up", "PadUp"}, {0, -1}},     {{"Down", "PadDown"}, {0, 1}}};

// Needs a RectTransform; callers pass only objects that usable has accepted.
Vec2 centreOf(const GameObject& o) { return o.getComponent<RectTransform>()->screenRect().center(); }

bool anyDown(const InputSystem& in, std::initializer_list<const char*> keys) {
    for (const char* k : keys)
        if (in.keyDown(k)) return true;
    return false;
}
}  // namespace

GameObject* menuodagi::odak() const {
    if (odakId == 0) return nullptr;
    for (const auto& o : scene().objects())
        if (o->id() == odakId) return o->destroyed() ? nullptr : o.get();
    return nullptr;
}

void menuodagi::odakla(GameObject* o) { odakId = o ? o->id() : 0; }

bool menuodagi::usable(GameObject* o) const {
    if (!o || o->destroyed() || !o->activeInHierarchy() || &o->scene() != &scene() || !onShownScreen(*o)) return false;
    auto* rt = o->getComponent<RectTransform>();
    if (!rt || rt->effectiveAlpha() < 0.5f) return false;  // fading out, or not in yet
    const Rect r = rt->screenRect();
    const Vec2 c = r.center();
    if (c.x < 0 || c.y < 0 || c.x > Screen::width() || c.y > Screen::height()) return false;
    if (auto clip = uiClipRect(*o); clip && !clip->contains(c)) return false;  // scrolled out of view
    // The topmost element under the centre must be this one or one of its own children.
    for (GameObject* hit = uiSystem(scene()).hitTest(c); hit; hit = hit->transform().parent() ? &hit->transform().parent()->gameObject() : nullptr)
        if (hit == o) return true;
    return false;
}

bool menuodagi::onShownScreen(const GameObject& o) const {
    if (katmanlar.empty()) return true;
    for (const Transform* t = &o.transform(); t; t = t->parent())
        for (const GameObject* k : katmanlar)
            if (&t->gameObject() == k) return k->activeInHierarchy();
    return false;
}

std::vector<GameObject*> menuodagi::candidates() const {
    std::vector<GameObject*> out;
    for (Button* b : scene().findComponents<Button>())
        if (b->interactable && onShownScreen(b->gameObject()) && usable(&b->gameObject())) out.push_back(&b->gameObject());
    for (Slider* s : scene().findComponents<Slider>())
        if (s->interactable && onShownScreen(s->gameObject()) && usable(&s->gameObject())) out.push_back(&s->gameObject());
    return out;
}

void menuodagi::move(Vec2 d) {
    std::vector<GameObject*> all = candidates();
    if (all.empty()) {
        odakla(nullptr);
        return;
    }
    const Vec2 screenCentre{Screen::width() * 0.5f, Screen::height() * 0.5f};
    GameObject* current = odak();
    if (!usable(current)) {
        // A first press (or a focus that went away) lands nearest the screen's centre; on a
        // level's screens on the first button built (continue, the video offer, the menu).
        if (!katmanlar.empty()) {
            odakla(all.front());
            return;
        }
        float best = std::numeric_limits<float>::max();
        for (GameObject* o : all) {
            Vec2 v = centreOf(*o) - screenCentre;
            if (float dist = v.x * v.x + v.y * v.y; dist < best) best = dist, current = o;
        }
        odakla(current);
        return;
    }
    // The nearest element inside a 45-degree cone of the direction; failing that, the nearest
    // in the half of the screen the direction points to.
    const Vec2 from = centreOf(*current);
    GameObject* next = nullptr;
    for (bool cone : {true, false}) {
        float best = std::numeric_limits<float>::max();
        for (GameObject* o : all) {
            if (o == current) continue;
            const Vec2 v = centreOf(*o) - from;
            const float along = v.x * d.x + v.y * d.y;
            const float across = std::fabs(v.x * d.y - v.y * d.x);
            if (along <= 1 || (cone && across > along)) continue;
            if (float cost = along + 2 * across; cost < best) best = cost, next = o;
        }
        if (next) break;
    }
    if (next) odakla(next);
}

void menuodagi::pushTouch(Vec2 p) {
    auto& input = Engine::current().service<InputSystem>();
    InputEvent down;
    down.type = InputEvent::Type::TouchDown;
    down.id = 7;  // a finger of its own, so it never lifts the mouse's
    down.position = p;
    down.screenPixels = true;
    down.time = Engine::current().time().unscaledTime;
    // Copied from the press so that finger, position and time match and the pair reads as one tap.
    InputEvent up = down;
    up.type = InputEvent::Type::TouchUp;
    input.push(down);
    input.push(up);
}

void menuodagi::press() {
    GameObject* current = odak();
    if (girisekrani && girisekrani->activeInHierarchy()) {
        // A system dialog over the intro (the sign-in at the launch's first menu start) takes
        // every touch, the intro's too: the press goes to the dialog's focused button, and a
        // first press only shows the focus there.
        const Vec2 centre{Screen::width() * 0.5f, Screen::height() * 0.5f};
        if (usable(current) && platform::isOverSystemDialog(scene(), centreOf(*current))) pushTouch(centreOf(*current));
        else if (platform::isOverSystemDialog(scene(), centre)) move({0, 0});
        else pushTouch(centre);
        return;
    }
    if (!usable(current)) {
        // On a level's screens a first confirm presses the screen's first button at once (and
        // the focus stands there after it); in the menu it only shows where the focus starts.
        if (katmanlar.empty()) return;
        move({0, 0});
        current = odak();
        if (!usable(current)) return;
    }
    pushTouch(centreOf(*current));
}

bool menuodagi::geri() {
    for (const Geri& g : geriler) {
        GameObject* screen = scene().findIncludingInactive(g.ekran);
        if (!screen || !screen->activeInHierarchy()) continue;
        GameObject* button = scene().findIncludingInactive(g.dugme);
        if (!usable(button)) continue;  // covered or sliding: the next screen down may have one
        pushTouch(centreOf(*button));
        return true;
    }
    return false;
}

void menuodagi::update() {
    const InputSystem& in = Engine::current().service<InputSystem>();
    if (in.keyDown("Escape") && geri()) return;
    if (!katmanlar.empty() && std::none_of(katmanlar.begin(), katmanlar.end(), [](const GameObject* k) { return k->activeInHierarchy(); })) {
        odakla(nullptr);  // driving: the keys are the car's
        return;
    }
    for (const char* k : kConfirm)
        if (in.keyDown(k)) {
            press();
            return;
        }
    for (const Way& w : kWays) {
        if (!anyDown(in, {w.keys[0], w.keys[1]})) continue;
        GameObject* current = odak();
        Slider* s = usable(current) ? current->getComponent<Slider>() : nullptr;
        if (s && w.direction.y == 0) s->setValue(s->value() + w.direction.x * kSliderStep * (s->maxValue - s->minValue));
        else move(w.direction);
        return;
    }
}

void menuodagi::lateUpdate() {
    if (!halka) return;
    GameObject* current = odak();
    const bool shown = usable(current);
    if (halka->activeSelf() != shown) halka->setActive(shown);
    if (!shown) return;
    // The ring stands over the focused element's rectangle, a little larger, in canvas units.
    auto* target = current->getComponent<RectTransform>();
    auto* ring = halka->getComponent<RectTransform>();
    const Rect r = target->rect();
    ring->anchorMin = ring->anchorMax = {0, 1};
    ring->pivot = {0.5f, 0.5f};
    ring->sizeDelta = {r.w + 12, r.h + 12};
    halka->transform().setLocalPosition({r.x + r.w * 0.5f, -(r.y + r.h * 0.5f), 0});
}

void menuodagi::inspect(Inspector& in) const {
    const GameObject* current = odak();
    in.field("odak", current ? current->name() : std::string());
}

}  // namespace mainmenu
