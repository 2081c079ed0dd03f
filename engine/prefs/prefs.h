// The preferences store: one flat map from a case-sensitive key to an int (32-bit), a float
// (32-bit) or a string. Every write is its own transaction, durable before the call returns and
// visible to every later read at once; writes that must not be split (a prize and the record
// that it is paid) go together through transaction(). Missing keys read as 0, 0.0 and "".
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

// Thrown when a store cannot be opened, fails its integrity check or a write fails; the message
// names the file.
class PrefsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PrefsStore {
public:
    enum class Type { Int, Float, String };
    struct Entry { std::string key; Type type; std::string value; };  // value as text
    virtual ~PrefsStore() = default;
    virtual bool hasKey(const std::string& key) = 0;
    virtual int getInt(const std::string& key) = 0;           // 0 when missing or not an int
    virtual float getFloat(const std::string& key) = 0;       // 0 when missing or not a float
    virtual std::string getString(const std::string& key) = 0;  // "" when missing or not a string
    // The whole stored integer (a hand edit can store one past the int range, which getInt
    // wraps); none when the key is missing or not an int.
    virtual std::optional<int64_t> getInt64(const std::string& key) = 0;
    virtual void setInt(const std::string& key, int v) = 0;
    virtual void setFloat(const std::string& key, float v) = 0;
    virtual void setString(const std::string& key, const std::string& v) = 0;
    // Runs `writes` (reads and writes of this store) as one transaction, durable when it returns:
    // after a crash or a kill the store holds all of its writes or none. An exception from
    // `writes` undoes them and is passed on. A transaction inside another is part of it.
    virtual void transaction(const std::function<void()>& writes) = 0;
    virtual std::vector<Entry> list() = 0;  // sorted by key
    virtual void deleteAll() = 0;           // the player's reset; game logic never deletes keys
    virtual void checkpoint() {}            // folds the log into the file (at scene changes)
    // Transactions this connection has committed since it opened (each single write is one, a
    // transaction() one in all), counted by SQLite as it commits: what benchmarks and tests
    // read to see how many durable commits a game event costs.
    virtual uint64_t commits() const = 0;
    virtual std::string location() const = 0;
};

// Opens (creating with mode 0600) the SQLite store at path. Throws PrefsError.
std::unique_ptr<PrefsStore> openPrefsFile(const std::string& path);
// A private in-memory store (tests).
std::unique_ptr<PrefsStore> openPrefsMemory();
// $XDG_DATA_HOME/nearmiss/prefs.db, or ~/.local/share/nearmiss/prefs.db when unset or empty.
std::string defaultPrefsPath();
// The journal of the game's SQLite files: "wal" (a write-ahead log) on the desktop; "delete" (a
// rollback journal) in the browser, whose file system has no shared memory for the log's index.
const char* sqliteJournalMode();

// Engine service holding the store in use (Engine::service<PrefsService>()).
struct PrefsService {
    std::unique_ptr<PrefsStore> store;
};

// Static facade for game code over the current engine's store.
struct Prefs {
    static bool hasKey(const std::string& key);
    static int getInt(const std::string& key);
    static float getFloat(const std::string& key);
    static std::string getString(const std::string& key);
    static void setInt(const std::string& key, int v);
    static void setFloat(const std::string& key, float v);
    static void setString(const std::string& key, const std::string& v);
    static void transaction(const std::function<void()>& writes);  // PrefsStore::transaction
    static PrefsStore& store();
};

}  // namespace engine
