// UI state: canvases (screen layers), rectangles in the 1280x720 reference space, texts, images,
// buttons, sliders, scroll views, animators that play named states, and the pointer events that
// reach them. A backend draws it; tests read it and send pointers through UISystem.
//
// Coordinates: a canvas lays its children out in a logical rectangle: the screen divided by one
// scale, the geometric mean of screenW/1280 and screenH/720 (width and height matched half and
// half), so a wide screen gets a wider canvas and a tall one a taller canvas; anchors keep
// elements on their edges. Rectangles come out in canvas units with a top-left origin and y down.
// A UI object's Transform::localPosition is the offset (x right, y up, canvas units) of its pivot
// from its anchor reference point inside the parent rectangle; its localScale scales it (and its
// children) about its pivot. An object under a canvas without a RectTransform fills its parent.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/core.h"

namespace engine {

class Canvas;

// Layout of one UI element. Anchors and pivot are fractions of the parent rect (0,0 = bottom-left
// as authored, converted internally), size in canvas units. Anchors apart = stretch with
// sizeDelta added to the anchored span.
class RectTransform : public Component {
public:
    const char* typeName() const override { return "RectTransform"; }
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};
    float alpha = 1;  // group alpha for this element and its children (animators tween it)
    // Rectangle in the canvas's logical space, top-left origin, y down; recomputed per call.
    Rect rect() const;
    // Same rectangle in screen pixels.
    Rect screenRect() const;
    float effectiveAlpha() const;  // product of alphas up the hierarchy
    Canvas* canvas() const;        // nearest canvas above (or on) this object
    // Convenience for builders: anchor at a point with a pivot and an offset and size.
    void place(Vec2 anchor, Vec2 offset, Vec2 size, Vec2 pivotFrac = {0.5f, 0.5f});
};

// A screen layer; canvases with a higher sortingOrder draw above and receive pointers first.
class Canvas : public Component {
public:
    const char* typeName() const override { return "Canvas"; }
    int sortingOrder = 0;
    Vec2 referenceResolution{1280, 720};
    void awake() override;
    // Logical size of the canvas for the current screen and the scale from it to pixels.
    Vec2 logicalSize() const;
    float scaleFactor() const;
};

enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                       LowerLeft, LowerCenter, LowerRight };

class Text : public Component {
public:
    const char* typeName() const override { return "Text"; }
    void inspect(Inspector& in) const override;
    std::string text;
    float fontSize = 24;       // canvas units
    bool bold = false;
    Color color{1, 1, 1, 1};
    TextAlign alignment = TextAlign::MiddleCenter;
    bool outline = true;       // dark outline for legibility over the 3D scene
    bool tabularDigits = true; // digits in fixed-width boxes so counters do not jitter
    bool raycastTarget = false;
};

enum class ImageShape { Rect, Rounded, Circle, Icon };

// A solid or rounded rectangle, a circle, or a simple icon drawn in code (by name: "gas" and
// "brake" pedals, "nitro", "horn", "left", "right", "view" (switch camera), "nearleft",
// "nearright", "camera", "pause", "video", "car", "star", "wheel" (lucky wheel), "steering" (steering
// wheel), ...).
class Image : public Component {
public:
    const char* typeName() const override { return "Image"; }
    Color color{1, 1, 1, 1};
    ImageShape shape = ImageShape::Rect;
    float cornerRadius = 16;
    std::string icon;          // for ImageShape::Icon, or an icon drawn over the shape
    Color iconColor{1, 1, 1, 1};
    float fillAmount = 1;      // 0..1, horizontal fill from the left
    bool raycastTarget = true;
    // Rounded and circle faces: an edge band of edgeWidth canvas units inside the rim in
    // edgeColor, with a thin dark rim outside it, so a translucent face shows its bounds over
    // light and dark backgrounds alike. 0 = no edge.
    float edgeWidth = 0;
    Color edgeColor{1, 1, 1, 0.6f};
    bool iconShadow = false;   // a dark copy of the icon a little below it, for light backgrounds
};

