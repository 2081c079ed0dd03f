/*
 * Opens and queries the sandboxes' SQLite files, and works out the names of the files that stand
 * beside a save. A connection starts in memory, and openFile swaps in a file only after checking
 * its type, its health and whose it is, so a refused file leaves the earlier connection in use.
 * Statements then go through run, which binds, steps and finalizes in one call and hands rows back
 * as text. The naming functions touch no disk and treat an empty path or ":memory:" as having no
 * siblings.
 */
#include "platform/storage/sqlite_db.h"

#include "engine/prefs/prefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cerrno>
#include <cstring>

namespace platform::storage {

// Gives run a connection to work with even when openFile is never called or fails.
SqliteDb::SqliteDb() { sqlite3_open(":memory:", &db_); }

SqliteDb::~SqliteDb() { sqlite3_close(db_); }

namespace {

// 'NMS2' in the SQLite header: the sandboxes' own files (the save itself carries 'NMS1').
constexpr int kApplicationId = 0x4E4D5332;

// Returns the first row's first column; an SQL error, no row and NULL all give "". The text is
// copied out before finalize, which frees it.
std::string firstColumn(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        out = t ? reinterpret_cast<const char*>(t) : "";
    }
    sqlite3_finalize(st);
    return out;
}

// Ours: marked by us, new (no mark, no version, no tables), or holding only our tables as we
// write them (a file made before the mark).
bool isOurs(sqlite3* db, const std::vector<std::string>& schemas) {
    const int appId = std::atoi(firstColumn(db, "PRAGMA application_id").c_str());
    if (appId == kApplicationId) return true;
    // An unmarked file with a version number belongs to some other program. A failed read gives
    // "", which atoi turns into 0, so the schema query below still has to succeed.
    if (appId != 0 || std::atoi(firstColumn(db, "PRAGMA user_version").c_str()) != 0) return false;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_schema", -1, &st, nullptr) != SQLITE_OK) return false;
    // A new file has no schema rows, so the loop never runs and the file counts as ours. One
    // foreign table, view or explicit index is enough to refuse it.
    bool ours = true;
    while (ours && sqlite3_step(st) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        if (!t) continue;  // an index SQLite made for a key
        const std::string sql = reinterpret_cast<const char*>(t);
        ours = std::any_of(schemas.begin(), schemas.end(), [&](const std::string& s) { return sameSchema(sql, s); });
    }
    sqlite3_finalize(st);
    return ours;
}

// lstat and the regular-file test keep chmod from following a link to some other file. Mode 0644
// has group and other bits (0644 & 0077 = 0044) and becomes 0600; a file already at 0600 is left
// alone, and missing logs are skipped.
void tighten(const std::string& path) {
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const std::string f = path + suffix;
        struct stat st {};
        if (::lstat(f.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0077)) ::chmod(f.c_str(), 0600);
    }
}

}  // namespace

bool SqliteDb::openFile(const std::string& path, const std::vector<std::string>& schemas, std::string& error) {
    // Creating the file here sets its mode from the first moment, where SQLite would use its own
    // default. There is no O_TRUNC, so an existing file keeps its contents, and O_NOFOLLOW refuses
    // a link as the last part of the path.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    if (!regular) {
        error = path + ": not a regular file";
        return false;
    }
    sqlite3* db = nullptr;
    // Without the CREATE flag SQLite opens only a file that exists, so it cannot make one with
    // other permissions.
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc == SQLITE_OK) sqlite3_busy_timeout(db, 2000);
    // A new, zero-length file is a valid empty database and passes with "ok". A file that is no
    // database makes the query fail and gives "".
    const std::string check = rc == SQLITE_OK ? firstColumn(db, "PRAGMA quick_check") : std::string();
    if (rc != SQLITE_OK || check != "ok") {
        error = path + ": " + (rc != SQLITE_OK ? sqlite3_errstr(rc) : "fails its integrity check (" + check + ")");
        // SQLite usually returns a handle even when opening fails, so it is closed on this path
        // too.
        sqlite3_close(db);
        return false;
    }
    if (!isOurs(db, schemas)) {
        error = path + ": another program's database; it is left as it is";
        sqlite3_close(db);
        return false;
    }
    tighten(path);
    // Setting application_id writes to the file header, so this must come after isOurs has
    // accepted the file. The mark lets the next open skip the schema comparison.
    sqlite3_exec(db, ("PRAGMA application_id=" + std::to_string(kApplicationId) + "; PRAGMA journal_mode=" +
                      engine::sqliteJournalMode() + "; PRAGMA synchronous=FULL;").c_str(),
                 nullptr, nullptr, nullptr);
    tighten(path);  // the logs WAL has just made
    // The old connection is given up only now that nothing can fail any more. Whatever was stored
    // in it while in memory is not carried over.
    sqlite3_close(db_);
    db_ = db;
    path_ = path;
    return true;
}

