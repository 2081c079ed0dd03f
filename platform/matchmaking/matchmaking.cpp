// The desktop matchmaking: an opponent who always comes, after a fixed wait, chosen from the
// player's kept races and the shipped rivals by the skill the stake calls for.
#include "platform/matchmaking/matchmaking.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/core.h"
#include "platform/storage/sqlite_db.h"

namespace platform {

namespace {
constexpr const char* kSchema =
    "CREATE TABLE kept_races (id INTEGER PRIMARY KEY, scene INTEGER NOT NULL, millis INTEGER NOT NULL, "
    "data TEXT NOT NULL) STRICT";
constexpr const char* kShippedPrefix = "shipped:";
constexpr const char* kKeptPrefix = "kept:";

std::string hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

int nibble(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The bytes of a hex text; "" when it is not one (the rival check then refuses it).
std::string unhex(const std::string& text) {
    if (text.size() % 2) return {};
    std::string out;
    out.reserve(text.size() / 2);
    for (size_t i = 0; i < text.size(); i += 2) {
        const int hi = nibble(text[i]), lo = nibble(text[i + 1]);
        if (hi < 0 || lo < 0) return {};
        out.push_back(char(hi * 16 + lo));
    }
    return out;
}

// A shipped rival's file name stem: letters, digits, '_' and '-' only, so an id read back from
// the save can never name a path outside the rivals' directory.
bool plainStem(const std::string& s) {
    if (s.empty() || s.size() > 64) return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Reads one offered file for `scene` (0: any scene); logs and gives nullopt when refused.
std::optional<Rival> checked(const RivalFile& f, int scene) {
    Rival r;
    std::string why;
    if (!decodeRival(f.bytes, r, why)) {
        engine::logLine("matchmaking: rival " + f.id + " refused: " + why);
        return std::nullopt;
    }
    if (scene != 0 && r.scene != scene) {
        engine::logLine("matchmaking: rival " + f.id + " refused: recorded on scene " + std::to_string(r.scene) +
                        ", raced on " + std::to_string(scene));
        return std::nullopt;
    }
    return r;
}
}  // namespace

Opponent chooseRival(const std::vector<RivalFile>& offered, const OpponentWanted& wanted, int scene) {
    std::vector<Opponent> usable;
    for (const RivalFile& f : offered) {
        std::optional<Rival> r = checked(f, scene);
        if (r && r->finished()) usable.push_back({f.id, std::move(r)});
    }
    if (usable.empty()) return {};
    // Slowest first; equal times keep the offered order (the player's own races come first).
    std::stable_sort(usable.begin(), usable.end(), [](const Opponent& a, const Opponent& b) {
        return a.rival->finishSeconds() > b.rival->finishSeconds();
    });
    const float skill = std::isfinite(wanted.skill) ? std::clamp(wanted.skill, 0.0f, 1.0f) : 0.0f;
    const size_t at = size_t(std::lround(double(skill) * double(usable.size() - 1)));
    return std::move(usable[at]);
}

std::optional<Rival> readRival(const std::vector<RivalFile>& offered, const std::string& id, int scene) {
    for (const RivalFile& f : offered)
        if (f.id == id) return checked(f, scene);
    engine::logLine("matchmaking: rival " + id + " refused: not on offer");
    return std::nullopt;
}

std::vector<RivalFile> FakeMatchmaking::offered() {
    std::vector<RivalFile> out;
    for (size_t i = 0; i < kept.size(); ++i) out.push_back({kKeptPrefix + std::to_string(i), encodeRival(kept[i])});
    for (auto& [id, bytes] : files_) out.push_back({id, bytes});
    return out;
}

SandboxMatchmaking::SandboxMatchmaking(engine::Engine& engine, const std::string& keptPath, const std::string& shippedDir,
                                       double delaySeconds)
    : engine_(engine), delay_(delaySeconds < 0 ? 0 : delaySeconds), alive_(std::make_shared<bool>(true)),
      kept_(std::make_unique<storage::SqliteDb>()), shippedDir_(shippedDir) {
    std::string error;
    if (!keptPath.empty() && !kept_->openFile(keptPath, {kSchema}, error))
        engine::logLine("matchmaking: cannot use " + error + "; kept races stay in memory this launch");
    const std::string existing = kept_->tableSql("kept_races");
    if (!existing.empty() && !storage::sameSchema(existing, kSchema)) {
        engine::logLine("matchmaking: " + kept_->path() + " holds a 'kept_races' table that is not ours; the file is "
                        "left alone and kept races stay in memory this launch");
        kept_ = std::make_unique<storage::SqliteDb>();
    }
    if (kept_->tableSql("kept_races").empty() && !kept_->run(kSchema, {}, error))
        engine::logLine("matchmaking: cannot create its table: " + error);
    std::weak_ptr<bool> alive = alive_;
    engine.inputHooks.push_back([this, alive] {
        if (auto a = alive.lock(); a && *a) frame();
    });
    engine.sceneChangeHooks.push_back([this, alive](engine::Scene&, engine::Scene*) {
        if (auto a = alive.lock(); a && *a) cancel();
    });
}

SandboxMatchmaking::~SandboxMatchmaking() { *alive_ = false; }

void SandboxMatchmaking::findOpponent(const OpponentWanted& wanted, Arrived arrived) {
    wanted_ = wanted;
    arrived_ = std::move(arrived);
    due_ = engine_.time().unscaledTime + delay_;
}

void SandboxMatchmaking::cancel() { arrived_ = nullptr; }

void SandboxMatchmaking::frame() {
    if (!arrived_ || engine_.time().unscaledTime + 1e-9 < due_) return;
    Arrived a = std::move(arrived_);
    arrived_ = nullptr;  // cleared first: the callback may search again
    a(chooseRival(offered(), wanted_));
}

std::optional<Rival> SandboxMatchmaking::rival(const std::string& id, int scene) {
    return readRival(offered(), id, scene);
}

// One insert, then one trim to the best few of the scene: each its own commit, so a process
// killed between them leaves one race too many, which the next trim removes.
void SandboxMatchmaking::keepRace(const Rival& race) {
    if (!race.finished()) return;
    std::string error;
    const int64_t millis = std::llround(race.finishSeconds() * 1000);
    if (!kept_->run("INSERT INTO kept_races (scene, millis, data) VALUES (?1, ?2, ?3)",
                    {int64_t(race.scene), millis, hex(encodeRival(race))}, error) ||
        !kept_->run("DELETE FROM kept_races WHERE scene = ?1 AND id NOT IN (SELECT id FROM kept_races WHERE "
                    "scene = ?1 ORDER BY millis, id LIMIT ?2)",
                    {int64_t(race.scene), int64_t(kKeptPerScene)}, error))
        engine::logLine("matchmaking: cannot keep the race: " + error);
}

std::vector<RivalFile> SandboxMatchmaking::offered() {
    std::vector<RivalFile> out;
    std::string error;
    kept_->run("SELECT id, data FROM kept_races ORDER BY scene, millis, id", {},
               [&out](const std::vector<std::string>& row) {
                   out.push_back({kKeptPrefix + row[0], unhex(row[1])});
               },
               error);
    std::error_code ec;
    if (shippedDir_.empty() || !std::filesystem::is_directory(shippedDir_, ec)) return out;
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(shippedDir_, ec))
        if (e.path().extension() == ".rival" && plainStem(e.path().stem().string())) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const auto& p : files) out.push_back({kShippedPrefix + p.stem().string(), readFile(p)});
    return out;
}

}  // namespace platform
