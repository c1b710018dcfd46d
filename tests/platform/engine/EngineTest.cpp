// The engine across scenes: scenes opened by build index at the end of a frame, the store
// written back every frame, the clock advanced with game time, pause and quit.
#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ads/SimulatedAdServices.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Probe.h"
#include "support/SceneFixture.h"

namespace depot::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Makes levels 0 to 2, each with one probe labelled "Level <n>"; other indices cannot be made.
class FakeSource : public SceneSource {
  public:
    explicit FakeSource(CallLog& log) : log_(&log) {}

    int SceneCount() const override { return 3; }

    std::unique_ptr<Scene> Open(Engine& engine, int buildIndex) override {
        // Noted before the range check, so the list also shows requests that are then refused.
        opened.push_back(buildIndex);
        if (buildIndex < 0 || buildIndex > 2) {
            return nullptr;
        }
        auto scene = std::make_unique<Scene>(engine, "Level", buildIndex);
        auto& probe = scene->CreateObject("Probe").AddComponent<Probe>();
        probe.label = "Level " + std::to_string(buildIndex);
        probe.log = log_;
        return scene;
    }

    std::vector<int> opened;

  private:
    CallLog* log_;
};

// Starts each test with a scene holding one probe, "Old", that has already run a frame; its
// start-up calls are cleared from the log.
class Engines : public SceneFixture {
  protected:
    Engines() {
        auto made = std::make_unique<FakeSource>(log);
        // The engine takes ownership of the source; this pointer only looks into it and is valid
        // as long as the engine keeps it.
        source = made.get();
        engine().SetSceneSource(std::move(made));
        auto& probe = ObjectWith<Probe>("Old");
        probe.label = "Old";
        probe.log = &log;
        Step();
        log.clear();
    }

    CallLog log;
    FakeSource* source = nullptr;
};

TEST_F(Engines, loadSceneOpensTheSceneAtTheEndOfTheFrame) {
    auto& requester = ObjectWith<Probe>("Requester");
    // Asks from inside an Update, the case where closing the scene at once would destroy the
    // object whose code is still running.
    requester.react = [this](Probe& self, std::string_view call) {
        if (call == "Update") {
            self.engine().LoadScene(1);
            log.push_back("requested");
        }
    };
    Step();
    EXPECT_THAT(Transitions(log),
                ElementsAre("Old.OnDisable", "Old.OnDestroy", "Level 1.Awake", "Level 1.OnEnable"));
    EXPECT_THAT(Only(log, "Old.Update"), ElementsAre("Old.Update"))
        << "the frame of the request runs to its end";
    EXPECT_THAT(source->opened, ElementsAre(1));
    ASSERT_NE(engine().activeScene(), nullptr);
    EXPECT_EQ(engine().activeScene()->buildIndex(), 1);

    log.clear();
    // The length of 0.02 s gives the new scene one fixed step. Start comes first, and no time or
    // part of a step is carried over from the old scene.
    RunFrame(0.02);
    EXPECT_THAT(log, ElementsAre("Level 1.Start", "Level 1.FixedUpdate", "Level 1.Update"))
        << "a new scene begins with its own time and step clock";
    EXPECT_NEAR(scene().time(), 0.02, 1e-9);
}

TEST_F(Engines, theLastRequestOfAFrameWins) {
    engine().LoadScene(2);
    engine().LoadScene(1);
    EXPECT_TRUE(engine().RunFrame(kFrameSeconds));
    // Scene 2 is not opened at all, rather than opened and then replaced.
    EXPECT_THAT(source->opened, ElementsAre(1));
}

TEST_F(Engines, aSceneThatCannotBeMadeEndsTheRunWithFalse) {
    // The source returns null for 7. By then the old scene is gone, so no scene is active, and the
    // failure is reported by that one frame only.
    engine().LoadScene(7);
    EXPECT_FALSE(engine().RunFrame(kFrameSeconds));
    EXPECT_EQ(engine().activeScene(), nullptr);
    EXPECT_TRUE(engine().RunFrame(kFrameSeconds)) << "a frame without a scene does nothing";
}

TEST_F(Engines, theClockAdvancesWithGameTime) {
    RunSeconds(90.0);
    EXPECT_EQ(engine().clock().Now().SecondsSince(StartTime()), 90);
}

TEST_F(Engines, pausingTellsTheBehaviours) {
    engine().SetPaused(true);
    EXPECT_TRUE(engine().paused());
    engine().SetPaused(false);
    EXPECT_THAT(log, ElementsAre("Old.Pause", "Old.Resume"));
}

