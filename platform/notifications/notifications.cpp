// Local notifications: the test fake and the desktop sandbox over its SQLite table.
#include "platform/notifications/notifications.h"

#include <sqlite3.h>

#include <algorithm>

#include "engine/core/core.h"
#include "engine/ui/ui.h"

namespace platform {

namespace {

// A negative delay counts as zero, so the notification is due at once: at second 1000, a delay of
// -5 gives 1000 and 60 gives 1060.
LocalTime dueFrom(const Clock& clock, int64_t delaySeconds) {
    return fromEpochSeconds(toEpochSeconds(clock.now()) + std::max<int64_t>(0, delaySeconds));
}

// Due time first, then id, the same order as the sandbox's ORDER BY due, id, so both
// implementations list alike.
void sortByDue(std::vector<Notification>& v) {
    std::stable_sort(v.begin(), v.end(), [](const Notification& a, const Notification& b) {
        int64_t da = toEpochSeconds(a.due), db = toEpochSeconds(b.due);
        return da != db ? da < db : a.id < b.id;
    });
}

}  // namespace

// ---------------------------------------------------------------- fake

void FakeNotifications::schedule(int id, const std::string& title, const std::string& text, int64_t delaySeconds) {
    // Removing the old item first keeps one item per id, as the table's primary key does in the
    // sandbox.
    cancel(id);
    items_.push_back({id, title, text, dueFrom(*clock_, delaySeconds), false});
}

void FakeNotifications::cancel(int id) {
    std::erase_if(items_, [id](const Notification& n) { return n.id == id; });
}

void FakeNotifications::cancelAll() {
    ++cancelAllCalls;
    items_.clear();
}

std::vector<Notification> FakeNotifications::list() {
    std::vector<Notification> out = items_;
    sortByDue(out);
    return out;
}

// ---------------------------------------------------------------- sandbox storage

// One connection of its own to the save's file (the preferences store holds another; both run
// in the file's WAL mode). Every statement is its own committed transaction.
struct SandboxNotifications::Db {
    sqlite3* db = nullptr;
    // Set once the file is open. While it is false, exec() and run() return false without touching
    // the connection, so after a failed open the service does nothing and lists nothing.
    bool ok = false;
    // Closing a null handle does nothing, and a failed open can still leave a handle that has to
    // be closed.
    ~Db() { sqlite3_close_v2(db); }

    void fail(const char* what) {
        engine::logLine(std::string("notifications: ") + what + ": " + (db ? sqlite3_errmsg(db) : "no database"));
    }

    bool exec(const char* sql) {
        if (!ok) return false;
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
        fail("cannot use the table");
        return false;
    }

    // Prepares, binds with `bind` and steps the statement to its end, calling `row` per row.
    template <class Bind, class Row>
    bool run(const char* sql, Bind&& bind, Row&& row) {
        if (!ok) return false;
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
            fail("cannot prepare");
            return false;
        }
        // Parameters bound here count from 1, while the columns read in row count from 0.
        bind(s);
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) row(s);
        // Finalized before the result is judged, so a failed statement is released too.
        sqlite3_finalize(s);
        if (rc != SQLITE_DONE) {
            fail("cannot read or write");
            return false;
        }
        return true;
    }
    template <class Bind>
    bool run(const char* sql, Bind&& bind) {
        return run(sql, bind, [](sqlite3_stmt*) {});
    }
};

