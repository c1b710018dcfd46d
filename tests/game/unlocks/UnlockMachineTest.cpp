// The machine pay zone: payment in steps by the pay-amount rule with price and wallet stored
// together, the finger and leaving pausing it, resuming after a restart, the opening timeline
// with its experience and its one event, VIP machines, and a chain of zones restoring in order
// at load, posting nothing.
#include <vector>

#include <gtest/gtest.h>

#include "game/progression/TasksManager.h"
#include "game/unlocks/PayZoneTestWorld.h"
#include "game/unlocks/UnlockMachine.h"
#include "platform/engine/Engine.h"
#include "platform/events/GameEvents.h"

namespace depot {
namespace {

using testing::Basics;
using testing::MakeObject;

// Checks one kind of pay zone by building small scenes, walking the courier into a trigger box and
// reading price, wallet and store as frames pass. The builder wires a zone to its hidden machine
// and stock table, and the fixture keeps pointers to the parts of the latest scene. A test fills
// the store before Restart when the zone should start from saved values, and sets zone fields
// after it. The first tests cover paying, pausing and resuming, the last two the opening itself,
// first when bought and then when restored through a chain of linked zones.
constexpr int kPrice = 100;

// Pointers into one built scene. They go stale when another scene replaces it, so a builder has to
// fill them again after each restart.
struct MachineZone {
    UnlockMachine* zone = nullptr;
    GameObject* machine = nullptr;
    GameObject* stockTable = nullptr;
    GameObject* display = nullptr;
    Text* label = nullptr;
};

// Builds a zone and the objects it opens. The machine and the table start hidden, so an active one
// shows that the zone opened. The name is also the store key: "Orange Machine" holds the opened
// mark and "Orange MachinePrice" the remainder. Pass shown as false for a zone that the previous
// one in a chain must reveal.
MachineZone MakeMachineZone(Scene& scene, const Basics& basics, const std::string& name,
                            glm::vec3 position, bool shown = true) {
    MachineZone parts;
    GameObject& object = MakeObject(scene, name + " Zone", position, nullptr, shown);
    testing::AddTriggerBox(object, {2.0f, 1.0f, 2.0f});
    parts.zone = &object.AddComponent<UnlockMachine>();
    parts.display = &MakeObject(scene, "Display", position, &object);
    // The label hangs under the display, so hiding the display hides the price with it.
    parts.label = &MakeObject(scene, "Price", position, parts.display).AddComponent<Text>();
    parts.machine = &MakeObject(scene, name, position + glm::vec3{0, 0, 4}, nullptr, false);
    parts.stockTable =
        &MakeObject(scene, name + " Table", position + glm::vec3{2, 0, 4}, nullptr, false);
    UnlockMachine& zone = *parts.zone;
    zone.price = kPrice;
    zone.targetMachine = parts.machine;
    zone.unlockUI = parts.display;
    // The worker position and the stock table are one object here, so the tests compare the
    // workers' list with the table.
    zone.workerPosition = parts.stockTable;
    zone.stockTable = parts.stockTable;
    zone.mover = &MakeObject(scene, name + " Mover", position, nullptr, false);
    zone.gameManager = basics.gameManager;
    zone.unlockPriceText = parts.label;
    zone.machineName = name;
    zone.player = basics.courier;
    zone.unlockMoneyTemplate = basics.bill;
    return parts;
}

// Holds the parts of the single-zone scene. Both members are overwritten by each build, so after a
// Restart they point into the new scene.
class UnlockMachineTest : public testing::PayZoneFixture {
  protected:
    // Puts the zone at the origin, the spot StandInZone walks to; the two must stay in step.
    void BuildOneZone(Scene& scene) {
        basics_ = testing::MakeBasics(scene);
        zone_ = MakeMachineZone(scene, basics_, "Orange Machine", glm::vec3{0.0f});
    }
    void StandInZone() { Walk(*basics_.courier, glm::vec3{0.0f}); }
    void Leave() { Walk(*basics_.courier, testing::kAway); }
    // The default of -1 tells a price that was never stored from a stored 0, which means fully
    // paid.
    int storedPrice() { return store().GetInt("Orange MachinePrice", -1); }

