// Lifecycle and frame order of scene behaviours: Awake, OnEnable, Start, fixed steps, Update,
// sequences and removals, and the fixed step's cap.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Probe.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneSystem.h"
#include "support/SceneFixture.h"

namespace depot::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each test builds a small scene, loads it or runs frames, and compares the collected calls with
// an exact list. The probes and the tests' own coroutine and scene system write into one shared
// log, so the list also proves the order between different objects.
class Lifecycle : public SceneFixture {
  protected:
    // Probes that a test adds without setting their log, such as those made inside an Awake, are
    // expected in this log too, so the shared pointer must be set before the test body makes them.
    Lifecycle() { Probe::sharedLog = &log; }
    // The pointer is static and the log belongs to one test, so it is cleared while the log still
    // exists and does not dangle into the next test.
    ~Lifecycle() override { Probe::sharedLog = nullptr; }

    Probe& MakeProbe(const std::string& name, GameObject* parent = nullptr) {
        auto& probe = ObjectWith<Probe>(name, glm::vec3{0.0f}, parent);
        probe.label = name;
        probe.log = &log;
        return probe;
    }
    // Hands over the calls so far and leaves the log empty, so each expectation covers only what
    // happened since the previous TakeLog. A bare call throws away the setup's entries.
    CallLog TakeLog() { return std::exchange(log, {}); }

    CallLog log;
};

TEST_F(Lifecycle, awakensActiveObjectsAtLoadAndHiddenOnesAtTheirFirstActivation) {
    MakeProbe("Shown");
    Probe& hidden = MakeProbe("Hidden");
    hidden.gameObject().SetActive(false);
    GameObject& closedPanel = Object("Panel");
    closedPanel.SetActive(false);
    // The button's own flag stays on; it is hidden only through its closed parent, while Hidden is
    // off by its own flag. Both ways must hold back Awake.
    MakeProbe("Button", &closedPanel);

    Load();
    EXPECT_THAT(TakeLog(), ElementsAre("Shown.Awake", "Shown.OnEnable"));

    closedPanel.SetActive(true);
    EXPECT_THAT(TakeLog(), ElementsAre("Button.Awake", "Button.OnEnable"));
    hidden.gameObject().SetActive(true);
    EXPECT_THAT(TakeLog(), ElementsAre("Hidden.Awake", "Hidden.OnEnable"));

    closedPanel.SetActive(false);
    closedPanel.SetActive(true);
    EXPECT_THAT(TakeLog(), ElementsAre("Button.OnDisable", "Button.OnEnable"))
        << "Awake comes only once";
}

TEST_F(Lifecycle, startsOnceBeforeTheFirstFixedUpdateAndUpdate) {
    MakeProbe("A");
    Load();
    TakeLog();

    // A fixed step is 0.02 s, so this frame holds two of them: 0.04 / 0.02 = 2. Start must come
    // before both, not just before Update.
    RunFrame(0.04);
    EXPECT_THAT(TakeLog(), ElementsAre("A.Start", "A.FixedUpdate", "A.FixedUpdate", "A.Update"));
    RunFrame(0.02);
    EXPECT_THAT(TakeLog(), ElementsAre("A.FixedUpdate", "A.Update"));
}

TEST_F(Lifecycle, hiddenObjectGetsOnDisableAndNoUpdatesUntilShownAgain) {
    Probe& probe = MakeProbe("A");
    Step();
    TakeLog();

    probe.gameObject().SetActive(false);
    EXPECT_THAT(TakeLog(), ElementsAre("A.OnDisable"));
    // Long enough for five fixed steps, so an empty log shows that the steps are skipped and not
    // merely not yet due.
    RunFrame(0.1);
    EXPECT_THAT(TakeLog(), IsEmpty());

    probe.gameObject().SetActive(true);
    RunFrame(0.02);
    EXPECT_THAT(TakeLog(), ElementsAre("A.OnEnable", "A.FixedUpdate", "A.Update"))
        << "no second Awake or Start";
}

