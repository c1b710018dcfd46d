// Tests of the HUD layout: reference rects to window rects, and back for the pointer.
#include "render/HudLayout.h"

#include <gtest/gtest.h>

#include "platform/ui/UiRect.h"
#include "support/SceneFixture.h"

namespace depot {
namespace {

// Checks the conversion between a reference space, whose origin is bottom left with y up, and a
// window, whose origin is top left with y down. The layout picks one scale from the window size,
// and the canvas is the window divided by that scale. Rects are placed in a parent by anchor,
// pivot and offset; for scene objects the parent is found by climbing the ancestors, with the
// canvas as the last resort. Expected values are worked out by hand and compared within a
// thousandth.
void ExpectNear(glm::vec2 actual, glm::vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

// The point is the label's centre, so an 80 by 30 label needs 40 free at each side and 15 above
// and below. That turns x 10 into 40, and (530, 955) into (540 - 40, 960 - 15). A point outside
// the window is left alone, so its price does not stick to the edge.
TEST(HudLayout, aPriceNearTheEdgeMovesInsideAndOneOffScreenStaysOff) {
    const glm::vec2 window{540, 960};
    const glm::vec2 price{80, 30};
    ExpectNear(HudLayout::KeepLabelInside({200, 500}, price, window), {200, 500});
    ExpectNear(HudLayout::KeepLabelInside({10, 500}, price, window), {40, 500});
    ExpectNear(HudLayout::KeepLabelInside({530, 955}, price, window), {500, 945});
    ExpectNear(HudLayout::KeepLabelInside({-30, 500}, price, window), {-30, 500});
    // A label wider than the window stays centred on its point.
    ExpectNear(HudLayout::KeepLabelInside({270, 480}, {2000, 30}, window), {270, 480});
}

struct WindowCase {
    glm::vec2 window;
    float scale;
    glm::vec2 canvas;
};

class HudLayoutWindows : public ::testing::TestWithParam<WindowCase> {};

TEST_P(HudLayoutWindows, fitsTheWholeReferenceAndStretchesTheLongerSide) {
    const WindowCase& c = GetParam();
    const HudLayout layout(c.window);
    EXPECT_NEAR(layout.scale(), c.scale, 1e-5f);
    ExpectNear(layout.canvasSize(), c.canvas);
}

INSTANTIATE_TEST_SUITE_P(
    HudLayout, HudLayoutWindows,
    ::testing::Values(WindowCase{{540, 960}, 0.5f, {1080, 1920}},     // the default window
                      WindowCase{{1080, 1920}, 1.0f, {1080, 1920}},   // a phone at reference size
                      WindowCase{{1080, 960}, 0.5f, {2160, 1920}},    // wide: more room sideways
                      WindowCase{{540, 1200}, 0.5f, {1080, 2400}}));  // tall phone: more height

struct PlaceCase {
    const char* what;
    glm::vec2 anchor;
    glm::vec2 pivot;
    glm::vec2 offset;
    glm::vec2 expectedMin;
};

class HudLayoutPlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(HudLayoutPlace, putsThePivotAtTheAnchorPlusTheOffset) {
    const PlaceCase& c = GetParam();
    const HudRect parent{{100, 200}, {1000, 500}};
    // The minimum is the parent's minimum plus anchor times parent size plus offset, less pivot
    // times own size. For the top centre case, x is 100 + 500 - 100 = 500 and y is 200 + 500 - 30
    // - 100 = 570.
    const HudRect placed = HudLayout::Place(parent, c.anchor, c.pivot, c.offset, {200, 100});
    ExpectNear(placed.min, c.expectedMin);
    ExpectNear(placed.size, {200, 100});
}

INSTANTIATE_TEST_SUITE_P(
    HudLayout, HudLayoutPlace,
    ::testing::Values(
        PlaceCase{"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {500, 400}},
        PlaceCase{"bottom left", {0, 0}, {0, 0}, {0, 0}, {100, 200}},
        PlaceCase{"top right inside", {1, 1}, {1, 1}, {0, 0}, {900, 600}},
        PlaceCase{"top centre pushed down", {0.5f, 1}, {0.5f, 1}, {0, -30}, {500, 570}},
        PlaceCase{"hanging below the bottom", {0.5f, 0}, {0.5f, 1}, {0, 0}, {500, 100}}));

TEST(HudLayout, mapsReferencePointsToWindowPointsWithTheOriginTopLeft) {
    const HudLayout layout({540, 960});
    ExpectNear(layout.ToWindow(glm::vec2{0, 0}), {0, 960});
    ExpectNear(layout.ToWindow(glm::vec2{1080, 1920}), {540, 0});
    // Halving gives (270, 240), and the flip turns 240 up from the bottom into 960 - 240 = 720
    // down from the top.
    ExpectNear(layout.ToWindow(glm::vec2{540, 480}), {270, 720});
}

TEST(HudLayout, mapsAReferenceRectToTheWindowRectItCovers) {
    const HudLayout layout({540, 960});
    // Because y flips, the window rect's minimum comes from the top edge of the reference rect,
    // not from its own minimum: 960 - 1820 / 2 = 50.
    const HudRect window = layout.ToWindow(HudRect{{100, 1700}, {400, 120}});
    ExpectNear(window.min, {50, 50});  // its top edge is at 1820 of 1920
    ExpectNear(window.size, {200, 60});
}

TEST(HudLayout, turnsAWindowPointBackIntoTheReferencePoint) {
    // The second window has a canvas 2160 wide, so the round trip is also checked where the canvas
    // is not the reference size.
    for (const glm::vec2 window : {glm::vec2{540, 960}, glm::vec2{1080, 960}}) {
        const HudLayout layout(window);
        const glm::vec2 point{123.5f, 456.25f};
        ExpectNear(layout.ToReference(layout.ToWindow(point)), point);
    }
}

// A window of size zero would give a scale of zero, and mapping back divides by the scale. The
// scale has to stay above zero for the result to be finite.
TEST(HudLayout, survivesAWindowOfNoSize) {
    const HudLayout layout({0, 0});
    EXPECT_GT(layout.scale(), 0.0f);
    EXPECT_TRUE(std::isfinite(layout.ToReference({10, 10}).x));
}

class HudLayoutScene : public testing::SceneFixture {};

TEST_F(HudLayoutScene, placesAControlInsideItsNearestAncestorWithARect) {
    GameObject& panel = Object("Panel");
    UiRect& panelRect = panel.AddComponent<UiRect>();
    panelRect.anchor = {0.5f, 0};
    panelRect.pivot = {0.5f, 0};
    panelRect.offset = {0, 100};
    panelRect.size = {800, 400};
    GameObject& group = Object("Group", glm::vec3{0}, &panel);  // no rect of its own
    GameObject& label = Object("Label", glm::vec3{0}, &group);
    UiRect& labelRect = label.AddComponent<UiRect>();
    labelRect.anchor = {1, 1};
    labelRect.pivot = {1, 1};
    labelRect.size = {200, 50};

    const HudLayout layout({540, 960});
    const HudRect panelPlaced = layout.RectOf(panel);
    // The canvas is 1080 by 1920 here, so the panel's left edge is 540 - 400 = 140.
    ExpectNear(panelPlaced.min, {140, 100});
    const HudRect labelPlaced = layout.RectOf(label);
    // The group is passed over and the label sits in the panel's top right corner: 140 + 800 - 200
    // = 740 and 100 + 400 - 50 = 450.
    ExpectNear(labelPlaced.min, {740, 450});
    ExpectNear(labelPlaced.size, {200, 50});
}

TEST_F(HudLayoutScene, addsTheLocalPositionOfAControlCopiedAtAScreenPoint) {
    GameObject& screen = Object("Screen");
    UiRect& screenRect = screen.AddComponent<UiRect>();
    screenRect.anchor = {0, 0};
    screenRect.pivot = {0, 0};
    screenRect.size = UiRect::kReferenceSize;
    GameObject& floating = Object("Floating Text", {300, 900, 25}, &screen);
    UiRect& rect = floating.AddComponent<UiRect>();
    // The pivot keeps its default, and the centre expected below holds only while that default is
    // the middle of the rect.
    rect.anchor = {0, 0};
    rect.size = {100, 40};

    const HudRect placed = HudLayout({540, 960}).RectOf(floating);
    ExpectNear(placed.centre(), {300, 900});
}

// On a tall phone the whole-screen panels, and the whole-screen backdrops inside them, reach the
// window's edges; a moved one keeps the reference size.
TEST_F(HudLayoutScene, wholeScreenPanelsGrowWithATallWindow) {
    const auto screen = [this](const std::string& name, GameObject* parent, glm::vec2 offset) {
        GameObject& object = Object(name, glm::vec3{0}, parent);
        UiRect& rect = object.AddComponent<UiRect>();
        rect.anchor = {0.5f, 0.5f};
        rect.pivot = {0.5f, 0.5f};
        rect.offset = offset;
        rect.size = UiRect::kReferenceSize;
        return &object;
    };
    GameObject* panel = screen("Panel", nullptr, {0, 0});
    GameObject* backdrop = screen("Panel/Backdrop", panel, {0, 0});
    // An offset of just 10 is enough to keep a panel of the full reference size from being
    // stretched.
    GameObject* moved = screen("Moved", nullptr, {0, 10});
    const HudLayout layout({540, 1200});
    for (const GameObject* whole : {panel, backdrop}) {
        // The canvas is 2400 high. Without growing, a centred panel would start at (2400 - 1920) /
        // 2 = 240 instead of 0.
        ExpectNear(layout.RectOf(*whole).min, {0, 0});
        ExpectNear(layout.RectOf(*whole).size, layout.canvasSize());
    }
    ExpectNear(layout.RectOf(*moved).size, UiRect::kReferenceSize);
}

TEST_F(HudLayoutScene, givesTheCanvasForAnObjectWithoutARect) {
    GameObject& plain = Object("Plain");
    const HudLayout layout({1080, 960});
    ExpectNear(layout.RectOf(plain).size, layout.canvasSize());
}

}  // namespace
}  // namespace depot
