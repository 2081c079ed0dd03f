// splashscreen: the controller of the splash scene. At creation it writes the launch defaults
// into the store and starts the splash routine (the 3 s count begins then); at start-up it
// starts the advertising services (AdmobAds::ilkgiris). After 3 s of game time it loads the
// menu scene, holding activation back until the load reaches 0.9.
#pragma once
#include <memory>

#include "engine/core/core.h"

class splashscreen : public engine::Component {
public:
    std::shared_ptr<engine::AsyncLoad> ao;  // the pending load of the menu scene

    void awake() override;
    void start() override;
    const char* typeName() const override { return "splashscreen"; }
    void inspect(engine::Inspector& in) const override;

    // Writes the seven launch keys in their order; three of them only where absent.
    static void writeLaunchKeys();

private:
    engine::Routine splash();
};
