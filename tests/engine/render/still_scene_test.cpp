// A scene standing still behind the UI is shown from the picture the UI lays of it once: the same
// pixels as drawing it, fewer draw calls, and any change to what the scene shows drawn at once.
#include <functional>

#include "frame_fixture.h"

using namespace rendertest;

namespace {

struct Room {
    Camera* cam = nullptr;
    GameObject* box = nullptr;
    MaterialPtr paint;
    RenderSettings* rs = nullptr;
    Text* label = nullptr;
};

// A lit room of a few boxes in their own colours, and a text over it.
void furnish(Scene& s, Room& room) {
    room.cam = &camera(s, {0.2f, 0.3f, 0.5f, 1});
    room.paint = std::make_shared<Material>("paint", Shader::Lit, Color{0.9f, 0.2f, 0.1f, 1});
    room.box = &boxAt(s, "box", {0, 0, 5}, {1.5f, 1.5f, 1.5f}, room.paint);
    for (int i = 0; i < 4; ++i) {
        auto m = std::make_shared<Material>("wall", Shader::Lit, Color{0.2f * i, 0.8f, 0.3f, 1});
        boxAt(s, "wall", {-6.0f + 4 * i, -2, 12}, {3, 3, 0.5f}, m);
    }
    room.rs = &RenderSettings::of(s);
    room.rs->sunDirection = {0.3f, -0.5f, 1};
    GameObject& canvas = uiCanvas(s);
    room.label = &uiElement(s, "label", canvas, {40, 40, 400, 100}).addComponent<Text>();
    room.label->text = "12";
    room.label->fontSize = 60;
}

}  // namespace

TEST_F(FrameTest, AStillSceneIsLaidOnceUnderTheUiAndAnyChangeIsDrawnAtOnce) {
    Room room;
    build([&](Scene& s) { furnish(s, room); });
    const Image8 first = frame();
    const int direct = renderStats().drawCalls;
    for (int f = 1; f <= 6; ++f) {  // held from the third frame, the text laid over it by the fifth
        EXPECT_EQ(differingPixels(frame(), first), 0) << "frame " << f;
    }
    EXPECT_LT(renderStats().drawCalls, direct) << "the scene is shown from the picture laid once";

    // Each change to the scene or the text over it, over a picture held for a few frames, shows
    // at once exactly as the changed room drawn afresh shows it, and stays so once held again.
    const std::vector<std::pair<const char*, std::function<void(Room&)>>> changes = {
        {"the text over it changes", [](Room& r) { r.label->text = "13"; }},
        {"an object moves", [](Room& r) { r.box->transform().setPosition({0.4f, 0, 5}); }},
        {"a material is repainted", [](Room& r) { r.paint->setColor(Color{0.1f, 0.2f, 0.9f, 1}); }},
        {"an object is switched off", [](Room& r) { r.box->setActive(false); }},
        {"the sun turns", [](Room& r) { r.rs->sunDirection = {-0.6f, -0.5f, 0.4f}; }},
        {"fog comes in", [](Room& r) { r.rs->fog = true, r.rs->fogStart = 2, r.rs->fogEnd = 15; }},
        {"the camera zooms", [](Room& r) { r.cam->fieldOfView = 40; }},
        {"the sky colour changes", [](Room& r) { r.cam->clearColor = Color{0.5f, 0.1f, 0.1f, 1}; }},
    };
    for (const auto& [what, change] : changes) {
        Room afresh;
        build([&](Scene& s) {
            furnish(s, afresh);
            change(afresh);
        });
        const Image8 want = frame();
        build([&](Scene& s) { furnish(s, room); });
        for (int f = 0; f < 6; ++f) frame();
        change(room);
        const Image8 changed = frame();
        ASSERT_GT(differingPixels(changed, first), 0) << what << ": the change shows";
        EXPECT_EQ(differingPixels(changed, want), 0) << what << ": at once, as drawn afresh";
        for (int f = 0; f < 3; ++f) frame();
        EXPECT_EQ(differingPixels(frame(), want), 0) << what << ": and once held again";
    }
}

