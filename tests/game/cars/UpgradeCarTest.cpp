// The car capacity station: its steps by the pay-amount rule on a 0.08 s timer, the finger and
// leaving pausing them, completing a step (capacity, next price, stepping off and on), finishing
// and hiding, resuming after a restart, stored steps past the end of the lists, and the next car
// taking the new capacity.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/cars/UpgradeCar.h"
#include "game/unlocks/PayZoneTestWorld.h"
#include "platform/scene/ParticleEffect.h"

namespace depot {
namespace {

using testing::MakeObject;

constexpr glm::vec3 kStationPosition{0.0f};

class UpgradeCarTest : public testing::PayZoneFixture {
  protected:
    void Build(Scene& scene, std::vector<int> capacities, std::vector<int> prices) {
        basics_ = testing::MakeBasics(scene);
        factory_ = testing::MakeFactory(scene);
        GameObject& object = MakeObject(scene, "Car Capacity Station", kStationPosition);
        testing::AddTriggerBox(object, {2.0f, 1.0f, 2.0f});
        object.AddComponent<ParticleEffect>();
        station_ = &object.AddComponent<UpgradeCar>();
        station_->gameManager = basics_.gameManager;
        station_->carCapacityList = std::move(capacities);
        station_->upgradePriceList = std::move(prices);
        station_->upgradePriceText =
            &MakeObject(scene, "Price", kStationPosition, &object).AddComponent<Text>();
        station_->player = basics_.courier;
        station_->unlockMoneyTemplate = basics_.bill;
        // The number selects which capacity of the factory is changed, here port1Max, and ends the
        // store keys, as in "Car Upgrade Index1".
        station_->portNumber = 1;
    }
    // The first capacity is the starting one and costs nothing, so prices lag by one: 100 buys 10
    // and 200 buys 12. The store survives a rebuild, which lets tests use it as a restart.
    void Rebuild(std::vector<int> capacities = {8, 10, 12}, std::vector<int> prices = {100, 200}) {
        Restart([&](Scene& s) { Build(s, capacities, prices); });
    }
    // Tests call this before Rebuild, so the new scene starts from the stored amount.
    void WithWallet(int money) {
        store().SetString(keys::kUserStatus, "old");
        store().SetInt(keys::kCurrentMoney, money);
    }
    void StepOn() { Walk(*basics_.courier, kStationPosition); }
    void StepOff() { Walk(*basics_.courier, testing::kAway); }
    int capacity() const { return factory_.manager->port1Max; }
    const std::string& label() const { return station_->upgradePriceText->text; }
    bool shown() const { return station_->gameObject().activeSelf(); }
    // Stands on the station until its step is paid or `seconds` pass; the number of paying steps.
    int PayWhileStanding(double seconds) {
        StepOn();
        int steps = 0;
        int last = station_->upgradePrice;
        const int index = station_->carUpgradeIndex;
        // Step advances a sixtieth of a second, hence 60 frames for each second. The loop also
        // ends when the station hides, as it does after its last step.
        for (int frame = 0; frame < static_cast<int>(seconds * 60) && shown() &&
                            station_->carUpgradeIndex == index;
             ++frame) {
            Step();
            // The index is compared as well because completing a step loads the next price, which
            // could equal the amount last seen. Frames are shorter than the 0.08 s timer, so
            // counting one payment per frame is enough.
            if (station_->upgradePrice != last || station_->carUpgradeIndex != index) {
                ++steps;
                last = station_->upgradePrice;
            }
        }
        return steps;
    }

