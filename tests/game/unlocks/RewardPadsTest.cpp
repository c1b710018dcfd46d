// The rewarded-video pads: the 2-second fill paused by the finger and reset by stepping off,
// one video asked for per stay, and the grants: the machine pad opens its machine with 5
// experience ("Machine 1" completes the tutorial), the port pad opens its port with a car.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/ads/MyAdsManager.h"
#include "game/core/TutorialManager.h"
#include "game/progression/QuickAds.h"
#include "game/unlocks/PayZoneTestWorld.h"
#include "game/unlocks/UnlockMachineWithRV.h"
#include "game/unlocks/UnlockPortWithRV.h"
#include "platform/ads/SimulatedAdServices.h"
#include "platform/events/GameEvents.h"
#include "platform/ui/Image.h"

namespace depot {
namespace {

using testing::MakeObject;

// Each test builds one pad, for a machine or for a port, waits until the simulated ads are ready
// and moves the courier on and off it. Standing fills the pad for 2 seconds, the full fill asks
// for a rewarded video, and the reported reward makes the pad grant its machine or port. The tests
// read the result from the scene objects, the store, the engine's event log and the count of
// videos shown. Keys that a pad should find on opening are stored before Restart.
constexpr glm::vec3 kPadPosition{0.0f};

class RewardPadsTest : public testing::PayZoneFixture {
  protected:
    // MyAdsManager keeps state in its class, which outlives a scene and an engine, so it is reset
    // on both sides of each test. The ads are configured here, before any scene with an ads
    // manager opens.
    RewardPadsTest() {
        MyAdsManager::ResetClassState();
        testing::ConfigureQuickAds(engine());
    }
    ~RewardPadsTest() override { MyAdsManager::ResetClassState(); }

    // The common part of both worlds: ads, the tutorial pointer, a pad object with its fill.
    GameObject& BuildBasics(Scene& scene) {
        basics_ = testing::MakeBasics(scene);
        MakeObject(scene, "Ads Manager").AddComponent<MyAdsManager>();
        GameObject& pointer = MakeObject(scene, "Tutorial Pointer");
        pointer.SetActive(false);
        tutorialPointer_ = &pointer;
        MakeObject(scene, "Tutorial").AddComponent<TutorialManager>().tutorialObject = &pointer;
        GameObject& pad = MakeObject(scene, "Pad", kPadPosition);
        // Kept as a pointer because the port pad gets this collider as its boxCollider and must
        // switch it off after the grant.
        padTrigger_ = &testing::AddTriggerBox(pad, {2.0f, 1.0f, 2.0f});
        display_ = &MakeObject(scene, "Display", kPadPosition, &pad);
        fill_ = &MakeObject(scene, "Fill", kPadPosition, display_).AddComponent<Image>();
        fill_->fillAmount = 0.0f;
        return pad;
    }
    // The name serves both as the object's name and as the store key for the opened mark. The
    // machine and its table start hidden, so finding them active means that the pad opened them.
    void BuildMachinePad(Scene& scene, const std::string& name) {
        GameObject& object = BuildBasics(scene);
        machinePad_ = &object.AddComponent<UnlockMachineWithRV>();
        machine_ = &MakeObject(scene, name, {0, 0, 5}, nullptr, false);
        stockTable_ = &MakeObject(scene, name + " Table", {2, 0, 5}, nullptr, false);
        machinePad_->targetMachine = machine_;
        machinePad_->unlockUI = display_;
        machinePad_->workerPosition = stockTable_;
        machinePad_->stockTable = stockTable_;
        machinePad_->gameManager = basics_.gameManager;
        machinePad_->machineName = name;
        machinePad_->progressBar = fill_;
    }
    void BuildPortPad(Scene& scene, int portNumber) {
        GameObject& object = BuildBasics(scene);
        factory_ = testing::MakeFactory(scene);
        portPad_ = &object.AddComponent<UnlockPortWithRV>();
        // Hidden at first, so a visible display after Restart shows that the pad decided to offer
        // the port.
        display_->SetActive(false);
        station_ = &MakeObject(scene, "Station", {0, 0, 5}, nullptr, false);
        nextPort_ = &MakeObject(scene, "Next Port Zone", {10, 0, 0}, nullptr, false);
        stop_ = &MakeObject(scene, "Stop", {0, 0, 8});
        portPad_->unlockUI = display_;
        portPad_->portWorkerPosition = stop_;
        portPad_->gameManager = basics_.gameManager;
        portPad_->portNumber = portNumber;
        portPad_->upgradeUI = station_;
        portPad_->nextPort = nextPort_;
        portPad_->nextPortAvailable = true;
        portPad_->progressBar = fill_;
        portPad_->boxCollider = padTrigger_;
    }
    void StepOn() { Walk(*basics_.courier, kPadPosition); }
    void StepOff() { Walk(*basics_.courier, testing::kAway); }
    long videosAsked() { return testing::ShowsOf(engine(), testing::kRewardedUnit); }
    // Picks the port openings out of the engine's log in the order they happened, so a test can
    // check how many there were as well as what they carried.
    std::vector<GameEvent> PortOpenings() {
        std::vector<GameEvent> opened;
        for (const GameEvent& event : engine().events().events()) {
            if (event.kind == GameEventKind::portOpened) {
                opened.push_back(event);
            }
        }
        return opened;
    }