// Pointer event delivered to components implementing PointerHandler on the element hit.
// position in canvas units. Transient: do not store a reference to it.
struct PointerEvent {
    int pointerId = 0;
    Vec2 position;
    Vec2 delta;
};

// Mix into a component to receive pointer events of its element. Down goes to the topmost
// raycast target under the pointer; up and drag go to the element that received the down.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
    virtual void onPointerClick(const PointerEvent&) {}  // up over the same element
    virtual void onDrag(const PointerEvent&) {}
    // Whether this handler takes the drags of a press that began on it or on a child; a drag
    // goes to the nearest such handler at or above the element hit at the down.
    virtual bool wantsDrag() const { return true; }
};

// A button: needs an Image (its face) on the same object. Not interactable = greyed and deaf.
class Button : public Component, public PointerHandler {
public:
    const char* typeName() const override { return "Button"; }
    bool interactable = true;
    std::vector<std::function<void()>> onClick;
    std::vector<std::function<void()>> onDown;
    std::vector<std::function<void()>> onUp;
    bool pressed() const { return pressedBy_ >= 0; }
    void awake() override;
    void onDisable() override;  // a hidden button lets go: onUp runs if it was held
    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onPointerClick(const PointerEvent& e) override;
    bool wantsDrag() const override { return false; }  // drags pass to a scroll view above

private:
    int pressedBy_ = -1;
    bool clickArmed_ = false;  // set by the up of a down this button took
};

class Slider : public Component, public PointerHandler {
public:
    const char* typeName() const override { return "Slider"; }
    float minValue = 0, maxValue = 1;
    float value() const { return value_; }
    void setValue(float v);  // clamped; calls onValueChanged when it changes
    std::vector<std::function<void(float)>> onValueChanged;
    bool interactable = true;
    void awake() override;
    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;

private:
    void fromPointer(const PointerEvent& e);
    float value_ = 0;
};

// Vertical or horizontal scrolling of a content child by dragging; clips to its own rect.
class ScrollView : public Component, public PointerHandler {
public:
    const char* typeName() const override { return "ScrollView"; }
    bool horizontal = false, vertical = true;
    Vec2 contentSize{0, 0};  // canvas units
    Vec2 offset{0, 0};       // current scroll, 0..contentSize - view size
    Transform* content = nullptr;
    void awake() override;
    void onDrag(const PointerEvent& e) override;
    // Scrolls by d canvas units (x right, y down), clamped to the content; moves `content`.
    void scrollBy(Vec2 d);

private:
    std::optional<Vec3> contentHome_;  // content's local position at offset 0
};

// One animation state: a tween of the object's local position, scale and alpha over `duration`
// seconds (unscaled when `unscaledTime`). Unset tracks are left alone.
struct AnimState {
    float duration = 0.3f;
    std::optional<Vec3> positionFrom, positionTo;
    std::optional<Vec3> scaleFrom, scaleTo;
    std::optional<float> alphaFrom, alphaTo;
    enum class Ease { Linear, OutCubic, InCubic, InOutCubic } ease = Ease::OutCubic;
    bool loop = false;
    bool unscaledTime = false;
    std::optional<bool> activeAtEnd;  // set the object's active flag when the state ends
};

// Plays named states of a small state machine. play() restarts the state even if it is current
// and applies its start values at once. A state that ends with activeAtEnd = true shows its
// object from the start of the play (it has to be seen to animate). Playing an unknown state logs
// a line and keeps the current one; lastPlayed() still names what was asked for.
class Animator : public Component {
public:
    const char* typeName() const override { return "Animator"; }
    void inspect(Inspector& in) const override;
    std::map<std::string, AnimState> states;
    std::string defaultState;   // played at start when set
    bool unscaledTime = false;  // the whole animator runs on unscaled time
    void play(const std::string& state);
    void playCurrent();         // replays the current state from its start
    const std::string& currentState() const { return current_; }
    const std::string& lastPlayed() const { return lastPlayed_; }
    int playCount() const { return playCount_; }  // all play calls so far
    float normalizedTime() const;  // 0..1 of the current state (1 when finished)
    bool isPlaying() const;
    void awake() override;
    void start() override;
    void advance(float dt, float unscaledDt);  // called in the animators phase

private:
    void apply(float t);
    std::string current_;
    void finish();
    std::string lastPlayed_;
    bool finished_ = false;
    Vec3 startPosition_, startScale_{1, 1, 1};  // where the object stood when the state began
    float startAlpha_ = 1;
    float elapsed_ = 0;
    int playCount_ = 0;
};

