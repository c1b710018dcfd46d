/*
 * Drives the banner and the two MREC units through the mediation SDK's ad views. The load events
 * set flags in the manager, and ShowMRecAds reads those flags before it shows a unit. All three
 * views share the bottom centre, so showing and hiding MRECs go hand in hand with hiding and
 * showing the banner. The object itself holds only the reference to the manager.
 */
#include "game/ads/BannerAndMrec.h"

#include <glm/vec4.hpp>

#include "game/ads/AdRole.h"
#include "platform/Log.h"
#include "platform/ads/AdServices.h"
#include "platform/engine/Engine.h"

namespace depot {

namespace {
// Alpha 0 lets the game show through wherever the banner's view is larger than its ad.
constexpr glm::vec4 kTransparent{0.0f, 0.0f, 0.0f, 0.0f};
}  // namespace

void BannerAndMrec::InitializeBanner() {
    MediationAdViews& banners = manager_.engine().ads().mediation().banners();
    banners.Create(manager_.bannerAdUnit, AdViewPosition::bottomCenter);
    banners.SetBackgroundColor(manager_.bannerAdUnit, kTransparent);
    manager_.subscriptions_.Add(
        banners.onAdLoaded.Subscribe(Guarded(manager_, &BannerAndMrec::OnBannerAdLoadedEvent)));
}

void BannerAndMrec::InitializeMrecs() {
    MediationAdViews& mrecs = manager_.engine().ads().mediation().mrecs();
    // Both handlers are in place before Create, so an early load result is not missed.
    manager_.subscriptions_.Add(
        mrecs.onAdLoaded.Subscribe(Guarded(manager_, &BannerAndMrec::OnMRecAdLoadedEvent)));
    manager_.subscriptions_.Add(
        mrecs.onAdLoadFailed.Subscribe(Guarded(manager_, &BannerAndMrec::OnMRecAdLoadFailedEvent)));
    mrecs.Create(manager_.mrecAdUnit, AdViewPosition::bottomCenter);
    mrecs.Create(manager_.mrecAltAdUnit, AdViewPosition::bottomCenter);
}

void BannerAndMrec::OnBannerAdLoadedEvent(const std::string& /*adUnitId*/,
                                          const AdInfo& /*adInfo*/) {
    manager_.isBannerLoaded = true;
    ShowBanner();
}

void BannerAndMrec::OnMRecAdLoadedEvent(const std::string& /*adUnitId*/, const AdInfo& adInfo) {
    // Any id other than the main unit's counts as the alternate, which holds because
    // InitializeMrecs creates just these two.
    if (adInfo.adUnitIdentifier == manager_.mrecAdUnit) {
        manager_.isMRecAdLoaded = true;
    } else {
        manager_.isMRecAltAdLoaded = true;
    }
    HideMRecAds();
}

void BannerAndMrec::OnMRecAdLoadFailedEvent(const std::string& adUnitId, const AdError& /*error*/) {
    Log::Error("OnMRecAdLoadFailedEvent {}",
               adUnitId == manager_.mrecAdUnit ? "(main MREC unit)" : "(alternate MREC unit)");
}

// Neither unit stands in for the other: with showWithMainAdUnit true and only the alternate
// loaded, no MREC is shown.
void BannerAndMrec::ShowMRecAds(bool showWithMainAdUnit) {
    MediationAdViews& mrecs = manager_.engine().ads().mediation().mrecs();
    if (showWithMainAdUnit) {
        if (manager_.isMRecAdLoaded) {
            mrecs.Show(manager_.mrecAdUnit);
        }
    } else if (manager_.isMRecAltAdLoaded) {
        mrecs.Show(manager_.mrecAltAdUnit);
    }
    HideBanner();
}

// Nothing records which unit is on screen, so both are hidden whichever was shown. The banner then
// takes back the place it gave up in ShowMRecAds.
void BannerAndMrec::HideMRecAds() {
    MediationAdViews& mrecs = manager_.engine().ads().mediation().mrecs();
    mrecs.Hide(manager_.mrecAdUnit);
    mrecs.Hide(manager_.mrecAltAdUnit);
    ShowBanner();
}

void BannerAndMrec::ShowBanner() {
    manager_.engine().ads().mediation().banners().Show(manager_.bannerAdUnit);
}

void BannerAndMrec::HideBanner() {
    manager_.engine().ads().mediation().banners().Hide(manager_.bannerAdUnit);
}

}  // namespace depot