TEST_F(Engines, thePauseLastsUntilItsLastReasonEnds) {
    engine().SetPaused(PauseReason::background, true);
    // A second reason while already paused sends no second Pause to the behaviours.
    engine().SetPaused(PauseReason::fullScreenAd, true);
    engine().SetPaused(PauseReason::background, false);
    EXPECT_TRUE(engine().paused()) << "the ad still holds it";
    EXPECT_THAT(log, ElementsAre("Old.Pause"));
    engine().SetPaused(PauseReason::fullScreenAd, false);
    EXPECT_FALSE(engine().paused());
    // Ending a reason that no longer holds changes nothing, so there is no second Resume.
    engine().SetPaused(PauseReason::fullScreenAd, false);
    EXPECT_THAT(log, ElementsAre("Old.Pause", "Old.Resume"));
}

TEST_F(Engines, gameTimeStandsStillWhilePausedButTheAdOnScreenRunsOn) {
    AdSimulation& ads = SimulatedAdServices::Of(engine().ads()).simulation();
    int delivered = 0;
    // Due 1 s from now: half of that passes before the show and half during it, so the callback
    // has to arrive while the game is paused.
    ads.Post(1.0, [&delivered] { ++delivered; });
    RunSeconds(0.5);
    const double before = scene().time();
    // Begins the show directly in the simulation, without loading an ad. It has no reward and
    // lasts 3 s, and the engine must pause because of it.
    ASSERT_TRUE(ads.BeginShow(FullScreenShow{.description = "interstitial",
                                             .startTime = ads.now(),
                                             .endTime = ads.now() + 3.0,
                                             .rewardTime = {},
                                             .onReward = {},
                                             .onEnd = {}}));
    // Stops one frame short of the show's end. The next Step ends the show first and then gives
    // the game that same frame, so the scene gains one frame of time.
    RunSeconds(3.0 - kFrameSeconds);
    EXPECT_TRUE(engine().paused());
    EXPECT_EQ(scene().time(), before) << "the frames ran with no game time";
    EXPECT_EQ(delivered, 1) << "callbacks still arrive";
    Step();
    EXPECT_FALSE(engine().paused());
    EXPECT_NEAR(scene().time(), before + kFrameSeconds, 1e-9) << "the ad's last frame runs";

    engine().SetPaused(true);  // the background
    // The background pause holds game time as well: 10 s of frames add nothing, and the first
    // frame after it adds just its own length.
    RunSeconds(10.0);
    EXPECT_NEAR(scene().time(), before + kFrameSeconds, 1e-9);
    engine().SetPaused(false);
    Step();
    EXPECT_NEAR(scene().time(), before + 2 * kFrameSeconds, 1e-9);
}

// A file store, to see what reached the database.
class EngineStore : public ::testing::Test {
  protected:
    EngineStore()
        : folder(std::filesystem::path(::testing::TempDir()) /
                 ("engine-store-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    // The engine is local to the test body, so it is destroyed before the folder is removed.
    ~EngineStore() override { std::filesystem::remove_all(folder); }

    // Opens a second store on the folder, so it reads what was written and not what the engine's
    // store holds in memory. A missing key gives -1, which no test expects.
    int OnDisk(std::string_view key) { return Store::OpenFile(folder).GetInt(key, -1); }

    std::filesystem::path folder;
};

TEST_F(EngineStore, writesTheStoreBackAtTheEndOfEveryFrame) {
    Engine engine(Store::OpenFile(folder), DeviceClock::Virtual(LocalDateTime{}), 1,
                  std::make_unique<SimulatedAdServices>());
    Scene& scene = engine.OpenScene(std::make_unique<Scene>(engine, "Level", 1));
    auto& payer = scene.CreateObject("Payer").AddComponent<Probe>();
    int frames = 0;
    payer.react = [&frames](Probe& self, std::string_view call) {
        if (call == "Update") {
            // The value changes each frame, 10 and then 20, so a file left from the frame before
            // would be noticed.
            self.engine().store().SetInt("money", ++frames * 10);
        }
    };

    // The file is written off the frame; the test waits for the writer before it looks.
    engine.RunFrame(1.0 / 60.0);
    engine.store().WaitForWrites();
    EXPECT_EQ(OnDisk("money"), 10);
    engine.RunFrame(1.0 / 60.0);
    engine.store().WaitForWrites();
    EXPECT_EQ(OnDisk("money"), 20);

    engine.store().SetInt("outside a frame", 1);
    engine.SetPaused(true);
    engine.store().WaitForWrites();
    EXPECT_EQ(OnDisk("outside a frame"), 1) << "pausing writes back too";
    engine.store().SetInt("at quit", 2);
    engine.Quit();
    // Read without waiting for the writer: once Quit returns, the value must already be in the
    // file.
    EXPECT_EQ(OnDisk("at quit"), 2);
}

}  // namespace
}  // namespace depot::testing
