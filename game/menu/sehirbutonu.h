// sehirbutonu: one city's button on the city map. It shows the city number and, by where the
// city stands, a tick (done), its distance and time (the city on offer) or a lock (not open
// yet). A locked city still takes a press, so the map can answer it with the error sound.
#pragma once
#include "engine/core/core.h"
#include "engine/ui/ui.h"

namespace mainmenu {

class sehirbutonu : public engine::Component {
public:
    enum class Durum { Done, OnOffer, Locked };
    const char* typeName() const override { return "sehirbutonu"; }
    void inspect(engine::Inspector& in) const override;

    // Shows the city for the highest open city `acik`, with its distance (km) and time (s).
    void goster(int acik, int km, int sure);
    static Durum durumOf(int sehir, int acik);

    int sehir = 1;  // city number, 1 upwards (scene)
    Durum durum = Durum::Locked;
    // Scene references; any may be null.
    engine::Image* yuz = nullptr;       // the button face
    engine::Text* numara = nullptr;     // the city number
    engine::Text* bilgi = nullptr;      // distance and time of the city on offer
    engine::GameObject* tik = nullptr;  // the tick of a city done
    engine::GameObject* kilit = nullptr;  // the lock of a city not open yet
};

}  // namespace mainmenu
