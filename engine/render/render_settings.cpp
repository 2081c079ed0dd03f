// Scene look, the process-wide graphics quality and the renderer's frame counters.
#include <algorithm>

#include "engine/render/render.h"

namespace engine {

RenderSettings& RenderSettings::of(Scene& scene) { return scene.system<RenderSettingsHolder>().settings; }

namespace {
int gQuality = 1;
RenderStats gStats;
}  // namespace

int QualitySettings::level() { return gQuality; }
void QualitySettings::setLevel(int level) { gQuality = std::clamp(level, 0, 1); }

RenderStats& renderStats() { return gStats; }

}  // namespace engine
