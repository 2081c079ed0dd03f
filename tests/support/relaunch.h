// The game launched again on the save another launch left.
#pragma once
#include <string>

#include "engine/prefs/prefs.h"
#include "support/scene_harness.h"

// Every entry of `from`'s store copied into the fresh engine `to`, with its type.
inline void relaunchFrom(SceneHarness& from, SceneHarness& to) {
    for (const engine::PrefsStore::Entry& e : from.prefs().list()) {
        if (e.type == engine::PrefsStore::Type::Int) to.prefs().setInt(e.key, std::stoi(e.value));
        else if (e.type == engine::PrefsStore::Type::Float) to.prefs().setFloat(e.key, std::stof(e.value));
        else to.prefs().setString(e.key, e.value);
    }
}
