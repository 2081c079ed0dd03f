// The UI event system: touches to pointer events, hit-testing, draw order and animators.
#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_detail.h"

namespace engine {

namespace {

// A press that moves this far (canvas units) turns into a drag of the handler above it.
constexpr float kDragThreshold = 10;

// The search starts at the parent, so a canvas doesn't count itself. A nested canvas is rejected
// because the walk from its root reaches it anyway; accepting it would list its objects twice.
bool rootCanvas(const Canvas& c) {
    for (const Transform* t = c.transform().parent(); t; t = t->parent())
        if (t->gameObject().getComponent<Canvas>()) return false;
    return true;
}

// Starts at g itself, unlike rootCanvas, so the object carrying the canvas counts as being under
// it.
bool underCanvas(const GameObject& g) {
    for (const Transform* t = &g.transform(); t; t = t->parent())
        if (t->gameObject().getComponent<Canvas>()) return true;
    return false;
}

// A disabled Image or Text doesn't catch touches, so the hit can fall to whatever is drawn beneath
// it.
bool isRaycastTarget(const GameObject& g) {
    for (auto& c : g.components()) {
        if (!c->enabled()) continue;
        if (auto* img = dynamic_cast<const Image*>(c.get()); img && img->raycastTarget) return true;
        if (auto* txt = dynamic_cast<const Text*>(c.get()); txt && txt->raycastTarget) return true;
    }
    return false;
}

// Returns a separate list, so a handler that adds a component to the object during an event
// doesn't disturb the caller's loop; the newcomer first hears the next event.
std::vector<PointerHandler*> handlersOf(const GameObject& g) {
    std::vector<PointerHandler*> out;
    for (auto& c : g.components())
        if (c->enabled())
            if (auto* h = dynamic_cast<PointerHandler*>(c.get())) out.push_back(h);
    return out;
}

// Nearest object at or above g with a handler (one that wants drags when `drag`).
GameObject* handlerAbove(GameObject* g, bool drag) {
    // A null g skips the loop and gives null, so a missed hit test can be passed straight in.
    for (Transform* t = g ? &g->transform() : nullptr; t; t = t->parent())
        for (PointerHandler* h : handlersOf(t->gameObject()))
            if (!drag || h->wantsDrag()) return &t->gameObject();
    return nullptr;
}

// Parents go in before their children, which is draw order. An inactive or destroyed object cuts
// off its whole subtree.
void walk(GameObject& g, std::vector<GameObject*>& out) {
    if (!g.activeSelf() || g.destroyed()) return;
    out.push_back(&g);
    for (Transform* ch : g.transform().children()) walk(ch->gameObject(), out);
}

// Handlers work in canvas units: at 2 pixels per unit, a touch at x = 300 pixels arrives as 150.
// The factor comes from the target's own root canvas.
PointerEvent eventFor(const GameObject& target, int id, Vec2 screen, Vec2 screenDelta) {
    float s = uidetail::pixelsPerUnit(target);
    return {id, screen * (1 / s), screenDelta * (1 / s)};
}

}  // namespace

// No value means nothing clips the object, while a rectangle of zero size means it is clipped away
// entirely.
std::optional<Rect> uiClipRect(const GameObject& obj) {
    std::optional<Rect> clip;
    // Starting at the parent keeps a scroll view from being clipped by its own rectangle; only
    // scroll views further up apply to it.
    for (const Transform* t = obj.transform().parent(); t; t = t->parent()) {
        if (!t->gameObject().getComponent<ScrollView>()) continue;
        Rect r = uidetail::screenRectOf(t->gameObject());
        if (!clip) {
            clip = r;
            continue;
        }
        float x0 = std::max(clip->x, r.x), y0 = std::max(clip->y, r.y);
        float x1 = std::min(clip->x + clip->w, r.x + r.w), y1 = std::min(clip->y + clip->h, r.y + r.h);
        // Spans 0..100 and 60..160 leave x = 60 with width 40. Disjoint spans such as 0..100 and
        // 150..200 would give -50, so the width is held at 0.
        clip = Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    return clip;
}

UISystem& uiSystem(Scene& s) { return s.system<UISystem>(); }

UISystem::UISystem(Scene& s) : scene_(s) {
    InputSystem& in = attachInput(s.engine());
    // Input files name elements of whichever scene is active when the event applies.
    Engine* e = &s.engine();
    // Captures the engine rather than this system, so the callback doesn't depend on this object
    // outliving its scene. A scene without a UI system yields no position.
    in.elementCenter = [e](const std::string& name) -> std::optional<Vec2> {
        Scene* active = e->scene();
        UISystem* ui = active ? active->findSystem<UISystem>() : nullptr;
        if (!ui) return std::nullopt;
        return ui->elementCenter(name);
    };
    rescan();
}

// Picks up components that existed before this system did. Repeating it is harmless because
// registration ignores duplicates.
void UISystem::rescan() {
    for (Animator* a : scene_.findComponents<Animator>()) registerAnimator(*a);
    for (Canvas* c : scene_.findComponents<Canvas>()) registerCanvas(*c);
}

void UISystem::onSceneActivated() { rescan(); }

void UISystem::registerAnimator(Animator& a) {
    if (std::find(animators_.begin(), animators_.end(), &a) == animators_.end()) animators_.push_back(&a);
}

void UISystem::registerCanvas(Canvas& c) {
    if (std::find(canvases_.begin(), canvases_.end(), &c) == canvases_.end()) canvases_.push_back(&c);
}

void UISystem::beforeUpdate() {
    InputSystem* in = scene_.engine().findService<InputSystem>();
    if (!in) return;
    const auto& touches = in->touches();
    // An entry outlives its touch while a press is still recorded for that finger, and is dropped
    // before this frame's touches are dispatched.
    std::erase_if(over_, [&](const auto& kv) {
        bool live = std::any_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == kv.first; });
        return !live && !presses_.count(kv.first);
    });
    // Copy: handlers may push input or change the scene while we walk.
    std::vector<Touch> now(touches.begin(), touches.end());
    for (const Touch& t : now) {
        switch (t.phase) {
            case TouchPhase::Began: pointerDown(t.fingerId, t.position); break;
            case TouchPhase::Moved: pointerMove(t.fingerId, t.position); break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled: pointerUp(t.fingerId, t.position); break;
            case TouchPhase::Stationary: break;
        }
    }
}

