// The desktop store: initialisation once, purchases answered by option or by its dialog,
// transactions kept in its own file, pending ones delivered again and non-consumables restored.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

#include "platform/purchasing/purchasing.h"
#include "platform/storage/sqlite_db.h"
#include "platform/foreign_database.h"
#include "platform/stage.h"

using namespace platform;

namespace {

// Stands in for the game: it stores each callback in order, so tests can check how often and in
// which order the store spoke. The store is given a plain pointer to it, so it is declared before
// the store and outlives it.
struct Recorder : StoreListener {
    int initialized = 0;
    std::vector<std::string> initFailures;
    std::vector<Purchase> purchases;
    std::vector<std::pair<std::string, PurchaseFailure>> failures;
    // This is the game's reply to a delivered purchase. Complete finishes the transaction; Pending
    // leaves it open to be delivered again at the next launch. A test can change it between
    // purchases.
    PurchaseAnswer answer = PurchaseAnswer::Complete;
    void onInitialized() override { ++initialized; }
    void onInitializeFailed(const std::string& r) override { initFailures.push_back(r); }
    PurchaseAnswer processPurchase(const Purchase& p) override {
        purchases.push_back(p);
        return answer;
    }
    void onPurchaseFailed(const std::string& id, PurchaseFailure r) override { failures.push_back({id, r}); }
};

// What the store has for sale, with the title and price its dialog shows. The list below is what
// the game registers; a product must be in both to be bought.
const std::vector<StoreProduct> kCatalogue = {
    {"gold", ProductKind::Consumable, "A pile of gold", "$0.99"},
    {"noads", ProductKind::NonConsumable, "No ads", "$2.99"},
};
const std::vector<ProductDefinition> kProducts = {{"gold", ProductKind::Consumable}, {"noads", ProductKind::NonConsumable}};

// A store that answers every purchase, over `path` ("" keeps it in memory), initialised with the
// test's products for `r` and past the frame that reports it ready.
auto openStore(Stage& s, Recorder& r, const std::string& path) {
    auto store = SandboxPurchasing::create(s.engine, kCatalogue, SandboxPurchasing::Mode::Approve, path);
    // initialize() only starts the work; the answer arrives on the next frame. With a file from an
    // earlier launch that frame also delivers pending and restored purchases, so the recorder may
    // already hold some on return.
    store->initialize(kProducts, &r);
    s.frames(1);
    return store;
}

// A database path of the test's own, cleared before and after use. Nothing is created here, so the
// store meets a missing file on its first launch.
struct TempFile {
    std::string path = (std::filesystem::temp_directory_path() /
                        ("nm-store-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db"))
                           .string();
    TempFile() { clear(); }
    ~TempFile() { clear(); }
    void clear() {
        // SQLite in WAL mode keeps two more files beside the database. Removing only the main one
        // could leave old log data next to a new database. Removing a missing file fails
        // harmlessly.
        for (const char* s : {"", "-wal", "-shm"}) std::remove((path + s).c_str());
    }
};

TEST(SandboxStore, InitialisesOnceAndAnswersByItsMode) {
    // Each case carries the number of purchases and failures its mode should give: Approve 1 and
    // 0, Decline 0 and 1.
    struct Case { SandboxPurchasing::Mode mode; size_t purchases; size_t failures; };
    for (Case c : {Case{SandboxPurchasing::Mode::Approve, 1, 0}, Case{SandboxPurchasing::Mode::Decline, 0, 1}}) {
        Stage s;
        Recorder r;
        auto store = SandboxPurchasing::create(s.engine, kCatalogue, c.mode, "");
        EXPECT_FALSE(store->purchase("gold")) << "nothing starts before the store has initialised";
        ASSERT_TRUE(store->initialize(kProducts, &r));
        EXPECT_FALSE(store->initialize(kProducts, &r)) << "a second initialisation is refused";
        EXPECT_EQ(r.initialized, 0) << "the answer comes later";
        s.frames(1);
        EXPECT_EQ(r.initialized, 1);
        EXPECT_EQ(store->product("gold")->price, "$0.99");
        EXPECT_FALSE(store->purchase("diamonds")) << "not offered";
        ASSERT_TRUE(store->purchase("gold"));
        // The first purchase is still waiting for its frame, so a second is refused and not
        // queued.
        EXPECT_FALSE(store->purchase("gold")) << "one purchase at a time";
        s.frames(1);
        EXPECT_EQ(r.purchases.size(), c.purchases);
        ASSERT_EQ(r.failures.size(), c.failures);
        // The guard keeps the index valid, since an approved purchase records no failure.
        if (c.failures) {
            EXPECT_EQ(r.failures[0].second, PurchaseFailure::UserCancelled);
        }
        if (c.purchases) {
            EXPECT_FALSE(r.purchases[0].transactionId.empty());
            EXPECT_FALSE(r.purchases[0].restored);
            ASSERT_EQ(store->transactions().size(), 1u);
            EXPECT_TRUE(store->transactions()[0].finished) << "answered complete, so consumed";
        }
        // Both outcomes must release the store. Gold is consumable, so having bought it once does
        // not block buying it again.
        EXPECT_TRUE(store->purchase("gold")) << "the store is free again";
    }
}

TEST(SandboxStore, FailsInitialisationWhenItOffersNothingRegistered) {
    Stage s;
    Recorder r;
    auto store = SandboxPurchasing::create(s.engine, kCatalogue, SandboxPurchasing::Mode::Approve, "");
    // The one product registered is not in the catalogue, which leaves nothing to sell. The
    // failure is reported on a frame, just as success is.
    store->initialize({{"other", ProductKind::Consumable}}, &r);
    s.frames(1);
    EXPECT_EQ(r.initialized, 0);
    EXPECT_EQ(r.initFailures.size(), 1u);
    EXPECT_FALSE(store->initialized());
}

TEST(SandboxStore, DialogNamesProductAndPriceAndBuysOrCancels) {
    for (bool buy : {true, false}) {
        Stage s;
        Recorder r;
        auto store = SandboxPurchasing::create(s.engine, kCatalogue, SandboxPurchasing::Mode::Ask, "");
        store->initialize(kProducts, &r);
        s.frames(1);
        ASSERT_TRUE(store->purchase("noads"));
        s.frames(1);
        ASSERT_TRUE(store->dialogOpen());
        std::string shown = s.texts("storedialog");
        EXPECT_NE(shown.find("No ads"), std::string::npos) << shown;
        EXPECT_NE(shown.find("$2.99"), std::string::npos) << shown;
        EXPECT_TRUE(r.purchases.empty()) << "nothing is bought until the person answers";
        // Each answer must close the dialog and reach the listener exactly once, as either a
        // purchase or a failure.
        s.tap(buy ? "storebuy" : "storecancel");
        EXPECT_FALSE(s.shows("storedialog"));
        EXPECT_EQ(r.purchases.size(), buy ? 1u : 0u);
        EXPECT_EQ(r.failures.size(), buy ? 0u : 1u);
    }
}

// Two launches share one file. The first leaves noads finished and gold pending; the inner scope
// then destroys the store, so the second can know of them only from the file.
TEST(SandboxStore, PendingIsDeliveredAgainAndNonConsumablesAreRestoredAtTheNextLaunch) {
    TempFile file;
    std::string pendingId;
    {
        Stage s;
        Recorder r;
        auto store = openStore(s, r, file.path);
        store->purchase("noads");
        s.frames(1);
        // Changed only after noads was delivered, so gold alone stays open.
        r.answer = PurchaseAnswer::Pending;
        store->purchase("gold");
        s.frames(1);
        ASSERT_EQ(r.purchases.size(), 2u);
        pendingId = r.purchases[1].transactionId;
    }
    Stage s;
    Recorder r;
    auto store = openStore(s, r, file.path);
    // The pending purchase comes first, under its old transaction id and not marked as restored,
    // because the game never finished it. The owned product follows, marked as restored.
    ASSERT_EQ(r.purchases.size(), 2u);
    EXPECT_EQ(r.purchases[0].transactionId, pendingId);
    EXPECT_FALSE(r.purchases[0].restored);
    EXPECT_EQ(r.purchases[1].productId, "noads");
    EXPECT_TRUE(r.purchases[1].restored);
    // The new recorder answers Complete by default, so this launch has finished gold as well.
    for (auto& t : store->transactions()) EXPECT_TRUE(t.finished) << t.id;

    // Buying what is owned already: the store says so and hands it over again.
    store->purchase("noads");
    s.frames(1);
    ASSERT_EQ(r.failures.size(), 1u);
    EXPECT_EQ(r.failures[0].second, PurchaseFailure::AlreadyOwned);
    // Two deliveries at launch and one for the repeated request make three, while the failure is
    // reported too. The transaction count stays at two.
    EXPECT_EQ(r.purchases.size(), 3u);
    EXPECT_EQ(store->transactions().size(), 2u) << "no second charge";
}

TEST(SandboxStore, WithoutAListenerAPurchaseStaysPending) {
    Stage s;
    Recorder r;
    auto store = openStore(s, r, "");
    store->purchase("gold");
    // The listener leaves after the purchase starts but before the frame that would deliver it.
    // The transaction must be kept unfinished, not dropped or counted as complete.
    store->removeListener(&r);
    s.frames(1);
    EXPECT_TRUE(r.purchases.empty());
    ASSERT_EQ(store->transactions().size(), 1u);
    EXPECT_FALSE(store->transactions()[0].finished);
}

TEST(SandboxStore, LeavesAFileWithSomeoneElsesTableAlone) {
    // Their own table of the same name, and an empty database of another program (a version
    // mark, no tables): neither is adopted, changed or switched to WAL.
    for (const char* theirs : {"CREATE TABLE purchases (what TEXT); INSERT INTO purchases VALUES ('keep me');",
                               "PRAGMA user_version = 5;"}) {
        // Adds the SQL of the current case to any failure message, since both cases run through
        // the same checks.
        SCOPED_TRACE(theirs);
        TempFile file;
        makeForeignDatabase(file.path, theirs);
        Stage s;
        Recorder r;
        auto store = openStore(s, r, file.path);
        store->purchase("gold");
        s.frames(1);
        EXPECT_EQ(r.purchases.size(), 1u) << "the store still works, in memory";
        std::string journal;
        const auto rows = foreignRows(file.path, "SELECT name FROM sqlite_schema", &journal);
        // The first case must still have its single table and the second none; a table added by
        // the store would raise the count.
        EXPECT_EQ(rows.size(), std::string(theirs).find("CREATE") == 0 ? 1u : 0u);
        // This is SQLite's default journal mode, so the file was not switched to WAL.
        EXPECT_EQ(journal, "delete");
        struct stat st {};
        ASSERT_EQ(::stat(file.path.c_str(), &st), 0);
        // The mask drops the file type bits and keeps the permissions. The store narrows its own
        // file to 0600, but one it does not adopt keeps its mode.
        EXPECT_EQ(st.st_mode & 0777, 0644u);
    }
}

// The store's own file by the save's rules: made 0600, an older copy with wider modes tightened
// with its logs when it opens, and its purchases kept.
TEST(SandboxStore, ItsOwnFileIsPrivateAndAWiderOneIsTightened) {
    // The store in the inner scope is destroyed before the mode is widened, so the tightening has
    // to come from a fresh open.
    TempFile file;
    {
        Stage s;
        Recorder r;
        auto store = openStore(s, r, file.path);
        store->purchase("gold");
        s.frames(1);
    }
    struct stat st {};
    ASSERT_EQ(::stat(file.path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ::chmod(file.path.c_str(), 0644);
    Stage s;
    // Only create() is called, without initialize(), so both the tightening and the loading of old
    // transactions must happen on opening.
    auto again = SandboxPurchasing::create(s.engine, kCatalogue, SandboxPurchasing::Mode::Approve, file.path);
    ASSERT_EQ(::stat(file.path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(again->transactions().size(), 1u) << "the purchase made before is still there";
}
}  // namespace
