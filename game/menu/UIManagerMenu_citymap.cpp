// The city map and the start of a run: one button per level, the cities done, the city on
// offer with its distance and time, and the cities not open yet.
#include <algorithm>

#include "engine/prefs/prefs.h"
#include "game/menu/UIManagerMenu.h"
#include "game/menu/sehirbutonu.h"
#include "game/save/save_keys.h"
#include "game/services/AdmobAds.h"

using namespace engine;
namespace keys = save::keys;

namespace {
constexpr int kLevelLoadingScene = 8;
int levelSceneOf(int city) { return city % 5 + 3; }
}  // namespace

int UIManagerMenu::levelKilometres(int city) const {
    if (AdmobAds::Instance) return AdmobAds::Instance->bolumkmal(city);
    if (fallbackLevelKilometres.empty()) return 0;
    return fallbackLevelKilometres[size_t(std::clamp(city - 1, 0, int(fallbackLevelKilometres.size()) - 1))];
}

int UIManagerMenu::levelSeconds(int city) const {
    if (AdmobAds::Instance) return AdmobAds::Instance->bolumsureal(city);
    if (fallbackLevelSeconds.empty()) return 0;
    return fallbackLevelSeconds[size_t(std::clamp(city - 1, 0, int(fallbackLevelSeconds.size()) - 1))];
}

bool UIManagerMenu::owns(int carNumber) {
    return carNumber >= 1 && size_t(carNumber) <= hangiarabalaracik.size() && hangiarabalaracik[size_t(carNumber - 1)] != 0;
}

int UIManagerMenu::ownedCarOrFirst() const { return owns(hangiaraba) ? hangiaraba : 1; }

void UIManagerMenu::bolumegirisdeneme() {
    bannerkapat();
    show(menuvideobutton, false);
    show(menuvideobuttongercek, false);
    Prefs::setInt(keys::multiplayeroyunmu, 0);
    multiplayeroyunmu = 0;
    show(haritaarkaplan, true);
    clickcal();
    hangimenu = 1;
    play(nextbutton2, "scroolviewduzu");
    if (hanginext) {
        for (auto [a, s] : {std::pair{nextanim, "nextbuttontersi"}, {anim2, "ustimagetersi"}, {anim, "girispaneltersi"},
                            {hediyeanim, "hediyebuttontersi"}, {backbutonanim, "backbuttonduzu"}})
            play(a, s);
    } else {
        // A sub-menu left open in the garage would show through the map's cards.
        closeSubMenu();
        for (auto [a, s] : {std::pair{solbutonsaga, "solbutonsagatersi"}, {sagbutonsola, "sagbutonsolatersi"},
                            {coloranim, "colorbuttontersi"}, {sharebuttonanim, "sharebuttontersi"},
                            {nextanim, "nextbuttontersi"}, {anim2, "ustimagetersi"}})
            play(a, s);
    }
    // The buttons show where each city stands.
    for (mainmenu::sehirbutonu* b : sehirbutonlari)
        if (b) b->goster(kacinciharitaacik, levelKilometres(b->sehir), levelSeconds(b->sehir));
    scrollMapToOffer();
}

// The map opens at its first city, scrolled only as far as it takes to show the city on offer
// and the one after it (the next to open): the cities before stay in view while they fit.
void UIManagerMenu::scrollMapToOffer() {
    if (!haritascroll || sehirbutonlari.empty()) return;
    // The row: a gap, then each card followed by a gap.
    const int cities = int(sehirbutonlari.size());
    auto* view = haritascroll->gameObject().getComponent<RectTransform>();
    auto* card = sehirbutonlari[0] ? sehirbutonlari[0]->gameObject().getComponent<RectTransform>() : nullptr;
    if (!view || !card) return;
    const float cardWidth = card->rect().w;
    const float gap = std::max(0.0f, (haritascroll->contentSize.x - float(cities) * cardWidth) / float(cities + 1));
    const int lastShown = std::clamp(std::min(kacinciharitaacik, cities - 1) + 1, 1, cities);
    const float wanted = std::max(0.0f, float(lastShown) * (cardWidth + gap) + gap - view->rect().w);
    haritascroll->scrollBy({wanted - haritascroll->offset.x, 0});
}

void UIManagerMenu::citybuttons(int kacincisehir) {
    // A city below 1 is no city: refused like one not open yet.
    if (kacincisehir < 1 || kacinciharitaacik < kacincisehir) {
        playSound(errorsound);
        return;
    }
    multiplayeroyunmu = 0;
    setRewardReceiver(0);
    bannerac();
    clickcal();
    // The run's mode, city, car and level in one commit. The run drives an owned car: a locked
    // car on show (after an aborted wager countdown, say) gives car 1, as the wager race does.
    Prefs::transaction([&] {
        Prefs::setInt(keys::multiplayeroyunmu, 0);
        Prefs::setInt(keys::kacincisehir, kacincisehir);
        Prefs::setInt(keys::kacinciaraba, ownedCarOrFirst());
        Prefs::setInt(keys::hangibolumyuklenecek, levelSceneOf(kacincisehir));
        Prefs::setInt(keys::kacinciharitaoynanan, kacincisehir);
    });
    Engine::current().scenes().loadSceneAsync(kLevelLoadingScene);
}

// The same as the highest open city's button, which is always open.
void UIManagerMenu::startbutton() { citybuttons(std::max(1, kacinciharitaacik)); }