    testing::Basics basics_;
    testing::Factory factory_;
    GameObject* tutorialPointer_ = nullptr;
    Collider* padTrigger_ = nullptr;
    GameObject* display_ = nullptr;
    Image* fill_ = nullptr;
    UnlockMachineWithRV* machinePad_ = nullptr;
    GameObject* machine_ = nullptr;
    GameObject* stockTable_ = nullptr;
    UnlockPortWithRV* portPad_ = nullptr;
    GameObject* station_ = nullptr;
    GameObject* nextPort_ = nullptr;
    GameObject* stop_ = nullptr;
};

TEST_F(RewardPadsTest, fillRunsForTwoSecondsPausedByTheFingerAndResetBySteppingOff) {
    Restart([this](Scene& s) { BuildMachinePad(s, "Gold Machine"); });
    RunSeconds(testing::kAdsReadySeconds);
    StepOn();
    RunSeconds(1.0);
    // 1 s of the 2 s gives 0.5. The tolerance of 0.03 stands for 0.06 s of standing, which absorbs
    // the frames around stepping on.
    EXPECT_NEAR(fill_->fillAmount, 0.5f, 0.03f);
    input().PressPointer();
    // Without the pause these 1.5 s would complete the fill, 1.0 + 1.5 being more than 2.
    RunSeconds(1.5);
    EXPECT_NEAR(fill_->fillAmount, 0.5f, 0.03f);
    input().ReleasePointer();
    RunSeconds(0.9);  // 1.9 s of standing with the finger off
    EXPECT_NEAR(fill_->fillAmount, 0.95f, 0.03f);
    StepOff();
    // Gives the physics step time to notice that the courier has left before the reset is checked.
    Step(2);
    EXPECT_EQ(fill_->fillAmount, 0.0f);
    EXPECT_EQ(machinePad_->elapsed, 0.0f);
    StepOn();
    // Just short of the 2 s, so no video yet; the next 0.15 s bring the total to 2.05 s. Had the
    // earlier 1.9 s been kept, the video would have come almost at once.
    RunSeconds(1.9);
    EXPECT_EQ(videosAsked(), 0);
    RunSeconds(0.15);
    EXPECT_EQ(videosAsked(), 1);
    EXPECT_EQ(fill_->fillAmount, 0.0f);
}

TEST_F(RewardPadsTest, oneVideoIsAskedForPerStay) {
    Restart([this](Scene& s) { BuildMachinePad(s, "Gold Machine"); });
    // Scripts the rewarded show to be closed early, so the stay ends without a grant and the pad
    // remains available for a second try.
    SimulatedAdServices::Of(engine().ads())
        .simulation()
        .ScriptShow(std::string(testing::kRewardedUnit), ShowOutcome::closeEarly);
    RunSeconds(testing::kAdsReadySeconds);
    StepOn();
    // Long enough for several fills of 2 s, so a pad that started again by itself would ask more
    // than once.
    RunSeconds(8.0);
    EXPECT_EQ(videosAsked(), 1);
    EXPECT_FALSE(machine_->activeSelf());  // closed early: no grant
    StepOff();
    Step(2);
    StepOn();
    RunSeconds(2.1);
    EXPECT_EQ(videosAsked(), 2);
}

// One engine each: an app-open ad that the first grant's resume loaded would show in the next.
class MachineGrant : public RewardPadsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MachineGrant, opensTheMachineWithFiveExperienceAndOnlyMachineOneTheTutorial) {
    const std::string name = GetParam();
    store().SetInt(keys::kPlayLevel, 1);  // needs 6, so the 5 show as experience
    Restart([&](Scene& s) { BuildMachinePad(s, name); });
    RunSeconds(testing::kAdsReadySeconds);
    StepOn();
    // The fill, then the whole video, then a small margin for the grant to arrive.
    RunSeconds(2.0 + testing::kWholeVideoSeconds + 0.1);
    EXPECT_TRUE(machine_->activeSelf());
    EXPECT_FALSE(display_->activeSelf());
    EXPECT_EQ(store().GetString(name, ""), "Unlocked");
    EXPECT_EQ(TasksManager::CurrentPlayExp(), 5);
    // The list takes the stock table, not the machine object.
    EXPECT_EQ(basics_.gameManager->activeMachines, std::vector<ObjectRef>{stockTable_});
    // The default equals the expected text for other machines, so a missing key passes as not
    // completed.
    EXPECT_EQ(store().GetString(keys::kTutorial, "Uncompleted"),
              name == "Machine 1" ? "Completed" : "Uncompleted");
    // The table's appearance and the pad's switching off are checked a little later than the rest
    // of the grant.
    RunSeconds(0.25);
    EXPECT_TRUE(stockTable_->activeSelf());
    EXPECT_FALSE(machinePad_->enabled);
}

INSTANTIATE_TEST_SUITE_P(Machines, MachineGrant, ::testing::Values("Machine 1", "Gold Machine"),
                         [](const auto& info) {
                             // GoogleTest allows no spaces in parameter names, so the raw machine
                             // names cannot be used; the first letter is enough to tell the two
                             // apart.
                             return std::string(info.param[0] == 'M' ? "machineOne" : "gold");
                         });

TEST_F(RewardPadsTest, openedMachinePadRestoresAtOnceWithoutVideoOrExperience) {
    // Stored before Restart, because the pad has to find the mark while its scene opens.
    store().SetString("Gold Machine", "Unlocked");
    Restart([this](Scene& s) { BuildMachinePad(s, "Gold Machine"); });
    Step();
    EXPECT_TRUE(machine_->activeSelf());
    EXPECT_EQ(TasksManager::CurrentPlayExp(), 0);
    EXPECT_EQ(videosAsked(), 0);
}

TEST_F(RewardPadsTest, portPadCountsPortOneAsOpenOnAFreshStore) {
    Restart([this](Scene& s) { BuildPortPad(s, 2); });
    EXPECT_TRUE(display_->activeSelf());
    EXPECT_FALSE(station_->activeSelf());

    // Empties the store, so the second world starts as fresh as the first and only the port number
    // differs: 2 is offered, 1 is treated as already open.
    store().DeleteAll();
    Restart([this](Scene& s) { BuildPortPad(s, 1); });
    EXPECT_FALSE(display_->activeSelf());
    EXPECT_TRUE(station_->activeSelf());
    EXPECT_TRUE(nextPort_->activeSelf());
    // The restore reveals the station and the next zone, but calls no car and adds no entry to the
    // active ports.
    EXPECT_EQ(factory_.carCount(), 0);
    EXPECT_EQ(basics_.gameManager->activePorts, std::vector<ObjectRef>{});
    RunSeconds(5.1);
    EXPECT_FALSE(portPad_->gameObject().activeSelf());
}

TEST_F(RewardPadsTest, portGrantCallsTheCarStoresThePortAndPutsThePadAway) {
    store().SetInt(keys::kUnlockedPort, 1);
    Restart([this](Scene& s) { BuildPortPad(s, 2); });
    RunSeconds(testing::kAdsReadySeconds);
    // Taken after the wait, so the car that the factory sends by itself is in the baseline and the
    // grant must add exactly one.
    const int carsBefore = factory_.carCount();  // the factory's car for port 1
    StepOn();
    RunSeconds(2.0 + testing::kWholeVideoSeconds + 0.1);
    EXPECT_EQ(factory_.carCount(), carsBefore + 1);
    EXPECT_EQ(store().GetInt(keys::kUnlockedPort, 0), 2);
    EXPECT_EQ(basics_.gameManager->activePorts, std::vector<ObjectRef>{stop_});
    EXPECT_TRUE(station_->activeSelf());
    EXPECT_TRUE(nextPort_->activeSelf());
    EXPECT_FALSE(display_->activeSelf());
    EXPECT_FALSE(padTrigger_->enabled);
    // A port grant brings no experience, while a machine grant brings 5.
    EXPECT_EQ(TasksManager::CurrentPlayExp(), 0);
    const std::vector<GameEvent> opened = PortOpenings();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].price, 0) << "a video costs no money";
    // For this kind of event, count carries the number of the opened port.
    EXPECT_EQ(opened[0].count, 2);
    RunSeconds(5.1);
    EXPECT_FALSE(portPad_->gameObject().activeSelf());
}

TEST_F(RewardPadsTest, aPortVideoWhoseRewardIsReportedTwiceCallsOneCar) {
    store().SetInt(keys::kUnlockedPort, 1);
    Restart([this](Scene& s) { BuildPortPad(s, 2); });
    RunSeconds(testing::kAdsReadySeconds);
    const int carsBefore = factory_.carCount();
    StepOn();
    RunSeconds(2.0 + testing::kVideoSeconds + 0.1);
    // An ASSERT, since the repeated report below means nothing unless the first one has already
    // brought its car.
    ASSERT_EQ(factory_.carCount(), carsBefore + 1);
    // Calls the reward callback by hand a second time, as an ad service that reports one reward
    // twice would. The car, the port entry and the event must each stay single.
    MyAdsManager::instance->firingMethod();
    Step();
    EXPECT_EQ(factory_.carCount(), carsBefore + 1);
    EXPECT_EQ(basics_.gameManager->activePorts, std::vector<ObjectRef>{stop_});
    EXPECT_EQ(PortOpenings().size(), 1u);
}

}  // namespace
}  // namespace depot
