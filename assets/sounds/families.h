// Builders of each family of sounds; every function returns a finished buffer at synth::kRate
// whose samples stay within -0.9..0.9.
#pragma once
#include "assets/sounds/synth.h"

namespace assets::sounds {

// Each sound's length in samples, known without synthesising it: the catalogue promises these
// to clips made on demand, and every builder sizes its buffer by them.
size_t trafficHornFrames(int index);
inline size_t playerHornFrames() { return synth::kRate; }
inline size_t crashFrames() { return synth::samplesFor(1.6); }
inline size_t scrapeFrames() { return synth::samplesFor(0.6); }
inline size_t tickFrames() { return synth::samplesFor(0.06); }
inline size_t gearPopFrames() { return synth::samplesFor(0.42); }
inline size_t nitroFrames() { return synth::samplesFor(2.0); }
inline size_t nearMissFrames() { return synth::samplesFor(0.7); }
inline size_t countUpFrames() { return size_t(synth::kRate / 25) * 10; }
inline size_t rewardFrames() { return synth::samplesFor(1.5); }
inline size_t uiClickFrames() { return synth::samplesFor(0.045); }
inline size_t uiCashFrames() { return synth::samplesFor(0.5); }
inline size_t uiErrorFrames() { return synth::samplesFor(0.34); }
inline size_t uiCasinoFrames() { return synth::samplesFor(1.3); }
inline size_t uiAward1Frames() { return synth::samplesFor(1.4); }
inline size_t uiAward2Frames() { return synth::samplesFor(2.3); }
size_t menuMusicFrames();
size_t engineFrames();  // every engine loop, the cars' and the generic one

synth::Buffer trafficHorn(int index);  // index 0..9
synth::Buffer playerHorn();            // seamless loop

synth::Buffer crash();
synth::Buffer scrape();
synth::Buffer tick();
synth::Buffer gearPop();
synth::Buffer nitro();                 // seamless loop
synth::Buffer nearMiss();
synth::Buffer countUp();               // seamless loop
synth::Buffer reward();

synth::Buffer uiClick();
synth::Buffer uiCash();
synth::Buffer uiError();
synth::Buffer uiCasino();
synth::Buffer uiAward1();
synth::Buffer uiAward2();

synth::Buffer menuMusic();             // seamless loop

constexpr int kEngineCount = 18;
synth::Buffer carEngine(int carNumber);  // 1..18, seamless loop at 4000 rpm
synth::Buffer genericEngine();           // seamless loop at 4000 rpm

}  // namespace assets::sounds
