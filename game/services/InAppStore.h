// The game's side of the in-app store, on the persistent services object: it registers the
// seven products and initialises the store once per process, starts purchases, and grants
// what the store delivers. Because it outlives every scene, a purchase that completes while
// the menu reloads, after the player left the purchase panel, or at the next launch still
// finds its listener.
//
// Exactly once: every grant is keyed by its transaction id in the save. A delivery whose id
// was granted before is answered Complete without a second grant; a new one is granted, the
// grant and its id written to the save (durable before the call returns), then answered
// Complete. A delivery that cannot be granted (a product the game does not know, a save that
// cannot be written) is answered Pending, so the store keeps it.
#pragma once
#include <functional>
#include <string>

#include "engine/core/core.h"
#include "platform/purchasing/purchasing.h"

class InAppStore : public engine::Component, public platform::StoreListener {
public:
    // The live instance, or null (no services object, or it is gone).
    static InAppStore* Instance;

    // Starts the purchase of a product. False, and nothing started, while the store has not
    // initialised (or failed to), for an all-cars offer once every car is owned, or while the
    // store refuses (another purchase open); the caller then plays its error sound.
    bool satinal(const std::string& productId);
    bool magazahazir() const;  // the store has initialised
    // Whether an offer still makes sense: the all-cars offers stop once every car is owned,
    // ad removal once it is bought.
    static bool teklifvar(const std::string& productId);

    // Told of every grant (product id) while set; the menu sets it for its visit.
    std::function<void(const std::string&)> onGrant;

    void awake() override;
    void onDestroy() override;
    ~InAppStore() override;

    // Store listener.
    void onInitialized() override;
    void onInitializeFailed(const std::string& reason) override;
    platform::PurchaseAnswer processPurchase(const platform::Purchase& purchase) override;
    void onPurchaseFailed(const std::string& productId, platform::PurchaseFailure reason) override;

    const char* typeName() const override { return "InAppStore"; }
    void inspect(engine::Inspector& in) const override;

    // Fields shown in the report.
    bool initialised = false;
    std::string sonurun;       // product of the last purchase started
    std::string sonsonuc;      // last answer or failure, for the report
    int verilen = 0;           // grants made in this process

private:
    platform::Purchasing* store() const;
    bool grant(const std::string& productId);  // false for a product the game does not know
    bool registered_ = false;
};
