/*
 * Builds a modal window from UI objects under one tagged canvas root and stacks its content from
 * the top down. The constructor makes the backdrop, edge and panel; content methods then hang
 * children on the panel, advancing cursor_ for the next line and buttonsWidth_ for the next
 * button, so the order of calls is the layout. A flag shared with a component on the root records
 * when the engine destroys those objects. Public methods consult it through isOpen() before using
 * the raw pointers, so calls on a closed or never built window do nothing.
 */
#include "platform/overlay/overlay.h"

#include "engine/ui/ui.h"

namespace platform {
using namespace engine;

namespace {
constexpr Color kBackdrop = Color::fromBytes(0, 0, 0, 150);
constexpr Color kPanel = Color::fromBytes(20, 24, 38, 240);
constexpr Color kEdge = Color::fromBytes(255, 255, 255, 31);
constexpr Color kAccent = Color::fromBytes(251, 165, 0);
constexpr Color kSecondary = Color::fromBytes(185, 192, 210);
constexpr Color kButton = Color::fromBytes(52, 58, 80);
constexpr float kPadding = 24;
constexpr float kButtonHeight = 88;

// Flips the shared flag when the window's root goes away with its scene or engine.
class OverlayLife : public Component {
public:
    // Shared with the window because either side may go first: the component can still write the
    // flag after its OverlayWindow is gone.
    std::shared_ptr<bool> alive;
    const char* typeName() const override { return "OverlayWindow"; }
    void onDestroy() override { *alive = false; }
    ~OverlayLife() override { *alive = false; }
};
}  // namespace

// Only the root carries the tag, so the walk climbs from the object hit, perhaps a button deep in
// the panel, through its parents. A point that hits nothing gives false.
bool isOverSystemDialog(Scene& scene, Vec2 screenPoint) {
    GameObject* hit = uiSystem(scene).hitTest(screenPoint);
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        if (t->gameObject().tag() == kSystemDialogTag) return true;
    return false;
}

OverlayWindow::OverlayWindow(Engine& engine, const std::string& name, float width, float height)
    : alive_(std::make_shared<bool>(false)), engine_(engine), name_(name), width_(width), height_(height) {
    // Without a scene alive_ stays false and panel_ null, which turns every later content call
    // into a no-op.
    Scene* scene = engine.scene();
    if (!scene) return;
    root_ = &makeCanvas(*scene, name, kSystemDialogOrder);
    root_->setTag(kSystemDialogTag);
    root_->addComponent<OverlayLife>().alive = alive_;
    *alive_ = true;

    GameObject& backdrop = makeStretchedElement(*root_, name + "/backdrop");
    backdrop.addComponent<Image>().color = kBackdrop;  // takes the touches meant for the game

    // Four units larger than the panel and centred like it, so a rim of 2 units shows on each
    // side; the radius is 2 larger as well, which keeps the corners parallel.
    GameObject& edge = makeElement(*root_, name + "/edge", {0.5f, 0.5f}, {0, 0}, {width + 4, height + 4});
    auto& ei = edge.addComponent<Image>();
    ei.color = kEdge;
    ei.shape = ImageShape::Rounded;
    ei.cornerRadius = 18;

    panel_ = &makeElement(*root_, name + "/panel", {0.5f, 0.5f}, {0, 0}, {width, height});
    auto& pi = panel_->addComponent<Image>();
    pi.color = kPanel;
    pi.shape = ImageShape::Rounded;
    pi.cornerRadius = 16;
    root_->dontDestroyOnLoad();  // a system dialog stands over scene loads until answered
}

OverlayWindow::~OverlayWindow() { close(); }

// An element at (x, y) from the panel's top-left corner, w x h units.
GameObject& OverlayWindow::element(const std::string& name, float x, float y, float w, float h) {
    // Dereferences panel_, so callers check isOpen() first. y is negated because callers count
    // downwards: the first title, at (24, 24), is placed at (24, -24).
    return makeElement(*panel_, name, {0, 1}, {x, -y}, {w, h}, {0, 1});
}

void OverlayWindow::title(const std::string& text) {
    if (!isOpen()) return;
    addText(element(name_ + "/title", kPadding, cursor_, width_ - 2 * kPadding, 48), text, 36, true,
            Color{1, 1, 1, 1}, TextAlign::MiddleLeft);
    cursor_ += 60;
}

void OverlayWindow::line(const std::string& text, bool secondary, float size) {
    if (!isOpen()) return;
    // The line height follows the text size: 24 takes 36 units, 18 takes 27.
    float h = size * 1.5f;
    addText(element(name_ + "/line" + std::to_string(serial_++), kPadding, cursor_, width_ - 2 * kPadding, h), text,
            size, false, secondary ? kSecondary : Color{1, 1, 1, 1}, TextAlign::MiddleLeft);
    cursor_ += h;
}

void OverlayWindow::row(const std::vector<std::string>& cells, const std::vector<float>& widths, bool heading) {
    if (!isOpen()) return;
    float x = kPadding;
    // One serial for the whole row, shared with line(), keeps object names distinct: the cells
    // become row3/0, row3/1 and so on.
    const int r = serial_++;
    // Stops at the shorter list, so cells without a width are dropped.
    for (size_t i = 0; i < cells.size() && i < widths.size(); ++i) {
        addText(element(name_ + "/row" + std::to_string(r) + "/" + std::to_string(i), x, cursor_, widths[i], 34),
                cells[i], heading ? 20 : 24, heading, heading ? kSecondary : Color{1, 1, 1, 1}, TextAlign::MiddleLeft);
        x += widths[i];
    }
    cursor_ += 36;
}

void OverlayWindow::button(const std::string& name, const std::string& label, bool primary,
                           std::function<void()> onClick) {
    if (!isOpen()) return;
    const float w = 240;
    // In a window 640 wide the first button gets x = 640 - 24 - 240 = 376; the second, after 240 +
    // 16 are taken, gets 120.
    float x = width_ - kPadding - w - buttonsWidth_;  // right-aligned, the first added rightmost
    GameObject& b = element(name, x, height_ - kPadding - kButtonHeight, w, kButtonHeight);
    auto& img = b.addComponent<Image>();
    img.color = primary ? kAccent : kButton;
    img.shape = ImageShape::Rounded;
    img.cornerRadius = 16;
    auto& btn = b.addComponent<Button>();
    btn.onClick.push_back(std::move(onClick));
    auto& lt = addText(makeStretchedElement(b, name + "/label"), label, 24, true, primary ? Color::fromBytes(20, 24, 38) : Color{1, 1, 1, 1},
                       TextAlign::MiddleCenter);
    // The label covers the whole button, so it must not catch the touch meant for the Button
    // beneath.
    lt.raycastTarget = false;
    buttonsWidth_ += w + 16;
}

void OverlayWindow::picture(const std::vector<uint8_t>& rgba, int w, int h, float cell) {
    // The size is computed in size_t so that large dimensions don't overflow int; a buffer shorter
    // than w * h * 4 bytes draws nothing.
    if (!isOpen() || w <= 0 || h <= 0 || rgba.size() < size_t(w) * size_t(h) * 4) return;
    GameObject& frame = element(name_ + "/picture", kPadding, cursor_, cell * float(w), cell * float(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // One object per pixel, so a 32 x 32 picture costs 1024 objects.
            GameObject& c = makeElement(frame, name_ + "/picture/" + std::to_string(y * w + x), {0, 1},
                                        {float(x) * cell, -float(y) * cell}, {cell, cell}, {0, 1});
            // For w = 2, pixel (1, 1) starts at byte (1 * 2 + 1) * 4 = 12.
            const uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            auto& img = c.addComponent<Image>();
            img.color = Color::fromBytes(p[0], p[1], p[2], p[3]);
            img.raycastTarget = false;
        }
    cursor_ += cell * float(h) + 12;
}

// The flag is tested first: once it is false, root_ may point to a freed object and must not be
// read.
bool OverlayWindow::isOpen() const { return *alive_ && root_ && !root_->destroyed(); }

void OverlayWindow::close() {
    // Makes a second close(), or the destructor after one, harmless to call.
    if (!isOpen()) return;
    root_->scene().destroy(*root_);
    *alive_ = false;
    root_ = nullptr;
    panel_ = nullptr;
}

GameObject* OverlayWindow::root() const { return isOpen() ? root_ : nullptr; }

}  // namespace platform
