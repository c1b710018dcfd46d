// The scenes the start's check made are read once each, as they were made, so that the start
// builds no level twice; a scene read again, or after a scene opened to play, is made afresh in
// the engine that asks.
#include "app/AssetSceneSource.h"

#include <gtest/gtest.h>

#include "platform/ads/SimulatedAdServices.h"
#include "platform/loader/ScratchFolder.h"

namespace depot::testing {
namespace {

// Loads both scenes with one engine and hands them to the source, while the tests ask with
// another, engine_. A scene's engine therefore tells whether it was handed over or made afresh.
class AssetSceneSourceTest : public ::testing::Test {
  protected:
    AssetSceneSourceTest() {
        RegisterPlatformTypes(types_);
        std::filesystem::create_directories(folder_.Path() / "scenes");
        // The order in this list gives the indices the tests use: 0 is Start, 1 is Level.
        folder_.Write("scenes/build.json", R"({"scenes": ["start.json", "level.json"]})");
        folder_.Write("scenes/start.json", R"({"objects": [{"name": "Start"}]})");
        folder_.Write("scenes/level.json", R"({"objects": [{"name": "Level"}]})");
        CheckedScenes checked;
        checked.engine = MakeEngine();
        for (int i = 0; i < 2; ++i) {
            Result<std::unique_ptr<Scene>> scene = loader_.Load(*checked.engine, i);
            EXPECT_TRUE(scene);
            // The raw pointer is taken before the scene is moved; the move changes the owner, not
            // the address. After the loop it points at scene 1.
            checkedLevel_ = scene ? scene->get() : nullptr;
            checked.scenes.push_back(scene ? std::move(*scene) : nullptr);
        }
        source_ = std::make_unique<AssetSceneSource>(loader_, std::move(checked));
    }

    static std::unique_ptr<Engine> MakeEngine() {
        return std::make_unique<Engine>(Store::OpenInMemory(),
                                        DeviceClock::Virtual(LocalDateTime()), 1,
                                        std::make_unique<SimulatedAdServices>());
    }

    ComponentTypes types_;
    ScratchFolder folder_;
    // Built from folder_ and types_, so it must be declared after them.
    SceneLoader loader_{folder_.Path(), types_};
    const Scene* checkedLevel_ = nullptr;
    std::unique_ptr<AssetSceneSource> source_;
    std::unique_ptr<Engine> engine_ = MakeEngine();
};

TEST_F(AssetSceneSourceTest, aCheckedSceneIsReadOnceAsItWasMade) {
    EXPECT_EQ(source_->SceneCount(), 2);
    const std::unique_ptr<Scene> first = source_->Read(*engine_, 1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first.get(), checkedLevel_);
    // `first` is still held here, so the new scene cannot reuse its address and the comparison
    // below means something.
    const std::unique_ptr<Scene> again = source_->Read(*engine_, 1);
    ASSERT_TRUE(again);
    EXPECT_NE(again.get(), checkedLevel_);
    EXPECT_EQ(&again->engine(), engine_.get());
    EXPECT_TRUE(again->Find("Level"));
}

// Opens scene 0 but then reads scene 1, showing that opening one scene ends the checked copy of
// the other too. The scene count stays at 2.
TEST_F(AssetSceneSourceTest, openingASceneToPlayEndsTheCheckedOnes) {
    const std::unique_ptr<Scene> played = source_->Open(*engine_, 0);
    ASSERT_TRUE(played);
    EXPECT_EQ(&played->engine(), engine_.get());
    const std::unique_ptr<Scene> read = source_->Read(*engine_, 1);
    ASSERT_TRUE(read);
    EXPECT_EQ(&read->engine(), engine_.get());
    EXPECT_EQ(source_->SceneCount(), 2);
}

}  // namespace
}  // namespace depot::testing
