// The workers' upgrade station: stack size and speed put in place at start, hired workers
// brought back a few seconds apart, hiring for money and for a video, the last hire's "MAX", a
// bought speed reaching the workers already hired, the stack-size and speed rows on offer only
// once a worker is hired, and the attention animation that the workers' station also stops on
// the courier's station.
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "game/ads/MyAdsManager.h"
#include "game/progression/QuickAds.h"
#include "game/unlocks/PayZoneTestWorld.h"
#include "game/upgrades/UpgradePlayer.h"
#include "game/upgrades/UpgradeWorkers.h"
#include "game/workers/TargetSetter.h"
#include "game/workers/WorkersManager.h"
#include "platform/scenenav/NavAgent.h"

namespace depot {
namespace {

using testing::MakeObject;

// These tests drive a worker station built by hand in a small scene. Each test writes the save
// keys it needs, calls `Open` to restart the scene on that save, then calls station methods
// directly or lets the virtual clock run. Results are read back from the store, the wallet, the
// price texts and the `TargetSetter` components found in the scene. Save keys must be written
// before `Open`, because the station takes its indices from the store at start.
constexpr glm::vec3 kStartPosition{4.0f, 0.0f, 0.0f};

// Holds pointers into the scene that `Build` last made, so they are null until `Open` has run and
// are replaced by each further `Open`.
class UpgradeWorkersTest : public testing::PayZoneFixture {
  protected:
    // The ads manager keeps state at class level, which outlives a scene. Resetting it here and in
    // the destructor keeps one test's ads from leaking into the next.
    UpgradeWorkersTest() {
        MyAdsManager::ResetClassState();
        testing::ConfigureQuickAds(engine());
    }
    ~UpgradeWorkersTest() override { MyAdsManager::ResetClassState(); }

    void Build(Scene& scene) {
        basics_ = testing::MakeBasics(scene);
        MakeObject(scene, "Ads Manager").AddComponent<MyAdsManager>();
        workers_ = &MakeObject(scene, "Workers Manager").AddComponent<WorkersManager>();
        workers_->gameManager = basics_.gameManager;
        // The template is a parent with the `TargetSetter` on a child, so a hired worker's root is
        // the parent of the component. The template itself is not found by `workers()`, which is
        // why a fresh game counts none.
        GameObject& worker = scene.CreateTemplate("Worker");
        scene.CreateTemplate("Body", &worker).AddComponent<TargetSetter>();
        GameObject& object = MakeObject(scene, "Worker Station");
        station_ = &object.AddComponent<UpgradeWorkers>();
        station_->animator = &object.AddComponent<Animator>();
        station_->gameManager = basics_.gameManager;
        station_->workersManager = workers_;
        station_->workerTemplate = &worker;
        station_->workerStartPosition = &MakeObject(scene, "Start Position", kStartPosition);
        // Hire index 4 is the last entry, so four hires are possible and the 999 in the price list
        // is never charged: at that index the text reads "MAX".
        station_->hireList = {0, 1, 2, 3, 4};
        station_->hirePriceList = {100, 200, 300, 400, 999};
        // Two entries leave a single step to buy, from index 0 to 1, at the first price, 150. The
        // speed lists below have the same shape.
        station_->workerCapacityList = {3, 5};
        station_->workerCapacityPriceList = {150, 999};
        station_->workerSpeedList = {2.0f, 3.0f};
        station_->workerSpeedPriceList = {150, 999};
        station_->hirePriceText = &MakeObject(scene, "Hire Price").AddComponent<Text>();
        station_->hireValueText = &MakeObject(scene, "Hire Value").AddComponent<Text>();
        station_->hireButton = &MakeObject(scene, "Hire Button").AddComponent<Button>();
        station_->rvHireButton = &MakeObject(scene, "Hire Video");
        station_->workerCapacityRow = &MakeObject(scene, "Capacity Row");
        station_->workerSpeedRow = &MakeObject(scene, "Speed Row");
        GameObject& courierStation = MakeObject(scene, "Courier Station", {20, 0, 0});
        courierStation_ = &courierStation.AddComponent<UpgradePlayer>();
        courierStation_->animator = &courierStation.AddComponent<Animator>();
        // This link lets the worker station reach the courier station's animator when nothing is
        // affordable.
        station_->upgradePlayer = courierStation_;
    }
    // Status and money go into the store first, since the restarted scene loads its wallet from
    // there.
    void Open(int money) {
        store().SetString(keys::kUserStatus, "old");
        store().SetInt(keys::kCurrentMoney, money);
        Restart([&](Scene& s) { Build(s); });
    }
    std::vector<TargetSetter*> workers() { return scene().FindObjectsOfType<TargetSetter>(); }
    int wallet() const { return basics_.gameManager->currentMoney; }

