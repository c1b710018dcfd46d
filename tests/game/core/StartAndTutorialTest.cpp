// The start scene opens the stored level; the tutorial pointer shows until it is completed.
#include <limits>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/SaveKeys.h"
#include "game/core/StarGame.h"
#include "game/core/TutorialManager.h"
#include "support/SceneFixture.h"

namespace depot {
namespace {

// Opens empty scenes and remembers which build indexes were asked for, to read or to play.
class RecordingSource : public SceneSource {
  public:
    explicit RecordingSource(std::vector<int>* opened) : opened_(opened) {}
    int SceneCount() const override { return 3; }
    std::unique_ptr<Scene> Open(Engine& engine, int buildIndex) override {
        opened_->push_back(buildIndex);
        return std::make_unique<Scene>(engine, "Level", buildIndex);
    }

  private:
    std::vector<int>* opened_;
};

class StartAndTutorialTest : public testing::SceneFixture {
  protected:
    // The level played; the levels read before it are left in `opened_`.
    int OpenedLevel() {
        opened_.clear();
        engine().SetSceneSource(std::make_unique<RecordingSource>(&opened_));
        ObjectWith<StarGame>("Start");
        Step();
        return opened_.empty() ? -1 : opened_.back();
    }
    GameObject& MakePointer() {
        GameObject& pointer = Object("Tutorial Pointer");
        pointer.SetActive(false);
        ObjectWith<TutorialManager>("Tutorial").tutorialObject = &pointer;
        return pointer;
    }

    std::vector<int> opened_;
};

TEST_F(StartAndTutorialTest, firstStartOpensLevelOne) {
    EXPECT_EQ(OpenedLevel(), 1);
}

TEST_F(StartAndTutorialTest, storedLevelIsOpened) {
    store().SetInt(keys::kLevel, 2);
    EXPECT_EQ(OpenedLevel(), 2);
}

// The build has levels 1 and 2: a level beyond opens the last, one below the first the first.
TEST_F(StartAndTutorialTest, storedLevelOutsideTheBuildOpensTheNearestLevel) {
    const struct {
        int stored;
        int opened;
    } cases[] = {{7, 2}, {3, 2},  {std::numeric_limits<int>::max(), 2},
                 {0, 1}, {-1, 1}, {std::numeric_limits<int>::min(), 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        store().SetInt(keys::kLevel, c.stored);
        EXPECT_EQ(OpenedLevel(), c.opened);
    }
}

// Only a save that holds something and no level of the build has its levels read, to find the
// one its zones and tasks belong to.
TEST_F(StartAndTutorialTest, levelsAreReadOnlyWhenTheSaveLeavesItsLevelToInfer) {
    const struct {
        const char* what;
        std::optional<int> storedLevel;
        const char* otherKey;  // written when not null
        std::vector<int> opened;
    } cases[] = {
        {"a new player's empty save", std::nullopt, nullptr, {1}},
        {"a save of level 2", 2, "currentMoney", {2}},
        {"a save with no level", std::nullopt, "currentMoney", {1, 2, 1}},
        {"a save of no level of the build", 0, nullptr, {1, 2, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store().DeleteAll();
        if (c.storedLevel) {
            store().SetInt(keys::kLevel, *c.storedLevel);
        }
        if (c.otherKey) {
            store().SetInt(c.otherKey, 10);
        }
        OpenedLevel();
        EXPECT_EQ(opened_, c.opened);
    }
}

TEST_F(StartAndTutorialTest, pointerShowsWhileTheTutorialIsUncompleted) {
    GameObject& pointer = MakePointer();
    Step();
    EXPECT_TRUE(pointer.activeSelf());
}

TEST_F(StartAndTutorialTest, completedTutorialLeavesThePointerHidden) {
    store().SetString(keys::kTutorial, "Completed");
    GameObject& pointer = MakePointer();
    Step();
    EXPECT_FALSE(pointer.activeSelf());
}

}  // namespace
}  // namespace depot
