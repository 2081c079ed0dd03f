// Deployment settings (ad unit ids, the second ad service's game id, the leaderboard id, the
// links, the app's id and name) and where the game's asset files live.
#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/purchasing/purchasing.h"

namespace platform {

// Thrown when a settings file or a locale table cannot be used; the message is one line that
// names the file.
class ConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The game's asset directory: $NEARMISS_ASSET_DIR when set and not empty, else the assets/ of
// the source tree this build came from.
std::string assetDirectory();

// The values a build ships with; read once at start-up from config/deployment.json.
struct Deployment {
    std::string appId, appName;
    // The primary ad network: the application id and the second banner id are kept for the
    // record only; no call uses them.
    std::string adsApplicationId, bannerId, secondBannerId, interstitialId, rewardedId;
    std::string adsGameId;  // the second ad service: 7 decimal digits
    std::string leaderboardId;
    // Links opened by role: https: links only; one that is not is refused (empty) with a log line.
    std::string storePage, publisherPage, socialPage, videoChannel;
    // The store's catalogue: what it offers, with kinds, titles and prices as shown.
    std::vector<StoreProduct> products;
    // Apps the desktop sandbox answers as installed (package ids), for the share targets.
    std::vector<std::string> installedApps;
};

// Reads and checks the deployment file. Throws ConfigError naming the file when it is missing,
// not JSON, lacks a value, holds a value of the wrong kind, a game id that is not 7 digits or a
// product without an id, kind ("consumable" or "nonconsumable"), title or price. A link that is
// not https: does not stop the game: it is logged, naming the file and the key, and left empty.
Deployment loadDeployment(const std::string& path);

// Engine service holding the deployment settings (Engine::service<DeploymentService>()).
struct DeploymentService {
    Deployment deployment;
};

}  // namespace platform
