// The floating money texts as shown: the ones up at once merge into the newest, which counts up
// to their sum; each new one sends coins to the wallet, which arrive and are gone.
#include "render/MoneyTexts.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "support/SceneFixture.h"

namespace depot {
namespace {

// Runs MoneyTexts against a bare scene: a HUD holding the wallet's coin in the top right corner,
// and payment texts the tests add as they go. MoneyTexts is driven through Update, one fixed step
// at a time, so results depend on the number of updates and not on real time. A text counts as up
// from the first Update that finds it until one that finds it inactive. The count and the coins
// run on inside one MoneyTexts object, so the order of the updates matters.
class MoneyTextsTest : public testing::SceneFixture {
  protected:
    MoneyTextsTest() {
        GameObject& hud = Object("HUD");
        GameObject& coin = Object("Coin", glm::vec3{0}, &hud);
        UiRect& rect = coin.AddComponent<UiRect>();
        rect.anchor = {1, 1};
        rect.pivot = {1, 1};
        rect.size = {80, 80};
    }
    GameObject& Paid(const std::string& reading) {
        GameObject& text = Object(std::string(MoneyTexts::kTextName), {500, 900, 0});
        text.AddComponent<Text>().text = reading;
        text.AddComponent<UiRect>().size = {200, 80};
        return text;
    }
    // Rounds up to whole frames: part of a step still costs a full Update, and zero seconds costs
    // none.
    void Show(float seconds) {
        for (float t = 0.0f; t < seconds; t += kStep) {
            money_.Update(scene(), layout_, kStep);
        }
    }
    static constexpr float kStep = 1.0f / 60.0f;
    const HudLayout layout_{glm::vec2{540.0f, 960.0f}};
    MoneyTexts money_;
};

TEST_F(MoneyTextsTest, textsUpAtOnceMergeIntoTheNewestWhichCountsUpToTheirSum) {
    GameObject& first = Paid("$1");
    money_.Update(scene(), layout_, kStep);
    EXPECT_EQ(money_.Reading(first), "$1") << "a first payment reads at once";
    // Two texts appear between the same two updates, so one Update has to merge both older texts
    // into the third: 1 + 4 + 5 = 10.
    GameObject& second = Paid("$4");
    GameObject& third = Paid("$5");
    money_.Update(scene(), layout_, kStep);
    EXPECT_TRUE(money_.Merged(first));
    EXPECT_TRUE(money_.Merged(second));
    EXPECT_FALSE(money_.Merged(third));
    EXPECT_EQ(money_.Reading(first), std::nullopt);
    EXPECT_LT(money_.shown(), 10) << "it counts up";
    Show(MoneyTexts::kCountUpSeconds + 0.05f);
    EXPECT_EQ(money_.Reading(third), "$10");

    first.SetActive(false);
    second.SetActive(false);
    third.SetActive(false);
    // The run ends only when an Update sees that no text is active.
    money_.Update(scene(), layout_, kStep);
    EXPECT_EQ(money_.shown(), 0);
    GameObject& later = Paid("$2");
    money_.Update(scene(), layout_, kStep);
    EXPECT_EQ(money_.Reading(later), "$1") << "a new run counts up from nothing";
    // Comes on top of the frame already run, so the count has its full time and one frame more.
    Show(MoneyTexts::kCountUpSeconds);
    EXPECT_EQ(money_.Reading(later), "$2");
}

TEST_F(MoneyTextsTest, eachNewTextSendsCoinsThatReachTheWalletAndAreGone) {
    Paid("$3");
    money_.Update(scene(), layout_, kStep);
    ASSERT_EQ(money_.coins().size(), static_cast<std::size_t>(MoneyTexts::kCoinsPerText));
    const glm::vec2 wallet = money_.coins().front().to;
    // In a 540 pixel wide window at half the reference scale, the 80 unit coin covers x from 500
    // to 540 and y from 0 to 40, so both bounds leave 20 pixels to spare.
    EXPECT_GT(wallet.x, 480.0f) << "the wallet's coin is at the top right";
    EXPECT_LT(wallet.y, 60.0f);
    money_.Update(scene(), layout_, kStep);
    EXPECT_EQ(money_.coins().size(), static_cast<std::size_t>(MoneyTexts::kCoinsPerText))
        << "a text sends its coins once";
    // Two updates have already run, so this stops just short of the first coin's arrival, while it
    // can still be looked at.
    Show(MoneyTexts::kCoinSeconds - 0.05f);
    ASSERT_FALSE(money_.coins().empty());
    EXPECT_LT(glm::length(money_.coins().front().Position() - wallet), 15.0f);
    // Allows two staggers for coins that set off after the first, plus 0.1 s to spare.
    Show(2.0f * MoneyTexts::kCoinStagger + 0.1f);
    EXPECT_TRUE(money_.coins().empty());
}

}  // namespace
}  // namespace depot
