// The port pay zones: ports open in order from one stored number, the remaining price is stored
// under the port's own number and read under the number after the last open port, buying calls
// the first car at once (a restore does not), port 1 completes the tutorial, and an opened zone
// hides itself 5 s later.
#include <algorithm>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/TutorialManager.h"
#include "game/unlocks/PayZoneTestWorld.h"
#include "game/unlocks/UnlockPort.h"

namespace depot {
namespace {

using testing::MakeObject;

constexpr int kPortCount = 3;
constexpr int kPortPrice = 50;

glm::vec3 ZonePosition(int port) {
    return {10.0f * static_cast<float>(port), 0.0f, 0.0f};
}

struct PortZone {
    UnlockPort* zone = nullptr;
    GameObject* display = nullptr;
    GameObject* station = nullptr;  // the port's upgrade display
    GameObject* stop = nullptr;
    Text* label = nullptr;
};

class UnlockPortTest : public testing::PayZoneFixture {
  protected:
    // Ports 1 to 3 in a chain; only port 1's zone is shown by the scene. The workers' list
    // starts with the stops of `listedAtStart_`.
    void Build(Scene& scene) {
        basics_ = testing::MakeBasics(scene);
        factory_ = testing::MakeFactory(scene);
        GameObject& pointer = MakeObject(scene, "Tutorial Pointer");
        pointer.SetActive(false);
        tutorialPointer_ = &pointer;
        MakeObject(scene, "Tutorial").AddComponent<TutorialManager>().tutorialObject = &pointer;
        for (int port = 1; port <= kPortCount; ++port) {
            PortZone& parts = ports_[port - 1];
            const glm::vec3 at = ZonePosition(port);
            GameObject& object =
                MakeObject(scene, "Port " + std::to_string(port) + " Zone", at, nullptr, port == 1);
            testing::AddTriggerBox(object, {2.0f, 1.0f, 2.0f});
            parts.zone = &object.AddComponent<UnlockPort>();
            parts.display = &MakeObject(scene, "Display", at, &object, false);
            parts.label = &MakeObject(scene, "Price", at, parts.display).AddComponent<Text>();
            parts.station =
                &MakeObject(scene, "Station " + std::to_string(port), at, nullptr, false);
            parts.stop = &MakeObject(scene, "Stop " + std::to_string(port), at);
            if (std::find(listedAtStart_.begin(), listedAtStart_.end(), port) !=
                listedAtStart_.end()) {
                basics_.gameManager->activePorts.push_back(parts.stop);
            }
            UnlockPort& zone = *parts.zone;
            zone.price = kPortPrice;
            zone.unlockUI = parts.display;
            zone.portWorkerPosition = parts.stop;
            zone.gameManager = basics_.gameManager;
            zone.unlockPriceText = parts.label;
            zone.portNumber = port;
            zone.player = basics_.courier;
            zone.unlockMoneyTemplate = basics_.bill;
            zone.unlockMoneyTarget = parts.stop;
            zone.upgradeUI = parts.station;
        }
        for (int port = 1; port < kPortCount; ++port) {
            ports_[port - 1].zone->nextPortAvailable = true;
            ports_[port - 1].zone->nextPort = &ports_[port].zone->gameObject();
        }
    }
    void Rebuild() {
        Restart([this](Scene& s) { Build(s); });
    }
    PortZone& port(int number) { return ports_[number - 1]; }
    std::vector<ObjectRef> stops(std::initializer_list<int> numbers) {
        std::vector<ObjectRef> list;
        for (int number : numbers) {
            list.push_back(port(number).stop);
        }
        return list;
    }
    void PayPort(int number) {
        Walk(*basics_.courier, ZonePosition(number));
        for (int frame = 0; frame < 600 && !port(number).zone->_unlocked; ++frame) {
            Step();
        }
        Walk(*basics_.courier, testing::kAway);
    }

