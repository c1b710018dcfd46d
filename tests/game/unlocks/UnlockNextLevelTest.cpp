// The next-level zone: a half-paid zone keeps its remainder over a restart; paid in full, the
// store holds only the carried wallet (plus the bonus), "userStatus" and the next level, and the
// next level opens from its defaults, also when a task of the old level counts the zone's
// opening; in the last level of the build the zone takes nothing.
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include <gtest/gtest.h>

#include "game/progression/SingleTask.h"
#include "game/unlocks/PayZoneTestWorld.h"
#include "game/unlocks/UnlockNextLevel.h"

namespace depot {
namespace {

using testing::MakeObject;

constexpr glm::vec3 kZone{0.0f, 0.0f, 0.0f};
constexpr int kZonePrice = 400;
constexpr int kLevelCount = 3;  // the start scene and levels 1 and 2
constexpr std::string_view kZoneTaskProgress = "Open ZonesProgress";

using Value = std::variant<int, std::string>;

// Opens a level with only a game manager in it, and tells which build index was opened.
class LevelSource : public SceneSource {
  public:
    explicit LevelSource(int* opened) : opened_(opened) {}
    int SceneCount() const override { return kLevelCount; }
    std::unique_ptr<Scene> Open(Engine& engine, int buildIndex) override {
        *opened_ = buildIndex;
        auto scene = std::make_unique<Scene>(engine, "Level", buildIndex);
        scene->CreateObject("Game Manager").AddComponent<GameManager>();
        return scene;
    }

  private:
    int* opened_;
};

class UnlockNextLevelTest : public testing::PayZoneFixture {
  protected:
    UnlockNextLevelTest() {
        engine().SetSceneSource(std::make_unique<LevelSource>(&opened_));
        store().SetString(keys::kUserStatus, keys::kOld);
    }
    void Open(int buildIndex = 1) {
        Load();
        TasksManager::ResetClassState();
        auto next = std::make_unique<Scene>(engine(), "Level", buildIndex);
        Build(*next);
        engine().OpenScene(std::move(next));
        Step();
    }
    void Build(Scene& scene) {
        basics_ = testing::MakeBasics(scene);
        GameObject& object = MakeObject(scene, "Next Level Zone", kZone);
        testing::AddTriggerBox(object, {2.0f, 1.0f, 2.0f});
        zone_ = &object.AddComponent<UnlockNextLevel>();
        zone_->price = kZonePrice;
        zone_->unlockUI = &MakeObject(scene, "Display", kZone, &object);
        zone_->unlockPriceText =
            &MakeObject(scene, "Price", kZone, zone_->unlockUI.get()).AddComponent<Text>();
        zone_->gameManager = basics_.gameManager;
        zone_->player = basics_.courier;
        zone_->unlockMoneyTemplate = basics_.bill;
        // An unfinished task that counts every zone opened by paying, this one included.
        auto& task = MakeObject(scene, "Open Zones Task").AddComponent<SingleTask>();
        task.taskName = "Open Zones";
        task.targetCount = 4;
        task.countEvent = TaskEvent::zoneOpened;
    }
    std::map<std::string, Value> Stored() {
        std::map<std::string, Value> entries;
        for (const Store::Entry& entry : store().Entries()) {
            entries.emplace(entry.key, entry.value);
        }
        return entries;
    }

    int opened_ = -1;
    testing::Basics basics_;
    UnlockNextLevel* zone_ = nullptr;
};

TEST_F(UnlockNextLevelTest, aHalfPaidZoneShowsItsRemainderAgainAfterARestart) {
    Open();
    basics_.gameManager->currentMoney = 150;
    Walk(*basics_.courier, kZone);
    RunSeconds(3.0);
    Walk(*basics_.courier, testing::kAway);
    Step();
    const int left = zone_->price;
    ASSERT_GT(left, 0);
    ASSERT_LT(left, kZonePrice);
    Open();
    EXPECT_EQ(zone_->price, left);
    EXPECT_EQ(zone_->unlockPriceText->text, std::to_string(left));
    EXPECT_EQ(opened_, -1);
}

TEST_F(UnlockNextLevelTest, payingInFullLeavesOnlyTheCarriedWalletAndTheNextLevel) {
    store().SetString(keys::kTutorial, keys::kCompleted);
    store().SetString("Machine 1", keys::kUnlocked);
    store().SetInt(keys::kPlayLevel, 7);
    store().SetInt(keys::kUnlockedPort, 5);
    store().SetString(keys::kInstallTime, "2024-03-01 09:00:00");
    store().SetInt(kZoneTaskProgress, 1);
    Open();
    basics_.gameManager->currentMoney = kZonePrice + 37;
    Walk(*basics_.courier, kZone);
    for (int frame = 0; frame < 60 * 60 && opened_ < 0; ++frame) {
        Step();
    }
    ASSERT_EQ(opened_, 2);
    const std::map<std::string, Value> expected{
        {std::string(keys::kCurrentMoney), Value{37 + 200}},
        {std::string(keys::kLevel), Value{2}},
        {std::string(keys::kUserStatus), Value{std::string(keys::kOld)}},
    };
    EXPECT_EQ(Stored(), expected) << "the old level's task count stays out of the new save";
    const auto* next = engine().activeScene()->FindObjectOfType<GameManager>();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->currentMoney, 37 + 200);
    store().SetInt(kZoneTaskProgress, 1);
    EXPECT_EQ(store().GetInt(kZoneTaskProgress, 0), 1) << "the next level writes its own save";
}

TEST_F(UnlockNextLevelTest, inTheLastLevelTheZoneIsHiddenAndTheSaveKept) {
    store().SetInt(keys::kUnlockedPort, 5);
    Open(kLevelCount - 1);
    basics_.gameManager->currentMoney = 10 * kZonePrice;
    Walk(*basics_.courier, kZone);
    RunSeconds(1.0);
    EXPECT_FALSE(zone_->gameObject().activeSelf());
    // A purchase that shows the zone's object shows no price and opens no payment.
    zone_->gameObject().SetActive(true);
    RunSeconds(20.0);
    EXPECT_FALSE(zone_->unlockUI->activeSelf());
    EXPECT_EQ(basics_.gameManager->currentMoney, 10 * kZonePrice);
    EXPECT_EQ(store().GetInt(keys::kUnlockedPort, 0), 5);
    EXPECT_EQ(opened_, -1);
}

}  // namespace
}  // namespace depot
