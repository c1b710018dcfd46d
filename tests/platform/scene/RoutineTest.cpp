// Timed sequences: the eager first step, Wait and NextFrame timing, and how a sequence ends
// (hidden or destroyed owner, StopAllRoutines, closing the scene) without leaking its frame.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "Probe.h"
#include "platform/scene/Scene.h"
#include "support/SceneFixture.h"

namespace depot::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Counts the coroutine frames alive: one is made per sequence and ends with it.
struct FrameCounter {
    // The counter is a local of a coroutine body, so it lives in the coroutine frame. Its
    // destructor runs both when the body finishes and when the frame is destroyed at a co_await,
    // which is how the tests see a sequence freed early.
    explicit FrameCounter(int& alive) : alive_(&alive) { ++*alive_; }
    // A copy would lower the count twice for one raise.
    FrameCounter(const FrameCounter&) = delete;
    FrameCounter& operator=(const FrameCounter&) = delete;
    ~FrameCounter() { --*alive_; }
    int* alive_;
};

// Each step is logged before its wait, so "done" needs as many waits as there are steps. The log
// and the counter are held by reference and must outlive the sequence.
Routine Steps(CallLog& log, int& alive, double waitSeconds, int steps) {
    FrameCounter counter(alive);
    for (int i = 1; i <= steps; ++i) {
        log.push_back("step " + std::to_string(i));
        co_await Wait(waitSeconds);
    }
    log.push_back("done");
}

// The label is taken by value because the string made for the call is gone by the time the
// sequence resumes and logs it.
Routine NextFrameThen(CallLog& log, int& alive, std::string label) {
    FrameCounter counter(alive);
    co_await NextFrame();
    log.push_back(label);
}

Routine StepEachFrame(CallLog& log, int& alive, int steps) {
    FrameCounter counter(alive);
    for (int i = 1; i <= steps; ++i) {
        log.push_back("frame step " + std::to_string(i));
        co_await NextFrame();
    }
    log.push_back("done");
}

class Sequence : public SceneFixture {
  protected:
    Sequence() : owner(ObjectWith<Probe>("Owner")) {}

    Probe& owner;
    CallLog log;
    int alive = 0;
};

TEST_F(Sequence, runsItsFirstStepInsideStartRoutine) {
    Step();
    owner.StartRoutine(Steps(log, alive, 0.05, 2));
    EXPECT_THAT(log, ElementsAre("step 1"));
    EXPECT_EQ(alive, 1);

    // With zero steps the loop is skipped and no co_await is reached, so the body runs to its end
    // inside StartRoutine. The count goes from 1 to 2 and back, leaving the first sequence.
    owner.StartRoutine(Steps(log, alive, 0.05, 0));
    EXPECT_THAT(log, ElementsAre("step 1", "done")) << "a sequence without waits ends at once";
    EXPECT_EQ(alive, 1);
}

struct WaitCase {
    double seconds;
    // The smallest n for which n / 60 reaches the wait, but at least 1: 0.01 s is over at frame 1
    // (0.0167 s), 0.05 s at frame 3 and 0.15 s at frame 9.
    int framesUntilResumed;  // of 1/60 s, counted from the frame before the start
};

class SequenceWait : public Sequence, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(SequenceWait, resumesInTheFirstFrameWhoseTimeReachedStartPlusWait) {
    Step();
    owner.StartRoutine(Steps(log, alive, GetParam().seconds, 1));
    // Checks each frame before the expected one, so resuming too early fails as well as too late.
    // With a count of 1 the loop does not run.
    for (int frame = 1; frame < GetParam().framesUntilResumed; ++frame) {
        Step();
        ASSERT_THAT(log, ElementsAre("step 1")) << "still waiting after frame " << frame;
    }
    Step();
    EXPECT_THAT(log, ElementsAre("step 1", "done"));
    EXPECT_EQ(alive, 0);
}

