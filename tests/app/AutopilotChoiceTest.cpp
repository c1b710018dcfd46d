// The autopilot's choice of what to do next: the cheapest purchase the wallet covers comes
// first; between equal purchases a player always prefers the same one, and players of other
// seeds prefer otherwise; with nothing to buy, a full stack goes to a car.
#include "app/AutopilotChoice.h"

#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "support/SceneFixture.h"

namespace depot {
namespace {

using Task = AutopilotTask;

class AutopilotChoiceTest : public testing::SceneFixture {
  protected:
    AutopilotPlace Place(Task task, const char* name, glm::vec3 at, int price) {
        return AutopilotPlace{task, &Object(name, at), at, 1.0f, price, 0, false, false};
    }
    // What a fresh player of `seed` chooses, the courier at the origin with nothing carried.
    static const GameObject* Chosen(std::uint64_t seed, const std::vector<AutopilotPlace>& places,
                                    int wallet) {
        Random random(seed);
        AutopilotChoice choice(random);
        const std::optional<AutopilotPlace> chosen =
            choice.Choose(places, glm::vec3{0.0f}, 0, 5, wallet, true);
        return chosen ? chosen->object.get() : nullptr;
    }
};

TEST_F(AutopilotChoiceTest, takesTheCheapestPurchaseTheWalletCoversWhereverItIs) {
    const std::vector<AutopilotPlace> places{
        Place(Task::pay, "Near Dear Zone", {1, 0, 0}, 300),
        Place(Task::upgrade, "Far Cheap Station", {30, 0, 0}, 40),
        Place(Task::pay, "Too Dear Zone", {2, 0, 0}, 1000),
    };
    EXPECT_EQ(Chosen(1, places, 500), places[1].object.get());
    EXPECT_EQ(Chosen(1, places, 39), nullptr) << "nothing it can pay, no table, no stack";
}

TEST_F(AutopilotChoiceTest, betweenEqualPurchasesEachSeedKeepsItsOwnPreference) {
    const std::vector<AutopilotPlace> places{
        Place(Task::pay, "Zone A", {5, 0, 0}, 100),
        Place(Task::pay, "Zone B", {-5, 0, 0}, 100),
        Place(Task::pay, "Zone C", {0, 0, 5}, 100),
    };
    std::set<const GameObject*> preferred;
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        const GameObject* first = Chosen(seed, places, 100);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(Chosen(seed, places, 100), first) << "seed " << seed;
        Random random(seed);
        AutopilotChoice sameRun(random);
        for (int look = 0; look < 3; ++look) {
            EXPECT_EQ(sameRun.Choose(places, glm::vec3{0.0f}, 0, 5, 100, true)->object.get(), first)
                << "seed " << seed << ", look " << look;
        }
        preferred.insert(first);
    }
    EXPECT_GT(preferred.size(), 1u) << "every seed prefers the same zone";
}

TEST_F(AutopilotChoiceTest, withNothingToBuyAFullStackGoesToTheNearestCar) {
    const std::vector<AutopilotPlace> places{
        Place(Task::pickUp, "Table", {1, 0, 0}, 0),
        Place(Task::deliver, "Far Car", {20, 0, 0}, 0),
        Place(Task::deliver, "Near Car", {8, 0, 0}, 0),
    };
    Random random(1);
    AutopilotChoice choice(random);
    const std::optional<AutopilotPlace> full =
        choice.Choose(places, glm::vec3{0.0f}, 5, 5, 0, true);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->object.get(), places[2].object.get());
    const std::optional<AutopilotPlace> room =
        choice.Choose(places, glm::vec3{0.0f}, 2, 5, 0, true);
    ASSERT_TRUE(room);
    EXPECT_EQ(room->object.get(), places[2].object.get()) << "no table has a package ready";
}

}  // namespace
}  // namespace depot
