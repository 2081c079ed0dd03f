// The menu's layout on a wide, a small and a tall screen: in every screen state the groups shown
// stay on screen, none covers another, every touch target is at least 88 units square, and the
// main panel's buttons each carry an icon of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "engine/input/input.h"
#include "menu_fixture.h"
#include "platform/platform.h"

using namespace garagetest;
using namespace engine;

namespace {
// The comparisons are strict, so rectangles that only share an edge do not overlap: one spanning x
// 0 to 100 and a neighbour starting at 100 fail the test 100 < 100.
bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The icons drawn on an element and its visible children.
std::set<std::string> iconsOf(GameObject& obj) {
    // A set, so an icon drawn twice inside one button counts once and cannot clash with itself
    // when checkState looks for repeats.
    std::set<std::string> out;
    // Held in a std::function because the lambda calls itself for each child. An inactive object
    // ends the walk there, so nothing below it is collected.
    std::function<void(Transform&)> walk = [&](Transform& t) {
        if (!t.gameObject().activeInHierarchy()) return;
        if (const Image* img = t.gameObject().getComponent<Image>(); img && !img->icon.empty()) out.insert(img->icon);
        for (Transform* c : t.children()) walk(*c);
    };
    walk(obj.transform());
    return out;
}

// The groups the menu slides in and out.
const char* kGroups[] = {"supercarlogo", "touchtostart", "ustimage", "girispanel", "nextbutton",
                         "hediyebuttonobject", "backbuttonobject", "sharebuttonobject", "menuvideobutton",
                         "menuvideobuttongercek", "solbutonobject", "sagbutonobject", "garagebuttons",
                         "kilitresmi", "renkler", "reflective", "manevra", "korna"};

// One stop on a single walk through the menu. reach starts from wherever the preceding state left
// the harness, so the order of the list matters and a state cannot be moved or removed on its own.
struct State {
    const char* name;
    std::function<void(SceneHarness&)> reach;
    std::vector<std::string> expected;  // groups that must be showing
    bool iconsApart = false;  // no two buttons shown carry the same icon
};

// Collects the groups showing now, then checks them against the screen edges, the expected names
// and each other. After that it goes over the buttons and sliders of the whole scene, not just the
// listed groups.
void checkState(SceneHarness& h, const State& st) {
    SCOPED_TRACE(st.name);
    Canvas* canvas = h.object("menucanvas")->getComponent<Canvas>();
    const Vec2 size = canvas->logicalSize();
    std::vector<std::pair<std::string, Rect>> shown;
    for (const char* g : kGroups) {
        GameObject* o = h.object(g);
        // A fatal check in a helper returns from the helper only: the remaining checks of this
        // state are skipped, but the test goes on to the next state.
        ASSERT_NE(o, nullptr) << g;
        if (!o->activeInHierarchy()) continue;
        const Rect r = o->getComponent<RectTransform>()->rect();
        EXPECT_GE(r.x, 0) << g;
        EXPECT_GE(r.y, 0) << g;
        // The far edges come from a sum of floats, so a hundredth of a unit is allowed before a
        // group counts as off screen.
        EXPECT_LE(r.x + r.w, size.x + 0.01f) << g;
        EXPECT_LE(r.y + r.h, size.y + 0.01f) << g;
        shown.push_back({g, r});
    }
    for (const std::string& e : st.expected)
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](auto& s) { return s.first == e; })) << e << " not shown";
    // j starts after i, so each pair is compared once and a group is never compared with itself.
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(overlap(shown[i].second, shown[j].second)) << shown[i].first << " / " << shown[j].first;
    std::map<std::string, std::string> iconOwner;  // icon name -> the button showing it
    for (const auto& obj : h.scene().objects()) {
        if (!obj->activeInHierarchy() || !(obj->getComponent<Button>() || obj->getComponent<Slider>())) continue;
        const Rect r = obj->getComponent<RectTransform>()->rect();
        EXPECT_GE(r.w, 88) << obj->name();
        EXPECT_GE(r.h, 88) << obj->name();
        // The size checks above run in every state; the icon check runs only where the state asks
        // for it.
        if (!st.iconsApart) continue;
        for (const std::string& ic : iconsOf(*obj)) {
            // emplace leaves an existing entry alone, so on a repeat fresh is false and it->second
            // still names the button that showed the icon first.
            auto [it, fresh] = iconOwner.emplace(ic, obj->name());
            EXPECT_TRUE(fresh) << obj->name() << " and " << it->second << " both show the icon " << ic;
        }
    }
}
}  // namespace

