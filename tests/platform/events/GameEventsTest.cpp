// The game's event stream as the engine holds it: each event kept once, in the order posted,
// stamped with the run's time at the start of the frame it happened in (paused frames count,
// a caller's own time does not), kept across scenes; and each event as one line of the event file.
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/events/GameEvents.h"
#include "platform/scene/Probe.h"
#include "support/SceneFixture.h"

namespace depot::testing {
namespace {

// Opens an empty level for every build index.
class EmptyLevels : public SceneSource {
  public:
    int SceneCount() const override { return 2; }
    std::unique_ptr<Scene> Open(Engine& engine, int buildIndex) override {
        return std::make_unique<Scene>(engine, "Level", buildIndex);
    }
};

std::vector<std::string> Names(const GameEvents& stream) {
    std::vector<std::string> names;
    for (const GameEvent& event : stream.events()) {
        names.push_back(event.name);
    }
    return names;
}

class GameEventStream : public SceneFixture {
  protected:
    GameEventStream() {
        poster_ = &ObjectWith<Probe>("Poster");
        poster_->react = [this](Probe& probe, std::string_view call) {
            if (call != "Update") {
                return;
            }
            for (std::string& name : toPost_) {
                probe.engine().events().Post(GameEvent{.time = 99.0, .name = std::move(name)});
            }
            toPost_.clear();
        };
    }

    // Posts the events from the poster's next Update.
    void PostNextFrame(std::vector<std::string> names) { toPost_ = std::move(names); }
    GameEvents& stream() { return engine().events(); }

  private:
    Probe* poster_ = nullptr;
    std::vector<std::string> toPost_;
};

TEST_F(GameEventStream, keepsEachEventOnceInTheOrderPosted) {
    PostNextFrame({"first", "second"});
    Step();
    PostNextFrame({"third"});
    Step(3);  // the frames after the post add nothing
    EXPECT_EQ(Names(stream()), (std::vector<std::string>{"first", "second", "third"}));
}

TEST_F(GameEventStream, stampsTheRunTimeAtTheStartOfTheFrameItHappenedIn) {
    Step(3);
    PostNextFrame({"in the fourth frame"});
    Step();
    ASSERT_EQ(stream().size(), 1u);
    // The caller's own time (99 s) is replaced; the frame's own length is not counted yet.
    EXPECT_DOUBLE_EQ(stream().events()[0].time, 3 * kFrameSeconds);
    EXPECT_DOUBLE_EQ(stream().time(), 4 * kFrameSeconds);
}

TEST_F(GameEventStream, countsPausedFramesInTheRunTime) {
    Step();
    engine().SetPaused(true);
    RunFrame(5.0);  // the game's time stands still, the run's goes on
    engine().SetPaused(false);
    PostNextFrame({"after the pause"});
    Step();
    ASSERT_EQ(stream().size(), 1u);
    EXPECT_DOUBLE_EQ(stream().events()[0].time, kFrameSeconds + 5.0);
}

TEST_F(GameEventStream, keepsTheEventsAndTheTimeAcrossAScene) {
    engine().SetSceneSource(std::make_unique<EmptyLevels>());
    PostNextFrame({"on the old level"});
    Step();
    engine().LoadScene(1);
    Step(2);  // the old scene closes at the end of this frame; the next frame is the new level's
    engine().events().Post(GameEvent{.name = "on the new level"});
    EXPECT_EQ(Names(stream()), (std::vector<std::string>{"on the old level", "on the new level"}));
    EXPECT_DOUBLE_EQ(stream().events()[1].time, 3 * kFrameSeconds);
}

TEST(GameEventLine, writesTheFieldsInOrderWithTheTimeInMilliseconds) {
    const GameEvent event{.time = 12.34567,
                          .level = 2,
                          .kind = GameEventKind::portOpened,
                          .name = "Port 2 Zone",
                          .price = 450,
                          .wallet = 30,
                          .count = 0};
    EXPECT_EQ(ToJsonLine(event),
              R"({"time":12.346,"level":2,"kind":"port opened","name":"Port 2 Zone",)"
              R"("price":450,"wallet":30,"count":0})");
}

TEST(GameEventLine, namesEveryKindApart) {
    std::vector<std::string_view> names;
    for (int kind = 0; kind <= static_cast<int>(GameEventKind::levelChange); ++kind) {
        const std::string_view name = KindName(static_cast<GameEventKind>(kind));
        EXPECT_NE(name, "unknown") << "kind " << kind;
        EXPECT_EQ(std::count(names.begin(), names.end(), name), 0) << name;
        names.push_back(name);
    }
}

}  // namespace
}  // namespace depot::testing
