// The one object of the game that lives for the whole process: it survives every scene change,
// carries the per-level time and distance tables and drives both advertising services: banners,
// interstitials and rewarded videos, alternating between the two services, suppressed (banners
// and interstitials) once ads were bought away, and paying a watched video to the run or the
// menu. Reached through AdmobAds::Instance or the object tagged "admobads".
//
// The services' events arrive between frames on the main thread (platform/ads/ads.h), so the
// handlers below change fields and call the receivers directly.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "platform/platform.h"

class AdmobAds : public engine::Component, public platform::PlacementAdsListener {
public:
    // The live instance, or null before the splash scene's object wakes (and after it is freed).
    static AdmobAds* Instance;

    // ---- level tables. Set by the scene before awake, then never changed. Entry level - 1.
    std::vector<int> bolumsure;   // time limit of each level, seconds
    std::vector<int> bolumkackm;  // distance of each level, kilometres

    // ---- advertising state
    bool reklamsatinalindimi = false;  // ads bought away: no banner, no interstitial
    int reklamsirasi = 0;              // interstitial turn: 0 the primary network, else the second service
    int reklamsirasirewarded = 0;      // rewarded-video turn, same meaning
    bool videohazirmi = false;         // the primary network's rewarded video is loaded
    bool videohazirmiikinci = false;   // the second service's rewarded placement is ready
    std::string myPlacementId = "rewardedVideo";
    int kacincibolum = 2;              // next reward to: 0 the run, 2 the menu, else nobody
    std::shared_ptr<platform::BannerView> bannerView;  // the current banner, or none
    bool banneryuklumu = false;        // the current banner has reported loaded
    std::shared_ptr<platform::InterstitialAd> interstitial;
    platform::RewardedVideoAd* rewardBasedVideo = nullptr;  // the network's single object
    std::optional<platform::AdRequest> request;             // for banners, built at first entry
    std::optional<platform::AdRequest> requestInterstitial, requestRewarded;
    // Deployment settings, set by the scene from the deployment file.
    std::string appId, bannerId, bannerId2, interstitialId, rewardedId;
    std::string gameId;  // the second service's game id

    // Time limit in seconds of a level (city number from 1). A level past the table reads the
    // last entry and one below 1 the first, so a city the table lacks (the one after the last,
    // which the garage opens when the last is finished) is never read out of range; an empty
    // table reads 0.
    int bolumsureal(int kacincilevel) const;
    // Distance in kilometres of a level, with the same rule.
    int bolumkmal(int kacincilevel) const;

    // First entry, once a process (later calls do nothing): starts both services, reads ad
    // removal from the store, creates the (unloaded) banner and loads the first interstitial
    // and rewarded video. Without services attached nothing is shown, ever.
    void ilkgiris();
    // Unless ads are removed: destroys the current banner (loaded or still loading) and loads a
    // new one at the top; it shows itself once loaded.
    void banneryukle();
    // Unless ads are removed, and only once the banner has loaded: destroys it.
    void bannersil();
    void bannerac();     // unless ads are removed: shows the current banner
    void bannerkapat();  // unless ads are removed: hides the current banner
    // Unless one is loaded: replaces the interstitial (destroying one still loading) and loads.
    void interstialyukle();
    // Shows one interstitial, alternating between the services; nothing when ads are removed
    // or neither service has one. Returns at once.
    void interstialgoster();
    bool rewardedhazirmi() const;  // a rewarded video of either service is ready
    // Shows one rewarded video, alternating between the services; nothing when neither has
    // one. The reward, if earned, comes later to the receiver chosen by kacincibolum then.
    void rewardedgoster();
    void bolumayarla(int sayi);  // who receives the next reward (cancels a pending handover)
    // Who receives rewards once the rewarded video on screen has closed (its own reward, if
    // earned, still goes to the receiver set now); at once when no video is up.
    void bolumayarlaVideodanSonra(int sayi);
    bool videoekranda = false;      // a rewarded video of either service is on screen
    int sonrakibolum = -1;          // receiver to set when that video closes; -1 none
    void reklamsatinalindiyap(); // ads bought away: also takes the current banner down
    // Banner position requests: the banner always stands at the top, so these do nothing.
    void reklamisagasagiayarla() {}
    void reklamiortayaasagiayarla() {}
    void reklamiyukariayarla() {}

    // The second service's listener.
    void onAdsReady(const std::string& placementId) override;
    void onAdsError(const std::string& message) override {}
    void onAdsStart(const std::string& placementId) override {}
    void onAdsFinish(const std::string& placementId, platform::ShowResult result) override;

    // The first instance becomes Instance and survives scene loads; any later instance has its
    // object destroyed at once, leaving the first and its tables in place.
    void awake() override;
    void onDestroy() override;
    ~AdmobAds() override;

    const char* typeName() const override { return "AdmobAds"; }
    void inspect(engine::Inspector& in) const override;

private:
    void destroyBanner();
    void loadRewarded();
    void rewardClosed();
    void videoEnded();  // the video on screen has closed: the pending receiver takes over
    void payReward();  // to the receiver kacincibolum names, if it is alive
    void leaveServices();
    bool entered_ = false;
    std::shared_ptr<platform::AdNetwork> primary_;
    std::shared_ptr<platform::PlacementAdService> second_;
};
