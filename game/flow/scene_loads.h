// The loaders' shared steps: an asynchronous scene load with activation held back, released
// once it reaches 0.9.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/core.h"

namespace flow {

// Starts the asynchronous load of a scene (single-scene mode) with activation held back. The
// caller's scene is replaced once the load activates; callers never wait on it otherwise.
std::shared_ptr<engine::AsyncLoad> loadHeld(int buildIndex);

// One frame's poll of a held load: true once it is done. Otherwise, once its progress is at
// least 0.9 and activation is still held, runs beforeRelease and allows activation.
bool releaseAtNinety(engine::AsyncLoad& load, const std::function<void()>& beforeRelease = {});

// Sets the bar's rectangle to width x 15 UI units (nothing when the bar or its rectangle is
// missing).
void setBarSize(engine::GameObject* bar, float width);

// Puts the localised text of key into the object's Text (nothing when either is missing).
void showLocalised(engine::GameObject* textObject, const std::string& key);

// The "ao" field of a loader in the report: "none", or the scene, progress and whether held.
void inspectLoad(engine::Inspector& in, const std::shared_ptr<engine::AsyncLoad>& ao);

// The "loadingtext" and "loadingbar" fields of a loader in the report: the text shown and the
// bar's width in UI units (-1 when the scene has none).
void inspectScreen(engine::Inspector& in, const engine::GameObject* loadingtext, const engine::GameObject* loadingbar);

}  // namespace flow