// The waits 0.05, 0.15 and 1.0 end right on a frame, where a small rounding error in the summed
// time would show up as one frame too many.
INSTANTIATE_TEST_SUITE_P(Waits, SequenceWait,
                         ::testing::Values(WaitCase{0.0, 1}, WaitCase{0.01, 1},
                                           WaitCase{1.0 / 60.0, 1}, WaitCase{0.05, 3},
                                           WaitCase{0.15, 9}, WaitCase{1.0, 60}));

TEST_F(Sequence, waitCountsSceneTimeNotFrames) {
    Step();
    owner.StartRoutine(Steps(log, alive, 0.5, 1));
    RunFrame(0.3);
    EXPECT_THAT(log, ElementsAre("step 1")) << "0.3 s of 0.5 s";
    RunFrame(0.3);
    EXPECT_THAT(log, ElementsAre("step 1", "done")) << "one long frame passes the rest";
}

TEST_F(Sequence, nextFrameResumesOncePerFrame) {
    Step();
    owner.StartRoutine(StepEachFrame(log, alive, 2));
    EXPECT_THAT(log, ElementsAre("frame step 1"));
    Step();
    EXPECT_THAT(log, ElementsAre("frame step 1", "frame step 2"));
    Step();
    EXPECT_THAT(log, ElementsAre("frame step 1", "frame step 2", "done"));
}

TEST_F(Sequence, startedInUpdateResumesNextFrameNotTheSameOne) {
    bool started = false;
    // The `log` used here is the fixture's, not the probe's own, so the expected entries come from
    // the sequences alone. Update comes every frame, and `started` keeps the second Step from
    // starting two more.
    owner.react = [this, &started](Probe& self, std::string_view call) {
        if (call == "Update" && !started) {
            started = true;
            self.StartRoutine(StepEachFrame(log, alive, 1));
            self.StartRoutine(Steps(log, alive, 0.0, 1));
        }
    };
    Step();
    EXPECT_THAT(log, ElementsAre("frame step 1", "step 1", "done"))
        << "a zero wait is over in the same frame's sequence pass; NextFrame is not";
    Step();
    EXPECT_THAT(log, ElementsAre("frame step 1", "step 1", "done", "done"));
    // The callback holds a reference to the local `started`, while the probe outlives the test
    // body, so it is removed before that reference goes stale.
    owner.react = nullptr;
}

TEST_F(Sequence, endsWhenItsObjectIsHiddenAndStaysEndedWhenShownAgain) {
    Step();
    owner.StartRoutine(Steps(log, alive, 0.05, 3));
    owner.gameObject().SetActive(false);
    EXPECT_EQ(alive, 0) << "the frame ends at once";
    owner.gameObject().SetActive(true);
    // One second is far more than the three waits of 0.05 s, so a sequence that had survived would
    // have logged more.
    RunSeconds(1.0);
    EXPECT_THAT(log, ElementsAre("step 1"));
}

TEST_F(Sequence, endsWhenAParentOfItsObjectIsHidden) {
    GameObject& panel = Object("Panel");
    auto& child = ObjectWith<Probe>("Child", glm::vec3{0.0f}, &panel);
    Step();
    child.StartRoutine(Steps(log, alive, 0.05, 3));
    // Only the parent is switched off; the child's own active setting is not touched. Sequences
    // must therefore end on the state inherited from above too.
    panel.SetActive(false);
    EXPECT_EQ(alive, 0);
}

TEST_F(Sequence, endsWhenItsObjectIsDestroyed) {
    Step();
    owner.StartRoutine(Steps(log, alive, 0.01, 3));
    // Destroy does not remove the object at once. The 0.01 s wait is due in the next frame, so
    // "step 2" is logged there before the removal ends the sequence in its second wait.
    scene().Destroy(owner.gameObject());
    Step();
    EXPECT_EQ(alive, 0);
    EXPECT_THAT(log, ElementsAre("step 1", "step 2"))
        << "its due step in the removal frame still runs; removals come after sequences";
}

