// Builders of each family of sounds; every function returns a finished buffer at synth::kRate
// whose samples stay within -0.9..0.9.
#pragma once
#include "assets/sounds/synth.h"

namespace assets::sounds {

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
