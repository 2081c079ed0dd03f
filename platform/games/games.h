// The games service: sign-in (silent and interactive), the signed-in player with a picture, the
// leaderboards screen, and score submission to a leaderboard. Game code reaches the service
// through GamesServiceSlot (Engine::findService); a run without one submits nothing.
//
// Every result arrives later than its call, at the start of a frame on the main thread; a caller
// whose scene may be gone by then guards its callback itself.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace platform {

class Clock;

struct PlayerAccount {
    std::string id;
    std::string displayName;
};

// The current player as the service shows it. The high-resolution picture is an address the
// service's loadPicture understands.
struct Player {
    std::string id;
    std::string displayName;
    bool hasHiResImage = false;
    std::string hiResImageUrl;
};

// RGBA8 pixels, top row first.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// One line of a leaderboard: best score of one player, with the day it was reached.
struct LeaderboardEntry {
    std::string playerName;
    int64_t score = 0;
    std::string date;  // YYYY-MM-DD of the device clock
};

using SignInDone = std::function<void(const std::optional<PlayerAccount>&)>;

class GamesService {
public:
    virtual ~GamesService() = default;
    // True while a player is signed in to the service (a player who signed in on an earlier
    // launch counts until the service says otherwise).
    virtual bool isSignedIn() const = 0;
    // Submits `score` to the leaderboard `leaderboardId` with an optional tag. Fire and forget:
    // it returns at once, its result is never reported, and a player who is not signed in
    // submits nothing.
    virtual void submitScore(const std::string& leaderboardId, int64_t score, const std::string& tag) = 0;

    // Signs in without asking: succeeds only for a player the service already knows.
    virtual void signInSilently(SignInDone done) { if (done) done(std::nullopt); }
    // Asks the person (the service's own dialog); the account, or none when declined.
    virtual void signInInteractively(SignInDone done) { if (done) done(std::nullopt); }
    // The signed-in player, or none.
    virtual void loadCurrentPlayer(std::function<void(const std::optional<Player>&)> done) { if (done) done(std::nullopt); }
    // Loads a picture from an address of Player::hiResImageUrl; none when it cannot.
    virtual void loadPicture(const std::string& address, std::function<void(const std::optional<Picture>&)> done) {
        if (done) done(std::nullopt);
    }
    // Shows the service's leaderboards screen over the game; `done(shown)` when it is closed,
    // or at once with false when it cannot be shown (nobody signed in).
    virtual void showLeaderboards(std::function<void(bool shown)> done) { if (done) done(false); }
};

// A generated picture for a player without a photo: an 8 x 8 symmetric pattern in a colour,
// both drawn from the player id, so one player always gets the same picture.
Picture generatedAvatar(const std::string& playerId, int scale = 1);

// The desktop sandbox: a local account and the leaderboards in their own SQLite file beside
// the save, the sign-in as a dialog over the game that names the player (Ask) or answered at
// once (Yes, No), and a leaderboards screen with the best scores, names and dates.
class SandboxGames : public GamesService, public std::enable_shared_from_this<SandboxGames> {
public:
    enum class Mode { Ask, Yes, No };
    // path: the service's file ("" = in memory). A file that cannot be used, or holds tables
    // that are not ours, is left alone with one log line; the service then keeps everything in
    // memory for this process. clock dates the scores (may be null: dates stay empty).
    static std::shared_ptr<SandboxGames> create(engine::Engine& engine, Mode mode, const std::string& path,
                                                std::shared_ptr<Clock> clock, std::string playerName);
    ~SandboxGames() override;

    bool isSignedIn() const override { return signedIn_; }
    void submitScore(const std::string& leaderboardId, int64_t score, const std::string& tag) override;
    void signInSilently(SignInDone done) override;
    void signInInteractively(SignInDone done) override;
    void loadCurrentPlayer(std::function<void(const std::optional<Player>&)> done) override;
    void loadPicture(const std::string& address, std::function<void(const std::optional<Picture>&)> done) override;
    void showLeaderboards(std::function<void(bool shown)> done) override;

    // Best scores of a leaderboard, highest first (the screen shows the first ten).
    std::vector<LeaderboardEntry> leaderboard(const std::string& leaderboardId) const;
    bool windowOpen() const;
    std::string leaderboardTitle = "Top speed";  // heading of the screen
    std::string scoreUnit = "km/h";

private:
    SandboxGames(engine::Engine& engine, Mode mode, std::shared_ptr<Clock> clock);
    struct Store;
    struct Window;
    void pump();
    void later(std::function<void()> fn) { queue_.push_back(std::move(fn)); }
    std::optional<PlayerAccount> account() const;
    void remember(bool signedIn);
    void openSignIn(SignInDone done);
    engine::Engine& engine_;
    Mode mode_;
    std::shared_ptr<Clock> clock_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<Window> window_;
    bool signedIn_ = false;
    std::vector<std::function<void()>> queue_;
};

// The test fake: signed in as the test says; keeps every submission it accepts. Sign-in calls
// wait until the test calls deliver(), then answer from knownPlayer (silent) and acceptsSignIn
// (interactive).
class FakeGames : public GamesService {
public:
    struct Submission {
        std::string leaderboardId;
        int64_t score = 0;
        std::string tag;
        bool operator==(const Submission&) const = default;
    };
    bool isSignedIn() const override { return signedIn; }
    void submitScore(const std::string& id, int64_t score, const std::string& tag) override {
        if (signedIn) submissions.push_back({id, score, tag});
    }
    void signInSilently(SignInDone done) override {
        calls.push_back("silent");
        pending.push_back([this, done] { answer(knownPlayer, done); });
    }
    void signInInteractively(SignInDone done) override {
        calls.push_back("interactive");
        pending.push_back([this, done] { answer(acceptsSignIn, done); });
    }
    void loadCurrentPlayer(std::function<void(const std::optional<Player>&)> done) override {
        pending.push_back([this, done] { done(signedIn ? std::optional<Player>(player) : std::nullopt); });
    }
    void loadPicture(const std::string& address, std::function<void(const std::optional<Picture>&)> done) override {
        pending.push_back([this, done, address] {
            done(address == player.hiResImageUrl && picture ? picture : std::nullopt);
        });
    }
    void showLeaderboards(std::function<void(bool)> done) override {
        calls.push_back("leaderboards");
        pending.push_back([this, done] { if (done) done(signedIn); });
    }
    // Test side: answers every waiting call (and what those answers start, in turn).
    void deliver() {
        while (!pending.empty()) {
            auto now = std::move(pending);
            pending.clear();
            for (auto& fn : now) fn();
        }
    }

    bool signedIn = false;
    bool knownPlayer = false;    // the silent sign-in succeeds
    bool acceptsSignIn = false;  // the interactive sign-in succeeds
    Player player{"p1", "Ayla", true, "picture:p1"};
    std::optional<Picture> picture = generatedAvatar("p1");
    std::vector<Submission> submissions;
    std::vector<std::string> calls;
    std::vector<std::function<void()>> pending;

private:
    void answer(bool ok, const SignInDone& done) {
        if (ok) signedIn = true;
        if (done) done(ok ? std::optional<PlayerAccount>(PlayerAccount{player.id, player.displayName}) : std::nullopt);
    }
};

// Engine service holding the games service in use (Engine::service<GamesServiceSlot>()).
struct GamesServiceSlot {
    std::shared_ptr<GamesService> games;
};

}  // namespace platform
