// The ads manager's banner and MREC units.
#include <gtest/gtest.h>

#include "AdsTestSupport.h"
#include "game/ads/EnableMediationMRec.h"
#include "platform/scene/GameObject.h"

namespace depot::testing {
namespace {

// --- Banner and MREC -------------------------------------------------------------------------

class BannerAndMrec : public AdsFixture {
  protected:
    // Both lists belong to the mediation network's simulated services, so banner and MREC checks
    // read the same simulation that the scripted load outcomes feed.
    SimulatedAdViews& banners() { return mediation().banners(); }
    SimulatedAdViews& mrecs() { return mediation().mrecs(); }
    // A hidden popup carrying EnableMediationMRec.
    GameObject& Popup(bool showWithMainAdUnit, bool isNeedRandom) {
        GameObject& popup = Object("Popup");
        // Switched off before the component goes on, so both flags are already set when a test
        // switches the popup on and the component reads them.
        popup.SetActive(false);
        auto& mrec = popup.AddComponent<EnableMediationMRec>();
        mrec.ShowWithMainAdUnit = showWithMainAdUnit;
        mrec.isNeedRandom = isNeedRandom;
        return popup;
    }
};

TEST_F(BannerAndMrec, bannerShowsWhenLoadedAndMrecTakesItsPlace) {
    Manager();
    RunSeconds(2.0);
    EXPECT_TRUE(Manager().isBannerLoaded);
    EXPECT_TRUE(banners().IsOnScreen(kBanner));
    // An all-zero colour has zero alpha, so the strip behind the banner is fully transparent.
    EXPECT_EQ(banners().Find(kBanner)->backgroundColor, glm::vec4(0.0f));
    EXPECT_TRUE(Manager().isMRecAdLoaded);
    EXPECT_TRUE(Manager().isMRecAltAdLoaded);
    // Passing true picks the main unit; the alternate has loaded as well, so its staying off
    // screen is a choice and not a missing fill.
    Manager().ShowMRecAds(true);
    EXPECT_TRUE(mrecs().IsOnScreen(kMrec));
    EXPECT_FALSE(mrecs().IsOnScreen(kMrecAlt));
    EXPECT_FALSE(banners().IsOnScreen(kBanner));
    Manager().HideMRecAds();
    EXPECT_FALSE(mrecs().IsOnScreen(kMrec));
    EXPECT_TRUE(banners().IsOnScreen(kBanner));
}

TEST_F(BannerAndMrec, mainMrecAskedForBeforeItLoadedShowsNothingAndHidesTheBanner) {
    // The fill arrives after 30 s while the test looks at 2 s, so the main unit is still loading
    // when it is asked for.
    simulation().ScriptLoad(kMrec, LoadOutcome::Fill(30.0));
    Manager();
    RunSeconds(2.0);
    Manager().ShowMRecAds(true);
    EXPECT_FALSE(mrecs().IsOnScreen(kMrec));
    EXPECT_FALSE(mrecs().IsOnScreen(kMrecAlt));
    // The banner gives way to the request itself, whether or not an MREC can fill the place.
    EXPECT_FALSE(banners().IsOnScreen(kBanner));
}

TEST_F(BannerAndMrec, popupShowsTheAlternateMrecUnlessTheDrawIsNeeded) {
    Manager();
    RunSeconds(2.0);
    // ShowWithMainAdUnit is true here, yet the alternate is expected: without isNeedRandom the
    // flag does not bring up the main unit.
    GameObject& popup = Popup(true, false);
    popup.SetActive(true);
    EXPECT_TRUE(mrecs().IsOnScreen(kMrecAlt));
    EXPECT_FALSE(mrecs().IsOnScreen(kMrec));
    EXPECT_FALSE(banners().IsOnScreen(kBanner));
    popup.SetActive(false);
    EXPECT_FALSE(mrecs().IsOnScreen(kMrecAlt));
    EXPECT_TRUE(banners().IsOnScreen(kBanner));
}

TEST_F(BannerAndMrec, hiddenPopupAsksForTheBannerEvenIfItNeverLoaded) {
    simulation().ScriptLoad(kBanner, LoadOutcome::Fail("no fill"));
    Manager();
    RunSeconds(2.0);
    GameObject& popup = Popup(false, false);
    popup.SetActive(true);
    popup.SetActive(false);
    // The request is kept apart from what is visible: hiding the popup marks the banner as wanted,
    // but with its load failed there is nothing to put on screen.
    EXPECT_TRUE(banners().Find(kBanner)->showRequested);
    EXPECT_FALSE(banners().IsOnScreen(kBanner));
}

TEST_F(BannerAndMrec, mrecLoadingWhileThePopupShowsTheOtherHidesBoth) {
    // At 2 s the alternate is loaded and the main unit is not. The later 9 s bring the clock to 11
    // s, past this 10 s fill, while the popup is still open.
    simulation().ScriptLoad(kMrec, LoadOutcome::Fill(10.0));
    Manager();
    RunSeconds(2.0);
    Popup(false, false).SetActive(true);
    EXPECT_TRUE(mrecs().IsOnScreen(kMrecAlt));
    RunSeconds(9.0);
    EXPECT_TRUE(Manager().isMRecAdLoaded);
    EXPECT_FALSE(mrecs().IsOnScreen(kMrecAlt));
    EXPECT_FALSE(mrecs().IsOnScreen(kMrec));
    // The banner returns although the popup was not switched off.
    EXPECT_TRUE(banners().IsOnScreen(kBanner));
}

TEST(EnableMediationMRecDraw, seventyFiveOrMoreGivesTheMainUnit) {
    EXPECT_FALSE(EnableMediationMRec::DrawGivesMainUnit(0));
    EXPECT_FALSE(EnableMediationMRec::DrawGivesMainUnit(74));
    EXPECT_TRUE(EnableMediationMRec::DrawGivesMainUnit(75));
    EXPECT_TRUE(EnableMediationMRec::DrawGivesMainUnit(99));
}

TEST_F(BannerAndMrec, popupThatNeedsTheDrawShowsTheUnitTheDrawGives) {
    Manager();
    RunSeconds(2.0);
    GameObject& popup = Popup(true, true);
    int mainShows = 0;
    constexpr int kTries = 40;
    for (int i = 0; i < kTries; ++i) {
        // A copy of the engine's generator, so drawing from it leaves the real one untouched. The
        // popup's own draw then yields the same number, as long as nothing else draws before it is
        // switched on.
        Random probe = engine().random();
        const bool main =
            EnableMediationMRec::DrawGivesMainUnit(probe.Range(0, EnableMediationMRec::kDrawRange));
        popup.SetActive(true);
        EXPECT_EQ(mrecs().IsOnScreen(kMrec), main);
        EXPECT_EQ(mrecs().IsOnScreen(kMrecAlt), !main);
        mainShows += main ? 1 : 0;
        // Switching off makes the next round a fresh switch-on with its own draw.
        popup.SetActive(false);
    }
    // The checks in the loop would also pass if each draw fell on the same side; these two bounds
    // make sure that both units came up.
    EXPECT_GT(mainShows, 0);
    EXPECT_LT(mainShows, kTries);
}

}  // namespace
}  // namespace depot::testing