TEST_F(Sequence, stopAllRoutinesEndsOnlyTheBehavioursOwnSequences) {
    auto& other = ObjectWith<Probe>("Other");
    Step();
    owner.StartRoutine(Steps(log, alive, 0.05, 3));
    owner.StartRoutine(StepEachFrame(log, alive, 3));
    CallLog otherLog;
    // All three sequences share one counter, so the drop from 3 to 1 shows that exactly the
    // owner's two ended. The separate log shows that the other one still resumes.
    other.StartRoutine(StepEachFrame(otherLog, alive, 1));
    EXPECT_EQ(alive, 3);

    owner.StopAllRoutines();
    EXPECT_EQ(alive, 1);
    Step();
    EXPECT_THAT(otherLog, ElementsAre("frame step 1", "done"));
    EXPECT_EQ(alive, 0);
}

Routine HideOwnObject(Probe& owner, CallLog& log, int& alive) {
    FrameCounter counter(alive);
    log.push_back("hiding");
    // Hiding ends the object's sequences, and this one is still executing. Its frame can't be
    // destroyed under the running code, so the end is put off until the next co_await.
    owner.gameObject().SetActive(false);
    log.push_back("runs on to its next wait");
    co_await NextFrame();
    log.push_back("never");
}

TEST_F(Sequence, thatHidesItsOwnObjectRunsToItsNextWaitThenEnds) {
    Step();
    owner.StartRoutine(HideOwnObject(owner, log, alive));
    EXPECT_THAT(log, ElementsAre("hiding", "runs on to its next wait"));
    EXPECT_EQ(alive, 0);
    owner.gameObject().SetActive(true);
    Step(3);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(Sequence, thatHidesItsOwnObjectAfterAWaitEndsToo) {
    Step();
    // The lambda captures nothing on purpose. The closure is a temporary that is gone after this
    // statement, while the coroutine resumes later, so everything it needs is passed as a
    // parameter and kept in the frame.
    owner.StartRoutine([](Probe& self, CallLog& log, int& alive) -> Routine {
        FrameCounter counter(alive);
        co_await NextFrame();
        // Here the hiding happens during a resume in the frame's sequence pass, not inside
        // StartRoutine as in the test before.
        self.gameObject().SetActive(false);
        co_await NextFrame();
        log.push_back("never");
    }(owner, log, alive));
    Step();
    EXPECT_EQ(alive, 0);
    Step(2);
    EXPECT_THAT(log, IsEmpty());
}

Routine StopSelf(Probe& owner, CallLog& log, int& alive) {
    FrameCounter counter(alive);
    owner.StopAllRoutines();
    log.push_back("stopped itself");
    // Even a zero wait is a point where a stopped sequence ends; it must not be resumed in the
    // next frame.
    co_await Wait(0.0);
    log.push_back("never");
}

TEST_F(Sequence, thatStopsItselfEndsAtItsNextWait) {
    Step();
    owner.StartRoutine(StopSelf(owner, log, alive));
    EXPECT_EQ(alive, 0);
    Step();
    EXPECT_THAT(log, ElementsAre("stopped itself"));
}

Routine StartsAnother(Probe& owner, CallLog& log, int& alive) {
    FrameCounter counter(alive);
    log.push_back("outer begins");
    // The inner sequence runs up to its first wait before this call returns, so "step 1" lands
    // between the two outer entries. The behaviour gains a sequence while another is still in its
    // first step.
    owner.StartRoutine(Steps(log, alive, 0.05, 1));
    log.push_back("outer goes on");
    co_await NextFrame();
    log.push_back("outer done");
}

TEST_F(Sequence, startedInsideAnotherRunsAtOnceToo) {
    Step();
    owner.StartRoutine(StartsAnother(owner, log, alive));
    EXPECT_THAT(log, ElementsAre("outer begins", "step 1", "outer goes on"));
    // The outer sequence resumes in frame 1 and the inner one in frame 3 (0.05 s), hence "outer
    // done" before "done".
    RunSeconds(0.1);
    EXPECT_THAT(log, ElementsAre("outer begins", "step 1", "outer goes on", "outer done", "done"));
    EXPECT_EQ(alive, 0);
}

TEST_F(Sequence, startedOnAHiddenObjectIsRefusedAndFreed) {
    Step();
    owner.gameObject().SetActive(false);
    owner.StartRoutine(Steps(log, alive, 0.05, 2));
    EXPECT_THAT(log, IsEmpty());
    EXPECT_EQ(alive, 0);
}

TEST_F(Sequence, stillWaitingWhenTheSceneClosesIsFreed) {
    Step();
    owner.StartRoutine(Steps(log, alive, 10.0, 2));
    // One sequence waits on time and the other on the next frame, so closing the scene has to free
    // both kinds of wait.
    owner.StartRoutine(StepEachFrame(log, alive, 5));
    EXPECT_EQ(alive, 2);
    // The owner belongs to the scene being replaced, so from here on the test looks only at its
    // own counter.
    engine().OpenScene(std::make_unique<Scene>(engine(), "Next", 1));
    EXPECT_EQ(alive, 0);
}

// Nothing is logged before the wait, so the log holds only the order of the resumes.
Routine Labelled(CallLog& log, int& alive, std::string label, double waitSeconds) {
    FrameCounter counter(alive);
    co_await Wait(waitSeconds);
    log.push_back(label);
}

TEST_F(Sequence, dueInTheSameFrameTheyResumeInTheOrderTheyWereStarted) {
    Step();
    // One frame (0.0167 s) is too short for both waits and two frames (0.0333 s) are enough for
    // both, so they fall due together. Start order decides, even though 0.02 s runs out before
    // 0.03 s.
    owner.StartRoutine(Labelled(log, alive, "longer wait", 0.03));
    owner.StartRoutine(Labelled(log, alive, "shorter wait", 0.02));
    owner.StartRoutine(NextFrameThen(log, alive, "next frame"));
    Step();
    EXPECT_THAT(log, ElementsAre("next frame"));
    Step();
    EXPECT_THAT(log, ElementsAre("next frame", "longer wait", "shorter wait"));
    EXPECT_EQ(alive, 0);
}

TEST_F(Sequence, waitOfNoNumberNeverEndsAndHoldsUpNoOther) {
    Step();
    // Every ordered comparison with NaN is false, so a due time made from it is never reached, and
    // sorting by it would be unreliable. The second sequence shows that the others still get their
    // turn.
    owner.StartRoutine(Labelled(log, alive, "never", std::nan("")));
    owner.StartRoutine(Labelled(log, alive, "soon", 0.02));
    RunSeconds(1.0);
    EXPECT_THAT(log, ElementsAre("soon"));
    EXPECT_EQ(alive, 1);
    owner.StopAllRoutines();
    EXPECT_EQ(alive, 0);
    RunSeconds(0.1);
    EXPECT_THAT(log, ElementsAre("soon"));
}

TEST_F(Sequence, stoppedWhileWaitingLongIsFreedAtOnceAndOthersGoOn) {
    Probe& other = ObjectWith<Probe>("Other");
    Step();
    owner.StartRoutine(Labelled(log, alive, "owner's", 100.0));
    other.StartRoutine(Steps(log, alive, 0.05, 2));
    owner.StopAllRoutines();
    EXPECT_EQ(alive, 1);
    RunSeconds(0.2);
    EXPECT_THAT(log, ElementsAre("step 1", "step 2", "done"));
    EXPECT_EQ(alive, 0);
}

// The inner block ends the Routine's life before the checks. The empty log shows that calling the
// coroutine function does not run its body.
TEST_F(Sequence, madeButNeverStartedIsFreed) {
    { Routine unused = Steps(log, alive, 0.05, 1); }
    EXPECT_THAT(log, IsEmpty()) << "a made sequence waits for StartRoutine";
    EXPECT_EQ(alive, 0);
}

}  // namespace
}  // namespace depot::testing
