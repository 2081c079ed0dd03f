// Sandbox windows drawn over the game: the desktop stand-ins for a phone's system dialogs (the
// store's purchase confirmation, the share sheet, the games service's sign-in and leaderboard
// screens). A window is a dimmed backdrop that takes every touch under it and a centred panel
// with a title, lines, table rows and a row of buttons, in the game's panel style.
//
// Lifetime: the window's objects live in the engine's active scene and survive scene loads
// (the dialog of a system service stands over whatever the game shows) until close(). They go
// with the engine; isOpen() then turns false and close() does nothing.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"

namespace platform {

// The root of every system dialog (a sandbox window, an ad panel) carries this tag.
inline constexpr const char kSystemDialogTag[] = "systemdialog";
// The canvas order of a sandbox window or ad layer: above every canvas of the game.
inline constexpr int kSystemDialogOrder = 1000;
// Whether a screen point (pixels) lies on a system dialog of the scene. Such a touch belongs
// to the dialog, as a phone's system dialog takes every touch: the game under it acts on none.
bool isOverSystemDialog(engine::Scene& scene, engine::Vec2 screenPoint);

class OverlayWindow {
public:
    // Builds the window named `name` (its root object's name) in the active scene, with a panel
    // of `width` x `height` reference units. Without an active scene nothing is built and
    // isOpen() is false.
    OverlayWindow(engine::Engine& engine, const std::string& name, float width, float height);
    ~OverlayWindow();  // closes the window
    OverlayWindow(const OverlayWindow&) = delete;

    // Content, placed top to bottom in the order added. Texts are used as given.
    void title(const std::string& text);
    void line(const std::string& text, bool secondary = false, float size = 24);
    // One table row: cells left to right in columns of the given widths (reference units).
    void row(const std::vector<std::string>& cells, const std::vector<float>& widths, bool heading = false);
    // A button along the bottom edge, left to right in the order added. `name` is its object's
    // name, so an input file can tap it. The callback may close the window.
    void button(const std::string& name, const std::string& label, bool primary, std::function<void()> onClick);
    // A picture of w x h RGBA8 pixels (top row first) drawn as cells of `cell` units, left of
    // the next line.
    void picture(const std::vector<uint8_t>& rgba, int w, int h, float cell);

    bool isOpen() const;
    void close();  // destroys the window's objects at the frame's end
    engine::GameObject* root() const;

private:
    engine::GameObject& element(const std::string& name, float x, float y, float w, float h);
    std::shared_ptr<bool> alive_;
    engine::Engine& engine_;
    engine::GameObject* root_ = nullptr;
    engine::GameObject* panel_ = nullptr;
    std::string name_;
    float width_, height_;
    float cursor_ = 24;       // next content line, from the panel's top
    float buttonsWidth_ = 0;  // taken along the bottom so far
    int serial_ = 0;
};

}  // namespace platform