    testing::Basics basics_;
    testing::Factory factory_;
    GameObject* tutorialPointer_ = nullptr;
    PortZone ports_[kPortCount];
    std::vector<int> listedAtStart_ = {1};
};

TEST_F(UnlockPortTest, freshStoreOffersPortOneAndCountsNoPortOpen) {
    Rebuild();
    EXPECT_TRUE(port(1).display->activeSelf());
    EXPECT_EQ(port(1).label->text, "50");
    EXPECT_FALSE(port(2).zone->gameObject().activeSelf());
    EXPECT_TRUE(tutorialPointer_->activeSelf());
    EXPECT_EQ(basics_.gameManager->activePorts, stops({}));  // a closed port's stop is taken off
    RunSeconds(3.0);
    EXPECT_EQ(factory_.carCount(), 0);
}

TEST_F(UnlockPortTest, buyingPortOneCallsItsCarAtOnceAndCompletesTheTutorial) {
    Rebuild();
    PayPort(1);
    Step();  // the car's sequence waits no time: it is made in the next frame
    EXPECT_EQ(factory_.carCount(), 1);
    EXPECT_EQ(store().GetInt(keys::kUnlockedPort, 0), 1);
    EXPECT_EQ(store().GetString(keys::kTutorial, ""), "Completed");
    EXPECT_FALSE(tutorialPointer_->activeSelf());
    EXPECT_FALSE(port(1).display->activeSelf());
    EXPECT_TRUE(port(1).station->activeSelf());
    EXPECT_EQ(basics_.gameManager->activePorts, stops({1}));
    EXPECT_EQ(storedMoney(), 100);
    // The next port is offered, with its own price.
    EXPECT_TRUE(port(2).zone->gameObject().activeSelf());
    Step();
    EXPECT_TRUE(port(2).display->activeSelf());
    EXPECT_EQ(port(2).label->text, "50");
    RunSeconds(4.9);
    EXPECT_TRUE(port(1).zone->gameObject().activeSelf());
    RunSeconds(0.2);
    EXPECT_FALSE(port(1).zone->gameObject().activeSelf());
    EXPECT_EQ(factory_.carCount(), 1);
}

TEST_F(UnlockPortTest, eachPaymentStepWaitsEightHundredthsOfASecond) {
    Rebuild();
    Walk(*basics_.courier, ZonePosition(1));
    // Frames of 0.01 s tell a wait of 0.08 s from one of 0.07 or 0.09 s.
    std::vector<double> paidAt;
    int last = port(1).zone->price;
    for (int frame = 0; frame < 100 && paidAt.size() < 4; ++frame) {
        RunFrame(0.01);
        if (port(1).zone->price != last) {
            paidAt.push_back(scene().time());
            last = port(1).zone->price;
        }
    }
    ASSERT_EQ(paidAt.size(), 4u);
    for (std::size_t i = 1; i < paidAt.size(); ++i) {
        EXPECT_NEAR(paidAt[i] - paidAt[i - 1], 0.08, 1e-6) << "step " << i;
    }
}

TEST_F(UnlockPortTest, remainingPriceIsStoredUnderTheOwnNumberAndReadUnderTheNextOne) {
    Rebuild();
    PayPort(1);
    Walk(*basics_.courier, ZonePosition(2));
    RunSeconds(0.2);  // a step or two into port 2
    Walk(*basics_.courier, testing::kAway);
    RunSeconds(0.2);
    const int remaining = port(2).zone->price;
    ASSERT_LT(remaining, kPortPrice);
    EXPECT_EQ(store().GetInt("2Price", -1), remaining);
    EXPECT_EQ(store().GetInt("1Price", -1), 0);
    store().SetInt("3Price", 7);  // not read while port 2 is the one on offer

    Rebuild();
    Step(2);
    EXPECT_EQ(port(2).label->text, std::to_string(remaining));
    EXPECT_EQ(port(3).label->text, "");
    EXPECT_FALSE(port(3).zone->gameObject().activeSelf());
}

TEST_F(UnlockPortTest, restoreReopensOpenPortsInOrderWithoutCallingCars) {
    store().SetInt(keys::kUnlockedPort, 2);
    store().SetInt("3Price", 20);
    listedAtStart_ = {};  // a restore appends the stops of open ports itself
    Rebuild();
    Step(2);
    EXPECT_TRUE(port(1).station->activeSelf());
    EXPECT_TRUE(port(2).station->activeSelf());
    EXPECT_FALSE(port(1).display->activeSelf());
    EXPECT_TRUE(port(3).display->activeSelf());
    EXPECT_EQ(port(3).label->text, "20");
    EXPECT_EQ(port(3).zone->price, 20);
    EXPECT_EQ(basics_.gameManager->activePorts, stops({1, 2}));
    EXPECT_EQ(store().GetString(keys::kTutorial, ""), "Completed");
    // Only the factory calls cars at a restore: port 2 at once, port 1 two seconds later.
    EXPECT_EQ(factory_.carCount(), 1);
    RunSeconds(2.1);
    EXPECT_EQ(factory_.carCount(), 2);
    RunSeconds(3.0);
    EXPECT_FALSE(port(1).zone->gameObject().activeSelf());
    EXPECT_FALSE(port(2).zone->gameObject().activeSelf());
    EXPECT_TRUE(port(3).zone->gameObject().activeSelf());
}

TEST_F(UnlockPortTest, aStoredPortNumberBelowZeroReadsAsNoPortOpen) {
    store().SetInt(keys::kUnlockedPort, -1);
    Rebuild();
    Step(2);
    EXPECT_TRUE(port(1).display->activeSelf()) << "port 1 is on offer, as with no port open";
    EXPECT_EQ(port(1).label->text, "50");
    PayPort(1);
    Step();
    EXPECT_EQ(factory_.carCount(), 1);
    EXPECT_EQ(store().GetInt(keys::kUnlockedPort, 0), 1);
}

// A stored remainder outside 0 to the price is taken as the full price; one inside is kept.
TEST_F(UnlockPortTest, aStoredRemainderOutsideItsPriceTakesTheFullPrice) {
    struct Case {
        int stored;
        int price;
    };
    for (const Case c :
         {Case{-1, kPortPrice}, Case{-2, kPortPrice}, Case{kPortPrice + 1, kPortPrice},
          Case{std::numeric_limits<int>::min(), kPortPrice},
          Case{std::numeric_limits<int>::max(), kPortPrice}, Case{1, 1}, Case{20, 20},
          Case{kPortPrice, kPortPrice}}) {
        SCOPED_TRACE(c.stored);
        store().DeleteAll();
        store().SetInt(keys::kCurrentMoney, 150);
        store().SetInt("1Price", c.stored);
        Rebuild();
        Step(2);
        EXPECT_EQ(port(1).zone->price, c.price);
        PayPort(1);
        EXPECT_EQ(storedMoney(), 150 - c.price) << "the wallet pays what is left, never less";
    }
}

}  // namespace
}  // namespace depot
