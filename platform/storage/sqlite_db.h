// A small SQLite connection for the sandboxes' own files (the store's purchases, the games
// service's account and leaderboard), private to platform/. Each file lives beside the save,
// created with mode 0600 before SQLite opens it; every statement is its own transaction with
// synchronous=FULL, committed before the call returns.
#pragma once
#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "platform/storage/paths.h"

namespace platform::storage {

class SqliteDb {
public:
    // An in-memory database (tests, and the stand-in when a file cannot be used).
    SqliteDb();
    ~SqliteDb();
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    // Opens (creating with mode 0600) the file at path, by the save's rules: it must be a regular
    // file and a healthy database, and ours: one this program marked, a new one (no tables, no
    // marks), or one whose every table is one of `schemas` (CREATE statements) as written. Only
    // then is it changed: marked, tightened to 0600 with its logs, switched to WAL. False with a
    // one-line reason otherwise, the file left exactly as it was and this object an in-memory
    // database.
    bool openFile(const std::string& path, const std::vector<std::string>& schemas, std::string& error);

    // Runs one statement with text and integer parameters bound by position (?1, ?2, ...);
    // each row calls onRow with the columns as text. False with the reason on error.
    using Value = std::variant<std::string, int64_t>;
    bool run(const std::string& sql, const std::vector<Value>& params,
             const std::function<void(const std::vector<std::string>&)>& onRow, std::string& error);
    bool run(const std::string& sql, const std::vector<Value>& params, std::string& error) {
        return run(sql, params, nullptr, error);
    }

    // The CREATE statement SQLite keeps for table `name`, or "" when there is none.
    std::string tableSql(const std::string& name);
    bool inMemory() const { return path_.empty(); }
    const std::string& path() const { return path_; }

private:
    sqlite3* db_ = nullptr;
    std::string path_;
};

// Whitespace-insensitive comparison of two CREATE statements.
bool sameSchema(const std::string& a, const std::string& b);

}  // namespace platform::storage
