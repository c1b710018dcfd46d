// Tests of the test-ad overlay's figures: the countdown text and where banners and MRECs sit.
#include "render/AdOverlay.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/ads/EnableMediationMRec.h"
#include "platform/ads/AdSettings.h"
#include "platform/ads/AdSimulation.h"
#include "platform/ads/SimulatedAdServices.h"
#include "platform/ui/Button.h"
#include "render/HudLayout.h"
#include "support/LevelOneFixture.h"

namespace depot {
namespace {

// The show lasts from 10 to 15. At 10.2 there are 4.8 s left, which round up to 5, so the text
// reaches 0 only when the show is really over. At 16.0 the remainder is -1 and is held at 0.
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

// Heights count upwards from the bottom edge, so the margin is the rectangle's min.y. On the 600
// wide screen the MREC has to start at 0 and be 600 wide, so neither side hangs off the screen.
TEST(AdOverlay, placesBannerAndMrecAtTheBottomCentreWithinTheScreen) {
    const HudRect banner = AdOverlay::BottomCentre({1080, 1920}, AdOverlay::kBannerSize);
    EXPECT_FLOAT_EQ(banner.centre().x, 540.0f);
    EXPECT_FLOAT_EQ(banner.min.y, AdOverlay::kBottomMargin);
    const HudRect narrow = AdOverlay::BottomCentre({600, 1920}, AdOverlay::kMrecSize);
    EXPECT_FLOAT_EQ(narrow.min.x, 0.0f);
    EXPECT_FLOAT_EQ(narrow.size.x, 600.0f);
}

// The comparisons are strict and must hold on both axes, so rectangles that merely share an edge
// do not overlap: spans 0 to 10 and 10 to 20 fail at 10 < 10.
bool Overlap(const HudRect& a, const HudRect& b) {
    return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

// Climbs the parent chain by address, starting at the parent, so an object is not inside itself.
// The root's null parent ends the climb.
bool Inside(const GameObject& object, const GameObject& ancestor) {
    for (const GameObject* up = object.transform.parent(); up; up = up->transform.parent()) {
        if (up == &ancestor) {
            return true;
        }
    }
    return false;
}

class LevelOnePopups : public testing::LevelOneFixture {};

TEST_F(LevelOnePopups, popupsWithAnMrecKeepTheirControlsClearOfIt) {
    const AdSettingsResult settings =
        LoadAdSettings(std::filesystem::path(DEPOT_SOURCE_ASSETS) / "settings.json");
    ASSERT_TRUE(settings.settings) << settings.error;
    // Configured before Open(), so that the level already starts with these settings.
    SimulatedAdServices::Of(engine_.ads()).Configure(*settings.settings, {});
    // A fatal failure inside Open() returns from Open() alone; the wrapper ends this test too,
    // before scene_ is used below.
    ASSERT_NO_FATAL_FAILURE(Open());
    const glm::vec2 windows[] = {{1080, 1920}, {720, 1280}, {1080, 2400}, {1920, 1080}};
    std::vector<std::string> popups;
    for (const auto& object : scene_->objects()) {
        // Nothing here asks whether the popup is open, so a closed one has its layout checked as
        // well.
        if (!object->GetComponent<EnableMediationMRec>()) {
            continue;
        }
        popups.push_back(object->Path());
        for (const glm::vec2 window : windows) {
            const HudLayout layout(window);
            // The MREC is placed on the canvas rather than in the window's pixels, to be in the
            // same units as RectOf().
            const HudRect mrec = AdOverlay::MrecPlace(layout.canvasSize());
            for (const auto& control : scene_->objects()) {
                if (control->GetComponent<Button>() && Inside(*control, *object)) {
                    EXPECT_FALSE(Overlap(layout.RectOf(*control), mrec))
                        << control->Path() << " in a window of " << window.x << " x " << window.y;
                }
            }
        }
    }
    // The loop above would pass without a single check if no object had the component, so the
    // popups known to carry one are looked up by path.
    for (const std::string popup :
         {"HUD/Refill Fuel", "HUD/Courier Upgrades", "HUD/Worker Upgrades"}) {
        EXPECT_NE(std::find(popups.begin(), popups.end(), popup), popups.end()) << popup;
    }

    Run(10.0);  // the ads are ready
    const SimulatedAdViews& mrecs =
        SimulatedAdServices::Of(engine_.ads()).simulatedMediation().mrecs();
    // Captures the views by reference and looks at them afresh on each call, so the same lambda
    // serves before and after the popup closes.
    const auto anyOnScreen = [&mrecs] {
        return std::any_of(mrecs.views().begin(), mrecs.views().end(),
                           [](const auto& view) { return view.second.onScreen(); });
    };
    // No frame runs between SetActive() and the check, so the MREC must appear, and below
    // disappear, within the call itself.
    Find("HUD/Refill Fuel").SetActive(true);
    EXPECT_TRUE(anyOnScreen()) << "the refill popup shows an MREC while open";
    Find("HUD/Refill Fuel").SetActive(false);
    EXPECT_FALSE(anyOnScreen());
}

// The view that world labels keep clear of: the banner, and while a popup is open its MREC.
TEST_F(LevelOnePopups, theViewOnScreenIsTheBannerOrThePopupsMrec) {
    const AdSettingsResult settings =
        LoadAdSettings(std::filesystem::path(DEPOT_SOURCE_ASSETS) / "settings.json");
    ASSERT_TRUE(settings.settings) << settings.error;
    SimulatedAdServices& ads = SimulatedAdServices::Of(engine_.ads());
    ads.Configure(*settings.settings, {});
    ASSERT_NO_FATAL_FAILURE(Open());
    const HudLayout layout({540, 960});
    Run(10.0);  // the ads are ready
    // With the popup not yet opened, the banner is the view reported. It is an optional, hence the
    // ASSERT before it is dereferenced.
    const auto banner = AdOverlay::ViewOnScreen(ads, layout);
    ASSERT_TRUE(banner);
    EXPECT_EQ(std::string(banner->text), "Test banner");
    EXPECT_EQ(banner->place.min,
              AdOverlay::BottomCentre(layout.canvasSize(), AdOverlay::kBannerSize).min);
    // Opening the popup must change the answer from banner to MREC at once, again without a frame
    // in between.
    Find("HUD/Refill Fuel").SetActive(true);
    const auto mrec = AdOverlay::ViewOnScreen(ads, layout);
    ASSERT_TRUE(mrec);
    EXPECT_EQ(std::string(mrec->text), "Test MREC");
    EXPECT_EQ(mrec->place.min, AdOverlay::MrecPlace(layout.canvasSize()).min);
}

}  // namespace
}  // namespace depot