// Only the first statement in sql runs, since the rest is not looked at. Rows reach onRow as they
// are read, so a failure midway can follow rows already delivered.
bool SqliteDb::run(const std::string& sql, const std::vector<Value>& params,
                   const std::function<void(const std::vector<std::string>&)>& onRow, std::string& error) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    for (size_t i = 0; i < params.size(); ++i) {
        // SQLite numbers parameters from 1, so params[0] binds to ?1.
        int at = int(i) + 1;
        if (auto* s = std::get_if<std::string>(&params[i]))
            sqlite3_bind_text(st, at, s->c_str(), int(s->size()), SQLITE_TRANSIENT);
        else
            sqlite3_bind_int64(st, at, std::get<int64_t>(params[i]));
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        // Rows nobody wants are still stepped through, because the statement has to reach its end
        // to complete.
        if (!onRow) continue;
        std::vector<std::string> row;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            const unsigned char* t = sqlite3_column_text(st, c);
            // NULL arrives as "", the same as an empty text.
            row.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
        }
        onRow(row);
    }
    bool ok = rc == SQLITE_DONE;
    // Read before finalize, as later calls on the connection may replace the message.
    if (!ok) error = sqlite3_errmsg(db_);
    sqlite3_finalize(st);
    return ok;
}

std::string SqliteDb::tableSql(const std::string& name) {
    std::string sql, error;
    run("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?1", {name},
        [&](const std::vector<std::string>& r) { sql = r[0]; }, error);
    return sql;
}

std::string besideSave(const std::string& savePath, const std::string& suffix) {
    if (savePath.empty() || savePath == ":memory:") return "";
    size_t slash = savePath.find_last_of('/');
    size_t dot = savePath.find_last_of('.');
    // A dot counts as an extension only inside the file name and not at its start. "/a/prefs.db"
    // is cut to "/a/prefs", while "/my.dir/prefs" and "/a/.prefs" are kept whole.
    std::string stem = (dot != std::string::npos && (slash == std::string::npos || dot > slash + 1))
                           ? savePath.substr(0, dot)
                           : savePath;
    return stem + "." + suffix + ".db";
}

std::string languageFile(const std::string& savePath) {
    if (savePath.empty() || savePath == ":memory:") return "";
    // The extension stays here, unlike in besideSave: "prefs.db" gives "prefs.db.language".
    return savePath + ".language";
}

std::vector<std::string> filesOwnedBySave(const std::string& savePath) {
    if (savePath.empty() || savePath == ":memory:") return {};
    return {besideSave(savePath, "store"), besideSave(savePath, "games"), besideSave(savePath, "rivals"),
            languageFile(savePath)};
}

bool sameSchema(const std::string& a, const std::string& b) {
    // Whitespace is dropped everywhere, so "a (b)" equals "a(b)", but letter case still counts.
    // The cast is needed because isspace is undefined for negative char values.
    auto squash = [](const std::string& s) {
        std::string out;
        for (char c : s)
            if (!std::isspace(static_cast<unsigned char>(c))) out += c;
        return out;
    };
    return squash(a) == squash(b);
}

}  // namespace platform::storage