TEST(MenuLayout, EveryScreenFitsWideSmallAndTallScreens) {
    const std::vector<State> states = {
        {"intro", [](SceneHarness&) {}, {"supercarlogo", "touchtostart"}},
        {"main panel",
         [](SceneHarness& h) {
             h.touch(InputEvent::Type::TouchDown, 1, {640, 400});
             h.frame();
             h.touch(InputEvent::Type::TouchUp, 1, {640, 400});
             h.seconds(0.6);
         },
         {"ustimage", "girispanel", "nextbutton", "hediyebuttonobject"}, true},
        {"garage", [](SceneHarness& h) { enterGarage(h); },
         {"backbuttonobject", "sharebuttonobject", "solbutonobject", "sagbutonobject", "garagebuttons", "nextbutton"}},
        {"paint shop", [](SceneHarness& h) { tapAndSettle(h, "renkbutton"); }, {"renkler", "reflective"}},
        {"upgrades", [](SceneHarness& h) { tapAndSettle(h, "motorbutton"); }, {"manevra"}},
        {"horn and lights", [](SceneHarness& h) { tapAndSettle(h, "farbutton"); }, {"korna"}},
        {"locked car", [](SceneHarness& h) { tapAndSettle(h, "sagClicked"); }, {"kilitresmi", "solbutonobject"}},
    };
    struct Size { int w, h; } sizes[] = {{1280, 720}, {800, 480}, {2400, 1080}, {2560, 600}, {600, 1000}};
    for (Size sz : sizes) {
        SCOPED_TRACE(testing::Message() << sz.w << "x" << sz.h);
        SceneHarness h;
        Screen::setSize(sz.w, sz.h);
        openMenu(h);
        for (const State& st : states) {
            st.reach(h);
            checkState(h, st);
        }
    }
}

// Inside each panel the heading, the back button and the controls keep apart: a touch meant for
// a slider's end must not land on the back button, and no text runs into a button.
TEST(MenuLayout, NothingInAPanelCoversAnotherOfItsParts) {
    SceneHarness h;
    h.engine().service<platform::DeviceService>() = {true, [] {}};  // a desktop: the settings' Quit too
    openMenu(h);
    for (const char* name : {"girispanel", "scroolview", "panel2setting", "gunlukpanel", "hediyepaneli",
                             "multiplayerpanel", "inappface"}) {
        GameObject* panel = h.scene().findIncludingInactive(name);
        ASSERT_NE(panel, nullptr) << name;
        std::vector<std::pair<std::string, Rect>> parts;
        for (Transform* c : panel->transform().children())
            if (auto* rt = c->gameObject().getComponent<RectTransform>(); rt && c->gameObject().activeSelf())
                parts.push_back({c->gameObject().name(), rt->rect()});
        ASSERT_GE(parts.size(), 3u) << name;
        for (size_t i = 0; i < parts.size(); ++i)
            for (size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(overlap(parts[i].second, parts[j].second)) << name << ": " << parts[i].first << " / " << parts[j].first;
    }
}

// The shop's video button keeps below the tiles the gap the tile rows keep between themselves,
// and stays inside the shop's panel with at least that margin: a button touching a tile reads
// as one control.
TEST(MenuLayout, TheShopsVideoButtonKeepsTheTilesGap) {
    for (Vec2 size : {Vec2{1280, 720}, Vec2{800, 480}}) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        SceneHarness h;
        Screen::setSize(int(size.x), int(size.y));
        openMenu(h);
        auto rectOf = [&](const char* name) {
            GameObject* o = h.scene().findIncludingInactive(name);
            EXPECT_NE(o, nullptr) << name;
            return o ? o->getComponent<RectTransform>()->rect() : Rect{};
        };
        auto gapBetween = [](const Rect& a, const Rect& b) {  // vertical, negative when they overlap
            return std::max(b.y - (a.y + a.h), a.y - (b.y + b.h));
        };
        const Rect video = rectOf("inappvideobutton"), face = rectOf("inappface");
        const float rowGap = gapBetween(rectOf("inapp2"), rectOf("inapp5"));
        ASSERT_GT(rowGap, 0);
        for (const char* tile : {"inapp5", "inappallcars", "noadsbutton"})
            EXPECT_GE(gapBetween(rectOf(tile), video), rowGap - 0.01f) << tile;
        EXPECT_GE(video.y - face.y, rowGap - 0.01f);
        EXPECT_LE(video.y + video.h, face.y + face.h - rowGap + 0.01f);
        EXPECT_NEAR(video.x + video.w / 2, face.x + face.w / 2, 0.01f) << "centred in the panel";
    }
}
