// The office and gift-room pay zones: the office takes exactly one unit per step, with a finger
// on the screen too, rises to height 1 and is marked open, and rises again after a restart;
// the gift room's zone opens its door at once when bought, while after a restart the door waits
// for its countdown and the video pad is shown; a half-paid gift room keeps its remainder.
#include <vector>

#include <gtest/gtest.h>

#include "game/boosts/BonusManager.h"
#include "game/unlocks/PayZoneTestWorld.h"
#include "game/unlocks/UnlockBonus.h"
#include "game/unlocks/UnlockOffice.h"
#include "platform/scene/Animator.h"

namespace depot {
namespace {

using testing::MakeObject;

// Build puts an office zone and a gift-room zone into one scene, and Open loads that world into
// the running engine. The store outlives the scene, so a second Open within a test acts as a
// restart and shows what was saved. Stored keys are set before Open, while Fund comes after it
// because it writes into the game manager that Open has just built. Each Open also replaces the
// fixture's pointers, so values to compare across a restart are copied first.
constexpr glm::vec3 kOfficeZone{0.0f, 0.0f, 0.0f};
constexpr glm::vec3 kOfficeHidden{0.0f, -3.0f, 6.0f};
// Ten units from the office zone, with boxes 2 wide, so a courier standing on one zone does not
// touch the other.
constexpr glm::vec3 kRoomZone{10.0f, 0.0f, 0.0f};
constexpr int kOfficePrice = 5;
constexpr int kRoomPrice = 40;
constexpr float kFirstDoorSeconds = 6.0f;

class OfficeAndGiftRoomZonesTest : public testing::PayZoneFixture {
  protected:
    // Sets every field to its unpaid starting value, so whatever differs after a reopening was
    // brought back by the components from the store.
    void Build(Scene& scene) {
        basics_ = testing::MakeBasics(scene);
        GameObject& officeZone = MakeObject(scene, "Office Zone", kOfficeZone);
        testing::AddTriggerBox(officeZone, {2.0f, 1.0f, 2.0f});
        office_ = &officeZone.AddComponent<UnlockOffice>();
        office_->price = kOfficePrice;
        // Starts inactive, so finding it active after Open proves that the zone itself put its
        // display up.
        office_->unlockUI = &MakeObject(scene, "Office Display", kOfficeZone, &officeZone, false);
        office_->unlockPriceText =
            &MakeObject(scene, "Price", kOfficeZone, office_->unlockUI.get()).AddComponent<Text>();
        office_->officeManager = &MakeObject(scene, "Office", kOfficeHidden);
        office_->gameManager = basics_.gameManager;
        // Doubles as the store key: the tests read the opened mark under this very name and the
        // remaining price under keys::OfficePrice of it.
        office_->officeName = "Office 1";

        // The room starts hidden, and its BonusManager with it, until the zone shows it.
        GameObject& room = MakeObject(scene, "Gift Room", {20.0f, 0.0f, 0.0f}, nullptr, false);
        room_ = &room.AddComponent<BonusManager>();
        room_->doorAnimator = &MakeObject(scene, "Door").AddComponent<Animator>();
        room_->doorTimeLeft = kFirstDoorSeconds;
        room_->doorTimeText = &MakeObject(scene, "Door Label").AddComponent<Text>();
        pad_ = &MakeObject(scene, "Gift Pad", {}, nullptr, false);
        GameObject& roomZone = MakeObject(scene, "Gift Room Zone", kRoomZone);
        testing::AddTriggerBox(roomZone, {2.0f, 1.0f, 2.0f});
        bonus_ = &roomZone.AddComponent<UnlockBonus>();
        bonus_->price = kRoomPrice;
        bonus_->unlockUI = &MakeObject(scene, "Room Display", kRoomZone, &roomZone);
        bonus_->gameManager = basics_.gameManager;
        bonus_->bonusManager = room_;
        bonus_->player = basics_.courier;
        bonus_->unlockMoneyTemplate = basics_.bill;
        bonus_->nextMachine = &MakeObject(scene, "Next Machine", {}, nullptr, false);
        bonus_->room = &room;
        bonus_->openWithRV = pad_;
    }
    void Open() {
        Restart([this](Scene& s) { Build(s); });
    }
    void Fund(int money) { basics_.gameManager->currentMoney = money; }

