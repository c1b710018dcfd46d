// Machines and stock tables on the virtual clock: the production rhythm, the table limits (with
// packages still on the belt), retagging on arrival and the stack heights.
#include <string>

#include <gtest/gtest.h>

#include "game/core/GameManager.h"
#include "game/production/PackageController.h"
#include "game/production/PackageMaker.h"
#include "game/production/StockTableManager.h"
#include "platform/scene/Animator.h"
#include "support/SceneFixture.h"

namespace depot {
namespace {

class MachineTest : public testing::SceneFixture {
  protected:
    // A machine at the origin whose belt runs `beltLength` along +x to its table.
    void Build(int capacity, bool vip, float beltLength = 2.0f) {
        gameManager = &ObjectWith<GameManager>("Game Manager");
        gameManager->machinesMaxCapacity = capacity;
        GameObject& line = Object("Line");
        GameObject& packageTemplate = scene().CreateTemplate("Orange");
        packageTemplate.tag = "New Orange Package";
        AddBox(packageTemplate, glm::vec3{0.5f});
        auto& motion = packageTemplate.AddComponent<PackageController>();
        motion.moveInsidePackagingMachine = true;

        GameObject& tableObject = Object("Table", {beltLength + 1.0f, 0.0f, 0.0f}, &line);
        tableObject.tag = "Packages Stock Table";
        AddBox(tableObject, glm::vec3{2.0f}, true);
        table = &tableObject.AddComponent<StockTableManager>();

        machine = &ObjectWith<PackageMaker>("Machine", {0.0f, 0.7f, 0.0f}, &line);
        animator = &machine->gameObject().AddComponent<Animator>();
        machine->packageMakerAnimator = animator;
        machine->packageTemplate = &packageTemplate;
        machine->stockTable = &tableObject;
        machine->vipMachine = vip;
    }
    int made() const { return animator->TriggerCount("animate"); }
    int onTable() const { return table->transform().childCount(); }
    // A package made by hand and dropped into the table's trigger.
    GameObject& Drop(const std::string& tag) {
        GameObject& package = Object("Dropped " + tag, table->transform().position());
        package.tag = tag;
        AddBox(package, glm::vec3{0.5f});
        package.AddComponent<PackageController>();
        return package;
    }