void UISystem::animate(double dt, double unscaledDt) {
    auto list = animators_;  // a state's end may activate objects whose animators register now
    for (Animator* a : list)
        if (a->isActiveAndEnabled()) a->advance(static_cast<float>(dt), static_cast<float>(unscaledDt));
}

// The press entry stays with its pointers cleared, so later moves and the release still find the
// finger but send nothing to the destroyed object.
void UISystem::onObjectDestroyed(GameObject& obj) {
    std::erase_if(animators_, [&](Animator* a) { return &a->gameObject() == &obj; });
    std::erase_if(canvases_, [&](Canvas* c) { return &c->gameObject() == &obj; });
    for (auto& [id, p] : presses_) {
        if (p.target == &obj) p.target = nullptr;
        if (p.dragTarget == &obj) p.dragTarget = nullptr;
    }
}

std::vector<GameObject*> UISystem::drawOrder() const {
    std::vector<Canvas*> roots;
    for (Canvas* c : canvases_)
        if (c->isActiveAndEnabled() && !c->gameObject().destroyed() && rootCanvas(*c)) roots.push_back(c);
    // Stable, so canvases with equal sortingOrder keep their registration order. hitTest must sort
    // the same way, or touches would land on something other than what is drawn on top.
    std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<GameObject*> out;
    for (Canvas* c : roots) walk(c->gameObject(), out);
    return out;
}

GameObject* UISystem::hitTest(Vec2 p) const {
    std::vector<Canvas*> roots;
    for (Canvas* c : canvases_)
        if (c->isActiveAndEnabled() && !c->gameObject().destroyed() && rootCanvas(*c)) roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    // Walk the canvases from the top; within one, the last target in draw order is on top.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        const GameObject* top = nullptr;
        uidetail::forEachLaidOut((*it)->gameObject(), [&](const GameObject& g, const Rect& r, float alpha, const std::optional<Rect>& clip) {
            // Fully faded objects and parts scrolled out of view let the touch through. Later
            // matches overwrite top, leaving the one drawn last.
            if (alpha <= 0 || !r.contains(p) || (clip && !clip->contains(p))) return;
            if (isRaycastTarget(g)) top = &g;
        });
        if (top) return const_cast<GameObject*>(top);
    }
    return nullptr;
}

// Answers from where the press began; moves don't update it. Unknown pointers give false.
bool UISystem::isPointerOverElement(int pointerId) const {
    auto it = over_.find(pointerId);
    return it != over_.end() && it->second;
}