TEST_F(Lifecycle, switchedOffBehaviourGetsNoStartNoUpdatesUntilSwitchedOn) {
    Probe& probe = MakeProbe("A");
    // Set before the load, so the probe wakes with its active object but gets no OnEnable.
    probe.enabled = false;
    Load();
    EXPECT_THAT(TakeLog(), ElementsAre("A.Awake")) << "Awake even while switched off";

    RunFrame(0.1);
    EXPECT_THAT(TakeLog(), IsEmpty());

    // The flag alone brings the pending Start in the next frame; the expected list has no
    // OnEnable, unlike after SetActive(true).
    probe.enabled = true;
    RunFrame(0.02);
    EXPECT_THAT(TakeLog(), ElementsAre("A.Start", "A.FixedUpdate", "A.Update"));
}

TEST_F(Lifecycle, behaviourHiddenBeforeItsFirstFrameStartsInTheFirstFrameAfterItIsShown) {
    Probe& probe = MakeProbe("A");
    Load();
    // The probe heard OnEnable at load but has had no frame yet, so it hears OnDisable and its
    // Start stays pending through both hidden frames.
    probe.gameObject().SetActive(false);
    RunFrame(0.02);
    RunFrame(0.02);
    EXPECT_THAT(TakeLog(), ElementsAre("A.Awake", "A.OnEnable", "A.OnDisable"));

    probe.gameObject().SetActive(true);
    RunFrame(0.02);
    EXPECT_THAT(TakeLog(), ElementsAre("A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update"));
}

// The pass over the behaviours to start goes in scene order once: one that a Start shows
// further on starts in the same pass, one that it shows behind the pass in the next frame.
TEST_F(Lifecycle, behaviourShownByAStartStartsInThisPassOnlyWhenItComesLater) {
    // The order of creation gives the scene order Behind, Starter, Ahead, which decides on which
    // side of the running pass each shown probe lies.
    Probe& behind = MakeProbe("Behind");
    behind.gameObject().SetActive(false);
    Probe& starter = MakeProbe("Starter");
    Probe& ahead = MakeProbe("Ahead");
    ahead.gameObject().SetActive(false);
    starter.react = [&](Probe&, std::string_view call) {
        if (call == "Start") {
            behind.gameObject().SetActive(true);
            ahead.gameObject().SetActive(true);
        }
    };
    Load();
    TakeLog();

    RunFrame(0.02);
    const CallLog first = TakeLog();
    EXPECT_THAT(Only(first, "Ahead.Start"), ElementsAre("Ahead.Start"));
    EXPECT_THAT(Only(first, "Behind.Start"), IsEmpty());
    // Behind was shown after the pass had gone by its place, so its Start falls in this frame,
    // still ahead of its own first FixedUpdate and Update.
    RunFrame(0.02);
    EXPECT_THAT(Only(TakeLog(), "Behind."),
                ElementsAre("Behind.Start", "Behind.FixedUpdate", "Behind.Update"));
}

TEST_F(Lifecycle, hidingAParentDisablesTheShownDescendantsOnly) {
    GameObject& root = Object("Root");
    MakeProbe("Child", &root);
    Probe& hiddenChild = MakeProbe("HiddenChild", &root);
    // With its own flag off, this child and the grandchild below it never wake, so hiding or
    // showing the root must not send them anything.
    hiddenChild.gameObject().SetActive(false);
    MakeProbe("Grandchild", &hiddenChild.gameObject());
    Load();
    TakeLog();

    root.SetActive(false);
    EXPECT_THAT(TakeLog(), ElementsAre("Child.OnDisable"));
    root.SetActive(true);
    EXPECT_THAT(TakeLog(), ElementsAre("Child.OnEnable"));
}

// A behaviour that makes objects while it wakes must not make their behaviours hear OnEnable
// twice: once when they are added and once more when the load reaches them.
TEST_F(Lifecycle, objectsMadeDuringAwakeHearOnEnableOnce) {
    Probe& maker = MakeProbe("Maker");
    // Only this probe gets the reaction. The second probe added to the same object has none, so
    // its Awake does not make further objects.
    maker.react = [this](Probe& self, std::string_view call) {
        if (call == "Awake") {
            // Made wakes and is enabled inside Maker's Awake, before Maker itself hears OnEnable.
            // The load must then pass over it without enabling it again.
            ObjectWith<Probe>("Made");
            self.gameObject().AddComponent<Probe>();
        }
    };

    Load();
    EXPECT_THAT(TakeLog(), ElementsAre("Maker.Awake", "Made.Awake", "Made.OnEnable", "Maker.Awake",
                                       "Maker.OnEnable", "Maker.OnEnable"))
        << "the second probe on Maker wakes as it is added, then both are enabled once";
}

