// The world labels' layout: a block kept whole on the window, moved clear of a HUD control or
// hidden under it, the farther of two touching blocks fading out; and, on a depot after 30
// minutes of autopilot play, no shown label under a HUD control, over another label or cut at
// the window's edge at three phone shapes, with the camera framed for each.
#include "render/WorldLabels.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Autopilot.h"
#include "platform/scene/Camera.h"
#include "platform/ui/Text.h"
#include "render/CameraFit.h"
#include "support/LevelOneFixture.h"
#include "support/SceneFixture.h"

namespace depot {
namespace {

// Checks where WorldLabels puts its blocks, first with single signs before a fixed camera, then on
// the real level. Layout takes the scene, the window's layout, the HUD rectangles to avoid, a text
// measure and the seconds passed; its results are read from blocks(): placed says whether a block
// found room, rect where it is, alpha how far it has faded. Placement is settled within the call,
// while the fade needs time to pass. Rectangles that only share an edge do not overlap here, so
// labels may sit flush against each other or a control.
bool Overlap(const HudRect& a, const HudRect& b) {
    return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

// A rectangle flush with the window's edge still counts as inside.
bool Inside(const HudRect& rect, glm::vec2 window) {
    return rect.min.x >= 0.0f && rect.min.y >= 0.0f && rect.max().x <= window.x &&
           rect.max().y <= window.y;
}

// DejaVu Sans Bold is about this wide and tall per point; the layout works with any measure.
glm::vec2 Measure(const Text& text, float points) {
    std::size_t widest = 0;
    std::size_t lines = 1;
    std::size_t run = 0;
    for (const char c : text.text) {
        if (c == '\n') {
            ++lines;
            run = 0;
        } else {
            // Updated at every character, so a last line without a line break counts too. Bytes
            // are counted, so a character of several bytes measures wider.
            widest = std::max(widest, ++run);
        }
    }
    // "400" at 40 points gives 0.62 * 40 * 3 = 74.4 wide and 1.2 * 40 = 48 high. An empty text has
    // no width but is one line high.
    return {0.62f * points * static_cast<float>(widest), 1.2f * points * static_cast<float>(lines)};
}

// A scene with one camera 10 m up and 10 m back, pitched down 45 degrees, so it looks straight at
// the world's origin and a sign there stands in the middle of the window.
class WorldLabelsScene : public testing::SceneFixture {
  protected:
    WorldLabelsScene() {
        GameObject& eye = Object("Camera", {0.0f, 10.0f, -10.0f});
        eye.transform.SetLocalEulerAngles({45.0f, 0.0f, 0.0f});
        eye.AddComponent<Camera>();
    }
    // A priced sign at a world point, alone in its own group.
    GameObject& Sign(const std::string& name, glm::vec3 at, const std::string& text) {
        // The text is a child of the group: blocks are looked up by the group, and a test moves
        // the sign through this first child.
        GameObject& group = Object(name, at);
        GameObject& label = Object(name + "/Price", at, &group);
        label.AddComponent<Text>().text = text;
        label.GetComponent<Text>()->fontSize = 40.0f;
        return group;
    }
    // Null when the group has no block. The pointer leads into the labels' own list, so look it up
    // again after each Layout.
    const WorldLabels::Block* BlockOf(const WorldLabels& labels, const GameObject& group) {
        for (const WorldLabels::Block& block : labels.blocks()) {
            if (block.group == &group) {
                return &block;
            }
        }
        return nullptr;
    }
    const HudLayout layout_{glm::vec2{540.0f, 960.0f}};
};

TEST_F(WorldLabelsScene, theNearerOfTwoTouchingBlocksStaysAndTheFartherFadesOut) {
    const GameObject& near = Sign("Near", {0.0f, 0.0f, 0.0f}, "400");
    // About 14.4 m from the camera against 14.1 m for the other, and close enough on the window
    // for the two texts to touch.
    const GameObject& far = Sign("Far", {0.1f, 0.0f, 0.3f}, "MAX");
    WorldLabels labels;
    // Half a second of frames lets the fade finish; after a single one alpha could still be in
    // between.
    for (int frame = 0; frame < 30; ++frame) {
        labels.Layout(scene(), layout_, {}, Measure, 1.0f / 60.0f);
    }
    // A block that lost its place stays in the list, so both must be found.
    ASSERT_NE(BlockOf(labels, near), nullptr);
    ASSERT_NE(BlockOf(labels, far), nullptr);
    EXPECT_TRUE(BlockOf(labels, near)->placed);
    EXPECT_FLOAT_EQ(BlockOf(labels, near)->alpha, 1.0f);
    EXPECT_FALSE(BlockOf(labels, far)->placed);
    EXPECT_FLOAT_EQ(BlockOf(labels, far)->alpha, 0.0f);
}

TEST_F(WorldLabelsScene, aBlockMovesClearOfAHudControlItTouchesOrHidesUnderABigOne) {
    const GameObject& sign = Sign("Sign", {0.0f, 0.0f, 0.0f}, "CAR + 80");
    WorldLabels labels;
    labels.Layout(scene(), layout_, {}, Measure, 0.0f);
    // A copy, because the next Layout places the block anew.
    const HudRect free = BlockOf(labels, sign)->rect;

    // Covers the block's left end from 60% of its height downwards, so a short move up is enough
    // to clear it.
    const HudRect corner{free.min + glm::vec2(0.0f, 0.6f * free.size.y), {40.0f, 40.0f}};
    labels.Layout(scene(), layout_, {corner}, Measure, 0.0f);
    const WorldLabels::Block& moved = *BlockOf(labels, sign);
    EXPECT_TRUE(moved.placed);
    EXPECT_FALSE(Overlap(moved.rect, corner));
    // The block must stay near its object, within one and a half of its own heights.
    EXPECT_LE(std::abs(moved.rect.centre().y - free.centre().y), 1.5f * free.size.y);

    // Covers the whole window, so no move can clear it.
    const HudRect panel{{0.0f, 0.0f}, {540.0f, 960.0f}};
    labels.Layout(scene(), layout_, {panel}, Measure, 0.0f);
    EXPECT_FALSE(BlockOf(labels, sign)->placed) << "a full-screen panel hides the world's labels";
}

TEST_F(WorldLabelsScene, aBlockAtTheWindowsEdgeIsMovedInsideAndOneOffTheWindowIsNotShown) {
    GameObject& sign = Sign("Edge", {0.0f, 0.0f, 0.0f}, "CAR + 80");
    GameObject& price = *sign.transform.GetChild(0);
    const Camera& camera = *Camera::Main(scene());
    WorldLabels labels;
    labels.Layout(scene(), layout_, {}, Measure, 0.0f);
    const float halfWidth = 0.5f * BlockOf(labels, sign)->rect.size.x;
    // Sideways until the sign's point is on the window but less than half its width from the edge.
    float x = 0.0f;
    // Walks left in steps of 5 cm, small enough not to leap over the strip at the edge. It stops
    // when the point is under a quarter of the block's width from the edge, where a centred block
    // would stick out by more than a quarter.
    for (;; x -= 0.05f) {
        price.transform.SetPosition({x, 0.0f, 0.0f});
        const glm::vec3 point = camera.WorldToScreenPoint({x, 0.0f, 0.0f}, layout_.canvasSize());
        if (layout_.ToWindow(glm::vec2(point)).x < 0.5f * halfWidth) {
            break;
        }
    }
    labels.Layout(scene(), layout_, {}, Measure, 0.0f);
    EXPECT_TRUE(BlockOf(labels, sign)->placed);
    EXPECT_TRUE(Inside(BlockOf(labels, sign)->rect, {540.0f, 960.0f}));

    // 20 m further left the point itself is off the window, and such a block must not be pulled
    // back in.
    price.transform.SetPosition({x - 20.0f, 0.0f, 0.0f});
    labels.Layout(scene(), layout_, {}, Measure, 0.0f);
    EXPECT_FALSE(BlockOf(labels, sign)->placed) << "its object is off the window";
}

// A frame of level 1 after 30 minutes of autopilot play (the level takes about 37), at three
// window shapes.
class PlayedDepotLabels : public testing::LevelOneFixture {};

// Zones show what they open, stations what they sell.
TEST_F(PlayedDepotLabels, zonesAndStationsCarryTheIconOfWhatTheyOpenOrSell) {
    // A fatal failure inside Open only leaves Open, so the test has to stop itself. This test
    // looks at the level as opened, without any play.
    ASSERT_NO_FATAL_FAILURE(Open());
    using Icon = WorldLabels::Icon;
    const std::pair<const char*, Icon> cases[] = {{"Egg Zone/Display", Icon::machine},
                                                  {"Gold Pad/Display", Icon::machine},
                                                  {"Port 2 Zone/Display", Icon::port},
                                                  {"Port 2 Station", Icon::port},
                                                  {"Port 1 Extras/Worker Station", Icon::worker},
                                                  {"Office Zone/Display", Icon::room},
                                                  {"Next Level Zone/Display", Icon::room},
                                                  {"Orange Line/Stock Table", Icon::none}};
    for (const auto& [path, icon] : cases) {
        EXPECT_EQ(WorldLabels::IconOf(Find(path)), icon) << path;
    }
    // Drawn from the models they name: a machine of the zone's kind, the car, the worker.
    const auto names = [this](const char* path) {
        // Keeps the order ModelsOf gives, so the comparisons below check order as well as names.
        std::vector<std::string> found;
        for (const GameObject* model : WorldLabels::ModelsOf(Find(path))) {
            found.push_back(model->name);
        }
        return found;
    };
    EXPECT_EQ(names("Egg Zone/Display"), (std::vector<std::string>{"Machine", "Egg Package"}));
    EXPECT_EQ(names("Gold Pad/Display"), (std::vector<std::string>{"Machine", "Gold Package"}));
    EXPECT_EQ(names("Port 2 Zone/Display"), std::vector<std::string>{"Car"});
    EXPECT_EQ(names("Port 2 Station"), std::vector<std::string>{"Car"});
    EXPECT_EQ(names("Port 1 Extras/Worker Station"), std::vector<std::string>{"Worker"});
    EXPECT_EQ(names("Port 1 Extras/Courier Station"), std::vector<std::string>{"Courier"});
    EXPECT_TRUE(names("Office Zone/Display").empty()) << "a room keeps its drawn sign";
}

TEST_F(PlayedDepotLabels, noShownLabelIsUnderTheHudOverAnotherOrCutAtTheEdge) {
    ASSERT_NO_FATAL_FAILURE(Open());
    std::ostringstream out;
    Autopilot autopilot(out, kFrame, 3);  // a player whose courier then stands amid the depot
    // 1800 s of game time divided by the frame's length; the autopilot acts before each frame so
    // that the frame carries out its input.
    for (int frame = 0; frame < static_cast<int>(30 * 60 / kFrame); ++frame) {
        ASSERT_TRUE(autopilot.BeforeFrame(engine_));
        ASSERT_TRUE(engine_.RunFrame(kFrame));
    }
    Scene& scene = *engine_.activeScene();
    // The sign paths looked up below belong to this level.
    ASSERT_EQ(scene.buildIndex(), 1) << "still on level 1";
    for (const glm::vec2 shape :
         {glm::vec2{540, 960}, glm::vec2{390, 844}, glm::vec2{1080, 1920}}) {
        // Layout, camera fit and labels are made afresh for each shape, so nothing carries over
        // from the one before.
        HudLayout layout(shape);
        CameraFit fit;  // the camera as it stands while the frame is drawn
        const CameraFit::Framing framing = fit.Frame(scene, shape.x / shape.y);
        // Must come before HudRects and Layout, which both work from this layout.
        layout.SetCameraShift(framing.WatchedPointShift(layout.canvasSize()));
        const std::vector<HudRect> hud = WorldLabels::HudRects(scene, layout);
        WorldLabels labels;
        // One step of a whole second, as there are no further frames in which to fade.
        labels.Layout(scene, layout, hud, Measure, 1.0f);
        const std::string at = " at " + std::to_string(shape.x) + " x " + std::to_string(shape.y);
        std::vector<std::pair<const GameObject*, HudRect>> shown;
        for (const WorldLabels::Block& block : labels.blocks()) {
            if (block.placed) {
                for (const WorldLabels::Label& label : block.labels) {
                    // Labels are gathered singly and not by block, so two labels of the same block
                    // are also checked against each other.
                    shown.emplace_back(label.object, label.rect);
                }
            }
        }
        // Without a minimum, the checks below would pass on an empty list.
        EXPECT_GE(shown.size(), 6u) << "prices, signs and car counters are shown" << at;
        for (const char* sign :
             {"Port 1 Extras/Courier Station/Sign", "Port 1 Extras/Worker Station/Sign"}) {
            const GameObject* object = &Find(sign);
            EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                                    [object](const auto& label) { return label.first == object; }))
                << "the stations side by side both read: " << sign << at;
        }
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const auto& [object, rect] = shown[i];
            EXPECT_TRUE(Inside(rect, shape)) << object->Path() << " is cut" << at;
            for (const HudRect& control : hud) {
                EXPECT_FALSE(Overlap(rect, control)) << object->Path() << " is under the HUD" << at;
            }
            // Starting after i takes each pair once and never compares a label with itself.
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                EXPECT_FALSE(Overlap(rect, shown[j].second))
                    << object->Path() << " overlaps " << shown[j].first->Path() << at;
            }
        }
    }
}

}  // namespace
}  // namespace depot
