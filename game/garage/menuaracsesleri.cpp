/*
 * Derives the engine loop's volume each frame from the progress of an animator state, so the other
 * methods only choose a clip or a state. aracsayisi starts a loop and its fade in, motorsesikapat
 * begins the fade out, and update applies the volume and stops the source when that fade ends.
 */
#include "game/garage/menuaracsesleri.h"

namespace garage {
using namespace engine;

menuaracsesleri* menuaracsesleri::Instance = nullptr;

void menuaracsesleri::inspect(Inspector& in) const {
    const AudioSource* s = source();
    in.field("playing", s && s->isPlaying());
    in.field("volume", s ? s->volume : 0.0f);
    in.field("clip", s && s->clip ? s->clip->name : std::string());
}

void menuaracsesleri::start() { Instance = this; }

AudioSource* menuaracsesleri::source() const { return gameObject().getComponent<AudioSource>(); }

void menuaracsesleri::aracsayisi(int sayi) {
    AudioSource* s = source();
    if (!s || sayi < 1 || sayi > int(motorsesleri.size())) return;
    // Silenced before play, so the new clip is not heard at the previous one's volume before
    // update takes over.
    s->volume = 0;
    s->clip = motorsesleri[sayi - 1];
    s->loop = true;
    s->play();
    if (motorsesianim) motorsesianim->play("motorsesiduzu");
}

void menuaracsesleri::motorsesikapat() {
    if (motorsesianim) motorsesianim->play("motorsesitersi");
}

void menuaracsesleri::ilkmotorsesi() {
    if (motorsesianim) motorsesianim->play("motorsesiduzu");
}

void menuaracsesleri::update() {
    AudioSource* s = source();
    if (!s || !motorsesianim || motorsesianim->currentState().empty()) return;
    const float t = motorsesianim->normalizedTime();
    const bool in = motorsesianim->currentState() == "motorsesiduzu";
    // With fullVolume 0.8, a quarter of the way through a state gives 0.2 fading in and 0.6 fading
    // out.
    s->volume = fullVolume * (in ? t : 1 - t);
    if (!in && t >= 1 && s->isPlaying()) s->stop();
}

void menuaracsesleri::onDestroy() {
    if (Instance == this) Instance = nullptr;
}

menuaracsesleri::~menuaracsesleri() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace garage