TEST_F(Lifecycle, onDisableFollowsOnlyAnOnEnable) {
    Probe& probe = MakeProbe("A");
    Load();
    TakeLog();

    // With the flag off, hiding and showing the object gives a single OnDisable in all. The
    // OnEnable from the load is then used up, so hiding it once more below adds nothing.
    probe.enabled = false;
    probe.gameObject().SetActive(false);
    probe.gameObject().SetActive(true);
    EXPECT_THAT(TakeLog(), ElementsAre("A.OnDisable"))
        << "it heard OnEnable at load, so it hears OnDisable once; switched off, no new OnEnable";
    probe.gameObject().SetActive(false);
    EXPECT_THAT(TakeLog(), IsEmpty());
}

// Takes the log by reference and keeps using it after the suspension, so the log has to outlive
// the routine, here by being a member of the fixture.
Routine LogAcrossOneFrame(CallLog& log) {
    log.push_back("sequence.first step");
    co_await NextFrame();
    log.push_back("sequence.second step");
}

TEST_F(Lifecycle, frameRunsStartThenFixedStepsThenUpdateThenSequencesThenRemovals) {
    Probe& probe = MakeProbe("A");
    Probe& victim = MakeProbe("Victim");
    probe.react = [this, &victim](Probe& self, std::string_view call) {
        if (call == "Start") {
            // The routine runs up to its first co_await inside this call, which is why its first
            // step is logged between A.Start and Victim.Start.
            self.StartRoutine(LogAcrossOneFrame(log));
        }
        // The count already reads 2 during the updates of the second frame. Destroy only asks for
        // the removal: Victim comes after A and still gets its Update in this frame.
        if (call == "Update" && scene().frameCount() == 2) {
            scene().Destroy(victim.gameObject());
        }
    };
    Load();
    TakeLog();

    RunFrame(0.04);
    EXPECT_THAT(TakeLog(), ElementsAre("A.Start", "sequence.first step", "Victim.Start",
                                       "A.FixedUpdate", "Victim.FixedUpdate", "A.FixedUpdate",
                                       "Victim.FixedUpdate", "A.Update", "Victim.Update"));
    // The routine resumes after both updates, and only then is the victim removed, with OnDisable
    // before OnDestroy.
    RunFrame(0.02);
    EXPECT_THAT(TakeLog(),
                ElementsAre("A.FixedUpdate", "Victim.FixedUpdate", "A.Update", "Victim.Update",
                            "sequence.second step", "Victim.OnDisable", "Victim.OnDestroy"));
}

// Writes each of its steps into a test's log.
class StepLog : public SceneSystem {
  public:
    // FixedStep writes through this without a check, so a test must set it before it runs the
    // first frame.
    CallLog* log = nullptr;
    void FixedStep() override { log->push_back("system.FixedStep"); }
};

TEST_F(Lifecycle, sceneSystemIsMadeOnceAndStepsAfterEveryFixedUpdate) {
    MakeProbe("A");
    MakeProbe("B");
    StepLog& system = scene().System<StepLog>();
    system.log = &log;
    // Asking again returns the same system, so the log set on it above stays in use.
    EXPECT_EQ(&scene().System<StepLog>(), &system);
    Load();
    TakeLog();

    // Two fixed steps. The system's entry must close each of them after both behaviours, not come
    // once after the two steps.
    RunFrame(0.04);
    EXPECT_THAT(TakeLog(), ElementsAre("A.Start", "B.Start", "A.FixedUpdate", "B.FixedUpdate",
                                       "system.FixedStep", "A.FixedUpdate", "B.FixedUpdate",
                                       "system.FixedStep", "A.Update", "B.Update"));
}

// Behaviours with only one of the updates, and one that has its updates from its base class.
class UpdatesOnly : public ComponentOf<UpdatesOnly> {
  public:
    static constexpr std::string_view kTypeName = "UpdatesOnly";
    CallLog* log = nullptr;
    void Update() override { log->push_back(gameObject().name + ".Update"); }
};

