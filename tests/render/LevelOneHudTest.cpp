// Where level 1's HUD draws things, through the same layout the window uses: the floating money
// text over the courier where he was paid, with its amount from the start, rising and fading;
// the level-up popup's controls clear of the banner and the MREC at every window shape; a fully
// opened depot drawn in few batches.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/vec2.hpp>

#include "game/core/RewardTextManager.h"
#include "game/core/SaveKeys.h"
#include "platform/scene/Camera.h"
#include "platform/ui/Button.h"
#include "render/AdOverlay.h"
#include "render/Batcher.h"
#include "render/HudLayout.h"
#include "render/MotionTracker.h"
#include "support/LevelOneFixture.h"

namespace depot {
namespace {

// Opens the whole level and measures where its HUD lands for many window shapes, without drawing
// anything. Rects come from the layout and the ad places from the same canvas size, so both are in
// canvas units with y up and can be compared directly. Tests that need a certain progress write it
// to the store before they open the level, then advance time and read the scene. The last test
// counts batches instead of positions.
class LevelOneHud : public testing::LevelOneFixture {
  protected:
    // Gives null for several texts as well as for none, so a payment that made two texts fails the
    // caller's null check instead of passing on one of them.
    RewardTextManager* OnlyRewardText() {
        const auto texts = scene_->FindObjectsOfType<RewardTextManager>();
        return texts.size() == 1 ? texts.front() : nullptr;
    }
};

// The comparisons are strict, so rects that only share an edge do not overlap: one ending at x 100
// and one starting at x 100 are apart.
bool Overlap(const HudRect& a, const HudRect& b) {
    return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

TEST_F(LevelOneHud, moneyTextShowsItsAmountOverThePaidCourierThenRisesAndFades) {
    store().SetInt(keys::kUnlockedPort, 1);
    Open();
    Frame();
    gameManager_->AddMoney(5, true);

    RewardTextManager* reward = OnlyRewardText();
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->amountText->text, "$5") << "the amount shows before its first frame";

    const Camera* camera = Camera::Main(*scene_);
    // The expected point is taken before more time runs, since the text must stay where the
    // payment happened.
    const glm::vec3 over = courier_->transform().position() + glm::vec3{-0.1f, 2.0f, 0.0f};
    // The two canvases differ, about 1080 by 2337 and 1440 by 1920, so one fixed canvas position
    // could not be right for both. The same text must be placed anew for each layout.
    for (const glm::vec2 shape : {glm::vec2{390.0f, 844.0f}, glm::vec2{768.0f, 1024.0f}}) {
        const HudLayout other(shape);
        const glm::vec2 expected = glm::vec2(camera->WorldToScreenPoint(over, other.canvasSize()));
        const glm::vec2 drawnAt = other.RectOf(reward->gameObject()).centre();
        EXPECT_NEAR(drawnAt.x, expected.x, 1.0f) << "on a window of " << shape.x;
        EXPECT_NEAR(drawnAt.y, expected.y, 1.0f) << "on a window of " << shape.x;
    }
    const HudLayout layout(glm::vec2{540.0f, 960.0f});
    const glm::vec2 expected = glm::vec2(camera->WorldToScreenPoint(over, layout.canvasSize()));
    const glm::vec2 drawnAt = layout.RectOf(reward->gameObject()).centre();
    EXPECT_NEAR(drawnAt.x, expected.x, 1.0f);
    EXPECT_NEAR(drawnAt.y, expected.y, 1.0f);
    ASSERT_TRUE(layout.canvas().Contains(drawnAt));

    Run(1.0);
    const glm::vec2 later = layout.RectOf(reward->gameObject()).centre();
    EXPECT_NEAR(later.x, drawnAt.x, 0.5f);
    EXPECT_GT(later.y, drawnAt.y + 50.0f) << "it rises";
    // The text is still fully opaque after one second, and below half opacity after 1.7 seconds,
    // so rising and fading are separate phases.
    EXPECT_FLOAT_EQ(reward->amountText->color.w, 1.0f);
    Run(0.7);
    EXPECT_LT(reward->amountText->color.w, 0.5f) << "it fades before it goes";
}

TEST_F(LevelOneHud, levelUpPopupControlsStayClearOfTheBannerAndMrecAtEveryWindowShape) {
    Open();
    GameObject& popup = Find("Level Up Popup");
    std::vector<const GameObject*> controls;
    for (const Button* button : scene_->FindObjectsOfType<Button>()) {
        // Climbs from the button to the root, so a button at any depth under the popup counts. The
        // break keeps it from being added twice.
        for (const GameObject* up = &button->gameObject(); up; up = up->transform.parent()) {
            if (up == &popup) {
                controls.push_back(&button->gameObject());
                break;
            }
        }
    }
    // Without this count, an empty list would let the loops below pass with nothing checked.
    ASSERT_EQ(controls.size(), 2u);
    const glm::vec2 shapes[] = {{540, 960},   {1080, 1920}, {720, 1280}, {600, 1400},
                                {1440, 3120}, {1280, 720},  {1024, 768}, {800, 800}};
    for (const glm::vec2 shape : shapes) {
        const HudLayout layout(shape);
        const HudRect mrec = AdOverlay::MrecPlace(layout.canvasSize());
        const HudRect banner = AdOverlay::BottomCentre(layout.canvasSize(), AdOverlay::kBannerSize);
        for (const GameObject* control : controls) {
            const HudRect rect = layout.RectOf(*control);
            const std::string where = control->Path() + " at " + std::to_string(shape.x) + " x " +
                                      std::to_string(shape.y);
            EXPECT_FALSE(Overlap(rect, mrec)) << where << " is under the MREC";
            EXPECT_FALSE(Overlap(rect, banner)) << where << " is under the banner";
            // A rect lies within the canvas exactly when its two opposite corners do, so these two
            // are enough.
            EXPECT_TRUE(layout.canvas().Contains(rect.min) && layout.canvas().Contains(rect.max()))
                << where << " leaves the screen";
        }
    }
}

// The MREC of a popup stays clear of where the thumb steers and of the HUD's own controls.
TEST_F(LevelOneHud, mrecLeavesTheJoystickAreaAndTheHudControlsFreeAtEveryWindowShape) {
    Open();
    const char* const controls[] = {"HUD/Joystick",
                                    "Tasks Button",
                                    "Daily Button",
                                    "Boost Offers",
                                    "HUD/Money Panel",
                                    "HUD/Fuel Gauge",
                                    "Progress HUD/Level Label",
                                    "Progress HUD/Exp Slider"};
    const glm::vec2 shapes[] = {{540, 960},  {390, 844},   {360, 800},  {412, 915},
                                {768, 1024}, {1080, 1920}, {1280, 720}, {800, 800}};
    for (const glm::vec2 shape : shapes) {
        const HudLayout layout(shape);
        // The place is worked out anew for each shape because the canvas size changes with it: 360
        // by 800 gives 1080 by 2400, but 1280 by 720 is about 3413 by 1920.
        const HudRect mrec = AdOverlay::MrecPlace(layout.canvasSize());
        for (const char* control : controls) {
            EXPECT_FALSE(Overlap(layout.RectOf(Find(control)), mrec))
                << control << " is under the MREC at " << shape.x << " x " << shape.y;
        }
    }
}

// On a narrow or a squarer phone the HUD's corners follow the window's: the wallet, the level
// badge, the fuel gauge and the buttons beside them never overlap and never leave the screen.
TEST_F(LevelOneHud, topControlsKeepApartAndOnScreenOnNarrowAndSquarerPhones) {
    Open();
    const char* const controls[] = {"HUD/Money Panel", "HUD/Coin", "HUD/Fuel Gauge",
                                    "Progress HUD/Level Label", "Progress HUD/Exp Slider"};
    const glm::vec2 shapes[] = {{360, 800}, {390, 844}, {412, 915}, {768, 1024}, {540, 960}};
    for (const glm::vec2 shape : shapes) {
        const HudLayout layout(shape);
        const std::string at = " at " + std::to_string(shape.x) + " x " + std::to_string(shape.y);
        for (const char* control : controls) {
            const HudRect rect = layout.RectOf(Find(control));
            EXPECT_TRUE(layout.canvas().Contains(rect.min) && layout.canvas().Contains(rect.max()))
                << control << " leaves the screen" << at;
            // The limit is measured from the canvas top, not from the reference height. At 360 by
            // 800 the canvas is 2400 high, so the top edge must reach 2250; a control laid out for
            // a height of 1920 would fail.
            EXPECT_GE(rect.max().y, layout.canvasSize().y - 150.0f)
                << control << " is not at the top of the window" << at;
            for (const char* other : controls) {
                // The coin is drawn on the money panel, so pairs with the panel are left out.
                // Comparing the pointers below is enough to skip a control's own pair, as both
                // loops walk the same array.
                const bool walletOnItsPanel = std::string(other) == "HUD/Money Panel" ||
                                              std::string(control) == "HUD/Money Panel";
                if (other != control && !walletOnItsPanel) {
                    EXPECT_FALSE(Overlap(rect, layout.RectOf(Find(other))))
                        << control << " overlaps " << other << at;
                }
            }
        }
        // The money text is not in the list above, so its distance to the gauge is checked on its
        // own.
        EXPECT_FALSE(
            Overlap(layout.RectOf(Find("HUD/Money Text")), layout.RectOf(Find("HUD/Fuel Gauge"))))
            << at;
    }
}

// Hundreds of meshes, a few batches: the world's draw calls do not grow with the depot, and the
// HUD adds its own handful.
TEST_F(LevelOneHud, aFullyOpenedDepotIsDrawnInFewBatches) {
    // Progress goes into the store before the level opens, so that it starts with the port and
    // machines already unlocked.
    store().SetString(keys::kUserStatus, keys::kOld);
    store().SetString(keys::kTutorial, keys::kCompleted);
    store().SetInt(keys::kUnlockedPort, 5);
    for (const char* machine : {"Egg Machine", "Apple Machine", "Gold Machine", "Meat Machine"}) {
        store().SetString(machine, keys::kUnlocked);
    }
    Open();
    Run(30.0);
    Batcher batcher;
    MotionTracker motion;
    batcher.Collect(*scene_, motion, scene_->time());
    Run(0.5);
    // The counts are read after this second collection, when the motion tracker has seen the scene
    // at two moments half a second apart.
    batcher.Collect(*scene_, motion, scene_->time());
    // The lower limit keeps the batch limit meaningful, since an almost empty scene would also
    // need few batches. Over 300 instances in at most 30 batches is more than ten each on average.
    EXPECT_GT(batcher.instanceCount(), 300u);
    EXPECT_LE(batcher.batchCount(), 30) << "well within 50 draw calls a frame with the HUD";
}

}  // namespace
}  // namespace depot
