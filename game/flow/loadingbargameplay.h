// loadingbargameplay: the controller of the level loading screen. At creation it restores the
// time scale to 1 (a restart from the pause menu arrives with time stopped), reads the level
// to load from "hangibolumyuklenecek" and shows the localised "loading" and a driving tip; at
// start-up it replaces the banner and runs the staged bar: 1 s at the scene's width, then 120,
// 180 and 240 units wide 1 s each, an interstitial request, and the held load of the level,
// set to progress x 300 wide just before the level activates.
//
// A stored "hangibolumyuklenecek" that names no level scene (3 to 7) loads the menu instead:
// 8 would reload this screen for ever, 0 rerun the splash, and other values load nothing.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"

class AdmobAds;

class loadingbargameplay : public engine::Component {
public:
    AdmobAds* admobscript = nullptr;             // found at start by the tag "admobads"
    std::shared_ptr<engine::AsyncLoad> ao;       // the load of the level scene
    engine::GameObject* loadingtext = nullptr;   // with a Text: the localised "loading"
    engine::GameObject* loadingbar = nullptr;    // with a RectTransform: the bar, sized in UI units
    int hangibolumyuklenecek = 2;                // build index of the scene to load
    // The driving tip under the bar: one of the scene's tip keys, localised at creation.
    engine::GameObject* ipucutext = nullptr;
    std::vector<std::string> ipuculari;
    std::string ipucu;  // the tip key shown

    void awake() override;
    void start() override;
    const char* typeName() const override { return "loadingbargameplay"; }
    void inspect(engine::Inspector& in) const override;

private:
    engine::Routine level();
    void setBar(float width);
};
