// Tests of the HUD's clickable areas: presses on them are the HUD's, releases on them click.
#include "render/HudHitAreas.h"

#include <gtest/gtest.h>

namespace depot {
namespace {

// Follows a pointer press from start to end over clickable rectangles. Adding an area pairs a
// position and size with an action; a press reports whether an area took it, and the release
// returns the action, for the caller to run, only if it ends on that same area.
TEST(HudHitAreas, clicksWhenThePressEndsOnTheAreaItStartedOn) {
    HudHitAreas hits;
    int clicks = 0;
    hits.Add({{10, 10}, {100, 50}}, [&clicks] { ++clicks; });
    ASSERT_TRUE(hits.Press({20, 20}));
    // The area runs from 10 to 110 across and from 10 to 60 down, so this point is still inside.
    auto click = hits.Release({90, 50});
    ASSERT_TRUE(click.has_value());
    (*click)();
    EXPECT_EQ(clicks, 1);
}

TEST(HudHitAreas, leavesPressesOffEveryAreaToTheGame) {
    HudHitAreas hits;
    hits.Add({{10, 10}, {100, 50}}, [] {});
    EXPECT_FALSE(hits.Press({200, 200}));
    EXPECT_FALSE(hits.Release({20, 20}).has_value());
}

TEST(HudHitAreas, doesNotClickWhenThePressSlidesOffTheArea) {
    HudHitAreas hits;
    hits.Add({{10, 10}, {100, 50}}, [] {});
    ASSERT_TRUE(hits.Press({20, 20}));
    EXPECT_FALSE(hits.Release({300, 20}).has_value());
    EXPECT_FALSE(hits.pressing());
}

TEST(HudHitAreas, givesTheClickToTheAreaOnTopAndKeepsAPressAcrossFrames) {
    HudHitAreas hits;
    std::string clicked;
    hits.Add({{0, 0}, {500, 500}}, [&clicked] { clicked = "panel button"; });
    hits.Add({{100, 100}, {50, 50}}, [&clicked] { clicked = "close"; });
    ASSERT_TRUE(hits.Press({120, 120}));
    // No area is added again before the release, so the click must come from what the press
    // remembered. Both areas contain the press point, and the one added later wins.
    hits.BeginFrame();  // the next frame draws its areas anew
    auto click = hits.Release({125, 125});
    ASSERT_TRUE(click.has_value());
    (*click)();
    EXPECT_EQ(clicked, "close");
}

}  // namespace
}  // namespace depot
