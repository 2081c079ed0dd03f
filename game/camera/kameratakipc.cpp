#include "game/camera/kameratakipc.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/ui/ui.h"

namespace camera {
using namespace engine;

void kameratakipc::inspect(Inspector& in) const {
    in.field("kamerailkdokunmami", kamerailkdokunmami);
    in.field("kamerailkx", kamerailkx);
    in.field("kamerailkdokunmax", kamerailkdokunmax);
    in.field("guiyebasildimi", guiyebasildimi);
}

void kameratakipc::update() {
    if (Input::touchCount() == 0 || !kameratakip) return;
    // The count is read again after every touch, as the platform may list fewer by then.
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch t = Input::getTouch(i);
        if (t.phase == TouchPhase::Began) {
            if (uiSystem(scene()).isPointerOverElement(t.fingerId)) guiyebasildimi = true;
            kamerailkdokunmami = true;
            kamerailkx = static_cast<int>(kameratakip->transform().localEulerAngles().y);
            // A position far off the screen (a bad input line) is held to a range an int holds.
            kamerailkdokunmax = static_cast<int>(std::clamp(t.position.x, -1e6f, 1e6f));
        }
        if (t.phase == TouchPhase::Moved && !guiyebasildimi && kamerailkdokunmami) {
            const Vec3 e = transform().localEulerAngles();
            const float dx = (t.position.x - static_cast<float>(kamerailkdokunmax)) / static_cast<float>(Screen::width());
            kameratakip->transform().setLocalEulerAngles({e.x, static_cast<float>(kamerailkx) + dx * kDegreesPerScreen, e.z});
        }
        // Only an ended touch clears the block; a cancelled one does not.
        if (t.phase == TouchPhase::Ended) guiyebasildimi = false;
    }
}

}  // namespace camera
