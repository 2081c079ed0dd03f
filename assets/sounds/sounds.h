// The game's sounds, synthesised in code and registered with the engine's resources by name
// ("sfx/crash", "ui/click", "music/menu", "aracmotorsesleri/motorseslerihazir1" ...).
#pragma once
#include <string>
#include <vector>

#include "engine/audio/audio.h"

namespace assets {

// Registers every sound as a lazily built clip; each is synthesised on its first load.
void registerSounds();

struct SoundInfo {
    std::string name;
    bool loops;  // made to repeat seamlessly (engines, horn, nitro, count-up, music)
};
// Every sound registerSounds() provides, in a fixed order.
const std::vector<SoundInfo>& soundCatalog();

// Synthesises the named sound afresh (no cache); null for an unknown name.
engine::AudioClipPtr buildSound(const std::string& name);

}  // namespace assets