class StepsOnly : public ComponentOf<StepsOnly> {
  public:
    static constexpr std::string_view kTypeName = "StepsOnly";
    CallLog* log = nullptr;
    void FixedUpdate() override { log->push_back(gameObject().name + ".FixedUpdate"); }
};

// Overrides nothing itself, so its Start, FixedUpdate and Update all come from Probe and must
// still be found through the base class.
class InheritedProbe : public ComponentOf<InheritedProbe, Probe> {
  public:
    static constexpr std::string_view kTypeName = "InheritedProbe";
};

TEST_F(Lifecycle, eachUpdateReachesTheBehavioursThatHaveItInSceneOrder) {
    MakeProbe("A");
    ObjectWith<UpdatesOnly>("U").log = &log;
    // No label or log is set here: the entries reach the test through the shared log under the
    // object's name.
    ObjectWith<InheritedProbe>("I");
    ObjectWith<StepsOnly>("S").log = &log;
    MakeProbe("B");
    Load();
    TakeLog();

    // U is missing from the fixed step and S from the update, and neither leaves a gap or changes
    // the order of the others.
    RunFrame(0.02);
    EXPECT_THAT(TakeLog(), ElementsAre("A.Start", "I.Start", "B.Start", "A.FixedUpdate",
                                       "I.FixedUpdate", "S.FixedUpdate", "B.FixedUpdate",
                                       "A.Update", "U.Update", "I.Update", "B.Update"));
}

// Keeps the entries that end in ".FixedUpdate" in their order, so the tests below can compare
// passes without the starts, updates and transitions around them.
CallLog FixedUpdates(const CallLog& log) {
    CallLog kept;
    for (const std::string& entry : log) {
        if (std::string_view(entry).ends_with(".FixedUpdate")) {
            kept.push_back(entry);
        }
    }
    return kept;
}

// A FixedUpdate that shows, hides or switches another behaviour on or off changes the current
// pass where it has not been yet; the part behind it follows from the next step on.
TEST_F(Lifecycle, fixedUpdateThatChangesOthersTakesEffectAheadOfThePass) {
    Probe& behind = MakeProbe("Behind");
    Probe& changer = MakeProbe("Changer");
    Probe& ahead = MakeProbe("Ahead");
    Probe& later = MakeProbe("Later");
    // One frame of 1/60 s is shorter than the 0.02 s step, so it starts the probes without a
    // FixedUpdate and nothing has to be dropped from the log.
    Step();
    behind.gameObject().SetActive(false);
    later.enabled = false;
    RunFrame(0.02);
    EXPECT_THAT(FixedUpdates(TakeLog()), ElementsAre("Changer.FixedUpdate", "Ahead.FixedUpdate"));

    changer.react = [&](Probe&, std::string_view call) {
        if (call == "FixedUpdate") {
            behind.gameObject().SetActive(true);
            ahead.enabled = false;
            later.enabled = true;
        }
    };
    // Changer runs second. Behind's place has gone by, so it gets nothing in this pass; Ahead is
    // switched off before its turn, and Later is switched on in time for its own.
    RunFrame(0.02);
    EXPECT_THAT(FixedUpdates(TakeLog()), ElementsAre("Changer.FixedUpdate", "Later.FixedUpdate"));
    // Without the reaction the next pass shows what the changes left: Behind is back in front of
    // Changer, in its scene order, and not at the end.
    changer.react = nullptr;
    RunFrame(0.02);
    EXPECT_THAT(FixedUpdates(TakeLog()),
                ElementsAre("Behind.FixedUpdate", "Changer.FixedUpdate", "Later.FixedUpdate"));
}

// Removing a behaviour, hidden or not, leaves the others' steps in their order.
TEST_F(Lifecycle, removedBehavioursLeaveTheFixedStepsOfTheOthersInOrder) {
    MakeProbe("A");
    Probe& hidden = MakeProbe("Hidden");
    Probe& shown = MakeProbe("Shown");
    MakeProbe("B");
    Step();
    hidden.gameObject().SetActive(false);
    RunFrame(0.02);
    TakeLog();

    scene().Destroy(hidden.gameObject());
    RunFrame(0.02);
    EXPECT_THAT(FixedUpdates(TakeLog()),
                ElementsAre("A.FixedUpdate", "Shown.FixedUpdate", "B.FixedUpdate"));
    // The removal waits for the end of the next frame, so Shown still gets that frame's fixed step
    // and is missing only from the second one: three entries, then two.
    scene().Destroy(shown.gameObject());
    RunFrame(0.02);
    RunFrame(0.02);
    EXPECT_THAT(FixedUpdates(TakeLog()),
                ElementsAre("A.FixedUpdate", "Shown.FixedUpdate", "B.FixedUpdate", "A.FixedUpdate",
                            "B.FixedUpdate"));
}

