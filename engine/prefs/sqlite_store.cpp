// The SQLite preferences store.
//
// One connection per store, one STRICT table `prefs(key, type, value)`. File stores run in WAL
// mode with synchronous=FULL, so every write is a committed, fsynced transaction before the call
// returns and survives a killed process or a power loss. Automatic checkpoints are off: the WAL
// is folded into the main file by checkpoint(), which the engine calls at each scene change (a
// checkpoint can take over 10 ms, too long inside a frame), and by SQLite when the store closes.
//
// Types: the store keeps the type a value was written with. A read of another type returns that
// reader's missing default (getFloat of a key written as int reads 0), while hasKey is true for
// any type. This is what the game relies on: no key is ever written with one type and read with
// another, so a cross-type read only happens after a hand edit and must not invent a value.
#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "engine/core/core.h"
#include "engine/core/number_text.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/prefs_file.h"

namespace engine {
namespace {

// 'NMS1' in the SQLite header: marks a file as ours, so --prefs never adopts another program's
// database.
constexpr int kApplicationId = 0x4E4D5331;
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 5000;
constexpr int kSetUpAttempts = 400;  // about 5 s of retries at open

const char* typeName(PrefsStore::Type t) {
    switch (t) {
        case PrefsStore::Type::Int: return "int";
        case PrefsStore::Type::Float: return "float";
        case PrefsStore::Type::String: return "string";
    }
    return "string";
}

bool typeFromName(const unsigned char* s, PrefsStore::Type& out) {
    if (!s) return false;
    std::string_view v(reinterpret_cast<const char*>(s));
    if (v == "int") out = PrefsStore::Type::Int;
    else if (v == "float") out = PrefsStore::Type::Float;
    else if (v == "string") out = PrefsStore::Type::String;
    else return false;
    return true;
}

std::string floatText(float f) { return numtext::shortest(f); }

// A prepared statement, reset after each use so it never holds a read transaction open.
class Statement {
public:
    Statement() = default;
    Statement(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt_); }
    void prepare(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) != SQLITE_OK)
            stmt_ = nullptr;
    }
    bool ok() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Owns the connection. Declared before the statements, so it closes after they are finalized,
// also when the store's constructor throws half-way.
struct Connection {
    sqlite3* db = nullptr;
    Connection() = default;
    Connection(const Connection&) = delete;
    ~Connection() { sqlite3_close_v2(db); }
};

// Resets and clears the bindings of a statement on scope exit.
struct ResetGuard {
    sqlite3_stmt* s;
    ~ResetGuard() {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
};

class SqlitePrefsStore final : public PrefsStore {
public:
    // path empty = private in-memory database.
    explicit SqlitePrefsStore(std::string path) : path_(std::move(path)) {
        memory_ = path_.empty();
        if (!memory_) prepareFile(path_);
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE |
                          (memory_ ? SQLITE_OPEN_MEMORY | SQLITE_OPEN_CREATE : 0);
        int rc = sqlite3_open_v2(memory_ ? ":memory:" : path_.c_str(), &conn_.db, flags, nullptr);
        db_ = conn_.db;
        if (rc != SQLITE_OK) fail("cannot open", db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
        // Another process opening the same save (a second launch, the prefs tool) waits for
        // our short transactions instead of failing.
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        // SQLite answers "busy" at once, without waiting, where waiting could deadlock (two
        // processes both turning a new file to WAL): the whole set-up is then tried again.
        for (int attempt = 1;; ++attempt) {
            try {
                setUp();
                break;
            } catch (const PrefsError&) {
                const int code = lastError_ & 0xff;
                if ((code != SQLITE_BUSY && code != SQLITE_LOCKED) || attempt >= kSetUpAttempts) throw;
                lastError_ = SQLITE_OK;
                sqlite3_sleep(5 + attempt % 20);
            }
        }
        prepareStatements();
        sqlite3_commit_hook(db_, &SqlitePrefsStore::countCommit, this);
    }

    // SQLite calls this as each transaction commits; 0 lets the commit go ahead.
    static int countCommit(void* self) {
        ++static_cast<SqlitePrefsStore*>(self)->commits_;
        return 0;
    }

    void setUp() {
        if (!memory_) {
            checkIntegrity();
            // Nothing is changed in a file before it is known to be ours (or new).
            checkOwnership();
            tightenModes(path_);
            pragmaExpect((std::string("PRAGMA journal_mode=") + sqliteJournalMode()).c_str(), sqliteJournalMode());
            exec("PRAGMA synchronous=FULL");
            exec("PRAGMA wal_autocheckpoint=0");
        }
        adoptOrCreateSchema();
    }


    bool hasKey(const std::string& key) override {
        sqlite3_stmt* s = has_.get();
        ResetGuard g{s};
        bindKey(s, key);
        int rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) fail("cannot read", sqlite3_errmsg(db_));
        return false;
    }

    int getInt(const std::string& key) override {
        int out = 0;
        read(key, Type::Int, [&](sqlite3_stmt* s) {
            out = static_cast<int>(sqlite3_column_int64(s, 1));
        });
        return out;
    }