    testing::Basics basics_;
    testing::Factory factory_;
    UpgradeCar* station_ = nullptr;
};

TEST_F(UpgradeCarTest, freshStationSetsTheFirstCapacityAndEachPaidStepTheNext) {
    WithWallet(1000);
    Rebuild();
    EXPECT_EQ(capacity(), 8);
    EXPECT_EQ(label(), "100");
    // 100 from 1000: five steps of 10, eight of 5, ten of 1.
    EXPECT_EQ(PayWhileStanding(3.0), 23);
    EXPECT_EQ(capacity(), 10);
    EXPECT_EQ(label(), "200");
    EXPECT_EQ(store().GetInt("Car Upgrade Index1", -1), 1);
    EXPECT_EQ(store().GetInt("Car Upgrade Price1", -1), 200);
    EXPECT_EQ(storedMoney(), 900);
    auto lastStep = [&] {
        // The search runs backwards to find the newest step event. If there is none, a default
        // event is returned, so the price check fails instead of the end iterator being read.
        const auto& events = engine().events().events();
        const auto step = std::find_if(events.rbegin(), events.rend(), [](const GameEvent& e) {
            return e.kind == GameEventKind::stationStep;
        });
        return step == events.rend() ? GameEvent{} : *step;
    };
    EXPECT_EQ(lastStep().price, 100) << "the price paid, not the next step's";
    EXPECT_EQ(lastStep().count, 1);
    // Still standing there: nothing more until he steps off and on.
    RunSeconds(1.0);
    // One second is more than twelve timer periods, so an untouched 200 shows that payment stopped
    // and was not merely late.
    EXPECT_EQ(station_->upgradePrice, 200);
    StepOff();
    Step(2);
    PayWhileStanding(10.0);
    EXPECT_EQ(capacity(), 12);
    EXPECT_FALSE(shown());
    EXPECT_EQ(station_->gameObject().GetComponent<ParticleEffect>()->playCount(), 2)
        << "each bought step bursts once";
    EXPECT_EQ(storedMoney(), 700);
    EXPECT_EQ(store().GetInt("Car Upgrade Price1", -1), 0);  // left as it was
    EXPECT_EQ(lastStep().price, 200);
    EXPECT_EQ(lastStep().count, 2);
}

TEST_F(UpgradeCarTest, stepsComeEveryEightHundredthsAndTheFingerHoldsThemBack) {
    WithWallet(1000);
    Rebuild();
    StepOn();  // inside from the first physics step, paying four steps later
    RunSeconds(0.06);
    EXPECT_EQ(station_->upgradePrice, 100);
    RunSeconds(0.06);
    EXPECT_EQ(station_->upgradePrice, 90);
    input().PressPointer();
    RunSeconds(1.0);
    EXPECT_EQ(station_->upgradePrice, 90);
    input().ReleasePointer();
    // 0.12 s has room for one payment but not two, which would need 0.16 s, so the price must be
    // exactly 80.
    RunSeconds(0.12);
    EXPECT_EQ(station_->upgradePrice, 80);
}

TEST_F(UpgradeCarTest, eachStepComesFourPhysicsStepsAfterTheLast) {
    WithWallet(1000);
    Rebuild();
    StepOn();
    // Frames of one physics step (0.02 s): 0.08 s is four of them, 0.06 three and 0.1 five.
    std::vector<int> paidAtStep;
    int last = station_->upgradePrice;
    // Four payments need 16 steps plus the arrival; the limit of 40 keeps a station that does not
    // pay from looping forever.
    for (int step = 1; step <= 40 && paidAtStep.size() < 4; ++step) {
        RunFrame(0.02);
        if (station_->upgradePrice != last) {
            paidAtStep.push_back(step);
            last = station_->upgradePrice;
        }
    }
    ASSERT_EQ(paidAtStep.size(), 4u);
    // Only the gaps between payments are checked, since the first payment also includes the time
    // taken to notice the courier.
    for (std::size_t i = 1; i < paidAtStep.size(); ++i) {
        EXPECT_EQ(paidAtStep[i] - paidAtStep[i - 1], 4) << "step " << i;
    }
}

TEST_F(UpgradeCarTest, leavingKeepsTheRemainderAndARestartShowsIt) {
    WithWallet(1000);
    Rebuild();
    StepOn();
    RunSeconds(0.3);
    StepOff();
    RunSeconds(0.5);
    const int remaining = station_->upgradePrice;
    // If nothing had been paid, the checks after the restart would pass without proving anything,
    // so the test stops here.
    ASSERT_LT(remaining, 100);
    Rebuild();
    EXPECT_EQ(station_->upgradePrice, remaining);
    EXPECT_EQ(label(), std::to_string(remaining));
    // Part of the price has been paid, but capacity changes only with a completed step, so it is
    // still the first entry.
    EXPECT_EQ(capacity(), 8);
}

TEST_F(UpgradeCarTest, stationWithOneCapacityIsFinishedBeforeItsFirstFrame) {
    // No step is run after the rebuild. With a single capacity there is nothing to buy, so the
    // station has to apply the 6 and hide while starting.
    Rebuild({6}, {});
    EXPECT_EQ(capacity(), 6);
    EXPECT_FALSE(shown());
}

TEST_F(UpgradeCarTest, storedStepPastTheListsEndTakesTheLastEntry) {
    struct Case {
        int storedIndex, capacity;
        bool shown;
    };
    // Index 7 is taken as the last entry, 12, with the station finished and hidden. Index -3 is
    // taken as the first, 8, with both steps still for sale.
    for (const Case c : {Case{7, 12, false}, Case{-3, 8, true}}) {
        SCOPED_TRACE(c.storedIndex);
        store().SetInt("Car Upgrade Index1", c.storedIndex);
        Rebuild();
        EXPECT_EQ(capacity(), c.capacity);
        EXPECT_EQ(shown(), c.shown);
    }
}

TEST_F(UpgradeCarTest, priceListShorterThanTheStepsTakesItsLastPrice) {
    WithWallet(1000);
    Rebuild({8, 10, 12}, {30});
    PayWhileStanding(3.0);
    EXPECT_EQ(capacity(), 10);
    // The second step would need a second price; the list has one entry, so 30 is asked again.
    EXPECT_EQ(station_->upgradePrice, 30);
}

TEST_F(UpgradeCarTest, nextCarTakesTheNewCapacityWhileAParkedOneKeepsItsOwn) {
    WithWallet(1000);
    Rebuild();
    // The first car is created while the capacity is 8. The paid step then raises it to 10 before
    // the second car is ordered.
    station_->StartRoutine(factory_.manager->CreateNewCar(1, 0.0));
    Step();
    PayWhileStanding(3.0);
    station_->StartRoutine(factory_.manager->CreateNewCar(1, 0.0));
    Step();
    std::vector<int> capacities;
    for (GameObject* car : factory_.manager->transform().children()) {
        capacities.push_back(car->GetComponent<CarManager>()->maxCapacity);
    }
    // The factory's children come in order of creation, so the older car is listed first with the
    // capacity it was given.
    EXPECT_EQ(capacities, (std::vector<int>{8, 10}));
}

}  // namespace
}  // namespace depot
