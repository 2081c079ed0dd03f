// The sandbox options from the command line's words.
#include "engine/core/core.h"
#include "platform/platform.h"

namespace platform {

// The word decides first and headless only fills in where no known word matches. An empty or
// misspelt word is not reported: store "aprove" gives Approve headless and Person in a window.
SandboxOptions sandboxOptions(bool headless, const std::string& clock, const std::string& ads,
                              const std::string& store, const std::string& signin) {
    SandboxOptions o;
    if (!clock.empty()) {
        o.clock = parseLocalTime(clock);
        // Nothing else is needed here, since o.clock stays unset and that means the system clock.
        if (!o.clock) engine::logLine("clock: " + clock + " is not a date of the calendar; using the system clock");
    }
    o.ads = ads == "ready" ? AdsMode::Ready : ads == "none" ? AdsMode::None : ads == "skip" ? AdsMode::Skip
            : headless ? AdsMode::Ready : AdsMode::Person;
    o.store = store == "approve" ? StoreMode::Approve : store == "decline" ? StoreMode::Decline
              : headless ? StoreMode::Approve : StoreMode::Person;
    // Headless sign-in defaults to No, while headless ads and store default to success.
    o.signin = signin == "yes" ? SigninMode::Yes : signin == "no" ? SigninMode::No
               : headless ? SigninMode::No : SigninMode::Person;
    return o;
}

DeviceService thisDevice(engine::Engine& engine) {
#ifdef __EMSCRIPTEN__
    (void)engine;
    return {true, nullptr};
#else
    // The closure holds a reference, so the engine must outlive the returned service.
    return {true, [&engine] { engine.quitRequested = true; }};
#endif
}

}  // namespace platform
