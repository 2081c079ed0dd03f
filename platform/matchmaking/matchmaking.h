// Matchmaking for the wager race: the lobby asks for an opponent and is told once one has joined.
// A real service would find a second player over the network; the desktop sandbox has none and
// lets an opponent "arrive" a few seconds after the search starts, the test fake when the test
// announces one. Everything runs on the engine's main thread.
#pragma once
#include <functional>
#include <memory>

namespace engine {
class Engine;
}

namespace platform {

class Matchmaking {
public:
    using Arrived = std::function<void()>;
    virtual ~Matchmaking() = default;
    // Starts looking for an opponent. `arrived` runs once, on the main thread between frames'
    // input and update, when one has joined; a new call replaces a search still running.
    virtual void findOpponent(Arrived arrived) = 0;
    // Stops the search; `arrived` will not run. Nothing when no search runs.
    virtual void cancel() = 0;
    virtual bool searching() const = 0;
};

// The desktop sandbox: the opponent arrives `delaySeconds` of unscaled game time after
// findOpponent, so a scripted run sees the same arrival every time. A search ends with the scene
// that started it (the caller's callback would outlive its components otherwise).
class SandboxMatchmaking : public Matchmaking {
public:
    static constexpr double kDefaultDelaySeconds = 3.0;
    explicit SandboxMatchmaking(engine::Engine& engine, double delaySeconds = kDefaultDelaySeconds);
    ~SandboxMatchmaking() override;
    SandboxMatchmaking(const SandboxMatchmaking&) = delete;
    void findOpponent(Arrived arrived) override;
    void cancel() override;
    bool searching() const override { return static_cast<bool>(arrived_); }
    double delaySeconds() const { return delay_; }

private:
    void frame();
    engine::Engine& engine_;
    double delay_;
    double due_ = 0;  // unscaled time the opponent arrives at
    Arrived arrived_;
    std::shared_ptr<bool> alive_;
};

// The test fake: nobody arrives until the test calls announce().
class FakeMatchmaking : public Matchmaking {
public:
    void findOpponent(Arrived arrived) override {
        ++searches;
        arrived_ = std::move(arrived);
    }
    void cancel() override { arrived_ = nullptr; }
    bool searching() const override { return static_cast<bool>(arrived_); }
    // The opponent joins now: runs the pending callback once; false when nobody searches.
    bool announce() {
        if (!arrived_) return false;
        Arrived a = std::move(arrived_);
        arrived_ = nullptr;
        a();
        return true;
    }
    int searches = 0;  // findOpponent calls so far

private:
    Arrived arrived_;
};

// Engine service holding the matchmaking in use (Engine::service<MatchmakingService>()).
struct MatchmakingService {
    std::shared_ptr<Matchmaking> matchmaking;
};

}  // namespace platform