    Basics basics_;
    MachineZone zone_;
};

// The wallet starts at 150 and the price at 100, and every step takes the same amount from both,
// so their difference stays 50 down to the last step. The 23 steps at a tenth of a second take
// about 2.3 s, which fits in the 180 frames.
TEST_F(UnlockMachineTest, paysInStepsOfTheRuleStoringPriceAndWalletTogether) {
    Restart([this](Scene& s) { BuildOneZone(s); });
    ASSERT_EQ(basics_.gameManager->currentMoney, 150);
    EXPECT_EQ(zone_.label->text, "100");
    StandInZone();
    std::vector<int> prices;
    for (int frame = 0; frame < 60 * 3; ++frame) {
        Step();
        // The key appears only with the first payment, and a price is recorded only when it
        // differs from the last one, so frames spent waiting add nothing to the list.
        if (store().HasKey("Orange MachinePrice") &&
            (prices.empty() || prices.back() != storedPrice())) {
            prices.push_back(storedPrice());
        }
        // Both keys change in the same step: the wallet stays 50 above the remaining price.
        if (store().HasKey("Orange MachinePrice")) {
            ASSERT_EQ(storedMoney() - storedPrice(), 50) << "frame " << frame;
        }
    }
    // 10 while the price is above 50 (wallet above 100), then 5 down to 10, then 1.
    const std::vector<int> expected = {90, 80, 70, 60, 50, 45, 40, 35, 30, 25, 20, 15,
                                       10, 9,  8,  7,  6,  5,  4,  3,  2,  1,  0};
    EXPECT_EQ(prices, expected);
    EXPECT_EQ(basics_.gameManager->currentMoney, 50);
    EXPECT_EQ(basics_.gameManager->moneyText->text, "50");
    EXPECT_EQ(zone_.label->text, "0");
}

// Nothing is paid after 0.05 s, and one step of 10 after 0.12 s. The pressed second has room for
// about ten steps, yet price and wallet stay at 90 and 140. After the release 0.15 s is enough for
// one more step, but not for two.
TEST_F(UnlockMachineTest, stepsComeATenthOfASecondApartAndTheFingerHoldsThemBack) {
    Restart([this](Scene& s) { BuildOneZone(s); });
    StandInZone();
    RunSeconds(0.05);
    EXPECT_EQ(zone_.zone->price, 100);
    RunSeconds(0.07);
    EXPECT_EQ(zone_.zone->price, 90);
    input().PressPointer();
    RunSeconds(1.0);
    EXPECT_EQ(zone_.zone->price, 90);
    EXPECT_EQ(storedMoney(), 140);
    input().ReleasePointer();
    RunSeconds(0.15);
    EXPECT_EQ(zone_.zone->price, 80);
}

// A step already waiting when the courier leaves still pays; the chain ends after it.
TEST_F(UnlockMachineTest, leavingKeepsWhatWasPaidAndARestartResumesFromIt) {
    Restart([this](Scene& s) { BuildOneZone(s); });
    StandInZone();
    RunSeconds(0.35);  // three steps paid, the fourth waiting
    Leave();
    RunSeconds(1.0);
    // Four steps of 10 in all: 100 to 70 while standing, then the waiting one to 60, which leaves
    // 150 - 40 = 110 in the wallet. The full second away would show any further step.
    EXPECT_EQ(zone_.zone->price, 60);
    EXPECT_EQ(storedMoney(), 110);
    StandInZone();
    RunSeconds(0.12);
    EXPECT_EQ(zone_.zone->price, 50);
    Leave();
    RunSeconds(1.0);
    // The waiting step takes 5, not 10, because the price it starts from is 50 and no longer above
    // it.
    EXPECT_EQ(zone_.zone->price, 45);

    Restart([this](Scene& s) { BuildOneZone(s); });
    EXPECT_EQ(zone_.zone->price, 45);
    EXPECT_EQ(zone_.label->text, "45");
    // Price and wallet come back as a matching pair, 45 and 95, still 50 apart.
    EXPECT_EQ(basics_.gameManager->currentMoney, 95);
    StandInZone();
    RunSeconds(0.12);
    EXPECT_EQ(zone_.zone->price, 40);
}

// Follows one purchase from its last coin to the closed zone. Display, event and experience are
// checked in the frame of the last payment, machine and table at later times counted from that
// frame.
TEST_F(UnlockMachineTest, finalStepGrantsExperienceAtOnceAndShowsMachineThenStockTable) {
    store().SetString(keys::kUserStatus, "old");
    store().SetInt(keys::kCurrentMoney, 1000);
    store().SetInt(keys::kPlayLevel, 1);  // needs 6, so the grant shows as experience
    Restart([this](Scene& s) { BuildOneZone(s); });
    // Lowered only after the scene has started, so the event's price can be told apart: one coin
    // is paid, but the event must carry the scene's 100.
    zone_.zone->price = 1;
    StandInZone();
    // Stops in the very frame that pays the last coin, which makes it time zero for the waits
    // below.
    while (zone_.zone->price > 0) {
        Step();
    }
    EXPECT_FALSE(zone_.display->activeSelf());
    // One event, with the scene's full price and the wallet after the last step.
    const auto& posted = engine().events().events();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].kind, GameEventKind::zoneOpened);
    // The event carries the name of the zone's object, not the machine name used as the store key.
    EXPECT_EQ(posted[0].name, "Orange Machine Zone");
    EXPECT_EQ(posted[0].price, kPrice);
    EXPECT_EQ(posted[0].wallet, 999);
    EXPECT_EQ(TasksManager::CurrentPlayExp(), 3);
    EXPECT_FALSE(zone_.machine->activeSelf());
    // The machine is still hidden at 0.45 s and shown by 0.55 s. The table is hidden at 0.55 s and
    // shown by 0.75 s.
    RunSeconds(0.45);
    EXPECT_FALSE(zone_.machine->activeSelf());
    // The opened mark is written when the machine appears, not when the last coin is paid.
    EXPECT_FALSE(store().HasKey("Orange Machine"));
    RunSeconds(0.1);
    EXPECT_TRUE(zone_.machine->activeSelf());
    EXPECT_EQ(store().GetString("Orange Machine", ""), "Unlocked");
    EXPECT_FALSE(zone_.stockTable->activeSelf());
    RunSeconds(0.2);
    EXPECT_TRUE(zone_.stockTable->activeSelf());
    EXPECT_FALSE(zone_.zone->enabled);
    ASSERT_EQ(basics_.gameManager->activeMachines.size(), 1u);
    EXPECT_EQ(basics_.gameManager->activeMachines[0], ObjectRef(zone_.stockTable));
}

