/*
 * Builds UI trees in code, from a canvas root through nested elements to their text, giving each
 * new object the UI layer and a RectTransform for layout to read.
 */
#include "engine/ui/ui.h"

namespace engine {

GameObject& makeElement(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size,
                        Vec2 pivot) {
    GameObject& obj = parent.scene().create(name, &parent.transform());
    obj.layer = kUiLayer;
    obj.addComponent<RectTransform>().place(anchor, offset, size, pivot);
    return obj;
}

void stretchToParent(RectTransform& rt) {
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    // Size adds to the anchored span: the default 100 would make a child of a 1280-wide parent
    // 1380 wide. Local position is untouched, so an earlier offset remains.
    rt.sizeDelta = {0, 0};
}

GameObject& makeStretchedElement(GameObject& parent, const std::string& name) {
    GameObject& obj = parent.scene().create(name, &parent.transform());
    obj.layer = kUiLayer;
    stretchToParent(obj.addComponent<RectTransform>());
    return obj;
}

GameObject& makeCanvas(Scene& scene, const std::string& name, int sortingOrder) {
    GameObject& obj = scene.create(name);
    obj.layer = kUiLayer;
    obj.addComponent<Canvas>().sortingOrder = sortingOrder;
    // Layout sizes a root canvas from logicalSize(), not these anchors; the component's alpha
    // still fades the whole layer.
    stretchToParent(obj.addComponent<RectTransform>());
    return obj;
}

Text& addText(GameObject& obj, const std::string& text, float fontSize, bool bold, Color color, TextAlign align) {
    auto& t = obj.addComponent<Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.bold = bold;
    t.color = color;
    t.alignment = align;
    t.outline = false;
    t.tabularDigits = true;
    return t;
}

}  // namespace engine