// The scene's UI event system: routes pointers to elements and advances animators.
class UISystem : public SceneSystem {
public:
    explicit UISystem(Scene& s);
    void beforeUpdate() override;  // reads this frame's touches from Input
    void animate(double dt, double unscaledDt) override;
    void onObjectDestroyed(GameObject& obj) override;
    void onSceneActivated() override;
    // Topmost raycast target under a screen-pixel point (null if none): canvases by sortingOrder,
    // high first, then later siblings and children above earlier ones. Only active elements with
    // an Image or Text raycastTarget and a group alpha above zero count; scroll views clip.
    GameObject* hitTest(Vec2 screenPoint) const;
    // Whether the pointer's current touch is over a UI element (as reported at its down).
    bool isPointerOverElement(int pointerId) const;
    bool isPointOverElement(Vec2 screenPoint) const { return hitTest(screenPoint) != nullptr; }
    // Centre of a named element in screen pixels, when it exists and is active.
    std::optional<Vec2> elementCenter(const std::string& name) const;
    // Elements in draw order (canvas sortingOrder, then hierarchy), for backends.
    std::vector<GameObject*> drawOrder() const;
    // Pointer events in screen pixels. Down goes to the nearest object at or above the hit that
    // has a PointerHandler; up goes to that object (even if it was hidden since) and a click
    // follows when the up lands on it again and the press did not turn into a scroll.
    void pointerDown(int id, Vec2 screenPos);
    void pointerMove(int id, Vec2 screenPos);
    void pointerUp(int id, Vec2 screenPos);
    void registerAnimator(Animator& a);  // Animator::awake; advanced in registration order
    void registerCanvas(Canvas& c);      // Canvas::awake

private:
    struct Press {
        GameObject* target = nullptr;  // receives down, up and click
        GameObject* dragTarget = nullptr;
        Vec2 last;                     // screen pixels
        Vec2 travel;                   // canvas units moved since the down
        bool clickable = true;
        bool dragging = false;
    };
    void rescan();
    Scene& scene_;
    std::map<int, Press> presses_;
    std::map<int, bool> over_;  // per pointer: its down landed on an element
    std::vector<Animator*> animators_;
    std::vector<Canvas*> canvases_;
};

// Clip rectangle (screen pixels) of an element inside scroll views, when it has one.
std::optional<Rect> uiClipRect(const GameObject& obj);

// Convenience: the scene's UI system.
UISystem& uiSystem(Scene& s);

// Building UI trees. Objects made here are on kUiLayer and live until destroyed, with their parent.
inline constexpr int kUiLayer = 5;  // the layer of every UI object
// A new element under parent: anchored at `anchor` (fractions of the parent, y up), its pivot
// (fractions of its own size) `offset` canvas units from there, `size` canvas units.
GameObject& makeElement(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size,
                        Vec2 pivot = {0.5f, 0.5f});
// A new element exactly covering its parent's rectangle (anchors at its corners, no inset).
GameObject& makeStretchedElement(GameObject& parent, const std::string& name);
// A new root of the scene's UI: a Canvas drawn at sortingOrder (higher over lower) with an
// element covering the whole screen.
GameObject& makeCanvas(Scene& scene, const std::string& name, int sortingOrder = 0);
// Makes an element cover its parent's rectangle (anchors at its corners, no inset).
void stretchToParent(RectTransform& rt);
// A Text on obj for a flat panel (no outline, tabular digits); fontSize in canvas units.
Text& addText(GameObject& obj, const std::string& text, float fontSize, bool bold, Color color,
              TextAlign align = TextAlign::MiddleCenter);

}  // namespace engine
