// Animator: named tween states of position, scale and group alpha.
#include <cmath>

#include "engine/ui/ui.h"

namespace engine {

namespace {
float ease(AnimState::Ease e, float t) {
    switch (e) {
        case AnimState::Ease::Linear: return t;
        // Fast start, slow end: t = 0.5 gives 1 - 0.125 = 0.875.
        case AnimState::Ease::OutCubic: { float u = 1 - t; return 1 - u * u * u; }
        case AnimState::Ease::InCubic: return t * t * t;
        // Two cubic halves that meet at 0.5: t = 0.25 gives 0.0625 and t = 0.75 gives 0.9375.
        case AnimState::Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            float u = -2 * t + 2;
            return 1 - u * u * u / 2;
        }
    }
    return t;
}
}  // namespace

void Animator::inspect(Inspector& in) const {
    in.field("currentState", current_);
    in.field("lastPlayed", lastPlayed_);
    in.field("playCount", playCount_);
    in.field("normalizedTime", normalizedTime());
}

void Animator::awake() { scene().system<UISystem>().registerAnimator(*this); }

void Animator::start() {
    // A play() made before start wins over the default state, even one that named an unknown
    // state, because lastPlayed_ is set either way.
    if (!defaultState.empty() && lastPlayed_.empty()) play(defaultState);
}

void Animator::play(const std::string& state) {
    lastPlayed_ = state;
    ++playCount_;
    auto it = states.find(state);
    if (it == states.end()) {
        logLine("animator on '" + gameObject().name() + "' has no state '" + state + "'");
        return;
    }
    current_ = state;
    elapsed_ = 0;
    finished_ = false;
    // The object's present pose stands in for track ends the state leaves unset, so a state played
    // in mid-tween continues from where the object is.
    startPosition_ = transform().localPosition();
    startScale_ = transform().localScale();
    auto* rt = gameObject().getComponent<RectTransform>();
    startAlpha_ = rt ? rt->alpha : 1;
    const AnimState& st = it->second;
    if (st.activeAtEnd.value_or(false) && !gameObject().activeSelf()) gameObject().setActive(true);
    // A state without length ends here, even a looping one, which keeps advance from dividing by a
    // zero duration.
    if (st.duration <= 0) finish();
    else apply(0);
}

void Animator::playCurrent() {
    if (!current_.empty()) play(current_);
}

float Animator::normalizedTime() const {
    auto it = states.find(current_);
    if (it == states.end()) return 0;
    if (finished_) return 1;
    float d = it->second.duration;
    if (d <= 0) return 1;
    // A loop reports its place in the current round: duration 2 and elapsed 5 give 0.5.
    if (it->second.loop) return std::fmod(elapsed_, d) / d;
    return std::min(1.0f, elapsed_ / d);
}

bool Animator::isPlaying() const { return !current_.empty() && !finished_ && states.count(current_) > 0; }

void Animator::advance(float dt, float unscaledDt) {
    if (finished_ || current_.empty()) return;
    auto it = states.find(current_);
    if (it == states.end()) return;
    const AnimState& st = it->second;
    elapsed_ += (unscaledTime || st.unscaledTime) ? unscaledDt : dt;
    if (st.loop) {
        apply(std::fmod(elapsed_, st.duration) / st.duration);
    } else if (elapsed_ >= st.duration) {
        finish();
    } else {
        apply(elapsed_ / st.duration);
    }
}

void Animator::finish() {
    finished_ = true;
    // The end values are written before the active flag changes, so an object that gets hidden
    // already stands in its final pose. An unset activeAtEnd leaves the flag alone.
    apply(1);
    const AnimState& st = states.at(current_);
    if (st.activeAtEnd && gameObject().activeSelf() != *st.activeAtEnd) gameObject().setActive(*st.activeAtEnd);
}

void Animator::apply(float t) {
    const AnimState& st = states.at(current_);
    float k = ease(st.ease, std::clamp(t, 0.0f, 1.0f));
    // A track is written when either end is set, and the missing end comes from the pose saved by
    // play(). With x saved as 0, positionTo x = 100, OutCubic and t = 0.5, k is 0.875 and x
    // becomes 87.5.
    if (st.positionTo || st.positionFrom) {
        Vec3 from = st.positionFrom.value_or(startPosition_);
        Vec3 to = st.positionTo.value_or(startPosition_);
        transform().setLocalPosition(from + (to - from) * k);
    }
    if (st.scaleTo || st.scaleFrom) {
        Vec3 from = st.scaleFrom.value_or(startScale_);
        Vec3 to = st.scaleTo.value_or(startScale_);
        transform().setLocalScale(from + (to - from) * k);
    }
    if (st.alphaTo || st.alphaFrom) {
        if (auto* rt = gameObject().getComponent<RectTransform>()) {
            float from = st.alphaFrom.value_or(startAlpha_);
            float to = st.alphaTo.value_or(startAlpha_);
            rt->alpha = from + (to - from) * k;
        }
    }
}

}  // namespace engine