    testing::Basics basics_;
    WorkersManager* workers_ = nullptr;
    UpgradeWorkers* station_ = nullptr;
    UpgradePlayer* courierStation_ = nullptr;
};

TEST_F(UpgradeWorkersTest, aFreshGameHasNoWorkerAndTheFirstEntries) {
    Open(0);
    RunSeconds(6.0);
    EXPECT_TRUE(workers().empty());
    EXPECT_EQ(workers_->maxHold, 3);
    EXPECT_FLOAT_EQ(workers_->workerSpeed, 2.0f);
    EXPECT_EQ(station_->hirePriceText->text, "100");
    EXPECT_EQ(station_->hireValueText->text, "0 > 1");
}

// The checks bracket each return: none at 0.4 s, one by 0.55 s, two by 2.05 s and three by 4.05 s.
// The extra 3 s would expose a fourth worker or a changed hire index.
TEST_F(UpgradeWorkersTest, storedWorkersComeBackAtTheirTimesWithTheStoredStackAndSpeed) {
    store().SetInt(keys::kHireWorkerIndex, 3);
    store().SetInt(keys::kWorkerCapacityIndex, 1);
    store().SetInt(keys::kWorkerSpeedIndex, 1);
    Open(0);
    EXPECT_EQ(workers_->maxHold, 5);
    EXPECT_FLOAT_EQ(workers_->workerSpeed, 3.0f);
    RunSeconds(0.4);
    EXPECT_TRUE(workers().empty());
    RunSeconds(0.15);  // 0.55 s
    EXPECT_EQ(workers().size(), 1u);
    RunSeconds(1.5);  // 2.05 s
    EXPECT_EQ(workers().size(), 2u);
    RunSeconds(2.0);  // 4.05 s
    ASSERT_EQ(workers().size(), 3u);
    RunSeconds(3.0);
    EXPECT_EQ(workers().size(), 3u) << "bringing workers back stores nothing and hires nobody";
    EXPECT_EQ(store().GetInt(keys::kHireWorkerIndex, -1), 3);
    int second = 0;
    for (const TargetSetter* worker : workers()) {
        second += worker->secondWorker ? 1 : 0;
    }
    EXPECT_EQ(second, 2) << "every worker after the first of the run is a second worker";
}

TEST_F(UpgradeWorkersTest, hiringForMoneyCreatesAWorkerAtTheStartPositionAndStoresBoth) {
    Open(100);
    station_->HireWorker();
    ASSERT_EQ(workers().size(), 1u);
    const GameObject& worker = *workers().front()->gameObject().transform.parent();
    EXPECT_EQ(worker.transform.position(), kStartPosition);
    EXPECT_EQ(wallet(), 0);
    EXPECT_EQ(storedMoney(), 0);
    EXPECT_EQ(store().GetInt(keys::kHireWorkerIndex, -1), 1);
    EXPECT_EQ(station_->hirePriceText->text, "200");

    station_->HireWorker();  // the wallet is empty now
    EXPECT_EQ(workers().size(), 1u);
}

TEST_F(UpgradeWorkersTest, aSpeedStepReachesTheAgentsOfWorkersAlreadyHired) {
    // Exactly one hire at 100 plus one speed step at 150, so an empty wallet proves both were
    // charged once.
    Open(100 + 150);
    station_->HireWorker();
    ASSERT_EQ(workers().size(), 1u);
    TargetSetter& worker = *workers().front();
    // The template carries no agent, so one is added by hand, at the starting speed, for the
    // upgrade to act on.
    worker.pathAgent = &worker.gameObject().AddComponent<NavAgent>();
    worker.pathAgent->speed = 2.0f;
    Step();  // the worker joins the roster before its first frame
    station_->UpgradeWorkerSpeed();
    EXPECT_EQ(wallet(), 0);
    EXPECT_FLOAT_EQ(worker.pathAgent->speed, 3.0f) << "bought for money";
    // Both the agent and the stored index go back, because the speed list has only one step:
    // otherwise the reward would have nothing left to grant and the check could pass on the old
    // value.
    worker.pathAgent->speed = 2.0f;
    store().SetInt(keys::kWorkerSpeedIndex, 0);
    station_->UpgradeWorkerSpeedWithReward();
    EXPECT_FLOAT_EQ(worker.pathAgent->speed, 3.0f) << "granted for a video";
}

TEST_F(UpgradeWorkersTest, theLastHireShowsMaxAndHidesItsVideo) {
    store().SetInt(keys::kHireWorkerIndex, 3);
    Open(5000);
    station_->HireWorker();
    EXPECT_EQ(station_->hirePriceText->text, "MAX");
    EXPECT_FALSE(station_->hireButton->interactable);
    EXPECT_FALSE(station_->rvHireButton->activeSelf());
    // At the last index neither path may move anything: the index stays 4 and the wallet stays
    // 5000 - 400 = 4600.
    station_->HireWorker();
    station_->HireWorkerWithReward();
    EXPECT_EQ(store().GetInt(keys::kHireWorkerIndex, -1), 4);
    EXPECT_EQ(wallet(), 4600);
}

TEST_F(UpgradeWorkersTest, aRewardedHireCreatesAWorkerForNoMoney) {
    Open(0);
    RunSeconds(testing::kAdsReadySeconds);
    station_->StartHireWorkerReward();
    RunSeconds(testing::kVideoSeconds + 0.5);
    EXPECT_EQ(workers().size(), 1u);
    EXPECT_EQ(store().GetInt(keys::kHireWorkerIndex, -1), 1);
    EXPECT_EQ(wallet(), 0);
}

// Collects keys in the order the station offers them. The result holds views, not copies, so the
// key text must outlive the offers.
std::vector<std::string_view> OfferedKeys(UpgradeWorkers& station) {
    std::vector<std::string_view> offered;
    for (const UpgradeStation::Offer& offer : station.Offers()) {
        offered.push_back(offer.key);
    }
    return offered;
}

TEST_F(UpgradeWorkersTest, stackSizeAndSpeedAreOnOfferOnlyOnceAWorkerIsHired) {
    Open(150);
    station_->hirePriceList.front() = 500;  // the wallet covers only the rows' first steps
    // With 150 in the wallet and hiring at 500, the flag could only come on through the two hidden
    // 150 rows.
    station_->CheckIfReady();
    EXPECT_FALSE(station_->workerCapacityRow->activeSelf());
    EXPECT_FALSE(station_->workerSpeedRow->activeSelf());
    EXPECT_EQ(OfferedKeys(*station_), std::vector<std::string_view>{keys::kHireWorkerIndex});
    EXPECT_FALSE(station_->animator->GetBool(UpgradeStation::kAnimate))
        << "prices that are not on offer call for no attention";

    station_->hirePriceList.front() = 100;
    // 150 + 100 - 100 leaves 150: too little for the next hire at 200, enough for a stack or speed
    // step. The animation expected below therefore comes from the newly offered rows.
    basics_.gameManager->AddMoney(100, false);
    station_->HireWorker();
    EXPECT_TRUE(station_->workerCapacityRow->activeSelf());
    EXPECT_TRUE(station_->workerSpeedRow->activeSelf());
    EXPECT_EQ(OfferedKeys(*station_),
              (std::vector<std::string_view>{keys::kHireWorkerIndex, keys::kWorkerCapacityIndex,
                                             keys::kWorkerSpeedIndex}));
    station_->CheckIfReady();
    EXPECT_TRUE(station_->animator->GetBool(UpgradeStation::kAnimate));
}

// The rows depend on the stored hire index, not on workers in the scene: they show at once, while
// the returning worker appears only about half a second later.
TEST_F(UpgradeWorkersTest, aSaveWithAWorkerHiredOffersEveryRowAtStart) {
    store().SetInt(keys::kHireWorkerIndex, 1);
    Open(0);
    EXPECT_TRUE(station_->workerCapacityRow->activeSelf());
    EXPECT_TRUE(station_->workerSpeedRow->activeSelf());
    EXPECT_EQ(OfferedKeys(*station_).size(), 3u);
}

TEST_F(UpgradeWorkersTest, nothingAffordableStopsTheAnimationOfBothStations) {
    Open(120);
    station_->CheckIfReady();
    EXPECT_TRUE(station_->animator->GetBool(UpgradeStation::kAnimate));
    // Switched on by hand, so that finding it off later proves the worker station cleared it.
    courierStation_->animator->SetBool(UpgradeStation::kAnimate, true);
    // 120 covers the first hire at 100, while the remaining 90 does not, and the other rows are
    // not on offer without a worker.
    basics_.gameManager->Spend(30);
    station_->CheckIfReady();
    EXPECT_FALSE(station_->animator->GetBool(UpgradeStation::kAnimate));
    EXPECT_FALSE(courierStation_->animator->GetBool(UpgradeStation::kAnimate));
}

}  // namespace
}  // namespace depot
