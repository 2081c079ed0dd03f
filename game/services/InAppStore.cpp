#include "game/services/InAppStore.h"

#include <algorithm>
#include <climits>

#include "engine/prefs/prefs.h"
#include "game/save/save_formats.h"
#include "game/save/save_keys.h"
#include "game/save/stored_values.h"
#include "game/services/AdmobAds.h"

using engine::Prefs;
using platform::ProductKind;

InAppStore* InAppStore::Instance = nullptr;

namespace {

// The products in their registration order, with what each grants. Money packs are used up on
// completion; ad removal and all cars are owned for good, so a new install gets them back.
struct Product {
    const char* id;
    ProductKind kind;
    int money;       // added to the stored money
    bool allCars;    // every car owned
    bool removeAds;  // "removeadsmi" and the ads controller's flag; the menu stays
};
// A product that grants money, all cars or ad removal needs only a row here; another sort of grant
// also needs a field in Product and a branch in grant.
constexpr Product kProducts[] = {
    {"50.000gold", ProductKind::Consumable, 50000, false, false},
    {"100.000gold", ProductKind::Consumable, 100000, false, false},
    {"500.000gold", ProductKind::Consumable, 500000, false, false},
    {"1.000.000gold", ProductKind::Consumable, 1000000, false, false},
    {"allcars", ProductKind::NonConsumable, 0, true, false},
    {"removeads", ProductKind::NonConsumable, 0, false, true},
    {"allcars5dollar", ProductKind::NonConsumable, 0, true, false},
};

const Product* productOf(const std::string& id) {
    for (const Product& p : kProducts)
        if (id == p.id) return &p;
    return nullptr;
}

constexpr int kMenuLoadingScene = 1;
constexpr int kMenuScene = 2;

bool everyCarOwned() {
    // Read from the save on each call, so cars granted a moment ago already count.
    save::OwnedCars cars = save::loadOwnedCars(Prefs::store());
    for (int c : cars)
        if (!c) return false;
    return true;
}

}  // namespace

void InAppStore::awake() {
    if (Instance && Instance != this) return;  // a second services object is going away
    if (gameObject().destroyed()) return;
    // Set even when no purchasing service is found: callers still reach the object, and satinal
    // refuses through magazahazir.
    Instance = this;
    platform::Purchasing* s = store();
    if (!s) {
        engine::logLine("store: no purchasing service; nothing can be bought");
        return;
    }
    std::vector<platform::ProductDefinition> products;
    for (const Product& p : kProducts) products.push_back({p.id, p.kind});
    registered_ = s->initialize(products, this);
}

void InAppStore::onDestroy() {
    if (platform::Purchasing* s = store()) s->removeListener(this);
    if (Instance == this) Instance = nullptr;
}

InAppStore::~InAppStore() {
    if (Instance == this) Instance = nullptr;
}

platform::Purchasing* InAppStore::store() const {
    // The engine is tested before current() is used, so callers, onDestroy among them, get null
    // when no engine exists.
    if (!engine::Engine::exists()) return nullptr;
    auto* slot = engine::Engine::current().findService<platform::PurchasingService>();
    return slot ? slot->store.get() : nullptr;
}

bool InAppStore::magazahazir() const {
    platform::Purchasing* s = store();
    // The service's own state decides here; the initialised field only feeds the report.
    return registered_ && s && s->initialized();
}

bool InAppStore::teklifvar(const std::string& productId) {
    const Product* p = productOf(productId);
    if (!p) return false;
    if (p->allCars) return !everyCarOwned();
    if (p->removeAds) return !Prefs::hasKey(save::keys::removeadsmi);
    // Money packs end here and can be bought again without limit.
    return true;
}

bool InAppStore::satinal(const std::string& productId) {
    // Passing this test also means store() is not null for the purchase call below.
    if (!magazahazir()) {
        engine::logLine("store: '" + productId + "' pressed before the store is ready; nothing started");
        return false;
    }
    if (!teklifvar(productId)) {
        engine::logLine("store: '" + productId + "' is not offered any more; nothing started");
        return false;
    }
    if (!store()->purchase(productId)) return false;
    sonurun = productId;
    return true;
}

void InAppStore::onInitialized() {
    initialised = true;
    engine::logLine("store: initialised");
}

void InAppStore::onInitializeFailed(const std::string& reason) {
    initialised = false;
    engine::logLine("store: initialisation failed: " + reason);
}

platform::PurchaseAnswer InAppStore::processPurchase(const platform::Purchase& purchase) {
    const std::string key = save::keys::inappgranted(purchase.transactionId);
    if (Prefs::hasKey(key)) {
        sonsonuc = "already granted " + purchase.productId;
        return platform::PurchaseAnswer::Complete;
    }
    // The grant and the mark that this transaction is granted are one commit: a kill leaves
    // both (the store's next delivery is then answered "already granted") or neither (it is
    // granted then), never the money twice.
    bool sold = false;
    Prefs::transaction([&] {
        sold = grant(purchase.productId);
        if (sold) Prefs::setInt(key, 1);
    });
    if (!sold) {
        engine::logLine("store: transaction " + purchase.transactionId + " is for '" + purchase.productId +
                        "', which this game does not sell; it is kept pending");
        sonsonuc = "pending " + purchase.productId;
        return platform::PurchaseAnswer::Pending;
    }
    ++verilen;
    sonsonuc = "granted " + purchase.productId;
    if (onGrant) onGrant(purchase.productId);
    const Product* p = productOf(purchase.productId);
    bool reload = !p->removeAds;
    engine::Scene* active = engine::Engine::current().scene();
    if (reload && active && active->buildIndex() == kMenuScene)
        engine::Engine::current().scenes().loadSceneAsync(kMenuLoadingScene);
    return platform::PurchaseAnswer::Complete;
}

// Writes the grant of a product to the save. Money saturates at the largest stored amount
// rather than wrapping round to a negative balance.
bool InAppStore::grant(const std::string& productId) {
    const Product* p = productOf(productId);
    if (!p) return false;
    if (p->money > 0) {
        // With 2147483000 stored, the 1000000 pack gives 2147483647.
        Prefs::setInt(save::keys::money, save::saturatingAdd(save::readInt(save::keys::money, 0), p->money));
    }
    if (p->allCars) Prefs::setString(save::keys::hangiarabalaracik, std::string(save::kAllCarsOwned));
    if (p->removeAds) {
        Prefs::setInt(save::keys::removeadsmi, 1);
        // The key serves later launches, where ilkgiris reads it; this call applies the removal to
        // the running process.
        if (AdmobAds::Instance) AdmobAds::Instance->reklamsatinalindiyap();
    }
    return true;
}

void InAppStore::onPurchaseFailed(const std::string& productId, platform::PurchaseFailure reason) {
    // There is nothing to undo, because satinal writes nothing to the save.
    sonsonuc = std::string("failed ") + productId + " " + platform::toString(reason);
    engine::logLine("store: purchase of '" + productId + "' failed: " + platform::toString(reason));
}

void InAppStore::inspect(engine::Inspector& in) const {
    in.field("Instance", Instance == this);
    in.field("initialised", initialised);
    in.field("sonurun", sonurun);
    in.field("sonsonuc", sonsonuc);
    in.field("verilen", verilen);
}
