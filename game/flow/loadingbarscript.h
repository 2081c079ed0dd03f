// loadingbarscript: the controller of the menu loading screen. At creation it restores the time
// scale to 1 (the pause menu arrives here with time stopped) and shows the localised "loading";
// at start-up it takes the banner down and loads the menu scene at once, setting the bar to
// progress x 300 wide just before the menu activates.
#pragma once
#include <memory>

#include "engine/core/core.h"

class loadingbarscript : public engine::Component {
public:
    std::shared_ptr<engine::AsyncLoad> ao;       // the load of the menu scene
    engine::GameObject* loadingtext = nullptr;   // with a Text: the localised "loading"
    engine::GameObject* loadingbar = nullptr;    // with a RectTransform: the bar, sized in UI units

    void awake() override;
    void start() override;
    const char* typeName() const override { return "loadingbarscript"; }
    void inspect(engine::Inspector& in) const override;

private:
    engine::Routine menu();
};
