// The in-app purchasing service: products registered once per process, a store listener that
// hears initialisation, completed and failed purchases, and purchases started by product id.
//
// Delivery: every listener call arrives later than the call that caused it, on the main thread,
// at the start of a frame. A completed purchase carries a transaction id unique to the store;
// the listener answers Complete (the store finishes it: a consumable is used up, a
// non-consumable is owned for good) or Pending (the store keeps it and delivers it again at the
// next initialisation). Owned non-consumables are delivered again, marked restored, at every
// initialisation, so a new install gets back what was bought.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace platform {

enum class ProductKind { Consumable, NonConsumable };

// A product as the game registers it.
struct ProductDefinition {
    std::string id;
    ProductKind kind = ProductKind::Consumable;
};

// A product as the store lists it (its catalogue: deployment settings on the desktop).
struct StoreProduct {
    std::string id;
    ProductKind kind = ProductKind::Consumable;
    std::string title;  // shown by the store's dialog
    std::string price;  // shown as given ("$4.99")
};

struct Purchase {
    std::string transactionId;
    std::string productId;
    bool restored = false;  // an owned non-consumable delivered again at initialisation
};

enum class PurchaseAnswer { Complete, Pending };

enum class PurchaseFailure { UserCancelled, PaymentDeclined, ProductUnavailable, AlreadyOwned, Unknown };
const char* toString(PurchaseFailure reason);

class StoreListener {
public:
    virtual ~StoreListener() = default;
    virtual void onInitialized() = 0;
    virtual void onInitializeFailed(const std::string& reason) = 0;
    // One delivery of a paid purchase (see the header comment for the answer).
    virtual PurchaseAnswer processPurchase(const Purchase& purchase) = 0;
    virtual void onPurchaseFailed(const std::string& productId, PurchaseFailure reason) = 0;
};

class Purchasing {
public:
    virtual ~Purchasing() = default;
    // Registers the products and starts initialisation, answered through the listener. Once per
    // process: a second call is refused with a log line and returns false. The listener is used
    // until removeListener; deliveries without one stay pending.
    virtual bool initialize(const std::vector<ProductDefinition>& products, StoreListener* listener) = 0;
    virtual bool initialized() const = 0;
    // Starts the purchase of a registered product. False, and nothing started, before the store
    // has initialised, for a product it does not offer, or while another purchase is open.
    virtual bool purchase(const std::string& productId) = 0;
    // The store's listing of an offered product; none before initialisation.
    virtual std::optional<StoreProduct> product(const std::string& productId) const = 0;
    virtual void removeListener(StoreListener* listener) = 0;
};

// Engine service holding the purchasing service in use (Engine::service<PurchasingService>()).
struct PurchasingService {
    std::shared_ptr<Purchasing> store;
};

// The desktop sandbox: a store that really takes purchases without money. A purchase asks for
// confirmation in a dialog over the game naming the product and its price (Ask), or is
// answered at once (Approve, Decline: the person cancels). Transactions are kept in the
// store's own SQLite file (the account's side, not the save's): pending ones are delivered
// again at initialisation, owned non-consumables restored.
class SandboxPurchasing : public Purchasing, public std::enable_shared_from_this<SandboxPurchasing> {
public:
    enum class Mode { Ask, Approve, Decline };
    // catalogue: what the store offers. ledgerPath: the store's file ("" = in memory); a file
    // that cannot be used, or holds a table that is not ours, is left untouched with one log
    // line and the store keeps its transactions in memory for this process.
    static std::shared_ptr<SandboxPurchasing> create(engine::Engine& engine, std::vector<StoreProduct> catalogue,
                                                     Mode mode, const std::string& ledgerPath);
    ~SandboxPurchasing() override;

    bool initialize(const std::vector<ProductDefinition>& products, StoreListener* listener) override;
    bool initialized() const override { return initialized_; }
    bool purchase(const std::string& productId) override;
    std::optional<StoreProduct> product(const std::string& productId) const override;
    void removeListener(StoreListener* listener) override;

    // Transactions the store holds, oldest first (tests and the debug tools).
    struct Transaction {
        std::string id, productId;
        bool finished = false;
    };
    std::vector<Transaction> transactions() const;
    bool dialogOpen() const;

private:
    SandboxPurchasing(engine::Engine& engine, std::vector<StoreProduct> catalogue, Mode mode);
    struct Ledger;
    void pump();
    void later(std::function<void()> fn) { queue_.push_back(std::move(fn)); }
    const StoreProduct* offered(const std::string& id) const;
    void pay(const std::string& productId);
    void deliver(const Purchase& p);
    void fail(const std::string& productId, PurchaseFailure reason);
    void openDialog(const StoreProduct& p);

    engine::Engine& engine_;
    std::vector<StoreProduct> catalogue_;
    std::vector<ProductDefinition> registered_;
    Mode mode_;
    std::unique_ptr<Ledger> ledger_;
    StoreListener* listener_ = nullptr;
    bool initializeCalled_ = false, initialized_ = false;
    std::string open_;  // product of the purchase in progress
    std::deque<std::function<void()>> queue_;
    struct Dialog;
    std::unique_ptr<Dialog> dialog_;
};

// The test fake: the test decides when initialisation ends and what the store delivers.
class FakePurchasing : public Purchasing {
public:
    bool initialize(const std::vector<ProductDefinition>& products, StoreListener* l) override {
        ++initializeCalls;
        if (initializeCalls > 1) return false;
        registered = products;
        listener = l;
        return true;
    }
    bool initialized() const override { return ready; }
    bool purchase(const std::string& productId) override {
        if (!ready) return false;
        started.push_back(productId);
        return true;
    }
    std::optional<StoreProduct> product(const std::string& id) const override {
        for (auto& p : registered)
            if (p.id == id) return StoreProduct{p.id, p.kind, p.id, "$0.99"};
        return std::nullopt;
    }
    void removeListener(StoreListener* l) override {
        if (listener == l) listener = nullptr;
    }

    // Test side.
    void finishInitialization() {
        ready = true;
        if (listener) listener->onInitialized();
    }
    void failInitialization(const std::string& reason) {
        if (listener) listener->onInitializeFailed(reason);
    }
    // Delivers a paid purchase; the answer is also kept in `answers`.
    std::optional<PurchaseAnswer> deliver(const std::string& transactionId, const std::string& productId,
                                          bool restored = false) {
        if (!listener) return std::nullopt;
        PurchaseAnswer a = listener->processPurchase({transactionId, productId, restored});
        answers.push_back(a);
        return a;
    }
    void fail(const std::string& productId, PurchaseFailure reason) {
        if (listener) listener->onPurchaseFailed(productId, reason);
    }

    int initializeCalls = 0;
    bool ready = false;
    StoreListener* listener = nullptr;
    std::vector<ProductDefinition> registered;
    std::vector<std::string> started;
    std::vector<PurchaseAnswer> answers;
};

}  // namespace platform
