// The purchase panel of the menu controller: its buttons start purchases through the store on
// the services object (InAppStore), which grants what the store delivers and reloads the menu.
#include "game/menu/UIManagerMenu.h"
#include "game/services/InAppStore.h"

using namespace engine;

namespace {
// The products in the order the panel's price labels hold them.
constexpr const char* kPanelProducts[7] = {"50.000gold", "100.000gold", "500.000gold", "1.000.000gold",
                                           "allcars",    "removeads",   "allcars5dollar"};

// Starts a purchase; false when the store cannot take it now.
bool startPurchase(const char* productId) {
    return InAppStore::Instance && InAppStore::Instance->satinal(productId);
}
}  // namespace

// Start-up: the store was initialised once for the process by the services object; this visit
// only asks to hear of its grants.
void UIManagerMenu::setupPurchases() {
    if (!InAppStore::Instance) return;
    std::weak_ptr<int> alive = servicestoken;
    InAppStore::Instance->onGrant = [this, alive](const std::string&) {
        if (alive.expired()) return;
        inappbikere = true;
        setupPurchasePanel();
    };
}

// The panel's contents as the store and the save stand now: prices from the store's listing,
// the all-cars and ad-removal offers only while they still make sense.
void UIManagerMenu::setupPurchasePanel() {
    if (inappallcarsbutton) inappallcarsbutton->interactable = InAppStore::teklifvar("allcars");
    if (noadsbuttonobject) noadsbuttonobject->interactable = InAppStore::teklifvar("removeads");
    auto* slot = Engine::current().findService<platform::PurchasingService>();
    for (int i = 0; i < 7; ++i) {
        if (!inappfiyatlari[i]) continue;
        std::optional<platform::StoreProduct> p;
        if (slot && slot->store) p = slot->store->product(kPanelProducts[i]);
        inappfiyatlari[i]->text = p ? p->price : "...";
    }
}

void UIManagerMenu::inapp1() { clickcal(); }

void UIManagerMenu::inapp2() {
    inappbikere = false;
    if (!startPurchase("50.000gold")) return playSound(errorsound);
    clickcal();
}

void UIManagerMenu::inapp3() {
    inappbikere = false;
    if (!startPurchase("100.000gold")) return playSound(errorsound);
    clickcal();
}

void UIManagerMenu::inapp4() {
    inappbikere = false;
    if (!startPurchase("500.000gold")) return playSound(errorsound);
    clickcal();
}

void UIManagerMenu::inapp5() {
    inappbikere = false;
    if (!startPurchase("1.000.000gold")) return playSound(errorsound);
    clickcal();
}

void UIManagerMenu::inappallcars() {
    inappbikere = false;
    if (!startPurchase("allcars")) playSound(errorsound);
}

void UIManagerMenu::noadsbutton() {
    inappbikere = false;
    if (!startPurchase("removeads")) playSound(errorsound);
}

// The panel's video pays money (the amount last chosen): after a car video in the same visit it
// would otherwise pay the car on show, which the panel never offered.
void UIManagerMenu::inappremoveads() {
    clickcal();
    arabavideosumuizlendi = false;
    ShowRewardedAd();
}

// The wheel's offer: no guard to clear any more (each transaction is granted by its id), so an
// earlier grant in the same visit never swallows it; refused with the error sound like a button.
void UIManagerMenu::buyProduct(const std::string& productId) {
    if (!startPurchase(productId.c_str())) playSound(errorsound);
}
