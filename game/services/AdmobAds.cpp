#include "game/services/AdmobAds.h"

#include <algorithm>

AdmobAds* AdmobAds::Instance = nullptr;

namespace {

int entryOf(const std::vector<int>& table, int level) {
    if (table.empty()) return 0;
    const int last = static_cast<int>(table.size()) - 1;
    return table[static_cast<size_t>(std::clamp(level - 1, 0, last))];
}

}  // namespace

int AdmobAds::bolumsureal(int kacincilevel) const { return entryOf(bolumsure, kacincilevel); }

int AdmobAds::bolumkmal(int kacincilevel) const { return entryOf(bolumkackm, kacincilevel); }

void AdmobAds::awake() {
    if (Instance == nullptr) {
        Instance = this;
        gameObject().dontDestroyOnLoad();
        return;
    }
    // Destroyed at once: from now on no find by tag or type sees it; it is freed at the end of
    // the frame.
    if (Instance != this) scene().destroy(gameObject());
}

void AdmobAds::onDestroy() {
    if (Instance == this) Instance = nullptr;
}

// Also when the engine goes away without destroying its objects one by one (tests run many
// engines in one process): Instance never outlives its component.
AdmobAds::~AdmobAds() {
    if (Instance == this) Instance = nullptr;
}

void AdmobAds::inspect(engine::Inspector& in) const {
    in.field("Instance", Instance == this);
    in.field("bolumsure", bolumsure);
    in.field("bolumkackm", bolumkackm);
}
