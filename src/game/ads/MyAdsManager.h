// MyAdsManager: the one component that talks to the ad, consent and attribution services.
// It publishes itself as `instance`; every other component reaches it there. It keeps the fields
// and the calls the game knows, and hands each role to a collaborator of its own:
//  - AdStartup: both ad SDKs, both attribution services, the stored ad-show count and install
//    time; AdConsent: the consent steps, which gate the direct ad network.
//  - AdAttribution: level milestones and ad-show events, each sent 1 to 2 s after its cause.
//  - AdPacing: the fuel gauge with its refill popup and interstitial, the interstitial sources
//    in order, app-open ads on resume, the double-experience timer.
//  - RewardedVideos: PlayRV, from the direct network or the mediation SDK.
//  - BannerAndMrec.
// SDK callbacks are guarded by a handle to the manager, so a callback that arrives after the
// manager's scene has gone does nothing. Keys, unit ids and milestone names come from the
// build settings; they are not scene fields and are never logged or dumped.
// Depends on: platform/ads (AdServices), platform/scene, platform/ui Image; its collaborators.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ads/AdEvent.h"
#include "platform/ads/AdTypes.h"
#include "platform/ads/DirectAdNetwork.h"
#include "platform/scene/Component.h"
#include "platform/time/LocalDateTime.h"
#include "platform/ui/Image.h"

namespace depot {

// A rewarded video's grant: no arguments, no result. Bind it to a handle of the granting
// component, not to a raw `this`: it may run after a scene change.
using FiringDelegate = std::function<void()>;

class MyAdsManager : public ComponentOf<MyAdsManager> {
  public:
    static constexpr std::string_view kTypeName = "MyAdsManager";

    static constexpr int AD_COUNT_LIMIT = 5;
    static constexpr double kInstallAgePerMilestoneStep = 1200.0;  // seconds: 20 minutes
    static constexpr int kFirstRecordedLevel = 10;
    static constexpr int kRecordedLevelStep = 5;
    static constexpr int kFirstMilestoneLevel = 30;
    static constexpr std::string_view kGenericLevelEvent = "L_USER_V";
    static constexpr float kFuelPopupFill = 0.05f;   // the gauge stops at this fill or below
    static constexpr float kAdTimerCeiling = 40.0f;  // seconds drained after a rewarded grant
    static constexpr float kDoubleExpSeconds = 60.0f;
    static constexpr float kMinAttributionDelay = 1.0f;  // seconds, drawn uniformly
    static constexpr float kMaxAttributionDelay = 2.0f;
    static constexpr double kDirectRequestDelay = 6.0;        // after start-up, close or failure
    static constexpr double kDirectInterstitialRetry = 60.0;  // after a failed direct load
    static constexpr double kDirectRewardRetry = 45.0;
    static constexpr double kAltInterstitialRetry = 10.0;
    static constexpr int kMaxRetryExponent = 6;  // back-off 2, 4, ..., 64 s

    // The manager most recently created; null once its scene has gone.
    static Ref<MyAdsManager> instance;
    // Counted ad shows, loaded from the store by each manager.
    static int _totalAdsCount;
    // Clears the class-wide state (tests).
    static void ResetClassState();

    // Fields in declared order.
    bool active = false;
    Ref<Image> progressBar;
    float waitTime = 60.0f;
    float elapsed = 0.0f;
    ObjectRef refillFuelUI;
    std::string rvAdUnit;
    std::string interstitialAdUnit;
    std::string interstitialAltAdUnit;
    std::string bannerAdUnit;
    std::string AppOpenAdUnitId;
    std::string mrecAdUnit;
    std::string mrecAltAdUnit;
    bool isMRecAdLoaded = false;
    bool isMRecAltAdLoaded = false;
    bool isBannerLoaded = false;
    FiringDelegate firingMethod;
    float doubleExpCountDown = 0.0f;
    LocalDateTime installDateTime;
    std::shared_ptr<DirectInterstitialAd> interstitial1;
    std::shared_ptr<DirectRewardedAd> rewardBasedVideo1;
    std::string rewardDirectIdT1;
    std::string interstitialDirectIdT1;
    bool fireAttributionAInitialized = false;
    bool fireAttributionBInitialized = false;
    bool isShowingAds = false;
    std::map<int, std::string> keyValuePairs;
    int retryAttempt = 0;

    void describe(Fields& f) override;

    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

    // Start-up, count and attribution.
    void OnRecordLv(int game_lv);
    void RecordEvent(const std::string& _key);
    bool isVideoCountMeet(int param) const;
    double GetInstallTimeSeconds() const;
    void OnSaveAdsCount();
    void InitAttributionASdk();
    void InitAttributionBSdk();
    Routine OnDelaySendAttributionAEvent(std::string eventName);
    Routine OnDelaySendAttributionBEvent(std::string _event);
    void OnConsentInfoUpdated(const std::optional<AdError>& consentError);
    void InitDirectAdSdk();
    // The settings' "Privacy options": the consent form again, its answer applied as at the
    // first start.
    void ShowPrivacyOptions();

    // Interstitial and app-open pacing.
    void RefillFuel();
    void ResetAdTimer();
    void ResetAdInterval() {}
    void ResetDoubleExpCountDown();
    void ShowInterstitialAds();
    void ShowInterstitialAdAlt();
    void ShowAdIfReady();

    // Rewarded videos.
    void PlayRV(FiringDelegate miMethod);

    // Banner and MREC.
    void ShowMRecAds(bool ShowWithMainAdUnit);
    void HideMRecAds();
    void ShowBanner();
    void HideBanner();

  private:
    // Each role's collaborator is a view of this manager: its state is in these fields.
    friend class AdStartup;
    friend class AdConsent;
    friend class AdAttribution;
    friend class AdPacing;
    friend class RewardedVideos;
    friend class BannerAndMrec;
    friend void BeginFullScreen(MyAdsManager& manager, std::string_view format);
    friend void PostFullScreenEnd(MyAdsManager& manager);

    std::string attributionAApiKey_;
    std::string attributionBDevKey_;
    std::string mediationSdkKey_;
    SubscriptionSet subscriptions_;
    bool missingReferenceLogged_ = false;
    bool directNetworkStarted_ = false;  // InitDirectAdSdk has run in this scene
    std::string shownFormat_;  // the format of the show posted and not yet closed; empty: none
};

}  // namespace depot