// A text over a still scene that held for a while and then changes once (a clock's second) is
// laid again with the scene on the frame it changes, not drawn over a live scene until it settles.
TEST_F(FrameTest, AFrontLayerThatHeldLongIsLaidAgainOnTheFrameItChanges) {
    Room afresh, room;
    build([&](Scene& s) {
        furnish(s, afresh);
        afresh.label->text = "13";
    });
    const Image8 want = frame();
    build([&](Scene& s) { furnish(s, room); });
    for (int f = 0; f < 40; ++f) frame();
    room.label->text = "13";
    EXPECT_EQ(differingPixels(frame(), want), 0) << "the new text shows at once";
    const Image8 next = frame();
    EXPECT_LE(renderStats().drawCalls, 1) << "and was laid with the scene on the frame it changed";
    EXPECT_EQ(differingPixels(next, want), 0);
}

// Live particles never stand still: each frame draws them where they have moved to.
TEST_F(FrameTest, ASceneWithLiveParticlesIsDrawnEveryFrame) {
    build([&](Scene& s) {
        camera(s);
        boxAt(s, "wall", {0, 0, 10}, {20, 20, 0.5f}, std::make_shared<Material>("wall", Shader::Unlit, Color{0.1f, 0.1f, 0.2f, 1}));
        GameObject& smoke = s.create("smoke");
        smoke.transform().setPosition({0, -1, 5});
        ParticleSystem& ps = smoke.addComponent<ParticleSystem>();
        ps.direction = {0, 1, 0};
        ps.startSpeed = 3;
        ps.lifetime = 5;
        ps.emissionRate = 600;
        ps.startColor = ps.endColor = {1, 1, 1, 1};
        ps.playOnAwake = true;
    });
    Image8 last = frame();
    for (int f = 1; f <= 4; ++f) {
        const Image8 next = frame();
        EXPECT_GT(differingPixels(next, last), 0) << "frame " << f << " shows the particles moved on";
        last = next;
    }
}

// A scroll view's rows at rest over a still scene are laid into the frame's first layer with the
// rest of the steady front, cut by the view as drawing them cuts them; scrolled, they show at
// once where they moved to, as the scrolled view drawn afresh shows them.
class StillUiTest : public FrameTest {
protected:
    StillUiTest() {
        width = 1280;
        height = 720;
    }
    ScrollView* view = nullptr;
    Image8 listOver(float scrolled) {
        build([&](Scene& s) {
            camera(s, {0.2f, 0.3f, 0.5f, 1});
            boxAt(s, "wall", {0, 0, 10}, {8, 8, 0.5f}, std::make_shared<Material>("wall", Shader::Lit));
            GameObject& cv = uiCanvas(s);
            Image& dim = uiElement(s, "dim", cv, {0, 0, 1280, 720}).addComponent<Image>();
            dim.color = Color{0.03f, 0.04f, 0.08f, 0.75f};
            GameObject& list = uiElement(s, "list", cv, {100, 100, 600, 300});
            view = &list.addComponent<ScrollView>();
            GameObject& content = uiElement(s, "content", list, {0, 0, 600, 2000});
            view->content = &content.transform();
            view->contentSize = {600, 2000};
            for (int i = 0; i < 12; ++i) {
                Image& row = uiElement(s, "row", content, {20, 20 + 130.0f * i, 560, 110}).addComponent<Image>();
                row.shape = ImageShape::Rounded;
                row.cornerRadius = 18;
                row.color = Color{0.2f + 0.06f * i, 0.6f, 0.3f, 0.9f};
                row.icon = "pause";
            }
        });
        Image8 img = frame();
        if (scrolled != 0) {
            view->scrollBy({0, scrolled});
            img = frame();
        }
        return img;
    }
};

TEST_F(StillUiTest, ScrollRowsAtRestAreLaidWithTheirCutAndShowAtOnceWhenScrolled) {
    const Image8 scrolledAfresh = listOver(75);
    const Image8 first = listOver(0);
    EXPECT_GT(first.ink(100, 380, 700, 400, 100), 200) << "the row cut by the view's lower edge shows down to it";
    EXPECT_EQ(first.ink(100, 401, 700, 720, 100), 0) << "and nothing below it";
    for (int f = 1; f <= 8; ++f) {  // held from the third frame, the rows laid over it by the sixth
        EXPECT_EQ(differingPixels(frame(), first), 0) << "frame " << f;
    }
    EXPECT_LE(renderStats().drawCalls, 1) << "one copy of the scene, dim and rows laid once";
    view->scrollBy({0, 75});
    EXPECT_EQ(differingPixels(frame(), scrolledAfresh), 0) << "scrolled, the rows show at once where they moved";
}