    testing::Basics basics_;
    UnlockOffice* office_ = nullptr;
    BonusManager* room_ = nullptr;
    GameObject* pad_ = nullptr;
    UnlockBonus* bonus_ = nullptr;
};

TEST_F(OfficeAndGiftRoomZonesTest, theOfficeTakesOneUnitPerStepWithTheFingerDownAndRises) {
    store().SetString(keys::kUserStatus, "old");
    Open();
    Fund(100);
    EXPECT_TRUE(office_->unlockUI->activeSelf());
    // Pressed before the walk and held through the whole loop, so a payment that waited for the
    // finger to lift would leave the price at 5.
    input().PressPointer();
    Walk(*basics_.courier, kOfficeZone);
    std::vector<int> prices;
    for (int frame = 0; frame < 8; ++frame) {
        Step();
        prices.push_back(office_->price);
    }
    // The first step after the walk takes nothing, the next five take one each, and the last two
    // show that paying stops at 0.
    EXPECT_EQ(prices, (std::vector<int>{5, 4, 3, 2, 1, 0, 0, 0})) << "one unit per frame's step";
    EXPECT_EQ(basics_.gameManager->currentMoney, 100 - kOfficePrice);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(store().GetInt(keys::OfficePrice("Office 1"), -1), 0);
    EXPECT_EQ(store().GetString("Office 1", ""), "Unlocked");
    // Only the height changes, from -3 to 1; x and z stay as placed.
    EXPECT_EQ(office_->officeManager->transform.position(),
              (glm::vec3{kOfficeHidden.x, 1.0f, kOfficeHidden.z}));
    EXPECT_FALSE(office_->unlockUI->activeSelf());
    RunSeconds(UnlockOffice::kHideAfterOpeningSeconds + 0.1);
    EXPECT_FALSE(office_->gameObject().activeSelf());
}

TEST_F(OfficeAndGiftRoomZonesTest, anOpenOfficeRisesAgainAfterARestartWithoutPaying) {
    store().SetString("Office 1", "Unlocked");
    store().SetInt(keys::kCurrentMoney, 30);
    store().SetString(keys::kUserStatus, "old");
    Open();
    EXPECT_TRUE(office_->_unlocked);
    EXPECT_FALSE(office_->unlockUI->activeSelf());
    EXPECT_EQ(office_->officeManager->transform.position().y, 1.0f);
    // Standing on an opened zone must cost nothing, so the 30 loaded from the store is still there
    // a second later.
    Walk(*basics_.courier, kOfficeZone);
    RunSeconds(1.0);
    EXPECT_EQ(basics_.gameManager->currentMoney, 30);
}

TEST_F(OfficeAndGiftRoomZonesTest, buyingTheGiftRoomOpensItsDoorAtOnceARestartPutsItOnItsTimer) {
    store().SetString(keys::kUserStatus, "old");
    Open();
    Fund(1000);
    EXPECT_FALSE(bonus_->room->activeSelf());
    Walk(*basics_.courier, kRoomZone);
    RunSeconds(3.0);
    ASSERT_TRUE(bonus_->_unlocked);
    // Open after 3 s at most, although the door was given 6 s to count down, so the purchase
    // skipped the timer.
    EXPECT_TRUE(room_->doorIsOpen);
    EXPECT_EQ(room_->doorTimeText->text, "GIFT ROOM");
    EXPECT_TRUE(bonus_->room->activeSelf());
    EXPECT_TRUE(bonus_->nextMachine->activeSelf());
    EXPECT_FALSE(bonus_->unlockUI->activeSelf());
    EXPECT_FALSE(bonus_->enabled);
    EXPECT_FALSE(pad_->activeSelf()) << "the pad comes with the first bonus";
    EXPECT_EQ(store().GetString("Bonus", ""), "Unlocked");
    EXPECT_EQ(store().GetInt(keys::BonusPrice("Bonus"), -1), 0);

    // From here on bonus_, room_ and pad_ point into the new scene, whose door has its full 6 s
    // again.
    Open();
    EXPECT_TRUE(bonus_->room->activeSelf());
    EXPECT_FALSE(room_->doorIsOpen);
    EXPECT_TRUE(room_->doorTimerIsActive);
    EXPECT_TRUE(pad_->activeSelf());
    RunSeconds(kFirstDoorSeconds + 0.1);
    EXPECT_TRUE(room_->doorIsOpen);
}

TEST_F(OfficeAndGiftRoomZonesTest, aHalfPaidGiftRoomShowsItsRemainderAfterARestart) {
    store().SetString(keys::kUserStatus, "old");
    Open();
    Fund(15);
    Walk(*basics_.courier, kRoomZone);
    RunSeconds(3.0);
    ASSERT_FALSE(bonus_->_unlocked);
    const int left = bonus_->price;
    // 40 - 15 = 25 stays due, as the zone stops when the money runs out.
    EXPECT_EQ(left, kRoomPrice - 15);
    Open();
    // Build has just set the price to 40 again, so 25 can only come from the store.
    EXPECT_EQ(bonus_->price, left);
    // Build gives this zone no price label, so the restore must also cope with a missing one.
    EXPECT_EQ(bonus_->unlockPriceText.get(), nullptr);
    EXPECT_FALSE(room_->doorIsOpen);
    // An unpaid room has its door neither open nor counting, unlike a bought one after a restart.
    EXPECT_FALSE(room_->doorTimerIsActive);
}

}  // namespace
}  // namespace depot