    std::optional<int64_t> getInt64(const std::string& key) override {
        std::optional<int64_t> out;
        read(key, Type::Int, [&](sqlite3_stmt* s) { out = sqlite3_column_int64(s, 1); });
        return out;
    }

    float getFloat(const std::string& key) override {
        float out = 0;
        read(key, Type::Float, [&](sqlite3_stmt* s) {
            out = static_cast<float>(sqlite3_column_double(s, 1));
        });
        return out;
    }

    std::string getString(const std::string& key) override {
        std::string out;
        read(key, Type::String, [&](sqlite3_stmt* s) { out = columnText(s, 1); });
        return out;
    }

    void setInt(const std::string& key, int v) override {
        write(key, Type::Int, [&](sqlite3_stmt* s) { sqlite3_bind_int64(s, 3, v); });
    }
    void setFloat(const std::string& key, float v) override {
        // NaN is stored as SQL NULL and reads back as 0.
        write(key, Type::Float, [&](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, v); });
    }
    void setString(const std::string& key, const std::string& v) override {
        write(key, Type::String, [&](sqlite3_stmt* s) {
            sqlite3_bind_text64(s, 3, v.data(), v.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        });
    }

    // The outermost transaction takes the write lock at once (BEGIN IMMEDIATE waits out another
    // process's short writes; a deferred one could fail half-way); one inside it is a savepoint.
    void transaction(const std::function<void()>& writes) override {
        const bool outermost = depth_ == 0;
        exec(outermost ? "BEGIN IMMEDIATE" : "SAVEPOINT nested");
        ++depth_;
        try {
            writes();
        } catch (...) {
            --depth_;
            undo(outermost);
            throw;
        }
        --depth_;
        try {
            exec(outermost ? "COMMIT" : "RELEASE nested");
        } catch (...) {
            undo(outermost);
            throw;
        }
    }

    std::vector<Entry> list() override {
        std::vector<Entry> out;
        sqlite3_stmt* s = list_.get();
        ResetGuard g{s};
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            Entry e;
            e.key = columnText(s, 0);
            if (!typeFromName(sqlite3_column_text(s, 1), e.type)) continue;
            if (e.type == Type::Int) e.value = std::to_string(static_cast<int>(sqlite3_column_int64(s, 2)));
            else if (e.type == Type::Float) e.value = floatText(static_cast<float>(sqlite3_column_double(s, 2)));
            else e.value = columnText(s, 2);
            out.push_back(std::move(e));
        }
        if (rc != SQLITE_DONE) fail("cannot read", sqlite3_errmsg(db_));
        return out;
    }

    void deleteAll() override {
        sqlite3_stmt* s = deleteAll_.get();
        ResetGuard g{s};
        if (sqlite3_step(s) != SQLITE_DONE) fail("cannot write", sqlite3_errmsg(db_));
    }

    void checkpoint() override {
        if (memory_) return;
        // TRUNCATE leaves an empty log behind. A busy reader (another process looking at the
        // save) only postpones the fold to the next scene change: every write is already durable.
        int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        if (rc != SQLITE_OK && rc != SQLITE_BUSY)
            logLine("prefs: checkpoint of " + path_ + " failed: " + sqlite3_errmsg(db_));
    }

    std::string location() const override { return memory_ ? std::string(":memory:") : path_; }
    uint64_t commits() const override { return commits_; }

private:
    // One line: SQLite's own reports (quick_check's above all) may span several.
    [[noreturn]] void fail(const char* what, std::string why) const {
        for (size_t i; (i = why.find("*** in database main *** ")) != std::string::npos;) why.erase(i, 25);
        for (char& c : why)
            if (c == '\n' || c == '\r') c = ' ';
        while (!why.empty() && why.back() == ' ') why.pop_back();
        throw PrefsError(std::string(what) + " preferences store " +
                         (memory_ ? std::string("(in memory)") : "'" + path_ + "'") + ": " + why);
    }

    // Undoes an open transaction (or savepoint); SQLite may have rolled it back already.
    void undo(bool outermost) {
        sqlite3_exec(db_, outermost ? "ROLLBACK" : "ROLLBACK TO nested; RELEASE nested", nullptr, nullptr, nullptr);
    }

