// Layout of UI elements: canvases scaled to the screen and rectangles anchored in their parents.
#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_detail.h"

namespace engine {

namespace {

// An element's rectangle in its layout space and the map from that space to canvas units
// (canvas = origin + scale * point, per axis). Scales of ancestors compose through it.
struct Frame {
    Rect r;
    Vec2 origin{0, 0};
    Vec2 scale{1, 1};
};

// Keeps walking to the root so that the outermost canvas wins, unlike RectTransform::canvas(),
// which stops at the nearest.
Canvas* topCanvas(const GameObject& g) {
    Canvas* top = nullptr;
    for (const Transform* t = &g.transform(); t; t = t->parent())
        if (auto* c = t->gameObject().getComponent<Canvas>()) top = c;
    return top;
}

// Only an outermost canvas opens a new logical space; a nested one is laid out like an ordinary
// child.
bool isRootCanvas(const GameObject& g) {
    if (!g.getComponent<Canvas>()) return false;
    for (const Transform* t = g.transform().parent(); t; t = t->parent())
        if (t->gameObject().getComponent<Canvas>()) return false;
    return true;
}

// The reference scaled by the geometric mean of the two axis ratios, so wide and tall phones
// share the difference. The layouts are made for shapes from 5:3 to 20:9, whose logical sizes keep
// at least the reference less 48 wide and less 80 high (1232 x 640 of 1280 x 720); a window of a
// more extreme shape (a strip, a portrait window) is scaled down until it keeps them too.
Vec2 logicalFor(Vec2 reference) {
    float sw = static_cast<float>(std::max(1, Screen::width()));
    float sh = static_cast<float>(std::max(1, Screen::height()));
    float s = std::sqrt((sw / reference.x) * (sh / reference.y));
    s = std::min({s, sw / (reference.x - 48), sh / (reference.y - 80)});
    return {sw / s, sh / s};
}

Frame childFrame(const GameObject& g, const Frame& pf);

// Recurses up to the root canvas, or to an object without a parent, then applies childFrame on the
// way back down. Nothing is cached, so the cost grows with depth.
Frame frameOf(const GameObject& g) {
    if (isRootCanvas(g)) {
        Vec2 l = g.getComponent<Canvas>()->logicalSize();
        return {{0, 0, l.x, l.y}};
    }
    const Transform* parent = g.transform().parent();
    Frame pf;
    if (parent) {
        pf = frameOf(parent->gameObject());
    } else {
        Vec2 l = logicalFor({1280, 720});  // an element outside any canvas lays out on the screen
        pf.r = {0, 0, l.x, l.y};
    }
    return childFrame(g, pf);
}

// The frame of g inside its parent's frame pf.
Frame childFrame(const GameObject& g, const Frame& pf) {
    // These defaults make an object without a RectTransform fill its parent.
    Vec2 amin{0, 0}, amax{1, 1}, pivot{0.5f, 0.5f}, size{0, 0};
    if (auto* rt = g.getComponent<RectTransform>()) {
        amin = rt->anchorMin;
        amax = rt->anchorMax;
        pivot = rt->pivot;
        size = rt->sizeDelta;
    }
    const Rect& p = pf.r;
    // Anchors 0 and 1 in a parent 1280 wide with sizeDelta -40 give 1240; equal anchors leave just
    // sizeDelta.
    float w = (amax.x - amin.x) * p.w + size.x;
    float h = (amax.y - amin.y) * p.h + size.y;
    // Anchors and pivot are authored from the bottom-left; layout space is y down.
    float refX = p.x + (amin.x + (amax.x - amin.x) * pivot.x) * p.w;
    float refY = p.y + p.h - (amin.y + (amax.y - amin.y) * pivot.y) * p.h;
    Vec3 lp = g.transform().localPosition();
    Vec2 pv{refX + lp.x, refY - lp.y};
    Frame f;
    // pivot.y counts from the bottom, so the top edge lies (1 - pivot.y) * h above the pivot
    // point.
    f.r = {pv.x - pivot.x * w, pv.y - (1 - pivot.y) * h, w, h};
    Vec3 ls = g.transform().localScale();
    // The rectangle stays unscaled; the map carries the scale and keeps the pivot fixed. With an
    // unscaled parent, pivot x = 100 and local scale 2, origin is -100, so 100 maps to 100 and 150
    // to 200.
    f.origin = {pf.origin.x + pf.scale.x * pv.x * (1 - ls.x), pf.origin.y + pf.scale.y * pv.y * (1 - ls.y)};
    f.scale = {pf.scale.x * ls.x, pf.scale.y * ls.y};
    return f;
}

Rect toCanvas(const Frame& f) {
    Rect r{f.origin.x + f.scale.x * f.r.x, f.origin.y + f.scale.y * f.r.y, f.scale.x * f.r.w, f.scale.y * f.r.h};
    // A negative scale mirrors the rectangle; x = 100 with w = -40 becomes x = 60 with w = 40.
    if (r.w < 0) r.x += r.w, r.w = -r.w;
    if (r.h < 0) r.y += r.h, r.h = -r.h;
    return r;
}

}  // namespace

Vec2 Canvas::logicalSize() const { return logicalFor(referenceResolution); }

float Canvas::scaleFactor() const {
    float sw = static_cast<float>(std::max(1, Screen::width()));
    // Width alone is enough, because the logical size has the screen's proportions.
    return sw / logicalSize().x;
}

// A canvas made at any time (a panel built while the scene runs) draws and takes touches.
void Canvas::awake() { scene().system<UISystem>().registerCanvas(*this); }

namespace uidetail {

float pixelsPerUnit(const GameObject& g) {
    // Frames are in units of the outermost canvas, so its factor applies even below a nested one.
    Canvas* c = topCanvas(g);
    if (c) return c->scaleFactor();
    return static_cast<float>(std::max(1, Screen::width())) / logicalFor({1280, 720}).x;
}

Rect screenRectOf(const GameObject& g) {
    Rect r = toCanvas(frameOf(g));
    float s = pixelsPerUnit(g);
    return {r.x * s, r.y * s, r.w * s, r.h * s};
}

float alphaOf(const GameObject& g) {
    float a = 1;
    for (const Transform* t = &g.transform(); t; t = t->parent())
        if (auto* rt = t->gameObject().getComponent<RectTransform>()) a *= rt->alpha;
    return a;
}

namespace {
// Visits parents before children, passing each frame down instead of recomputing it from the root.
// alpha and clip are copies, so one branch can't affect its siblings.
void walkLaid(const GameObject& g, const Frame& f, float alpha, std::optional<Rect> clip, float px,
              const std::function<void(const GameObject&, const Rect&, float, const std::optional<Rect>&)>& fn) {
    Rect c = toCanvas(f);
    Rect screen{c.x * px, c.y * px, c.w * px, c.h * px};
    if (auto* rt = g.getComponent<RectTransform>()) alpha *= rt->alpha;
    fn(g, screen, alpha, clip);
    // The clip narrows after fn has run: a scroll view's own face is cut only by scroll views
    // above it, its children by this one too.
    if (g.getComponent<ScrollView>()) {
        if (!clip) {
            clip = screen;
        } else {
            float x0 = std::max(clip->x, screen.x), y0 = std::max(clip->y, screen.y);
            float x1 = std::min(clip->x + clip->w, screen.x + screen.w), y1 = std::min(clip->y + clip->h, screen.y + screen.h);
            // Rectangles that don't overlap give a size of zero, not a negative one: spans 0..100
            // and 150..250 give a width of max(0, 100 - 150) = 0.
            clip = Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
        }
    }
    for (const Transform* ch : g.transform().children()) {
        const GameObject& cg = ch->gameObject();
        if (!cg.activeSelf() || cg.destroyed()) continue;
        walkLaid(cg, childFrame(cg, f), alpha, clip, px, fn);
    }
}
}  // namespace

void forEachLaidOut(const GameObject& root,
                    const std::function<void(const GameObject&, const Rect&, float, const std::optional<Rect>&)>& fn) {
    if (!root.activeInHierarchy() || root.destroyed()) return;
    // Gathers the alpha of the ancestors only; walkLaid multiplies in the root's own.
    float alpha = 1;
    for (const Transform* t = root.transform().parent(); t; t = t->parent())
        if (auto* rt = t->gameObject().getComponent<RectTransform>()) alpha *= rt->alpha;
    walkLaid(root, frameOf(root), alpha, uiClipRect(root), pixelsPerUnit(root), fn);
}

}  // namespace uidetail

Rect RectTransform::rect() const { return toCanvas(frameOf(gameObject())); }

Rect RectTransform::screenRect() const { return uidetail::screenRectOf(gameObject()); }

float RectTransform::effectiveAlpha() const { return uidetail::alphaOf(gameObject()); }

Canvas* RectTransform::canvas() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* c = t->gameObject().getComponent<Canvas>()) return c;
    return nullptr;
}

void RectTransform::place(Vec2 anchor, Vec2 offset, Vec2 size, Vec2 pivotFrac) {
    // Equal anchors span nothing, so sizeDelta becomes the full size.
    anchorMin = anchorMax = anchor;
    pivot = pivotFrac;
    sizeDelta = size;
    transform().setLocalPosition({offset.x, offset.y, 0});
}

}  // namespace engine
