/*
 * Splits a scene load into a start with activation held and a poll that releases it, which the
 * loading screens repeat once a frame. The display helpers skip missing objects and components, so
 * a screen without a bar or text still loads its scene.
 */
#include "game/flow/scene_loads.h"

#include <cstdio>

#include "engine/ui/ui.h"
#include "platform/platform.h"

namespace flow {

std::shared_ptr<engine::AsyncLoad> loadHeld(int buildIndex) {
    auto ao = engine::Engine::current().scenes().loadSceneAsync(buildIndex);
    // Activation is held before the caller receives the load, so the new scene waits for
    // releaseAtNinety.
    ao->allowSceneActivation = false;
    return ao;
}

bool releaseAtNinety(engine::AsyncLoad& load, const std::function<void()>& beforeRelease) {
    if (load.isDone) return true;
    // Testing allowSceneActivation makes the release happen once; later polls find it true and
    // only wait for isDone.
    if (load.progress >= 0.9f && !load.allowSceneActivation) {
        // The callback goes first, while the caller's screen is still in place to be updated.
        if (beforeRelease) beforeRelease();
        load.allowSceneActivation = true;
    }
    return false;
}

void setBarSize(engine::GameObject* bar, float width) {
    if (auto* rect = bar ? bar->getComponent<engine::RectTransform>() : nullptr) rect->sizeDelta = {width, 15};
}

void showLocalised(engine::GameObject* textObject, const std::string& key) {
    if (auto* t = textObject ? textObject->getComponent<engine::Text>() : nullptr) t->text = platform::localisedText(key);
}

void inspectLoad(engine::Inspector& in, const std::shared_ptr<engine::AsyncLoad>& ao) {
    if (!ao) {
        in.field("ao", "none");
        return;
    }
    char buf[64];
    // One decimal is printed, so 0.87 also reads as 0.9. A finished load reads "done" whatever its
    // activation flag.
    std::snprintf(buf, sizeof buf, "scene %d at %.1f%s", ao->buildIndex, double(ao->progress),
                  ao->isDone ? ", done" : ao->allowSceneActivation ? ", activating" : ", held");
    in.field("ao", std::string(buf));
}

void inspectScreen(engine::Inspector& in, const engine::GameObject* loadingtext, const engine::GameObject* loadingbar) {
    const auto* text = loadingtext ? loadingtext->getComponent<engine::Text>() : nullptr;
    const auto* bar = loadingbar ? loadingbar->getComponent<engine::RectTransform>() : nullptr;
    in.field("loadingtext", text ? text->text : std::string());
    in.field("loadingbar", bar ? bar->sizeDelta.x : -1.0f);
}

}  // namespace flow
