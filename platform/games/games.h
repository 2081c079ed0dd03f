// The games service: whether a player is signed in, and score submission to a leaderboard.
// The sign-in itself and the leaderboard screen build on this interface. Game code reaches the
// service through GamesServiceSlot (Engine::findService); a run without one submits nothing.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class GamesService {
public:
    virtual ~GamesService() = default;
    // True while a player is signed in to the service.
    virtual bool isSignedIn() const = 0;
    // Submits `score` to the leaderboard `leaderboardId` with an optional tag. Fire and forget:
    // it returns at once, its result is never reported, and a player who is not signed in
    // submits nothing.
    virtual void submitScore(const std::string& leaderboardId, int64_t score, const std::string& tag) = 0;
};

// The desktop sandbox: nobody is signed in, so nothing is ever submitted.
class SandboxGames : public GamesService {
public:
    bool isSignedIn() const override { return false; }
    void submitScore(const std::string&, int64_t, const std::string&) override {}
};

// The test fake: signed in as the test says; keeps every submission it accepts.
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
    bool signedIn = false;
    std::vector<Submission> submissions;
};

// Engine service holding the games service in use (Engine::service<GamesServiceSlot>()).
struct GamesServiceSlot {
    std::shared_ptr<GamesService> games;
};

}  // namespace platform
