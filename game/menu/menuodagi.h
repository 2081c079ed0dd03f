// menuodagi: plays the menu with the keys or a pad. The arrows (or the D-pad) move a focus ring
// to the nearest shown button or slider in their direction; Return, Space or the pad's A button
// presses the focused one (on a run's screen, with none focused yet, its first) through the same
// path as a touch at its centre (so a covered or
// switched-off button answers as it would to a finger), and on the intro screen they pass it
// like a first touch. Left and right on a focused slider move its value. Escape presses the way
// out of the topmost screen shown (geriler: a panel's close button, the run's continue), through
// the same path as a touch; a phone's back key is left alone.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/ui.h"

namespace mainmenu {

class menuodagi : public engine::Component {
public:
    const char* typeName() const override { return "menuodagi"; }
    void inspect(engine::Inspector& in) const override;
    void update() override;
    void lateUpdate() override;

    static constexpr float kSliderStep = 0.1f;  // of a slider's range per key press

    // The focused element, or none yet. It is held by its object id and found again on every
    // use, so an element destroyed with its window (the sign-in dialog, an ad panel) is never
    // touched after it is gone.
    engine::GameObject* odak() const;
    void odakla(engine::GameObject* o);      // focuses o; nullptr clears the focus
    engine::GameObject* halka = nullptr;     // the focus ring (scene), drawn over the focused element
    engine::GameObject* girisekrani = nullptr;  // the intro's prompt: while shown, a press passes it
    // The screens the keys work on, when only some do: in a level the pause menu, the continue
    // offer and the game-over screen, while the arrows and Space drive the car. Empty: the whole
    // scene (the menu). With none of them shown the keys are left alone and no focus is kept; a
    // first arrow or confirm on a screen only shows the focus, on its first button.
    std::vector<engine::GameObject*> katmanlar;
    // Escape's ways out, topmost screen first: while the object named `ekran` is shown, Escape
    // presses the element named `dugme` (names, found when the key comes: screens built later
    // and windows that come and go are reached too). The first shown screen whose button a
    // finger could press takes it; none shown, Escape does nothing here.
    struct Geri {
        std::string ekran, dugme;
    };
    std::vector<Geri> geriler;
    bool geri();  // Escape: presses the way out of the topmost shown screen; false when none

    // The elements a focus can land on: shown, not see-through, on screen, and the topmost
    // thing under their own centre (a covered button cannot take a key press either).
    std::vector<engine::GameObject*> candidates() const;
    // Moves the focus one step in direction (dx, dy), screen pixels with y down.
    void move(engine::Vec2 direction);
    void press();

private:
    uint32_t odakId = 0;  // object ids start at 1: 0 is no focus
    bool usable(engine::GameObject* o) const;
    bool onShownScreen(const engine::GameObject& o) const;  // under a shown screen of katmanlar
    void pushTouch(engine::Vec2 screenPoint);
};

}  // namespace mainmenu
