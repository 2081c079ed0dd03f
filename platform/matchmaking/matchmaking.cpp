// The desktop stand-in for matchmaking: an opponent who always comes, after a fixed wait.
#include "platform/matchmaking/matchmaking.h"

#include "engine/core/core.h"

namespace platform {

SandboxMatchmaking::SandboxMatchmaking(engine::Engine& engine, double delaySeconds)
    : engine_(engine), delay_(delaySeconds < 0 ? 0 : delaySeconds), alive_(std::make_shared<bool>(true)) {
    std::weak_ptr<bool> alive = alive_;
    engine.inputHooks.push_back([this, alive] {
        if (auto a = alive.lock(); a && *a) frame();
    });
    engine.sceneChangeHooks.push_back([this, alive](engine::Scene&, engine::Scene*) {
        if (auto a = alive.lock(); a && *a) cancel();
    });
}

SandboxMatchmaking::~SandboxMatchmaking() { *alive_ = false; }

void SandboxMatchmaking::findOpponent(Arrived arrived) {
    arrived_ = std::move(arrived);
    due_ = engine_.time().unscaledTime + delay_;
}

void SandboxMatchmaking::cancel() { arrived_ = nullptr; }

void SandboxMatchmaking::frame() {
    if (!arrived_ || engine_.time().unscaledTime + 1e-9 < due_) return;
    Arrived a = std::move(arrived_);
    arrived_ = nullptr;  // cleared first: the callback may search again
    a();
}

}  // namespace platform