    void exec(const char* sql) {
        char* err = nullptr;
        if (int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &err); rc != SQLITE_OK) {
            lastError_ = rc;
            std::string why = err ? err : sqlite3_errmsg(db_);
            sqlite3_free(err);
            fail("cannot use", why);
        }
    }

    // Runs a one-row pragma and returns its first column as text ("" when no row).
    std::string pragmaText(const char* sql) {
        sqlite3_stmt* s = nullptr;
        if (int rc = sqlite3_prepare_v2(db_, sql, -1, &s, nullptr); rc != SQLITE_OK) {
            lastError_ = rc;
            fail("cannot use", sqlite3_errmsg(db_));
        }
        int rc = sqlite3_step(s);
        std::string out;
        if (rc == SQLITE_ROW) out = columnText(s, 0);
        std::string why = sqlite3_errmsg(db_);
        sqlite3_finalize(s);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            lastError_ = rc;
            fail("cannot use", why);
        }
        return out;
    }

    void pragmaExpect(const char* sql, const char* expected) {
        std::string got = pragmaText(sql);
        if (got != expected) fail("cannot use", std::string(sql) + " answered '" + got + "'");
    }

    // quick_check reads every page: a damaged file is refused instead of being written over.
    void checkIntegrity() {
        std::string r = pragmaText("PRAGMA quick_check(1)");
        if (r != "ok") fail("damaged", "integrity check failed: " + r);
    }

    // The file's mark and whether it has any table or a version mark (another program's empty
    // database), read in one statement so both come from one snapshot while another process
    // may be creating the schema.
    std::pair<int, bool> markAndTables() {
        std::string v = pragmaText(
            "SELECT application_id || ' ' || ((SELECT count(*) FROM sqlite_schema) != 0 OR "
            "(SELECT user_version FROM pragma_user_version) != 0) FROM pragma_application_id()");
        size_t space = v.find(' ');
        if (space == std::string::npos) fail("cannot use", "no application id");
        return {std::stoi(v.substr(0, space)), std::stoi(v.substr(space + 1)) > 0};
    }

    // A file with our mark, or a new one: no mark and no tables. Read-only.
    void checkOwnership() {
        auto [appId, tables] = markAndTables();
        if (appId != kApplicationId && !(appId == 0 && !tables))
            fail("refusing", "the file is another program's database");
    }

    // The test for a new file and its schema run in one write transaction, so of several
    // processes opening a new save at once exactly one creates it and the others adopt it.
    void adoptOrCreateSchema() {
        exec("BEGIN IMMEDIATE");
        try {
            auto [appId, tables] = markAndTables();
            if (appId == 0 && !tables) {
                exec("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL,"
                     " type TEXT NOT NULL CHECK(type IN ('int','float','string')),"
                     " value ANY) STRICT");
                exec(("PRAGMA application_id=" + std::to_string(kApplicationId)).c_str());
                exec(("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str());
            } else if (appId != kApplicationId) {
                fail("refusing", "the file is another program's database");
            } else if (int version = std::stoi(pragmaText("PRAGMA user_version")); version > kSchemaVersion) {
                fail("cannot use", "written by a newer version of the game (format " + std::to_string(version) + ")");
            }
            exec("COMMIT");
        } catch (...) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    void prepareStatements() {
        get_.prepare(db_, "SELECT type, value FROM prefs WHERE key = ?1");
        has_.prepare(db_, "SELECT 1 FROM prefs WHERE key = ?1");
        put_.prepare(db_,
                     "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"
                     " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
        list_.prepare(db_, "SELECT key, type, value FROM prefs ORDER BY key");
        deleteAll_.prepare(db_, "DELETE FROM prefs");
        if (!get_.ok() || !has_.ok() || !put_.ok() || !list_.ok() || !deleteAll_.ok())
            fail("cannot use", sqlite3_errmsg(db_));
    }

    static std::string columnText(sqlite3_stmt* s, int col) {
        const unsigned char* t = sqlite3_column_text(s, col);
        int n = sqlite3_column_bytes(s, col);
        return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(n)) : std::string();
    }

    static void bindKey(sqlite3_stmt* s, const std::string& key) {
        sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }

    template <class F>
    void read(const std::string& key, Type want, F&& take) {
        sqlite3_stmt* s = get_.get();
        ResetGuard g{s};
        bindKey(s, key);
        int rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) {
            Type t;
            if (typeFromName(sqlite3_column_text(s, 0), t) && t == want) take(s);
            return;
        }
        if (rc != SQLITE_DONE) fail("cannot read", sqlite3_errmsg(db_));
    }

    // One autocommit statement: its own transaction, committed (and, on a file, fsynced) before
    // sqlite3_step returns.
    template <class F>
    void write(const std::string& key, Type type, F&& bindValue) {
        sqlite3_stmt* s = put_.get();
        ResetGuard g{s};
        bindKey(s, key);
        sqlite3_bind_text(s, 2, typeName(type), -1, SQLITE_STATIC);
        bindValue(s);
        if (sqlite3_step(s) != SQLITE_DONE) fail("cannot write", sqlite3_errmsg(db_));
    }

    std::string path_;
    bool memory_ = false;
    int lastError_ = 0;  // result code of the last failed set-up statement
    int depth_ = 0;      // transaction() calls under way
    uint64_t commits_ = 0;  // counted by countCommit
    Connection conn_;
    sqlite3* db_ = nullptr;  // conn_.db
    Statement get_, has_, put_, list_, deleteAll_;
};

}  // namespace

const char* sqliteJournalMode() {
#ifdef __EMSCRIPTEN__
    return "delete";
#else
    return "wal";
#endif
}

std::unique_ptr<PrefsStore> openPrefsFile(const std::string& path) {
    if (path.empty()) throw PrefsError("no preferences store path given");
    return std::make_unique<SqlitePrefsStore>(path);
}

std::unique_ptr<PrefsStore> openPrefsMemory() { return std::make_unique<SqlitePrefsStore>(std::string()); }

}  // namespace engine