namespace {

std::string column(sqlite3_stmt* s, int i) {
    const unsigned char* t = sqlite3_column_text(s, i);
    // The length is asked for after the text, so it is that of the UTF-8 form, and a text holding
    // a zero byte is not cut short.
    return t ? std::string(reinterpret_cast<const char*>(t), size_t(sqlite3_column_bytes(s, i))) : std::string();
}

void bindText(sqlite3_stmt* s, int i, const std::string& v) {
    // SQLITE_TRANSIENT makes SQLite take its own copy, so v need not outlive this call.
    sqlite3_bind_text64(s, i, v.data(), v.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

Notification rowToNotification(sqlite3_stmt* s) {
    Notification n;
    n.id = static_cast<int>(sqlite3_column_int64(s, 0));  // in range: see kSelect
    n.title = column(s, 1);
    n.text = column(s, 2);
    n.due = fromEpochSeconds(sqlite3_column_int64(s, 3));
    n.delivered = sqlite3_column_int64(s, 4) != 0;
    return n;
}

// The game's ids are ints: a row with an id outside that range (made by hand) is none of its
// notifications and is never read, so no id is cut down onto one of the game's own.
constexpr const char* kSelect =
    "SELECT id, title, text, due, delivered FROM notifications WHERE id BETWEEN -2147483648 AND 2147483647";

}  // namespace

SandboxNotifications::SandboxNotifications(std::string savePath, std::shared_ptr<Clock> clock, engine::Engine* engine)
    : db_(std::make_unique<Db>()), clock_(std::move(clock)), alive_(std::make_shared<bool>(true)) {
    const bool memory = savePath.empty() || savePath == ":memory:";
    // The save's file exists already: the preferences store created and checked it.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (memory ? SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY : 0);
    // Without the create flag a missing file is an error rather than a new, empty save.
    // SQLITE_OPEN_NOMUTEX leaves out the connection's own locking, so only one thread at a time
    // may use this object.
    if (sqlite3_open_v2(memory ? ":memory:" : savePath.c_str(), &db_->db, flags, nullptr) != SQLITE_OK) {
        db_->fail(("cannot open " + savePath).c_str());
    } else {
        db_->ok = true;
        // Waits up to two seconds when another connection holds the file's lock, instead of
        // failing at once.
        sqlite3_busy_timeout(db_->db, 2000);
        db_->exec("PRAGMA synchronous=FULL");
        // due: seconds of the device's local calendar (toEpochSeconds), so ordering is plain.
        db_->exec("CREATE TABLE IF NOT EXISTS notifications(id INTEGER PRIMARY KEY NOT NULL,"
                  " title TEXT NOT NULL, text TEXT NOT NULL, due INTEGER NOT NULL,"
                  " delivered INTEGER NOT NULL DEFAULT 0) STRICT");
    }
    // Without an engine no hook looks for due notifications; deliverDue() still works when called
    // directly, and its toast is then only a log line.
    if (engine) attach(*engine);
}

// The hooks stay in the engine and hold a bare this; the flag tells them not to use it any more.
SandboxNotifications::~SandboxNotifications() { *alive_ = false; }

void SandboxNotifications::schedule(int id, const std::string& title, const std::string& text, int64_t delaySeconds) {
    int64_t due = toEpochSeconds(dueFrom(*clock_, delaySeconds));
    // Scheduling a known id replaces its texts and time and clears delivered, so one already shown
    // will be shown again.
    db_->run("INSERT INTO notifications(id, title, text, due, delivered) VALUES(?1, ?2, ?3, ?4, 0)"
             " ON CONFLICT(id) DO UPDATE SET title = excluded.title, text = excluded.text,"
             " due = excluded.due, delivered = 0",
             [&](sqlite3_stmt* s) {
                 sqlite3_bind_int(s, 1, id);
                 bindText(s, 2, title);
                 bindText(s, 3, text);
                 sqlite3_bind_int64(s, 4, due);
             });
}

void SandboxNotifications::cancel(int id) {
    db_->run("DELETE FROM notifications WHERE id = ?1", [&](sqlite3_stmt* s) { sqlite3_bind_int(s, 1, id); });
}

void SandboxNotifications::cancelAll() { db_->exec("DELETE FROM notifications"); }

std::vector<Notification> SandboxNotifications::list() {
    std::vector<Notification> out;
    db_->run((std::string(kSelect) + " ORDER BY due, id").c_str(), [](sqlite3_stmt*) {},
             [&](sqlite3_stmt* s) { out.push_back(rowToNotification(s)); });
    return out;
}

std::optional<Notification> SandboxNotifications::deliverDue() {
    const int64_t now = toEpochSeconds(clock_->now());
    std::optional<Notification> due;
    db_->run((std::string(kSelect) + " AND delivered = 0 AND due <= ?1 ORDER BY due, id LIMIT 1").c_str(),
             [&](sqlite3_stmt* s) { sqlite3_bind_int64(s, 1, now); },
             [&](sqlite3_stmt* s) { due = rowToNotification(s); });
    if (!due) return std::nullopt;
    db_->run("UPDATE notifications SET delivered = 1 WHERE id = ?1",
             [&](sqlite3_stmt* s) { sqlite3_bind_int(s, 1, due->id); });
    due->delivered = true;
    showToast(*due);
    return due;
}

// ---------------------------------------------------------------- sandbox toast

void SandboxNotifications::attach(engine::Engine& engine) {
    engine_ = &engine;
    std::weak_ptr<bool> alive = alive_;
    engine.sceneChangeHooks.push_back([this, alive](engine::Scene&, engine::Scene*) {
        if (alive.expired() || !*alive.lock()) return;
        toast_ = nullptr;  // it goes with the old scene
        toastScene_ = nullptr;
    });
    engine.inputHooks.push_back([this, alive] {
        if (alive.expired() || !*alive.lock()) return;
        frame();
    });
}

void SandboxNotifications::frame() {
    const double now = engine_->time().unscaledTime;
    engine::Scene* scene = engine_->scene();
    if (toast_ && now >= toastUntil_) {
        // A toast is destroyed only in the scene it was made in; one that belonged to another
        // scene is just forgotten.
        if (scene == toastScene_) scene->destroy(*toast_);
        toast_ = nullptr;
        toastScene_ = nullptr;
    }
    // One toast at a time: while one is up, or no scene exists, due notifications wait in the
    // table unmarked and none is lost.
    if (toast_ || now < nextCheck_ || !scene) return;
    nextCheck_ = now + 1.0;  // the clock has whole seconds; one look a second is enough
    deliverDue();
}

// A panel at the top centre above everything, like a phone's banner; it takes no touches.
void SandboxNotifications::showToast(const Notification& n) {
    // Logged before the scene is looked at, so a delivery leaves a trace even where nothing can be
    // drawn.
    engine::logLine("notification " + std::to_string(n.id) + ": " + n.title + " " + n.text);
    engine::Scene* scene = engine_ ? engine_->scene() : nullptr;
    if (!scene) return;
    using namespace engine;
    GameObject& root = scene->create(kToastName);
    root.addComponent<Canvas>().sortingOrder = 9000;
    GameObject& plate = makeElement(root, "notificationtoastplate", {0.5f, 1}, {0, -24}, {640, 104}, {0.5f, 1});
    auto& img = plate.addComponent<Image>();
    img.color = Color::fromBytes(20, 24, 38, 224);
    img.shape = ImageShape::Rounded;
    img.raycastTarget = false;
    auto& fade = plate.addComponent<Animator>();
    // The fade and toastUntil_ both run on unscaled time, so a toast appears and goes even while
    // the game's time is paused.
    fade.unscaledTime = true;
    AnimState in;
    in.duration = 0.3f;
    in.alphaFrom = 0.0f;
    in.alphaTo = 1.0f;
    fade.states["toastduzu"] = in;
    fade.defaultState = "toastduzu";
    // Each line's box is its text size plus 8 high. The title's is 32, and the second line sits 40
    // lower, so the two do not overlap.
    auto line = [&](const char* name, const std::string& s, float y, float size, bool bold, Color c) {
        Text& t = addText(makeElement(plate, name, {0.5f, 1}, {0, y}, {600, size + 8}, {0.5f, 1}), s, size, bold, c);
        t.outline = true;  // the plate is translucent over the game
        t.tabularDigits = false;
    };
    line("notificationtoasttitle", n.title, -16, 24, true, Color::fromBytes(251, 165, 0));
    line("notificationtoasttext", n.text, -56, 18, false, Color::fromBytes(185, 192, 210));
    toast_ = &root;
    toastScene_ = scene;
    // frame() compares this with the same clock and then removes the toast.
    toastUntil_ = engine_->time().unscaledTime + kToastSeconds;
}

}  // namespace platform
