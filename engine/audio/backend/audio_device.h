// The sound device: copies the audio state of the active scene to the platform's output once a
// frame. Opened once by the window; without an output device it is a silent stand-in.
#pragma once
#include <memory>
#include <optional>

#include "engine/audio/audio.h"
#include "engine/core/core.h"

namespace engine {

// What a device holds right now, for tests and the debug overlay.
struct AudioDeviceStats {
    bool output = false;  // a real output is open
    int voices = 0;       // device sources bound to engine sources
    int playing = 0;      // of those, playing now
    int shots = 0;        // one-shots sounding (or held by a listener pause)
    int buffers = 0;      // clips uploaded
};

// Gain and pitch of the device voice playing an engine source, as the device reports them.
struct VoiceLevels {
    float gain = 0;
    float pitch = 0;
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual AudioDeviceStats stats() const { return {}; }
    // The device's own reading of the voice bound to `source`; none when it has no voice.
    virtual std::optional<VoiceLevels> levels(const AudioSource&) const { return std::nullopt; }
    // Mirrors every AudioSource of e's active scene (state, clip, volume, pitch, loop, mute and
    // new one-shots). Call once a frame after Engine::frame; the engine must outlive the call.
    virtual void mirror(Engine& e) = 0;
};

// Opens the default OpenAL output. When none can be opened, logs one line and returns a device
// that does nothing. Pitch reaches the device clamped to 1/64..4 (see the implementation).
std::unique_ptr<AudioDevice> openAudioDevice();
// The same for a named OpenAL output (as OpenAL lists them); null = the default output.
std::unique_ptr<AudioDevice> openAudioDevice(const char* deviceName);

}  // namespace engine
