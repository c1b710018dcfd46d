// The start scene opens the stored level; the tutorial pointer shows until it is completed.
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

TEST_F(StartAndTutorialTest, storedLevelOutsideTheBuildOpensLevelOne) {
    store().SetInt(keys::kLevel, 7);
    EXPECT_EQ(OpenedLevel(), 1);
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
