// The start scene opens the stored level; the tutorial pointer shows until it is completed.
#include <limits>

#include <gtest/gtest.h>

#include "game/core/SaveKeys.h"
#include "game/core/StarGame.h"
#include "game/core/TutorialManager.h"
#include "support/SceneFixture.h"

namespace depot {
namespace {

// Opens empty scenes and remembers which build index was asked for.
class RecordingSource : public SceneSource {
  public:
    explicit RecordingSource(int* opened) : opened_(opened) {}
    int SceneCount() const override { return 3; }
    std::unique_ptr<Scene> Open(Engine& engine, int buildIndex) override {
        *opened_ = buildIndex;
        return std::make_unique<Scene>(engine, "Level", buildIndex);
    }

  private:
    int* opened_;
};

class StartAndTutorialTest : public testing::SceneFixture {
  protected:
    int OpenedLevel() {
        int opened = -1;
        engine().SetSceneSource(std::make_unique<RecordingSource>(&opened));
        ObjectWith<StarGame>("Start");
        Step();
        return opened;
    }
    GameObject& MakePointer() {
        GameObject& pointer = Object("Tutorial Pointer");
        pointer.SetActive(false);
        ObjectWith<TutorialManager>("Tutorial").tutorialObject = &pointer;
        return pointer;
    }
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