    GameManager* gameManager = nullptr;
    PackageMaker* machine = nullptr;
    StockTableManager* table = nullptr;
    Animator* animator = nullptr;
};

TEST_F(MachineTest, normalMachineMakesItsFirstPackageAtOneSecondThenEveryTwoAndAHalf) {
    Build(10, false);
    RunSeconds(0.95);
    EXPECT_EQ(made(), 0);
    RunSeconds(0.1);  // 1.05 s
    EXPECT_EQ(made(), 1);
    RunSeconds(2.35);  // 3.4 s
    EXPECT_EQ(made(), 1);
    RunSeconds(0.15);  // 3.55 s
    EXPECT_EQ(made(), 2);
    RunSeconds(2.5);  // 6.05 s
    EXPECT_EQ(made(), 3);
}

TEST_F(MachineTest, vipMachineMakesOneEveryTenSecondsAndStopsAtFourWhateverTheCapacity) {
    Build(100, true);
    RunSeconds(1.05);
    EXPECT_EQ(made(), 1);
    RunSeconds(9.9);  // 10.95 s
    EXPECT_EQ(made(), 1);
    RunSeconds(0.15);  // 11.1 s
    EXPECT_EQ(made(), 2);
    RunSeconds(40.0);  // passes at 21, 31, 41 and 51 s
    EXPECT_EQ(onTable(), 4);
    EXPECT_EQ(made(), 4);
}

TEST_F(MachineTest, capacityZeroMakesNothingUntilRaisedThenTheNextPassMakesOne) {
    Build(0, false);
    RunSeconds(6.2);
    EXPECT_EQ(made(), 0);
    gameManager->machinesMaxCapacity = 1;
    RunSeconds(2.5);  // the pass at 8.5 s
    EXPECT_EQ(made(), 1);
}

TEST_F(MachineTest, packagesOnTheBeltDoNotCountTowardTheLimit) {
    // The belt takes about 5.8 s: packages made at 1, 3.5 and 6 s are all made before the first
    // reaches the table of capacity 1; the pass at 8.5 s finds it full.
    Build(1, false, 9.0f);
    RunSeconds(20.0);
    EXPECT_EQ(made(), 3);
    EXPECT_EQ(onTable(), 3);
}

TEST_F(MachineTest, newPackageSlidesIntoTheTableAndIsStackedReady) {
    Build(10, false);
    RunSeconds(6.5);  // packages at 1, 3.5 and 6 s; the belt takes about 1.2 s
    ASSERT_EQ(onTable(), 2);
    for (int i = 0; i < 2; ++i) {
        GameObject& package = *table->transform().GetChild(i);
        EXPECT_EQ(package.tag, "Orange Ready Package");
        EXPECT_EQ(package.transform.localPosition(), table->PilePosition(i));
        EXPECT_TRUE(package.GetComponent<PackageController>()->isReady);
        EXPECT_FALSE(package.GetComponent<PackageController>()->moveInsidePackagingMachine);
    }
}

TEST_F(MachineTest, arrivingPackageFillsTheHeightJustFreed) {
    Build(0, false);
    Drop("New Egg Package");
    Drop("New Egg Package");
    Step(3);
    ASSERT_EQ(onTable(), 2);
    GameObject& top = *table->transform().GetChild(1);
    top.transform.SetParent(nullptr);
    scene().Destroy(top);
    Drop("New Egg Package");
    Step(3);
    ASSERT_EQ(onTable(), 2);
    EXPECT_EQ(table->transform().GetChild(1)->transform.localPosition(),
              glm::vec3(0.4f, 0.0f, -0.4f));
}

// The pile fills a layer of 2 x 2 columns before it rises by the table's spacing, so the table's
// largest capacity stays a few layers high.
TEST_F(MachineTest, stackStandsInColumnsFilledALayerAtATime) {
    Build(0, false);
    const struct {
        int below;
        glm::vec3 position;
    } cases[] = {{0, {-0.4f, 0.0f, -0.4f}}, {1, {0.4f, 0.0f, -0.4f}},  {2, {-0.4f, 0.0f, 0.4f}},
                 {3, {0.4f, 0.0f, 0.4f}},   {4, {-0.4f, 1.1f, -0.4f}}, {23, {0.4f, 5.5f, 0.4f}}};
    for (const auto& c : cases) {
        const glm::vec3 at = table->PilePosition(c.below);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(at[axis], c.position[axis], 1e-5f) << c.below << " below, axis " << axis;
        }
    }
}

struct RetagCase {
    std::string tag;
    bool taken;
    std::string tagAfter;
};

class StockTableRetag : public MachineTest, public ::testing::WithParamInterface<RetagCase> {};

TEST_P(StockTableRetag, takesOnlyNewMachinePackages) {
    Build(0, false);
    GameObject& package = Drop(GetParam().tag);
    Step(3);
    EXPECT_EQ(package.transform.parent() == &table->gameObject(), GetParam().taken);
    EXPECT_EQ(package.tag, GetParam().tagAfter);
    EXPECT_EQ(package.GetComponent<PackageController>()->isReady, GetParam().taken);
}

INSTANTIATE_TEST_SUITE_P(
    Tags, StockTableRetag,
    ::testing::Values(RetagCase{"New Meat Package", true, "Meat Ready Package"},
                      RetagCase{"New Cold Coffee Package", true, "Cold Coffee Ready Package"},
                      RetagCase{"Orange Ready Package", false, "Orange Ready Package"},
                      RetagCase{"New Bonus Package", false, "New Bonus Package"},
                      RetagCase{"Bonus Package", false, "Bonus Package"},
                      RetagCase{"Player", false, "Player"}));

}  // namespace
}  // namespace depot
