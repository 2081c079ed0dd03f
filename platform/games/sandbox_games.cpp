// The desktop games service: a local account, leaderboards in their own file, the sign-in
// dialog and the leaderboards screen.
#include <algorithm>
#include <cstdio>
#include <random>

#include "engine/core/core.h"
#include "platform/games/games.h"
#include "platform/overlay/overlay.h"
#include "platform/platform.h"
#include "platform/storage/sqlite_db.h"

namespace platform {

namespace {
// Keeps one local account and each player's best score per board in SQLite, and shows the sign-in
// dialog and the score screen as overlay windows. create() settles which database is used,
// restores the sign-in state and hooks pump() into the engine, where the tasks in queue_ run.
// Requests that take a callback answer through later() instead of calling it directly. signedIn_
// gates score submission, the current player and the score screen, and remember() changes it along
// with the stored account.
constexpr const char* kAccountSchema =
    "CREATE TABLE account (slot INTEGER PRIMARY KEY CHECK (slot = 1), player_id TEXT NOT NULL, "
    "name TEXT NOT NULL, signed_in INTEGER NOT NULL CHECK (signed_in IN (0, 1))) STRICT";
// The text both creates the table and is compared with the table found in an existing file.
// submitScore's ON CONFLICT clause needs exactly this (board, player_id) key.
constexpr const char* kLeaderboardSchema =
    "CREATE TABLE leaderboard (board TEXT NOT NULL, player_id TEXT NOT NULL, name TEXT NOT NULL, "
    "score INTEGER NOT NULL, date TEXT NOT NULL, PRIMARY KEY (board, player_id)) STRICT";
constexpr const char* kPicturePrefix = "sandbox-avatar:";

// Xors in one byte at a time and multiplies, wrapping at 64 bits. The result depends on the text
// alone, so an id gives the same avatar at every launch. Reading bytes as unsigned char keeps
// those above 127 from being sign-extended.
uint64_t fnv1a(const std::string& s) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

std::string newPlayerId() {
    std::random_device rd;
    char buf[32];
    // The prefix and 16 hex digits take 23 characters and a terminator, which fits the 32-byte
    // buffer.
    std::snprintf(buf, sizeof buf, "player.%08x%08x", rd(), rd());
    return buf;
}
}  // namespace

Picture generatedAvatar(const std::string& playerId, int scale) {
    // Limits the side to between 8 and 256 pixels, so the buffer is at most 256 * 256 * 4 = 262144
    // bytes.
    scale = std::clamp(scale, 1, 32);
    uint64_t h = fnv1a(playerId);
    // A saturated colour from the hash, on the panel's dark background.
    const uint8_t palette[6][3] = {{251, 165, 0}, {92, 214, 120}, {64, 170, 255}, {240, 84, 84}, {190, 110, 255}, {255, 214, 64}};
    const uint8_t* fg = palette[h % 6];
    const uint8_t bg[3] = {38, 44, 66};
    Picture p;
    p.width = p.height = 8 * scale;
    p.rgba.resize(size_t(p.width) * size_t(p.height) * 4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            int half = x < 4 ? x : 7 - x;  // mirrored left to right, like a face
            // Each row uses four hash bits, starting at bit 8, so the eight rows read bits 8 to
            // 39. For y = 2, both x = 1 and x = 6 give half = 1 and read bit 8 + 8 + 1 = 17.
            bool on = (h >> (8 + y * 4 + half)) & 1;
            const uint8_t* c = on ? fg : bg;
            for (int sy = 0; sy < scale; ++sy)
                for (int sx = 0; sx < scale; ++sx) {
                    // Byte offset of one pixel in row order, four bytes each. At scale 10 the
                    // first pixel of cell x = 3, y = 1 is (10 * 80 + 30) * 4 = 3320.
                    size_t i = (size_t(y * scale + sy) * size_t(p.width) + size_t(x * scale + sx)) * 4;
                    p.rgba[i] = c[0], p.rgba[i + 1] = c[1], p.rgba[i + 2] = c[2], p.rgba[i + 3] = 255;
                }
        }
    return p;
}

struct SandboxGames::Store {
    storage::SqliteDb db;
    std::string playerName;  // the name a new account takes
};

struct SandboxGames::Window {
    std::unique_ptr<OverlayWindow> window;
};

std::shared_ptr<SandboxGames> SandboxGames::create(engine::Engine& engine, Mode mode, const std::string& path,
                                                   std::shared_ptr<Clock> clock, std::string playerName) {
    std::shared_ptr<SandboxGames> g(new SandboxGames(engine, mode, std::move(clock)));
    g->store_->playerName = playerName.empty() ? "Player" : playerName;
    storage::SqliteDb& db = g->store_->db;
    std::string error;
    if (!path.empty() && !db.openFile(path, {kAccountSchema, kLeaderboardSchema}, error))
        engine::logLine("games: cannot use " + error + "; the account and scores are kept in memory this launch");
    bool ours = true;
    for (auto [name, schema] : {std::pair{"account", kAccountSchema}, std::pair{"leaderboard", kLeaderboardSchema}}) {
        // An empty result counts as no such table, which is fine: it is created below. One
        // mismatched table is enough to give up the whole file.
        std::string existing = db.tableSql(name);
        if (!existing.empty() && !storage::sameSchema(existing, schema)) ours = false;
    }
    if (!ours) {
        engine::logLine("games: " + db.path() +
                        " holds an 'account' or 'leaderboard' table that is not ours; the file is left alone and "
                        "the account and scores are kept in memory this launch");
        // db refers into the Store that the next line destroys, so the name is copied out first
        // and the code from here on goes through g->store_.
        std::string name = g->store_->playerName;
        g->store_ = std::make_unique<Store>();
        g->store_->playerName = name;
    }
    for (const char* schema : {kAccountSchema, kLeaderboardSchema}) {
        // Replaces the 12 characters of "CREATE TABLE", so a table that is already there is left
        // with its rows.
        std::string sql = std::string(schema).replace(0, 12, "CREATE TABLE IF NOT EXISTS");
        if (!g->store_->db.run(sql, {}, error)) engine::logLine("games: cannot create its tables: " + error);
    }
    // Mode::No skips the stored flag, so an earlier sign-in is not restored in that mode.
    if (auto a = g->account(); a && mode != Mode::No) {
        bool remembered = false;
        g->store_->db.run("SELECT signed_in FROM account WHERE slot = 1", {},
                          [&](const std::vector<std::string>& r) { remembered = r[0] == "1"; }, error);
        g->signedIn_ = remembered;
    }
    // The hook holds only a weak reference, so the engine does not keep the service alive; once
    // the last owner lets go, the hook does nothing. While pump() runs, self keeps the object from
    // being destroyed by a callback.
    std::weak_ptr<SandboxGames> weak = g;
    engine.inputHooks.push_back([weak] {
        if (auto self = weak.lock()) self->pump();
    });
    return g;
}

SandboxGames::SandboxGames(engine::Engine& engine, Mode mode, std::shared_ptr<Clock> clock)
    : engine_(engine), mode_(mode), clock_(std::move(clock)), store_(std::make_unique<Store>()),
      window_(std::make_unique<Window>()) {}

// Defined here because destroying the owned Store and Window needs their complete types.
SandboxGames::~SandboxGames() = default;

void SandboxGames::pump() {
    // The queue is emptied before anything runs, so a callback may add tasks without disturbing
    // this loop; those wait for the next pump().
    auto due = std::move(queue_);
    queue_.clear();
    for (auto& fn : due) fn();
}

std::optional<PlayerAccount> SandboxGames::account() const {
    std::optional<PlayerAccount> a;
    std::string error;
    store_->db.run("SELECT player_id, name FROM account WHERE slot = 1", {},
                   [&](const std::vector<std::string>& r) { a = PlayerAccount{r[0], r[1]}; }, error);
    return a;
}

// Creates the local account on its first sign-in and records whether it is signed in.
void SandboxGames::remember(bool signedIn) {
    std::string error;
    // The id is drawn only when there is no account. Later sign-ins keep it, and with it the
    // scores filed under that id.
    if (!account())
        store_->db.run("INSERT INTO account VALUES (1, ?1, ?2, 0)", {newPlayerId(), store_->playerName}, error);
    store_->db.run("UPDATE account SET signed_in = ?1 WHERE slot = 1", {int64_t(signedIn ? 1 : 0)}, error);
    signedIn_ = signedIn;
}

void SandboxGames::signInSilently(SignInDone done) {
    later([this, done] {
        // The sign-in state is read when the task runs, not when the request was made.
        std::optional<PlayerAccount> a = signedIn_ ? account() : std::nullopt;
        if (done) done(a);
    });
}

void SandboxGames::signInInteractively(SignInDone done) {
    switch (mode_) {
        case Mode::Yes:
            later([this, done] {
                remember(true);
                if (done) done(account());
            });
            break;
        case Mode::No: later([done] { if (done) done(std::nullopt); }); break;
        case Mode::Ask: openSignIn(std::move(done)); break;
    }
}

void SandboxGames::openSignIn(SignInDone done) {
    // The dialog and the score screen share this one slot, so opening either destroys the window
    // that was in it.
    window_->window = std::make_unique<OverlayWindow>(engine_, "signindialog", 640, 420);
    OverlayWindow& w = *window_->window;
    if (!w.isOpen()) {
        later([done] { if (done) done(std::nullopt); });
        return;
    }
    std::optional<PlayerAccount> a = account();
    std::string name = a ? a->displayName : store_->playerName;
    w.title("Sign in to the games service");
    // Before the first sign-in there is no id, so the name seeds the picture.
    w.picture(generatedAvatar(a ? a->id : name).rgba, 8, 8, 10);
    w.line("Play as " + name);
    w.line("Sandbox games service: scores stay on this computer.", true, 18);
    w.button("signinyes", "Sign in", true, [this, done] {
        // The window is closed but not destroyed, as its button handler is still running. The
        // callback is deferred for the same reason: it may open another window in this slot.
        window_->window->close();
        later([this, done] {
            remember(true);
            if (done) done(account());
        });
    });
    w.button("signinno", "Not now", false, [this, done] {
        window_->window->close();
        later([done] { if (done) done(std::nullopt); });
    });
}

void SandboxGames::loadCurrentPlayer(std::function<void(const std::optional<Player>&)> done) {
    later([this, done] {
        std::optional<Player> p;
        // The picture address carries the id, so loadPicture() can redraw the avatar from the
        // address alone.
        if (auto a = account(); a && signedIn_) p = Player{a->id, a->displayName, true, kPicturePrefix + a->id};
        if (done) done(p);
    });
}

void SandboxGames::loadPicture(const std::string& address, std::function<void(const std::optional<Picture>&)> done) {
    later([address, done] {
        std::optional<Picture> p;
        // rfind with position 0 tests for a leading prefix. Any other address yields no picture.
        if (address.rfind(kPicturePrefix, 0) == 0) p = generatedAvatar(address.substr(std::string(kPicturePrefix).size()));
        if (done) done(p);
    });
}

void SandboxGames::submitScore(const std::string& leaderboardId, int64_t score, const std::string& tag) {
    std::optional<PlayerAccount> a = account();
    if (!signedIn_ || !a) return;
    std::string date;
    if (clock_) {
        LocalTime t = clock_->now();
        char buf[16];
        // Zero padding, as in 2024-03-07, makes text order match date order, which the sorting in
        // leaderboard() relies on. Without a clock the date stays an empty string, which NOT NULL
        // accepts.
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", t.year, t.month, t.day);
        date = buf;
    }
    std::string error;
    // One row per player and board, replaced only by a strictly higher score. With 1200 stored,
    // 1500 updates score, date and name, while another 1200 changes nothing, so the date stays
    // that of the first time the best was reached.
    if (!store_->db.run("INSERT INTO leaderboard VALUES (?1, ?2, ?3, ?4, ?5) "
                        "ON CONFLICT (board, player_id) DO UPDATE SET score = excluded.score, date = excluded.date, "
                        "name = excluded.name WHERE excluded.score > leaderboard.score",
                        {leaderboardId, a->id, a->displayName, score, date}, error))
        engine::logLine("games: the score is not kept: " + error);
}

std::vector<LeaderboardEntry> SandboxGames::leaderboard(const std::string& leaderboardId) const {
    std::vector<LeaderboardEntry> out;
    std::string error;
    // Equal scores list the earlier date first. The STRICT integer column is what lets std::stoll
    // parse every score. A failed query gives an empty list.
    store_->db.run("SELECT name, score, date FROM leaderboard WHERE board = ?1 ORDER BY score DESC, date ASC",
                   {leaderboardId},
                   [&](const std::vector<std::string>& r) { out.push_back({r[0], std::stoll(r[1]), r[2]}); }, error);
    return out;
}

void SandboxGames::showLeaderboards(std::function<void(bool)> done) {
    if (!signedIn_) {
        later([done] { if (done) done(false); });
        return;
    }
    window_->window = std::make_unique<OverlayWindow>(engine_, "leaderboardscreen", 820, 620);
    OverlayWindow& w = *window_->window;
    if (!w.isOpen()) {
        later([done] { if (done) done(false); });
        return;
    }
    w.title(leaderboardTitle);
    // The widths add up to 770, inside the window's 820.
    const std::vector<float> cols = {80, 340, 170, 180};
    w.row({"#", "Player", "Best", "Date"}, cols, true);
    std::vector<std::string> boards;
    std::string error;
    store_->db.run("SELECT DISTINCT board FROM leaderboard ORDER BY board", {},
                   [&](const std::vector<std::string>& r) { boards.push_back(r[0]); }, error);
    for (const std::string& b : boards) {
        // A board's name is shown only when there are several to tell apart.
        if (boards.size() > 1) w.line(b, true, 20);
        int rank = 0;
        for (const LeaderboardEntry& e : leaderboard(b)) {
            // Stops at the eleventh entry, so ranks 1 to 10 are shown. Equal scores still get
            // separate ranks.
            if (++rank > 10) break;
            w.row({std::to_string(rank), e.playerName, std::to_string(e.score) + " " + scoreUnit, e.date}, cols);
        }
    }
    if (boards.empty()) w.line("No score yet: drive a run to set one.", true);
    w.button("leaderboardclose", "Close", true, [this, done] {
        window_->window->close();
        later([done] { if (done) done(true); });
    });
}

// A closed window stays in the slot until the next one replaces it, so a non-null pointer alone
// does not mean open.
bool SandboxGames::windowOpen() const { return window_->window && window_->window->isOpen(); }

}  // namespace platform
