// Tests of the test-ad overlay's figures: the countdown text and where banners and MRECs sit.
#include "render/AdOverlay.h"

#include <gtest/gtest.h>

#include "platform/ads/AdSimulation.h"

namespace depot {
namespace {

TEST(AdOverlay, countsDownWholeSecondsRoundedUpAndStopsAtZero) {
    FullScreenShow show;
    show.startTime = 10.0;
    show.endTime = 15.0;
    EXPECT_EQ(AdOverlay::Countdown(show, 10.0), "Closes in 5 s");
    EXPECT_EQ(AdOverlay::Countdown(show, 10.2), "Closes in 5 s");
    EXPECT_EQ(AdOverlay::Countdown(show, 14.0), "Closes in 1 s");
    EXPECT_EQ(AdOverlay::Countdown(show, 15.0), "Closes in 0 s");
    EXPECT_EQ(AdOverlay::Countdown(show, 16.0), "Closes in 0 s");
}

TEST(AdOverlay, placesBannerAndMrecAtTheBottomCentreWithinTheScreen) {
    const HudRect banner = AdOverlay::BottomCentre({1080, 1920}, AdOverlay::kBannerSize);
    EXPECT_FLOAT_EQ(banner.centre().x, 540.0f);
    EXPECT_FLOAT_EQ(banner.min.y, AdOverlay::kBottomMargin);
    const HudRect narrow = AdOverlay::BottomCentre({600, 1920}, AdOverlay::kMrecSize);
    EXPECT_FLOAT_EQ(narrow.min.x, 0.0f);
    EXPECT_FLOAT_EQ(narrow.size.x, 600.0f);
}

}  // namespace
}  // namespace depot