std::optional<Vec2> UISystem::elementCenter(const std::string& name) const {
    // Exact names first: element names may hold a slash ("citybuttons/5").
    for (auto& o : scene_.objects())
        if (!o->destroyed() && o->name() == name && o->activeInHierarchy() && underCanvas(*o))
            return uidetail::screenRectOf(*o).center();
    if (name.find('/') != std::string::npos)
        if (GameObject* g = scene_.find(name); g && underCanvas(*g)) return uidetail::screenRectOf(*g).center();
    return std::nullopt;
}

void UISystem::pointerDown(int id, Vec2 pos) {
    // A finger that begins again without having ended first closes its old press at its last
    // position, so the old target still gets its onPointerUp.
    if (presses_.count(id)) pointerUp(id, presses_[id].last);
    GameObject* hit = hitTest(pos);
    over_[id] = hit != nullptr;
    GameObject* target = handlerAbove(hit, false);
    GameObject* drag = handlerAbove(hit, true);
    // over_ is already set here, so a plain image without handlers still counts as being under the
    // pointer.
    if (!target && !drag) return;
    presses_[id] = Press{target, drag, pos, {0, 0}, true, false};
    if (!target) return;
    PointerEvent e = eventFor(*target, id, pos, {0, 0});
    for (PointerHandler* h : handlersOf(*target)) h->onPointerDown(e);
}

void UISystem::pointerMove(int id, Vec2 pos) {
    auto it = presses_.find(id);
    if (it == presses_.end()) return;
    Press& p = it->second;
    Vec2 delta = pos - p.last;
    p.last = pos;
    GameObject* ref = p.dragTarget ? p.dragTarget : p.target;
    if (!ref) return;
    float s = uidetail::pixelsPerUnit(*ref);
    // Travel adds up in canvas units, so the threshold feels the same at any scale: at 2 pixels
    // per unit, 10 units take 20 pixels.
    p.travel = p.travel + delta * (1 / s);
    if (!p.dragTarget) return;
    if (!p.dragging) {
        // A handler that takes its own drags (a slider) follows at once; one above the pressed
        // element (a scroll view) takes over once the finger has clearly moved.
        bool own = p.dragTarget == p.target;
        if (!own && std::hypot(p.travel.x, p.travel.y) < kDragThreshold) return;
        p.dragging = true;
        if (!own && p.target) {
            GameObject* released = p.target;
            // Cleared before the callbacks so the final release sends this element neither a
            // second onPointerUp nor a click.
            p.target = nullptr;
            p.clickable = false;
            PointerEvent up = eventFor(*released, id, pos, {0, 0});
            for (PointerHandler* h : handlersOf(*released)) h->onPointerUp(up);
            // Back to pixels because eventFor divides by the scale again: 12 units at scale 2
            // become 24 pixels here and 12 units in the event.
            delta = p.travel * s;  // the scroll catches up with the whole move so far
        }
    }
    GameObject* d = p.dragTarget;
    // The onPointerUp calls above may have destroyed the drag object, in which case
    // onObjectDestroyed has cleared dragTarget.
    if (!d) return;
    PointerEvent e = eventFor(*d, id, pos, delta);
    for (PointerHandler* h : handlersOf(*d))
        if (h->wantsDrag()) h->onDrag(e);
}

void UISystem::pointerUp(int id, Vec2 pos) {
    auto it = presses_.find(id);
    if (it == presses_.end()) return;
    // A release at a new position counts as one last move, so it can itself start a drag and
    // thereby cancel the click.
    if (pos.x != it->second.last.x || pos.y != it->second.last.y) pointerMove(id, pos);
    // Looked up again because the move runs handlers, which may have changed presses_.
    it = presses_.find(id);
    if (it == presses_.end()) return;
    Press p = it->second;
    // Removed before any handler runs, so a nested release of the same finger finds nothing to
    // repeat.
    presses_.erase(it);
    if (!p.target) return;
    PointerEvent e = eventFor(*p.target, id, pos, {0, 0});
    for (PointerHandler* h : handlersOf(*p.target)) h->onPointerUp(e);
    if (!p.clickable || !p.target->activeInHierarchy()) return;
    // A click needs the release point to lead to the same target. Sliding off and back still
    // clicks if no scroll view took over; releasing elsewhere gives only onPointerUp.
    if (handlerAbove(hitTest(pos), false) != p.target) return;
    for (PointerHandler* h : handlersOf(*p.target)) h->onPointerClick(e);
}

}  // namespace engine
