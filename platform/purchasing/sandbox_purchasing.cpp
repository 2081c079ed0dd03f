// The desktop store: its transaction file, its confirmation dialog and its deliveries.
#include <cstdio>
#include <random>

#include "engine/core/core.h"
#include "platform/overlay/overlay.h"
#include "platform/purchasing/purchasing.h"
#include "platform/storage/sqlite_db.h"

namespace platform {

// The switch has no default, so a compiler can warn when a new reason lacks a case; Unknown and
// out-of-range values share the final return.
const char* toString(PurchaseFailure reason) {
    switch (reason) {
        case PurchaseFailure::UserCancelled: return "UserCancelled";
        case PurchaseFailure::PaymentDeclined: return "PaymentDeclined";
        case PurchaseFailure::ProductUnavailable: return "ProductUnavailable";
        case PurchaseFailure::AlreadyOwned: return "AlreadyOwned";
        case PurchaseFailure::Unknown: break;
    }
    return "Unknown";
}

namespace {
// Also the text an existing table is compared with, so changing it can make the store turn away
// files written earlier and keep purchases in memory.
constexpr const char* kSchema =
    "CREATE TABLE purchases (transaction_id TEXT PRIMARY KEY NOT NULL, product_id TEXT NOT NULL, "
    "kind TEXT NOT NULL CHECK (kind IN ('consumable', 'nonconsumable')), "
    "state TEXT NOT NULL CHECK (state IN ('pending', 'finished'))) STRICT";

// These words must match the CHECK list of the kind column, or the INSERT in pay() fails.
const char* kindText(ProductKind k) { return k == ProductKind::NonConsumable ? "nonconsumable" : "consumable"; }

// Transaction ids unique across launches and across files: a random prefix per process and a
// counter, so even a store that fell back to memory never repeats an id it handed out before.
std::string newTransactionId() {
    // Drawn once, at the first call: one random value fills the high 32 bits and another the low
    // ones.
    static const uint64_t prefix = [] {
        std::random_device rd;
        return (uint64_t(rd()) << 32) ^ rd();
    }();
    static uint64_t counter = 0;
    // The longest id is 8 characters of "sandbox.", 16 hex digits, a dot and 20 decimal digits: 45
    // plus the terminator, within 48.
    char buf[48];
    std::snprintf(buf, sizeof buf, "sandbox.%016llx.%llu", static_cast<unsigned long long>(prefix),
                  static_cast<unsigned long long>(++counter));
    return buf;
}
}  // namespace

struct SandboxPurchasing::Ledger {
    storage::SqliteDb db;
    bool usable = true;
};

// Holds no window until the first purchase in Ask mode; after that it keeps the latest one, open
// or closed.
struct SandboxPurchasing::Dialog {
    std::unique_ptr<OverlayWindow> window;
};

std::shared_ptr<SandboxPurchasing> SandboxPurchasing::create(engine::Engine& engine, std::vector<StoreProduct> catalogue,
                                                             Mode mode, const std::string& ledgerPath) {
    // The constructor is private, so make_shared cannot reach it.
    std::shared_ptr<SandboxPurchasing> s(new SandboxPurchasing(engine, std::move(catalogue), mode));
    storage::SqliteDb& db = s->ledger_->db;
    std::string error;
    // An empty path skips the opening and leaves the database as the constructor made it.
    if (!ledgerPath.empty() && !db.openFile(ledgerPath, {kSchema}, error))
        engine::logLine("store: cannot use " + error + "; purchases are kept in memory this launch");
    std::string existing = db.tableSql("purchases");
    // No such table yet, as in a new file or in memory: create it.
    if (existing.empty()) {
        if (!db.run(kSchema, {}, error)) engine::logLine("store: cannot create its table: " + error);
    } else if (!storage::sameSchema(existing, kSchema)) {
        engine::logLine("store: " + db.path() +
                        " holds a 'purchases' table that is not the store's; the file is left alone and "
                        "purchases are kept in memory this launch");
        // Replacing the ledger destroys the database that db refers to, so its path is logged
        // before this and the new one is reached through ledger_ after it.
        s->ledger_ = std::make_unique<Ledger>();
        s->ledger_->db.run(kSchema, {}, error);
    }
    // The hook outlives this function inside the engine. A weak pointer keeps it from owning the
    // store, and the lock holds the store alive while pump() runs, so the queued calls can capture
    // a plain this.
    std::weak_ptr<SandboxPurchasing> weak = s;
    engine.inputHooks.push_back([weak] {
        if (auto self = weak.lock()) self->pump();
    });
    return s;
}

SandboxPurchasing::SandboxPurchasing(engine::Engine& engine, std::vector<StoreProduct> catalogue, Mode mode)
    : engine_(engine), catalogue_(std::move(catalogue)), mode_(mode), ledger_(std::make_unique<Ledger>()),
      dialog_(std::make_unique<Dialog>()) {}

// Defined here, where Ledger and Dialog are complete types, as their unique_ptr members need.
SandboxPurchasing::~SandboxPurchasing() = default;

// Runs what is due: every call queued before this frame; what they queue waits a frame more.
void SandboxPurchasing::pump() {
    std::deque<std::function<void()>> due;
    // Swapping first leaves queue_ empty, so a listener that starts a purchase during the loop
    // appends to queue_ and not to the deque being walked.
    due.swap(queue_);
    for (auto& fn : due) fn();
}

// A product must be both registered by the game and listed in the catalogue. The pointer leads
// into catalogue_, which is not changed after construction, so it stays valid as long as the
// store.
const StoreProduct* SandboxPurchasing::offered(const std::string& id) const {
    bool known = false;
    for (auto& r : registered_) known |= r.id == id;
    if (!known) return nullptr;
    for (auto& p : catalogue_)
        if (p.id == id) return &p;
    return nullptr;
}

bool SandboxPurchasing::initialize(const std::vector<ProductDefinition>& products, StoreListener* listener) {
    if (initializeCalled_) {
        engine::logLine("store: initialise called again; the store is initialised once per process");
        return false;
    }
    // Set before the outcome is known, so a failed initialisation cannot be tried again either.
    initializeCalled_ = true;
    // Must precede the loop below, since offered() looks in registered_.
    registered_ = products;
    listener_ = listener;
    for (auto& r : registered_) {
        const StoreProduct* p = offered(r.id);
        if (!p) engine::logLine("store: the catalogue has no product '" + r.id + "'; it cannot be bought");
        else if (p->kind != r.kind) engine::logLine("store: product '" + r.id + "' is registered with another kind than the catalogue's");
    }
    later([this] {
        // One offered product is enough to initialise; the rest are only logged above and refused
        // by purchase().
        bool any = false;
        for (auto& r : registered_) any |= offered(r.id) != nullptr;
        if (!any) {
            if (listener_) listener_->onInitializeFailed("the store offers none of the registered products");
            return;
        }
        // Set before the listener hears of it, so that onInitialized() may already call purchase()
        // or product().
        initialized_ = true;
        if (listener_) listener_->onInitialized();
        // Unfinished purchases first, then what the account owns for good.
        for (const Transaction& t : transactions())
            if (!t.finished) deliver({t.id, t.productId, false});
        // Reads the table afresh, so it sees what the first loop has just finished. Each loop
        // walks its own copy of the rows, which the updates made by deliver() don't disturb.
        for (const Transaction& t : transactions()) {
            const StoreProduct* p = offered(t.productId);
            if (t.finished && p && p->kind == ProductKind::NonConsumable) deliver({t.id, t.productId, true});
        }
    });
    return true;
}

bool SandboxPurchasing::purchase(const std::string& productId) {
    if (!initialized_) {
        engine::logLine("store: purchase of '" + productId + "' before the store has initialised; refused");
        return false;
    }
    const StoreProduct* p = offered(productId);
    if (!p) {
        engine::logLine("store: '" + productId + "' is not offered; refused");
        return false;
    }
    // One purchase at a time: open_ stays set from here until pay() or fail() clears it, for as
    // long as a dialog waits for its answer.
    if (!open_.empty()) {
        engine::logLine("store: purchase of '" + productId + "' while '" + open_ + "' is open; refused");
        return false;
    }
    open_ = productId;
    // The catalogue's kind decides here, not the kind the game registered. Consumables skip the
    // check and can be bought repeatedly.
    if (p->kind == ProductKind::NonConsumable)
        for (const Transaction& t : transactions())
            if (t.productId == productId && t.finished) {
                // Owned already: the store says so and hands the purchase over again.
                Purchase owned{t.id, t.productId, true};
                // The failure goes first and clears open_; the delivery then follows in the same
                // frame, marked restored, so it writes nothing to the ledger.
                later([this, productId, owned] {
                    fail(productId, PurchaseFailure::AlreadyOwned);
                    deliver(owned);
                });
                return true;
            }
    // Nothing reaches the listener inside this call: Approve and Decline queue their outcome, and
    // Ask waits for a button that queues it.
    switch (mode_) {
        case Mode::Approve: later([this, productId] { pay(productId); }); break;
        case Mode::Decline: later([this, productId] { fail(productId, PurchaseFailure::UserCancelled); }); break;
        case Mode::Ask: openDialog(*p); break;
    }
    return true;
}

std::optional<StoreProduct> SandboxPurchasing::product(const std::string& productId) const {
    if (!initialized_) return std::nullopt;
    if (const StoreProduct* p = offered(productId)) return *p;
    return std::nullopt;
}

void SandboxPurchasing::removeListener(StoreListener* listener) {
    // The comparison keeps one listener from removing another. Since initialize() works once, a
    // removed listener is not replaced in this process.
    if (listener_ == listener) listener_ = nullptr;
}

// The payment went through: the transaction is written (durable) before anyone hears of it.
void SandboxPurchasing::pay(const std::string& productId) {
    const StoreProduct* p = offered(productId);
    std::string id = newTransactionId(), error;
    // The row starts as pending, so if the process ends before the listener answers, the next
    // initialisation finds it and delivers it.
    if (!p || !ledger_->db.run("INSERT INTO purchases VALUES (?1, ?2, ?3, 'pending')", {id, productId, kindText(p->kind)}, error)) {
        engine::logLine("store: cannot record the purchase of '" + productId + "' (" + error + "); nothing was charged");
        fail(productId, PurchaseFailure::Unknown);
        return;
    }
    // Cleared before the delivery, so the listener may start the next purchase from within
    // processPurchase().
    open_.clear();
    deliver({id, productId, false});
}

void SandboxPurchasing::deliver(const Purchase& p) {
    if (!listener_) {
        engine::logLine("store: nobody listens; purchase " + p.transactionId + " stays pending");
        return;
    }
    // Anything but Complete leaves the row pending. A restored purchase is finished already and
    // needs no update.
    if (listener_->processPurchase(p) != PurchaseAnswer::Complete || p.restored) return;
    std::string error;
    // If this write fails, the listener has granted the purchase while the row is still pending,
    // so the same transaction id can reach it again at a later initialisation.
    if (!ledger_->db.run("UPDATE purchases SET state = 'finished' WHERE transaction_id = ?1", {p.transactionId}, error))
        engine::logLine("store: cannot finish purchase " + p.transactionId + " (" + error + "); it is delivered again");
}

// Ends the open purchase before telling the listener, which may then start another one from the
// callback.
void SandboxPurchasing::fail(const std::string& productId, PurchaseFailure reason) {
    open_.clear();
    if (listener_) listener_->onPurchaseFailed(productId, reason);
}

std::vector<SandboxPurchasing::Transaction> SandboxPurchasing::transactions() const {
    std::vector<Transaction> out;
    std::string error;
    // The rowid follows the order of insertion, which gives oldest first. A failed query leaves
    // the list empty and is not logged.
    ledger_->db.run("SELECT transaction_id, product_id, state FROM purchases ORDER BY rowid", {},
                    [&](const std::vector<std::string>& r) { out.push_back({r[0], r[1], r[2] == "finished"}); }, error);
    return out;
}

bool SandboxPurchasing::dialogOpen() const { return dialog_->window && dialog_->window->isOpen(); }

void SandboxPurchasing::openDialog(const StoreProduct& p) {
    // The new window is built before the assignment destroys the previous one, whose destructor
    // closes it if need be.
    dialog_->window = std::make_unique<OverlayWindow>(engine_, "storedialog", 640, 340);
    OverlayWindow& w = *dialog_->window;
    if (!w.isOpen()) {  // no scene to show it in: the person cannot answer, so nothing is bought
        later([this, id = p.id] { fail(id, PurchaseFailure::UserCancelled); });
        return;
    }
    w.title("Confirm your purchase");
    w.line(p.title);
    w.line("Price: " + p.price);
    w.line("Sandbox store: nothing is charged.", true, 18);
    // The buttons outlive this call, so they capture a copy of the id and not the reference p.
    std::string id = p.id;
    // Closing takes down the scene objects but keeps the OverlayWindow itself, which the next
    // dialog replaces. The payment is queued, so it runs in a later pump() and not inside the
    // click.
    w.button("storebuy", "Buy " + p.price, true, [this, id] {
        dialog_->window->close();
        later([this, id] { pay(id); });
    });
    w.button("storecancel", "Cancel", false, [this, id] {
        dialog_->window->close();
        later([this, id] { fail(id, PurchaseFailure::UserCancelled); });
    });
}

}  // namespace platform
