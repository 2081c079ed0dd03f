// Matchmaking for the wager race: the lobby asks for an opponent whose skill fits the stake and
// is told once one has joined. The opponents are rivals (rival.h): recorded runs raced again as
// ghosts, from the player's own best finished races and from the rivals shipped with the game.
// A real service would find them over the network; the desktop sandbox keeps the player's races
// in a file beside the save and reads the shipped ones from the asset directory, and the test
// fake holds what the test offers. A rival file that cannot be used (damaged, of another version
// or for another scene) is refused with one log line and another is chosen; with none left the
// opponent is the standing second car (no rival). Everything runs on the engine's main thread.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/matchmaking/rival.h"

namespace engine {
class Engine;
}
namespace platform::storage {
class SqliteDb;
}

namespace platform {

// What the lobby asks for: the stake, and the skill it calls for from 0 (the slowest rival on
// offer) to 1 (the fastest); a higher stake meets a faster rival.
struct OpponentWanted {
    int stake = 1;     // thousands of money
    float skill = 0;   // 0..1
};

// Who joined: a rival with the id the run asks for it by, or (empty id, no rival) the standing
// second car that never leaves the start.
struct Opponent {
    std::string id;
    std::optional<Rival> rival;
};

// A rival file on offer, by id; `bytes` not yet checked.
struct RivalFile {
    std::string id;
    std::string bytes;
};

// The rival of the offered files that fits `wanted`: the finished rivals ranked from slowest to
// fastest, the one at `skill` of the way along. Files that do not read (or are for another
// scene than `scene`, when it is not 0) are refused with one log line each. No usable file: the
// standing second car.
Opponent chooseRival(const std::vector<RivalFile>& offered, const OpponentWanted& wanted, int scene = 0);
// The file of `id` among `offered`, read and checked for `scene`; nullopt (with one log line)
// when it is missing, does not read or is for another scene.
std::optional<Rival> readRival(const std::vector<RivalFile>& offered, const std::string& id, int scene);
// The player's kept races of one scene: the best `kKeptPerScene` finished ones by finish time.
inline constexpr size_t kKeptPerScene = 3;

class Matchmaking {
public:
    using Arrived = std::function<void(const Opponent&)>;
    virtual ~Matchmaking() = default;
    // Starts looking for an opponent. `arrived` runs once, on the main thread between frames'
    // input and update, when one has joined; a new call replaces a search still running.
    virtual void findOpponent(const OpponentWanted& wanted, Arrived arrived) = 0;
    // Stops the search; `arrived` will not run. Nothing when no search runs.
    virtual void cancel() = 0;
    virtual bool searching() const = 0;
    // The rival an opponent's id names, checked for the level scene it is raced on; nullopt
    // (with one log line) when it cannot be used.
    virtual std::optional<Rival> rival(const std::string& id, int scene) = 0;
    // Keeps a finished race of the player as a candidate rival; only the best few per scene stay.
    virtual void keepRace(const Rival& race) = 0;
    // Every rival file on offer now (the player's kept races first, then the shipped ones).
    virtual std::vector<RivalFile> offered() = 0;
};

// The desktop sandbox: the opponent arrives `delaySeconds` of unscaled game time after
// findOpponent, so a scripted run sees the same arrival every time. A search ends with the scene
// that started it (the caller's callback would outlive its components otherwise). The player's
// races live in `keptPath` (a SQLite file beside the save; "" keeps them in memory), the shipped
// rivals are the *.rival files of `shippedDir`.
class SandboxMatchmaking : public Matchmaking {
public:
    static constexpr double kDefaultDelaySeconds = 3.0;
    SandboxMatchmaking(engine::Engine& engine, const std::string& keptPath, const std::string& shippedDir,
                       double delaySeconds = kDefaultDelaySeconds);
    explicit SandboxMatchmaking(engine::Engine& engine, double delaySeconds = kDefaultDelaySeconds)
        : SandboxMatchmaking(engine, "", "", delaySeconds) {}
    ~SandboxMatchmaking() override;
    SandboxMatchmaking(const SandboxMatchmaking&) = delete;
    void findOpponent(const OpponentWanted& wanted, Arrived arrived) override;
    void cancel() override;
    bool searching() const override { return static_cast<bool>(arrived_); }
    std::optional<Rival> rival(const std::string& id, int scene) override;
    void keepRace(const Rival& race) override;
    std::vector<RivalFile> offered() override;
    double delaySeconds() const { return delay_; }

private:
    void frame();
    engine::Engine& engine_;
    double delay_;
    double due_ = 0;  // unscaled time the opponent arrives at
    OpponentWanted wanted_;
    Arrived arrived_;
    std::shared_ptr<bool> alive_;
    std::unique_ptr<storage::SqliteDb> kept_;
    std::string shippedDir_;
};

// The test fake: nobody arrives until the test calls announce(); the rivals on offer are the
// ones the test gives with offer(), after the races kept with keepRace ("kept:N").
class FakeMatchmaking : public Matchmaking {
public:
    void findOpponent(const OpponentWanted& wanted, Arrived arrived) override {
        ++searches;
        lastWanted = wanted;
        arrived_ = std::move(arrived);
    }
    void cancel() override { arrived_ = nullptr; }
    bool searching() const override { return static_cast<bool>(arrived_); }
    std::optional<Rival> rival(const std::string& id, int scene) override { return readRival(offered(), id, scene); }
    void keepRace(const Rival& race) override { kept.push_back(race); }
    std::vector<RivalFile> offered() override;
    // Offers a rival file under `id` (replacing one of the same id).
    void offer(const std::string& id, const std::string& bytes) { files_[id] = bytes; }
    // The opponent joins now, chosen from what is on offer; false when nobody searches.
    bool announce() {
        if (!arrived_) return false;
        Arrived a = std::move(arrived_);
        arrived_ = nullptr;
        a(chooseRival(offered(), lastWanted));
        return true;
    }
    int searches = 0;  // findOpponent calls so far
    OpponentWanted lastWanted;
    std::vector<Rival> kept;  // races kept, in order

private:
    Arrived arrived_;
    std::map<std::string, std::string> files_;
};

// Engine service holding the matchmaking in use (Engine::service<MatchmakingService>()).
struct MatchmakingService {
    std::shared_ptr<Matchmaking> matchmaking;
};

}  // namespace platform
