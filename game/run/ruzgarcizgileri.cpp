#include "game/run/ruzgarcizgileri.h"

#include <algorithm>
#include <cmath>

#include "game/run/velocitytest.h"

using namespace engine;

namespace {
// A fixed scatter per streak (no random draw: the game's sequence stays the run's own).
float scatter(size_t i, float salt) {
    float v = std::sin(static_cast<float>(i) * 12.9898f + salt * 78.233f) * 43758.547f;
    return v - std::floor(v);
}
constexpr float kSpan = 420;  // how far a streak travels outward before it starts again (units)
}  // namespace

void ruzgarcizgileri::inspect(Inspector& in) const {
    in.field("guc", guc);
    in.field("yol", yol);
}

void ruzgarcizgileri::awake() { mainscript = surucu ? surucu->getComponent<velocitytest>() : nullptr; }

void ruzgarcizgileri::lateUpdate() {
    if (!mainscript) return;
    const float threshold = mainscript->aracbilgileri[3] / 5 * 4;
    guc = threshold > 0 ? std::clamp((mainscript->speed - kFrom * threshold) / (threshold * (kFullAt - kFrom)), 0.0f, 1.0f)
                        : 0;
    yol += mainscript->speed / 3.6f * 14 * Time::deltaTime();
    for (size_t i = 0; i < cizgiler.size(); ++i) {
        GameObject* c = cizgiler[i];
        if (!c) continue;
        auto* rt = c->getComponent<RectTransform>();
        const bool left = i % 2 == 0;
        const float travel = std::fmod(yol * (0.7f + 0.6f * scatter(i, 1)) + scatter(i, 2) * kSpan, kSpan);
        const float fade = std::sin(travel / kSpan * kPi);  // in and out along the way
        // The nearer the edge, the lower the line, as if radiating from the vanishing point.
        const float y = (scatter(i, 3) - 0.35f) * 260 - travel * 0.25f;
        c->transform().setLocalPosition({(left ? 1.0f : -1.0f) * (kSpan - travel) * 0.6f, y, 0});
        rt->sizeDelta = {60 + 180 * guc * scatter(i, 4) + 40 * guc, 3};
        const bool shown = static_cast<float>(i) < static_cast<float>(cizgiler.size()) * (0.4f + 0.6f * guc);
        rt->alpha = shown ? kMaxAlpha * std::sqrt(guc) * fade : 0.0f;
    }
}
