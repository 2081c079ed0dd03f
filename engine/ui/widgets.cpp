// Texts, buttons, sliders and scroll views: the state the UI system's pointer events change.
#include <algorithm>

#include "engine/ui/ui.h"

namespace engine {

namespace {
// Callbacks may add or remove callbacks; run a copy.
template <class F, class... A>
void fire(const std::vector<F>& list, A... args) {
    auto copy = list;
    for (auto& f : copy)
        if (f) f(args...);
}
}  // namespace

void Text::inspect(Inspector& in) const {
    in.field("text", text);
    in.field("fontSize", fontSize);
    in.field("bold", bold);
}

// ---------------------------------------------------------------- button

void Button::awake() { scene().system<UISystem>(); }

void Button::onDisable() {
    if (pressedBy_ < 0) return;
    pressedBy_ = -1;
    clickArmed_ = false;
    fire(onUp);
}

void Button::onPointerDown(const PointerEvent& e) {
    if (!interactable || pressedBy_ >= 0 || !isActiveAndEnabled()) return;
    pressedBy_ = e.pointerId;
    clickArmed_ = false;
    fire(onDown);
}

// A held button always lets go, even if it stopped being interactable meanwhile.
void Button::onPointerUp(const PointerEvent& e) {
    if (pressedBy_ != e.pointerId) return;
    pressedBy_ = -1;
    clickArmed_ = true;
    fire(onUp);
}

void Button::onPointerClick(const PointerEvent& e) {
    if (!clickArmed_) return;
    clickArmed_ = false;
    if (!interactable || !isActiveAndEnabled()) return;
    fire(onClick);
}

// ---------------------------------------------------------------- slider

void Slider::awake() { scene().system<UISystem>(); }

void Slider::setValue(float v) {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (v == value_) return;
    value_ = v;
    fire(onValueChanged, v);
}

void Slider::fromPointer(const PointerEvent& e) {
    if (!interactable) return;
    RectTransform* rt = gameObject().getComponent<RectTransform>();
    if (!rt) return;
    Rect r = rt->rect();
    if (r.w <= 0) return;
    float t = std::clamp((e.position.x - r.x) / r.w, 0.0f, 1.0f);
    setValue(minValue + t * (maxValue - minValue));
}

void Slider::onPointerDown(const PointerEvent& e) { fromPointer(e); }
void Slider::onDrag(const PointerEvent& e) { fromPointer(e); }

// ---------------------------------------------------------------- scroll view

void ScrollView::awake() { scene().system<UISystem>(); }

void ScrollView::onDrag(const PointerEvent& e) { scrollBy({-e.delta.x, -e.delta.y}); }

void ScrollView::scrollBy(Vec2 d) {
    // The content's position at offset 0, taken from where it stands at the first scroll.
    if (content && !contentHome_) contentHome_ = content->localPosition() - Vec3{-offset.x, offset.y, 0};
    Vec2 view{0, 0};
    if (auto* rt = gameObject().getComponent<RectTransform>()) {
        Rect r = rt->rect();
        view = {r.w, r.h};
    }
    Vec2 maxOff{std::max(0.0f, contentSize.x - view.x), std::max(0.0f, contentSize.y - view.y)};
    if (horizontal) offset.x = std::clamp(offset.x + d.x, 0.0f, maxOff.x);
    if (vertical) offset.y = std::clamp(offset.y + d.y, 0.0f, maxOff.y);
    if (!content) return;
    // Content moves against the scroll: left for x, up (local +y) for y.
    content->setLocalPosition(*contentHome_ + Vec3{-offset.x, offset.y, 0});
}

}  // namespace engine
