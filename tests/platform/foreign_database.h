// Another program's SQLite database, made and read with sqlite3 alone as that program would:
// for the tests that a sandbox leaves such a file as it is.
#pragma once
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <string>
#include <vector>

// Runs createAndInsert on a new database at path, in its own (rollback) journal mode, mode 0644.
inline void makeForeignDatabase(const std::string& path, const char* createAndInsert) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, createAndInsert, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    ::chmod(path.c_str(), 0644);
}

// The first column of select's rows, and the file's journal mode.
inline std::vector<std::string> foreignRows(const std::string& path, const char* select, std::string* journal) {
    sqlite3* db = nullptr;
    std::vector<std::string> rows;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return rows;
    auto collect = [](void* out, int, char** v, char**) {
        static_cast<std::vector<std::string>*>(out)->push_back(v[0] ? v[0] : "");
        return 0;
    };
    sqlite3_exec(db, select, collect, &rows, nullptr);
    std::vector<std::string> mode;
    sqlite3_exec(db, "PRAGMA journal_mode", collect, &mode, nullptr);
    if (journal) *journal = mode.empty() ? "" : mode[0];
    sqlite3_close(db);
    return rows;
}

