#include "game/ads/MyAdsManager.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "game/core/GameEventPost.h"
#include "game/core/SaveKeys.h"
#include "platform/Log.h"
#include "platform/ads/AdServices.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"

namespace depot {

namespace {
// The device parameters attribution service A is allowed to collect, in this order.
const std::vector<std::string> kAttributionADeviceParameters = {
    "ip_address", "advertising_id", "developer_device_id", "limit_ad_tracking", "referrer"};
constexpr glm::vec4 kTransparent{0.0f, 0.0f, 0.0f, 0.0f};
// The formats as the event stream names them.
constexpr std::string_view kInterstitialFormat = "interstitial";
constexpr std::string_view kRewardedFormat = "rewarded video";
constexpr std::string_view kAppOpenFormat = "app-open ad";
}  // namespace

Ref<MyAdsManager> MyAdsManager::instance;
int MyAdsManager::_totalAdsCount = 0;

void MyAdsManager::ResetClassState() {
    instance = Ref<MyAdsManager>();
    _totalAdsCount = 0;
}

// Unit ids, keys, the milestone names and the loaded direct ads are left out: they are build
// secrets or live SDK objects.
void MyAdsManager::describe(Fields& f) {
    f.scene("active", active);
    f.scene("progressBar", progressBar);
    f.scene("waitTime", waitTime);
    f.scene("elapsed", elapsed);
    f.scene("refillFuelUI", refillFuelUI);
    f.state("isMRecAdLoaded", isMRecAdLoaded);
    f.state("isMRecAltAdLoaded", isMRecAltAdLoaded);
    f.state("isBannerLoaded", isBannerLoaded);
    f.scene("doubleExpCountDown", doubleExpCountDown);
    f.state("fireAttributionAInitialized", fireAttributionAInitialized);
    f.state("fireAttributionBInitialized", fireAttributionBInitialized);
    f.state("isShowingAds", isShowingAds);
    f.state("retryAttempt", retryAttempt);
    f.method("RefillFuel", [this] { RefillFuel(); });
    f.method("ShowPrivacyOptions", [this] { ShowPrivacyOptions(); });
}

AdServices& MyAdsManager::ads() const {
    return engine().ads();
}

template <class... Args>
std::function<void(Args...)> MyAdsManager::Guarded(void (MyAdsManager::*method)(Args...)) {
    return [self = Ref<MyAdsManager>(this), method](Args... args) {
        if (MyAdsManager* manager = self.get()) {
            (manager->*method)(args...);
        }
    };
}

// ---------------------------------------------------------------------------------------------
// Start-up

// The published instance ends with the manager: a handle is read only while its engine lives.
void MyAdsManager::OnDestroy() {
    if (instance.get() == this) {
        instance = Ref<MyAdsManager>();
    }
}

void MyAdsManager::Awake() {
    instance = this;
    TakeSettings();
    InitAttributionBSdk();
    _totalAdsCount = engine().store().GetInt(keys::kAdsShownCount, 0);
    LoadInstallTime();
    ads().consent().RequestConsentInfoUpdate(ConsentRequestParameters{false},
                                             Guarded(&MyAdsManager::OnConsentInfoUpdated));
}

void MyAdsManager::Start() {
    MediationSdk& mediation = ads().mediation();
    subscriptions_.Add(
        mediation.onSdkInitialized.Subscribe(Guarded(&MyAdsManager::OnMediationInitialized)));
    mediation.SetSdkKey(mediationSdkKey_);
    mediation.InitializeSdk();
}

void MyAdsManager::TakeSettings() {
    const AdSettings& settings = ads().settings();
    rvAdUnit = settings.units.rewarded;
    interstitialAdUnit = settings.units.interstitial;
    interstitialAltAdUnit = settings.units.interstitialAlt;
    bannerAdUnit = settings.units.banner;
    AppOpenAdUnitId = settings.units.appOpen;
    mrecAdUnit = settings.units.mrec;
    mrecAltAdUnit = settings.units.mrecAlt;
    rewardDirectIdT1 = settings.units.directRewarded;
    interstitialDirectIdT1 = settings.units.directInterstitial;
    keyValuePairs = settings.milestoneEvents;
    attributionAApiKey_ = settings.attributionAApiKey;
    attributionBDevKey_ = settings.attributionBDevKey;
    mediationSdkKey_ = settings.mediationSdkKey;
}

// A stored install time that does not read back (the device's date settings changed, or the
// key holds another kind) counts as a first launch, instead of leaving the install time unset.
void MyAdsManager::LoadInstallTime() {
    Store& store = engine().store();
    if (store.HasKey(keys::kInstallTime)) {
        const std::string text = store.GetString(keys::kInstallTime, "");
        if (const std::optional<LocalDateTime> parsed = LocalDateTime::Parse(text)) {
            installDateTime = *parsed;
            return;
        }
        Log::Error("The stored install time does not read as a date and time; it starts again now");
    }
    StoreInstallTimeNow();
    InitAttributionASdk();
}

void MyAdsManager::StoreInstallTimeNow() {
    installDateTime = engine().clock().Now();
    engine().store().SetString(keys::kInstallTime, installDateTime.ToText());
}

void MyAdsManager::OnConsentInfoUpdated(const std::optional<AdError>& consentError) {
    if (consentError) {
        Log::Error("{}", consentError->message);
        ads().directNetwork().Initialize(Guarded(&MyAdsManager::InitDirectAdSdk));
        return;
    }
    ads().consent().LoadAndShowConsentFormIfRequired(
        Guarded(&MyAdsManager::OnConsentFormDismissed));
}

void MyAdsManager::OnConsentFormDismissed(const std::optional<AdError>& formError) {
    if (formError) {
        Log::Error("{}", formError->message);
        return;
    }
    if (ads().consent().CanRequestAds()) {
        ads().directNetwork().Initialize(Guarded(&MyAdsManager::InitDirectAdSdk));
    }
}

void MyAdsManager::ShowPrivacyOptions() {
    ads().consent().ShowPrivacyOptionsForm(Guarded(&MyAdsManager::OnPrivacyOptionsDismissed));
}

// The new answer counts as the first start's did: with consent the direct network starts, once.
void MyAdsManager::OnPrivacyOptionsDismissed(const std::optional<AdError>& formError) {
    if (formError) {
        Log::Error("{}", formError->message);
        return;
    }
    if (ads().consent().CanRequestAds() && !directNetworkStarted_) {
        ads().directNetwork().Initialize(Guarded(&MyAdsManager::InitDirectAdSdk));
    }
}

void MyAdsManager::InitDirectAdSdk() {
    directNetworkStarted_ = true;
    ads().directNetwork().Initialize(Guarded(&MyAdsManager::InitDirectAdSdkCompleted));
}

void MyAdsManager::InitDirectAdSdkCompleted() {
    StartRoutine(RequestDirectInterstitial(kDirectRequestDelay));
    StartRoutine(RequestDirectReward());
}

void MyAdsManager::OnMediationInitialized() {
    InitializeRewardedAds();
    InitializeInterstitialAds();
    InitializeBannerAds();
    InitializeMRecAds();
    ShowAdIfReady();
    MediationFullScreenAds& appOpen = ads().mediation().appOpen();
    subscriptions_.Add(
        appOpen.onAdHidden.Subscribe(Guarded(&MyAdsManager::OnAppOpenDismissedEvent)));
    subscriptions_.Add(
        appOpen.onAdDisplayFailed.Subscribe(Guarded(&MyAdsManager::OnAppOpenFailedToDisplayEvent)));
}

// ---------------------------------------------------------------------------------------------
// Ad count, install age and attribution events

void MyAdsManager::OnRecordLv(int game_lv) {
    if (game_lv < kFirstRecordedLevel || game_lv % kRecordedLevelStep != 0) {
        return;
    }
    const auto milestone = keyValuePairs.find(game_lv);
    if (milestone != keyValuePairs.end() && game_lv >= kFirstMilestoneLevel &&
        isVideoCountMeet(1)) {
        RecordEvent(milestone->second);
        return;
    }
    RecordEvent(std::string(kGenericLevelEvent) + std::to_string(game_lv));
}

void MyAdsManager::RecordEvent(const std::string& _key) {
    StartRoutine(OnDelaySendAttributionBEvent(_key));
    StartRoutine(OnDelaySendAttributionAEvent(_key));
}

bool MyAdsManager::isVideoCountMeet(int param) const {
    const long long neededShows = static_cast<long long>(param) * AD_COUNT_LIMIT;
    return _totalAdsCount >= neededShows &&
           GetInstallTimeSeconds() > param * kInstallAgePerMilestoneStep;
}

double MyAdsManager::GetInstallTimeSeconds() const {
    return static_cast<double>(engine().clock().Now().SecondsSince(installDateTime));
}

void MyAdsManager::OnSaveAdsCount() {
    if (_totalAdsCount < std::numeric_limits<int>::max()) {
        ++_totalAdsCount;
    }
    Store& store = engine().store();
    store.SetInt(keys::kAdsShownCount, _totalAdsCount);
    store.Save();
}

void MyAdsManager::InitAttributionASdk() {
    if (fireAttributionAInitialized) {
        return;
    }
    AttributionServiceA::Instance& service =
        ads().attributionA().SharedInstance(attributionAApiKey_);
    service.OptIn(kAttributionADeviceParameters);
    service.Connect();
    fireAttributionAInitialized = true;
}

void MyAdsManager::InitAttributionBSdk() {
    if (fireAttributionBInitialized) {
        return;
    }
    fireAttributionBInitialized = true;
    ads().attributionB().Init(attributionBDevKey_, "");
    ads().attributionB().Start();
}

Routine MyAdsManager::OnDelaySendAttributionAEvent(std::string eventName) {
    InitAttributionASdk();
    co_await Wait(engine().random().Range(kMinAttributionDelay, kMaxAttributionDelay));
    ads().attributionA().SharedInstance(attributionAApiKey_).SendEvent(eventName);
    Log::Error("OnDelaySendAttributionAEvent {}", LoggableEventName(eventName));
}

Routine MyAdsManager::OnDelaySendAttributionBEvent(std::string _event) {
    InitAttributionBSdk();
    co_await Wait(engine().random().Range(kMinAttributionDelay, kMaxAttributionDelay));
    ads().attributionB().SendEvent(_event, {{_event, "1"}});
    Log::Error("OnSendAttributionBEvent {}", LoggableEventName(_event));
}

// Milestone names are build secrets: the log names the level instead.
std::string MyAdsManager::LoggableEventName(const std::string& eventName) const {
    for (const auto& [level, name] : keyValuePairs) {
        if (name == eventName) {
            return "(milestone of level " + std::to_string(level) + ")";
        }
    }
    return eventName;
}

// ---------------------------------------------------------------------------------------------
// Fuel gauge and double-experience timer

void MyAdsManager::Update() {
    const float frameTime = DeltaTime();
    if (active) {
        elapsed += frameTime;
        const float fill =
            waitTime > 0.0f ? std::clamp(1.0f - elapsed / waitTime, 0.0f, 1.0f) : 0.0f;
        if (progressBar) {
            progressBar->fillAmount = fill;
        } else {
            LogMissingOnce("progressBar");
        }
        if (fill <= kFuelPopupFill) {
            active = false;
            SendFuelPopup();
        }
    }
    if (doubleExpCountDown > 0.0f) {
        doubleExpCountDown -= frameTime;
    }
    PostFullScreenEnd();
}

void MyAdsManager::BeginFullScreen(std::string_view format) {
    isShowingAds = true;
    shownFormat_ = std::string(format);
    PostGameEvent(*this, GameEventKind::adShown, shownFormat_, 0);
}

void MyAdsManager::PostFullScreenEnd() {
    if (isShowingAds || shownFormat_.empty()) {
        return;
    }
    PostGameEvent(*this, GameEventKind::adClosed, shownFormat_, 0);
    shownFormat_.clear();
}

void MyAdsManager::SendFuelPopup() {
    if (refillFuelUI) {
        refillFuelUI->SetActive(true);
    } else {
        LogMissingOnce("refillFuelUI");
    }
}

void MyAdsManager::LogMissingOnce(std::string_view field) {
    if (!missingReferenceLogged_) {
        missingReferenceLogged_ = true;
        Log::Error("MyAdsManager on '{}' has no {} set in the scene", gameObject().Path(), field);
    }
}

void MyAdsManager::RefillFuel() {
    ShowInterstitialAdAlt();
    elapsed = 0.0f;
    if (refillFuelUI) {
        refillFuelUI->SetActive(false);
    } else {
        LogMissingOnce("refillFuelUI");
    }
    active = true;
}

void MyAdsManager::ResetAdTimer() {
    elapsed = std::min(elapsed, kAdTimerCeiling);
}

void MyAdsManager::ResetDoubleExpCountDown() {
    doubleExpCountDown = kDoubleExpSeconds;
}

// ---------------------------------------------------------------------------------------------
// Interstitials

void MyAdsManager::ShowInterstitialAds() {
    MediationFullScreenAds& mediation = ads().mediation().interstitial();
    if (interstitial1 && interstitial1->CanShowAd()) {
        BeginFullScreen(kInterstitialFormat);
        interstitial1->Show();
        OnSaveAdsCount();
        Log::Error("ShowInterstitialAd");
    } else if (mediation.IsReady(interstitialAdUnit)) {
        BeginFullScreen(kInterstitialFormat);
        mediation.Show(interstitialAdUnit);
        OnSaveAdsCount();
        StartRoutine(OnDelaySendAttributionBEvent("ShowInterstitialAds"));
    } else if (mediation.IsReady(interstitialAltAdUnit)) {
        BeginFullScreen(kInterstitialFormat);
        mediation.Show(interstitialAltAdUnit);
        OnSaveAdsCount();
        StartRoutine(OnDelaySendAttributionBEvent("ShowInterstitialAdWithoutDirectNet"));
    }
}

void MyAdsManager::ShowInterstitialAdAlt() {
    MediationFullScreenAds& mediation = ads().mediation().interstitial();
    if (mediation.IsReady(interstitialAltAdUnit)) {
        BeginFullScreen(kInterstitialFormat);
        mediation.Show(interstitialAltAdUnit);
        OnSaveAdsCount();
        StartRoutine(OnDelaySendAttributionBEvent("ShowInterstitialAdWithoutDirectNet"));
    }
}

void MyAdsManager::InitializeInterstitialAds() {
    MediationFullScreenAds& mediation = ads().mediation().interstitial();
    subscriptions_.Add(
        mediation.onAdLoaded.Subscribe(Guarded(&MyAdsManager::OnInterstitialLoadedEvent)));
    subscriptions_.Add(
        mediation.onAdLoadFailed.Subscribe(Guarded(&MyAdsManager::OnInterstitialLoadFailedEvent)));
    subscriptions_.Add(
        mediation.onAdHidden.Subscribe(Guarded(&MyAdsManager::OnInterstitialHiddenEvent)));
    subscriptions_.Add(mediation.onAdDisplayFailed.Subscribe(
        Guarded(&MyAdsManager::OnInterstitialAdFailedToDisplayEvent)));
    LoadInterstitial();
    LoadInterstitialAlt();
}

void MyAdsManager::LoadInterstitial() {
    ads().mediation().interstitial().Load(interstitialAdUnit);
}

void MyAdsManager::LoadInterstitialAlt() {
    ads().mediation().interstitial().Load(interstitialAltAdUnit);
}

void MyAdsManager::OnInterstitialLoadedEvent(const std::string& /*adUnitId*/,
                                             const AdInfo& /*adInfo*/) {
    retryAttempt = 0;
}

void MyAdsManager::OnInterstitialLoadFailedEvent(const std::string& adUnitId,
                                                 const AdError& /*error*/) {
    if (adUnitId != interstitialAdUnit) {
        StartAfter(kAltInterstitialRetry, &MyAdsManager::LoadInterstitialAlt);
        return;
    }
    ++retryAttempt;
    StartAfter(BackOffSeconds(retryAttempt), &MyAdsManager::LoadInterstitial);
}

void MyAdsManager::OnInterstitialAdFailedToDisplayEvent(const std::string& adUnitId,
                                                        const AdError& /*error*/,
                                                        const AdInfo& /*adInfo*/) {
    ReloadInterstitialUnit(adUnitId);
    isShowingAds = false;
}

void MyAdsManager::OnInterstitialHiddenEvent(const std::string& adUnitId,
                                             const AdInfo& /*adInfo*/) {
    isShowingAds = false;
    ReloadInterstitialUnit(adUnitId);
}

void MyAdsManager::ReloadInterstitialUnit(const std::string& adUnitId) {
    if (adUnitId == interstitialAdUnit) {
        LoadInterstitial();
    } else {
        LoadInterstitialAlt();
    }
}

Routine MyAdsManager::RequestDirectInterstitial(double second) {
    if (interstitial1) {
        interstitial1->Destroy();
        interstitial1.reset();
    }
    co_await Wait(second);
    CreateAndLoadInterstitialAd(interstitialDirectIdT1);
}

void MyAdsManager::CreateAndLoadInterstitialAd(const std::string& adUnitId) {
    ads().directNetwork().LoadInterstitial(adUnitId, CreateDirectAdRequest(),
                                           Guarded(&MyAdsManager::OnDirectInterstitialLoaded));
}

void MyAdsManager::OnDirectInterstitialLoaded(std::shared_ptr<DirectInterstitialAd> ad,
                                              std::optional<AdError> error) {
    if (!ad || error) {
        Log::Error("interstitial ad failed to load an ad with error : {}",
                   error ? error->message : "no ad");
        StartRoutine(RequestDirectInterstitial(kDirectInterstitialRetry));
        return;
    }
    Log::Info("Interstitial ad loaded with response : {}", ad->GetResponseInfo());
    RegisterReloadHandler(*ad);
    interstitial1 = std::move(ad);
}

void MyAdsManager::RegisterReloadHandler(DirectInterstitialAd& ad) {
    ad.onAdFullScreenContentClosed = Guarded(&MyAdsManager::OnDirectInterstitialClosed);
    ad.onAdFullScreenContentFailed = Guarded(&MyAdsManager::OnDirectInterstitialFailedToOpen);
}

void MyAdsManager::OnDirectInterstitialClosed() {
    isShowingAds = false;
    Log::Info("Interstitial Ad full screen content closed.");
    StartRoutine(RequestDirectInterstitial(kDirectRequestDelay));
}

void MyAdsManager::OnDirectInterstitialFailedToOpen(const AdError& error) {
    isShowingAds = false;
    Log::Error("Interstitial ad failed to open full screen content with error : {}", error.message);
    StartRoutine(RequestDirectInterstitial(kDirectRequestDelay));
}

// ---------------------------------------------------------------------------------------------
// App-open ads

void MyAdsManager::OnApplicationPause(bool paused) {
    if (!paused && instance) {
        instance->ShowAdIfReady();
    }
}

void MyAdsManager::ShowAdIfReady() {
    MediationFullScreenAds& appOpen = ads().mediation().appOpen();
    if (isShowingAds || !appOpen.IsReady(AppOpenAdUnitId)) {
        appOpen.Load(AppOpenAdUnitId);
        return;
    }
    BeginFullScreen(kAppOpenFormat);
    appOpen.Show(AppOpenAdUnitId);
    StartRoutine(OnDelaySendAttributionBEvent("ShowAppOpenAd"));
}

void MyAdsManager::OnAppOpenDismissedEvent(const std::string& /*adUnitId*/,
                                           const AdInfo& /*adInfo*/) {
    isShowingAds = false;
    ads().mediation().appOpen().Load(AppOpenAdUnitId);
}

// Without this, an app-open ad that fails to display would leave isShowingAds set for the rest
// of the run, and no app-open ad would show again.
void MyAdsManager::OnAppOpenFailedToDisplayEvent(const std::string& /*adUnitId*/,
                                                 const AdError& /*error*/,
                                                 const AdInfo& /*adInfo*/) {
    isShowingAds = false;
}

// ---------------------------------------------------------------------------------------------
// Rewarded videos

void MyAdsManager::PlayRV(FiringDelegate miMethod) {
    firingMethod = std::move(miMethod);
    MediationFullScreenAds& mediation = ads().mediation().rewarded();
    if (rewardBasedVideo1 && rewardBasedVideo1->CanShowAd()) {
        BeginFullScreen(kRewardedFormat);
        rewardBasedVideo1->Show(Guarded(&MyAdsManager::OnDirectUserEarnedReward));
        OnSaveAdsCount();
    } else if (mediation.IsReady(rvAdUnit)) {
        BeginFullScreen(kRewardedFormat);
        mediation.Show(rvAdUnit);
        OnSaveAdsCount();
    }
}

void MyAdsManager::InitializeRewardedAds() {
    MediationFullScreenAds& mediation = ads().mediation().rewarded();
    subscriptions_.Add(
        mediation.onAdLoaded.Subscribe(Guarded(&MyAdsManager::OnRewardedAdLoadedEvent)));
    subscriptions_.Add(
        mediation.onAdLoadFailed.Subscribe(Guarded(&MyAdsManager::OnRewardedAdLoadFailedEvent)));
    subscriptions_.Add(
        mediation.onAdHidden.Subscribe(Guarded(&MyAdsManager::OnRewardedAdHiddenEvent)));
    subscriptions_.Add(mediation.onAdDisplayFailed.Subscribe(
        Guarded(&MyAdsManager::OnRewardedAdFailedToDisplayEvent)));
    subscriptions_.Add(mediation.onAdReceivedReward.Subscribe(
        Guarded(&MyAdsManager::OnRewardedAdReceivedRewardEvent)));
    LoadRewardedAd();
}

void MyAdsManager::LoadRewardedAd() {
    ads().mediation().rewarded().Load(rvAdUnit);
}

void MyAdsManager::OnRewardedAdLoadedEvent(const std::string& /*adUnitId*/,
                                           const AdInfo& /*adInfo*/) {
    retryAttempt = 0;
}

void MyAdsManager::OnRewardedAdLoadFailedEvent(const std::string& /*adUnitId*/,
                                               const AdError& /*error*/) {
    ++retryAttempt;
    StartAfter(BackOffSeconds(retryAttempt), &MyAdsManager::LoadRewardedAd);
}

void MyAdsManager::OnRewardedAdFailedToDisplayEvent(const std::string& /*adUnitId*/,
                                                    const AdError& /*error*/,
                                                    const AdInfo& /*adInfo*/) {
    isShowingAds = false;
    LoadRewardedAd();
}

void MyAdsManager::OnRewardedAdHiddenEvent(const std::string& /*adUnitId*/,
                                           const AdInfo& /*adInfo*/) {
    isShowingAds = false;
    LoadRewardedAd();
}

void MyAdsManager::OnRewardedAdReceivedRewardEvent(const std::string& /*adUnitId*/,
                                                   const Reward& reward, const AdInfo& /*adInfo*/) {
    Log::Info("reward done {}", reward.ToText());
    if (firingMethod) {
        const FiringDelegate grant = firingMethod;  // the grant may call PlayRV and replace it
        grant();
    }
    OnSaveAdsCount();
    StartRoutine(OnDelaySendAttributionBEvent("OnRewardedAdReceivedRewardEvent"));
}

void MyAdsManager::OnDirectUserEarnedReward(const Reward& /*reward*/) {
    if (firingMethod) {
        const FiringDelegate grant = firingMethod;
        grant();
    }
}

void MyAdsManager::CreateAndLoadRewardedAd() {
    if (rewardBasedVideo1) {
        rewardBasedVideo1->Destroy();
        rewardBasedVideo1.reset();
    }
    ads().directNetwork().LoadRewarded(rewardDirectIdT1, CreateDirectAdRequest(),
                                       Guarded(&MyAdsManager::OnDirectRewardedLoaded));
}

Routine MyAdsManager::RequestDirectReward() {
    co_await Wait(kDirectRequestDelay);
    CreateAndLoadRewardedAd();
}

Routine MyAdsManager::ErrRequestDirectReward(double delay) {
    co_await Wait(delay);
    CreateAndLoadRewardedAd();
}

void MyAdsManager::OnDirectRewardedLoaded(std::shared_ptr<DirectRewardedAd> ad,
                                          std::optional<AdError> error) {
    if (!ad || error) {
        Log::Error("Rewarded ad failed to load an ad with error : {}",
                   error ? error->message : "no ad");
        StartRoutine(ErrRequestDirectReward(kDirectRewardRetry));
        return;
    }
    Log::Info("Rewarded ad loaded with response : {}", ad->GetResponseInfo());
    RegisterReloadHandler(*ad);
    rewardBasedVideo1 = std::move(ad);
}

void MyAdsManager::RegisterReloadHandler(DirectRewardedAd& ad) {
    ad.onAdFullScreenContentClosed = Guarded(&MyAdsManager::OnDirectRewardedClosed);
    ad.onAdFullScreenContentFailed = Guarded(&MyAdsManager::OnDirectRewardedFailedToOpen);
}

void MyAdsManager::OnDirectRewardedClosed() {
    Log::Info("Rewarded Ad full screen content closed.");
    isShowingAds = false;
    StartRoutine(RequestDirectReward());
}

void MyAdsManager::OnDirectRewardedFailedToOpen(const AdError& error) {
    isShowingAds = false;
    Log::Error("Rewarded ad failed to open full screen content with error : {}", error.message);
    StartRoutine(RequestDirectReward());
}

// ---------------------------------------------------------------------------------------------
// Banner and MREC

void MyAdsManager::InitializeBannerAds() {
    MediationAdViews& banners = ads().mediation().banners();
    banners.Create(bannerAdUnit, AdViewPosition::bottomCenter);
    banners.SetBackgroundColor(bannerAdUnit, kTransparent);
    subscriptions_.Add(banners.onAdLoaded.Subscribe(Guarded(&MyAdsManager::OnBannerAdLoadedEvent)));
}

void MyAdsManager::InitializeMRecAds() {
    MediationAdViews& mrecs = ads().mediation().mrecs();
    subscriptions_.Add(mrecs.onAdLoaded.Subscribe(Guarded(&MyAdsManager::OnMRecAdLoadedEvent)));
    subscriptions_.Add(
        mrecs.onAdLoadFailed.Subscribe(Guarded(&MyAdsManager::OnMRecAdLoadFailedEvent)));
    mrecs.Create(mrecAdUnit, AdViewPosition::bottomCenter);
    mrecs.Create(mrecAltAdUnit, AdViewPosition::bottomCenter);
}

void MyAdsManager::OnBannerAdLoadedEvent(const std::string& /*adUnitId*/,
                                         const AdInfo& /*adInfo*/) {
    isBannerLoaded = true;
    ShowBanner();
}

void MyAdsManager::OnMRecAdLoadedEvent(const std::string& /*adUnitId*/, const AdInfo& adInfo) {
    if (adInfo.adUnitIdentifier == mrecAdUnit) {
        isMRecAdLoaded = true;
    } else {
        isMRecAltAdLoaded = true;
    }
    HideMRecAds();
}

// The unit id is a build secret: the log says which of the two units failed.
void MyAdsManager::OnMRecAdLoadFailedEvent(const std::string& adUnitId, const AdError& /*error*/) {
    Log::Error("OnMRecAdLoadFailedEvent {}",
               adUnitId == mrecAdUnit ? "(main MREC unit)" : "(alternate MREC unit)");
}

void MyAdsManager::ShowMRecAds(bool ShowWithMainAdUnit) {
    MediationAdViews& mrecs = ads().mediation().mrecs();
    if (ShowWithMainAdUnit) {
        if (isMRecAdLoaded) {
            mrecs.Show(mrecAdUnit);
        }
    } else if (isMRecAltAdLoaded) {
        mrecs.Show(mrecAltAdUnit);
    }
    HideBanner();
}

void MyAdsManager::HideMRecAds() {
    MediationAdViews& mrecs = ads().mediation().mrecs();
    mrecs.Hide(mrecAdUnit);
    mrecs.Hide(mrecAltAdUnit);
    ShowBanner();
}

void MyAdsManager::ShowBanner() {
    ads().mediation().banners().Show(bannerAdUnit);
}

void MyAdsManager::HideBanner() {
    ads().mediation().banners().Hide(bannerAdUnit);
}

// ---------------------------------------------------------------------------------------------
// Delayed calls

void MyAdsManager::StartAfter(double seconds, void (MyAdsManager::*method)()) {
    StartRoutine(CallAfter(seconds, method));
}

Routine MyAdsManager::CallAfter(double seconds, void (MyAdsManager::*method)()) {
    co_await Wait(seconds);
    (this->*method)();
}

double MyAdsManager::BackOffSeconds(int attempt) {
    return static_cast<double>(1 << std::clamp(attempt, 0, kMaxRetryExponent));
}

}  // namespace depot