// Only the first zone is active in the scene, so gold and egg can appear only if each restored
// zone reveals the next. Egg has a stored remainder but no opened mark, so the chain must stop
// there and offer it for 40.
TEST_F(UnlockMachineTest,
       restoredChainReopensInOrderWithoutExperienceAndVipStaysOffTheWorkersList) {
    store().SetString("Orange Machine", "Unlocked");
    store().SetString("Gold Machine", "Unlocked");
    store().SetInt("Egg MachinePrice", 40);
    // Declared outside the builder, which fills them by reference, so the checks can use them
    // after the restart.
    MachineZone orange, gold, egg;
    GameObject *oldSeparator = nullptr, *area = nullptr, *newSeparator = nullptr;
    Restart([&](Scene& s) {
        basics_ = testing::MakeBasics(s);
        orange = MakeMachineZone(s, basics_, "Orange Machine", {0, 0, 0});
        gold = MakeMachineZone(s, basics_, "Gold Machine", {10, 0, 0}, false);
        egg = MakeMachineZone(s, basics_, "Egg Machine", {20, 0, 0}, false);
        // The links come after all three zones are made, because each one needs the next zone's
        // object.
        orange.zone->nextMachineAvailable = true;
        orange.zone->nextMachine = &gold.zone->gameObject();
        gold.zone->vipMachine = true;
        gold.zone->nextMachineAvailable = true;
        gold.zone->nextMachine = &egg.zone->gameObject();
        gold.zone->expand = true;
        gold.zone->newSeperatorAvailable = true;
        oldSeparator = &MakeObject(s, "Separator", {15, 0, 0});
        area = &MakeObject(s, "Back Hall", {15, 0, 20}, nullptr, false);
        newSeparator = &MakeObject(s, "Back Separator", {15, 0, 30}, nullptr, false);
        gold.zone->seperationObject = oldSeparator;
        gold.zone->nextArea = area;
        gold.zone->newSeperator = newSeparator;
    });
    Step(3);
    EXPECT_TRUE(orange.machine->activeSelf());
    EXPECT_TRUE(gold.machine->activeSelf());
    EXPECT_EQ(orange.label->text, "");  // an opened zone never shows its price
    // Opening gold with its expand flag swaps the old separator for the new area and its
    // separator, also on a restore.
    EXPECT_FALSE(oldSeparator->activeSelf());
    EXPECT_TRUE(area->activeSelf());
    EXPECT_TRUE(newSeparator->activeSelf());
    EXPECT_TRUE(egg.zone->gameObject().activeSelf());
    EXPECT_EQ(egg.label->text, "40");
    EXPECT_FALSE(egg.machine->activeSelf());
    RunSeconds(0.3);
    // Gold's table does appear, so its absence from the workers' list below comes from the VIP
    // flag and not from a table still waiting to open.
    EXPECT_TRUE(gold.stockTable->activeSelf());
    const std::vector<ObjectRef> workersList = {orange.stockTable};  // the VIP one is left out
    EXPECT_EQ(basics_.gameManager->activeMachines, workersList);
    EXPECT_EQ(TasksManager::CurrentPlayExp(), 0);
    EXPECT_EQ(TasksManager::CurrentPlayLv(), 0);
    EXPECT_TRUE(engine().events().events().empty()) << "a restored zone was not bought now";
}

}  // namespace
}  // namespace depot