TEST_F(Lifecycle, applicationPauseReachesEveryAwakeBehaviour) {
    MakeProbe("A");
    Probe& hidden = MakeProbe("Hidden");
    // Hidden before the first frame, so this probe never wakes and hears neither Pause nor Resume.
    hidden.gameObject().SetActive(false);
    Step();
    TakeLog();

    engine().SetPaused(true);
    // Pausing again while paused is no change, so only one Pause is expected.
    engine().SetPaused(true);
    engine().SetPaused(false);
    EXPECT_THAT(TakeLog(), ElementsAre("A.Pause", "A.Resume"));
}

// One run of frames in a fresh scene. Both lists need the same length, since the test compares the
// counts frame by frame.
struct StepCase {
    std::vector<double> frames;  // seconds of each frame
    std::vector<int> steps;      // fixed steps each frame runs
};

class FixedStep : public SceneFixture, public ::testing::WithParamInterface<StepCase> {
  protected:
    int count = 0;  // FixedUpdate calls
};

TEST_P(FixedStep, runsAsManyStepsAsTheFrameHoldsAtMostEight) {
    auto& probe = ObjectWith<Probe>("A");
    probe.react = [this](Probe&, std::string_view call) { count += call == "FixedUpdate"; };
    std::vector<int> steps;
    for (double seconds : GetParam().frames) {
        // Only the count starts anew; the time left over from earlier frames stays in the scene,
        // so the order of the frames in a case matters.
        count = 0;
        RunFrame(seconds);
        steps.push_back(count);
    }
    EXPECT_EQ(steps, GetParam().steps);
}

// About 0.0167 s, a little less than the 0.02 s step, so a single such frame holds no step.
constexpr double kSixtieth = 1.0 / 60.0;

// In the first case the time waiting grows to 0.0167, then 0.0333: one step runs and 0.0133 is
// left. The rest shrinks by 0.0033 a frame until the sixth ends at zero. In the last case 0.25 s
// holds twelve and a half steps; had the half been kept, the 0.01 s frame would complete a step,
// but it runs none.
INSTANTIATE_TEST_SUITE_P(
    Frames, FixedStep,
    ::testing::Values(
        // 1/60 s frames: a step in five frames of six, 50 a second.
        StepCase{{kSixtieth, kSixtieth, kSixtieth, kSixtieth, kSixtieth, kSixtieth},
                 {0, 1, 1, 1, 1, 1}},
        StepCase{{0.02, 0.02, 0.04}, {1, 1, 2}},  // a step exactly due is not lost to rounding
        StepCase{{0.01, 0.01}, {0, 1}}, StepCase{{0.16}, {8}},
        // A one-second frame runs 8 steps; the rest is dropped, not run by the next frames.
        StepCase{{1.0, kSixtieth, kSixtieth}, {8, 0, 1}}, StepCase{{0.25, 0.01}, {8, 0}}));

TEST_F(Lifecycle, fiftyFixedStepsInASecondOfSixtiethFrames) {
    auto& probe = ObjectWith<Probe>("A");
    int count = 0;
    probe.react = [&count](Probe&, std::string_view call) { count += call == "FixedUpdate"; };
    RunSeconds(1.0);
    // The reaction holds a reference to a local of this test while the probe lives on in the
    // scene, so it is taken off before the local goes away.
    probe.react = nullptr;
    EXPECT_EQ(count, 50);
    // Sixty additions of 1/60 do not give exactly 1 in floating point, hence the tolerance; the
    // counts of steps and frames must be exact.
    EXPECT_NEAR(scene().time(), 1.0, 1e-9);
    EXPECT_EQ(scene().frameCount(), 60);
}

}  // namespace
}  // namespace depot::testing
