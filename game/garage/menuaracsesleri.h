// Garage engine sounds: plays a car's engine loop through its own audio source, faded in and out
// by the animator states "motorsesiduzu" and "motorsesitersi" (the fade follows the state's
// progress: in from silent to full, out from full to silent).
#pragma once
#include <array>

#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/ui/ui.h"

namespace garage {

class menuaracsesleri : public engine::Component {
public:
    static menuaracsesleri* Instance;  // set at start-up, cleared when it goes away

    const char* typeName() const override { return "menuaracsesleri"; }
    void inspect(engine::Inspector& in) const override;
    void start() override;
    void update() override;
    void onDestroy() override;
    ~menuaracsesleri() override;

    void aracsayisi(int sayi);  // plays car sayi's engine from silence and fades it in
    void motorsesikapat();      // fades the engine out
    void ilkmotorsesi();        // fades the engine in

    std::array<engine::AudioClipPtr, 18> motorsesleri{};  // entry car number - 1
    engine::Animator* motorsesianim = nullptr;
    float fullVolume = 0.8f;  // volume at the end of the fade in

private:
    engine::AudioSource* source() const;
};

}  // namespace garage
