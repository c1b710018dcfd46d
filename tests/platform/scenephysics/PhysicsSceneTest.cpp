// Physics through the scene: trigger reactions to the behaviours of both objects, the ways a pair
// ends, and rigid bodies moved by forces. Each frame below is one 0.02 s physics step.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/scene/Probe.h"
#include "platform/scene/Scene.h"
#include "platform/scenephysics/RigidBody.h"
#include "support/SceneFixture.h"

namespace depot::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Runs the scene frame by frame and compares the reactions it logs, in order, with the expected
// ones. Probes on a zone and a courier write each call into one shared log; a test moves or
// switches something, runs one frame and reads what that frame added. The length equals the
// physics step, so a frame of this length runs physics exactly once and a change made before it
// shows in that frame's reactions. Changes that take effect at the end of a frame show one step
// later.
constexpr double kOneStep = 0.02;

// The members are public because the free functions and captureless lambdas of the parameterized
// cases below reach into the fixture from outside; a test body alone would manage with protected
// ones.
class Triggers : public SceneFixture {
  public:
    using SceneFixture::Object;
    // A 2 m trigger zone at the origin and a courier (a 0.5 m sphere) 2 m to its left.
    Triggers()
        : zone(MakeProbe("Zone", {0.0f, 0.0f, 0.0f})),
          courier(MakeProbe("Courier", {-2.0f, 0, 0})) {
        // The box spans -1 to 1 on each axis, so the courier's sphere, which reaches from -2.5 to
        // -1.5 along x, starts half a metre short of it.
        zoneCollider = &AddBox(zone.gameObject(), glm::vec3{2.0f}, true);
        // The tag shows up in the log after a hash sign, so the expected entries also prove that
        // the zone is handed the right object.
        courier.gameObject().tag = "Player";
        courierCollider = &AddSphere(courier.gameObject(), 0.5f);
    }

    // Gives the probe its label and the shared log. The constructor calls this while it sets up
    // the zone and courier references, so the log has to be declared before them and already
    // exist.
    Probe& MakeProbe(const std::string& name, glm::vec3 position) {
        auto& probe = ObjectWith<Probe>(name, position);
        probe.label = name;
        probe.log = &log;
        return probe;
    }
    void MoveCourierTo(float x) { courier.transform().SetPosition({x, 0.0f, 0.0f}); }
    // The trigger reactions of one physics step.
    CallLog StepReactions() {
        // Empties the log first, so that entries of earlier steps or of the setup cannot be taken
        // for this step's.
        log.clear();
        RunFrame(kOneStep);
        CallLog reactions;
        for (const std::string& entry : log) {
            // Other calls that land in the log are dropped, which lets a test name the complete
            // list of reactions and still ignore the rest of the frame.
            if (entry.find(".Enter") != std::string::npos ||
                entry.find(".Stay") != std::string::npos ||
                entry.find(".Exit") != std::string::npos) {
                reactions.push_back(entry);
            }
        }
        return reactions;
    }

    // Shared by the probes and the small behaviours below; the order of its entries is therefore
    // the order of the calls across objects.
    CallLog log;
    Probe& zone;
    Probe& courier;
    Collider* zoneCollider = nullptr;
    Collider* courierCollider = nullptr;
};

// Follows one pair through its whole life: one Enter, a Stay for each further step inside whether
// or not the courier moved, one Exit, then silence. The zone's entry precedes the courier's in
// each step.
TEST_F(Triggers, enterStayAndExitReachBothObjects) {
    EXPECT_THAT(StepReactions(), IsEmpty()) << "2 m away the courier is not inside yet";

    MoveCourierTo(-1.25f);
    EXPECT_THAT(StepReactions(), ElementsAre("Zone.Enter Courier#Player", "Courier.Enter Zone"))
        << "half a metre of him is inside after this step";
    EXPECT_THAT(StepReactions(), ElementsAre("Zone.Stay Courier#Player", "Courier.Stay Zone"));
    MoveCourierTo(0.0f);
    EXPECT_THAT(StepReactions(), ElementsAre("Zone.Stay Courier#Player", "Courier.Stay Zone"));

    MoveCourierTo(3.0f);
    EXPECT_THAT(StepReactions(), ElementsAre("Zone.Exit Courier#Player", "Courier.Exit Zone"));
    EXPECT_THAT(StepReactions(), IsEmpty());
}

// Two frames of 0.01 s add up to one step of 0.02 s, so the second frame is the first to run
// physics. The log is not cleared between them, so the last check covers both frames and finds a
// single Enter.
TEST_F(Triggers, aFrameWithoutAPhysicsStepHasNoReactions) {
    MoveCourierTo(0.0f);
    log.clear();
    RunFrame(0.01);
    EXPECT_THAT(Only(log, "Zone.Enter"), IsEmpty()) << "half a step: no physics yet";
    RunFrame(0.01);
    EXPECT_THAT(Only(log, "Zone.Enter"), ElementsAre("Zone.Enter Courier#Player"));
}

TEST_F(Triggers, twoSolidCollidersHaveNoReactions) {
    // With this flag off neither collider of the pair is a trigger, and at least one has to be for
    // reactions to be sent.
    zoneCollider->shape.isTrigger = false;
    MoveCourierTo(0.0f);
    EXPECT_THAT(StepReactions(), IsEmpty());
}

TEST_F(Triggers, aSwitchedOffBehaviourHearsNothingWhileTheOtherDoes) {
    // Only the behaviour is switched off, not its collider, so the pair still forms and the zone
    // still hears of it.
    courier.enabled = false;
    MoveCourierTo(0.0f);
    EXPECT_THAT(StepReactions(), ElementsAre("Zone.Enter Courier#Player"));
}

TEST_F(Triggers, aTriggerOnAChildFollowsItsParent) {
    GameObject& truck = Object("Truck", {20.0f, 0.0f, 0.0f});
    auto& bay = MakeProbe("Bay", {20.0f, 0.0f, 0.0f});
    // The bay keeps its world place when it gets a parent. It stands exactly on the truck, so its
    // local position becomes zero and it goes wherever the truck goes.
    bay.transform().SetParent(&truck);
    AddBox(bay.gameObject(), glm::vec3{1.0f}, true);
    EXPECT_THAT(Only(StepReactions(), "Bay"), IsEmpty());

    // Only the parent is moved. The bay's 1 m box then spans -2.5 to -1.5, over the waiting
    // courier and clear of the zone's edge at -1.
    truck.transform.SetPosition({-2.0f, 0.0f, 0.0f});
    EXPECT_THAT(Only(StepReactions(), "Bay"), ElementsAre("Bay.Enter Courier#Player"));
}

// Behaviours with only some of the trigger reactions, and one that has them from its base class.
class StaysOnly : public ComponentOf<StaysOnly> {
  public:
    static constexpr std::string_view kTypeName = "StaysOnly";
    CallLog* log = nullptr;
    // Overrides a single reaction; the tests use it to show that a step with an Enter or an Exit
    // passes this behaviour by.
    void OnTriggerStay(Collider& other) override {
        log->push_back("StaysOnly.Stay " + other.gameObject().name);
    }
};

// The counterpart of the behaviour above: it has both ends of a pair but no Stay, so it must be
// missing from the steps in between.
class EntersAndExits : public ComponentOf<EntersAndExits> {
  public:
    static constexpr std::string_view kTypeName = "EntersAndExits";
    CallLog* log = nullptr;
    void OnTriggerEnter(Collider& other) override {
        log->push_back("EntersAndExits.Enter " + other.gameObject().name);
    }
    void OnTriggerExit(Collider& other) override {
        log->push_back("EntersAndExits.Exit " + other.gameObject().name);
    }
};

// Declares no reactions of its own. They come from its base class, so it shows that inherited
// overrides are found as well.
class InheritedProbe : public ComponentOf<InheritedProbe, Probe> {
  public:
    static constexpr std::string_view kTypeName = "InheritedProbe";
};

// The zone's object ends up with four behaviours, added in the order probe, StaysOnly,
// EntersAndExits, InheritedProbe. Each reaction goes through them in that order, leaves out those
// that lack it, and reaches the courier's object only after the whole zone object is done.
TEST_F(Triggers, eachReactionReachesTheBehavioursThatHaveItInTheirOrderOnTheObject) {
    zone.gameObject().AddComponent<StaysOnly>().log = &log;
    zone.gameObject().AddComponent<EntersAndExits>().log = &log;
    auto& inherited = zone.gameObject().AddComponent<InheritedProbe>();
    inherited.label = "Inherited";
    inherited.log = &log;

    MoveCourierTo(0.0f);
    EXPECT_THAT(StepReactions(),
                ElementsAre("Zone.Enter Courier#Player", "EntersAndExits.Enter Courier",
                            "Inherited.Enter Courier#Player", "Courier.Enter Zone"));
    EXPECT_THAT(StepReactions(), ElementsAre("Zone.Stay Courier#Player", "StaysOnly.Stay Courier",
                                             "Inherited.Stay Courier#Player", "Courier.Stay Zone"));
    MoveCourierTo(3.0f);
    EXPECT_THAT(StepReactions(),
                ElementsAre("Zone.Exit Courier#Player", "EntersAndExits.Exit Courier",
                            "Inherited.Exit Courier#Player", "Courier.Exit Zone"));
}

TEST_F(Triggers, aBehaviourAddedWhileItsObjectIsInAPairHearsTheNextReaction) {
    // The parcel has a collider but no behaviour, so at first only the zone's side of the pair is
    // heard. The courier stays outside and adds nothing.
    GameObject& parcel = Object("Parcel", {0.0f, 0.0f, 0.0f});
    AddSphere(parcel, 0.2f);
    EXPECT_THAT(StepReactions(), ElementsAre("Zone.Enter Parcel"))
        << "the parcel has no behaviour to tell";
    EXPECT_THAT(StepReactions(), ElementsAre("Zone.Stay Parcel"));

    // Added while the pair already exists: the behaviour gets no Enter for the past and starts
    // with the Stay of the next step.
    parcel.AddComponent<StaysOnly>().log = &log;
    EXPECT_THAT(StepReactions(), ElementsAre("Zone.Stay Parcel", "StaysOnly.Stay Zone"));
}

TEST_F(Triggers, everyColliderOfAnObjectFollowsItsMoves) {
    // Lets physics see the courier with his sphere alone, so that the box comes as a later
    // addition to a known object.
    StepReactions();
    Collider& reach = AddBox(courier.gameObject(), glm::vec3{1.0f});
    // The centre is relative to the object: with the courier at -2 the box spans 1.5 to 2.5, past
    // the zone's edge at 1. At -3.5 it spans 0 to 1, inside the zone, while the sphere is farther
    // out than before.
    reach.shape.center = {4.0f, 0.0f, 0.0f};
    EXPECT_THAT(StepReactions(), IsEmpty()) << "the second collider stands 1.5 m right of the zone";

    MoveCourierTo(-3.5f);
    EXPECT_THAT(StepReactions(), ElementsAre("Zone.Enter Courier#Player", "Courier.Enter Zone"))
        << "the sphere is outside, the box half a metre inside";
    // The object is removed only when the frame ends, so the next step still finds the pair whole.
    // The Exit follows a step later and reaches the zone alone, as the courier's behaviours are
    // gone by then.
    scene().Destroy(courier.gameObject());
    EXPECT_THAT(Only(StepReactions(), "Zone.Exit"), IsEmpty()) << "removals end with the frame";
    EXPECT_THAT(StepReactions(), ElementsAre("Zone.Exit Courier#Player"));
}

// How a pair ends other than by moving apart.
enum class Ending {
    // Switching off a collider leaves its object's behaviours running, so both sides hear the
    // Exit; hiding or destroying the object silences its own side.
    CourierColliderOff,
    CourierHidden,
    CourierDestroyed,
    ZoneColliderOff,
    ZoneHidden
};

struct EndingCase {
    Ending ending;
    int stepsUntilExit;  // 1: the next step; removals come at the end of a frame, one step later
    // The complete list for the step in which the pair ends, in order. An object that was hidden
    // or destroyed has no entry of its own, but the other side still sees its name and tag.
    std::vector<std::string> exits;
};

class TriggerEnding : public Triggers, public ::testing::WithParamInterface<EndingCase> {};

// Every case starts from a fresh pair that has had its Enter, ends it in one way, and expects the
// Exit in exactly the given step and never again.
TEST_P(TriggerEnding, endsThePairWithAnExitThatStillShowsTheOther) {
    MoveCourierTo(0.0f);
    ASSERT_THAT(StepReactions(), ElementsAre("Zone.Enter Courier#Player", "Courier.Enter Zone"));

    switch (GetParam().ending) {
        case Ending::CourierColliderOff:
            courierCollider->enabled = false;
            break;
        case Ending::CourierHidden:
            courier.gameObject().SetActive(false);
            break;
        case Ending::CourierDestroyed:
            scene().Destroy(courier.gameObject());
            break;
        case Ending::ZoneColliderOff:
            zoneCollider->enabled = false;
            break;
        case Ending::ZoneHidden:
            zone.gameObject().SetActive(false);
            break;
    }
    // Checks the steps before the Exit. With a count of 1 the loop does not run; with 2, for the
    // destroyed courier, it runs once and expects no Exit in the frame that removes him.
    for (int step = 1; step < GetParam().stepsUntilExit; ++step) {
        EXPECT_THAT(Only(StepReactions(), "Zone.Exit"), IsEmpty());
    }
    EXPECT_THAT(StepReactions(), ::testing::ElementsAreArray(GetParam().exits));
    EXPECT_THAT(StepReactions(), IsEmpty()) << "an exit comes once";
}

INSTANTIATE_TEST_SUITE_P(
    Endings, TriggerEnding,
    ::testing::Values(
        EndingCase{
            Ending::CourierColliderOff, 1, {"Zone.Exit Courier#Player", "Courier.Exit Zone"}},
        EndingCase{Ending::CourierHidden, 1, {"Zone.Exit Courier#Player"}},
        EndingCase{Ending::CourierDestroyed, 2, {"Zone.Exit Courier#Player"}},
        EndingCase{Ending::ZoneColliderOff, 1, {"Zone.Exit Courier#Player", "Courier.Exit Zone"}},
        EndingCase{Ending::ZoneHidden, 1, {"Courier.Exit Zone"}}));

TEST_F(Triggers, aColliderSwitchedOnAgainEntersAgain) {
    MoveCourierTo(0.0f);
    StepReactions();
    courierCollider->enabled = false;
    // A step has to run while the collider is off, so that the pair ends before the collider comes
    // back. The new meeting then starts with an Enter, not a Stay.
    StepReactions();
    courierCollider->enabled = true;
    EXPECT_THAT(StepReactions(), ElementsAre("Zone.Enter Courier#Player", "Courier.Enter Zone"));
}

// Steps run both before and after the move while the collider is off. The move must not be lost
// just because the collider took no part when it happened.
TEST_F(Triggers, aColliderMovedWhileSwitchedOffIsMetWhereItNowIs) {
    courierCollider->enabled = false;
    StepReactions();
    MoveCourierTo(0.0f);
    StepReactions();
    courierCollider->enabled = true;
    EXPECT_THAT(StepReactions(), ElementsAre("Zone.Enter Courier#Player", "Courier.Enter Zone"));
}

// Ways the courier's collider comes into the zone between two steps, each after the physics has
// seen it outside: the physics must hear of every change of its world pose or taking part.
struct MeetingCase {
    // Becomes part of the test's name, so it has to be unique among the cases and made of letters,
    // digits or underscores.
    const char* name;
    // Runs before the first step, which must still find the courier outside or not taking part.
    // Being a plain function pointer, it accepts only lambdas without captures.
    void (*prepare)(Triggers& t, GameObject& carrier);
    // Runs between the two steps and is the only thing that happens there, so the Enter that
    // follows must come from it.
    void (*bringIn)(Triggers& t, GameObject& carrier);
};

// GoogleTest finds this by the type of its argument and prints the case by name; otherwise it
// would print the bytes of the struct.
void PrintTo(const MeetingCase& meeting, std::ostream* out) {
    *out << meeting.name;
}

class TriggerMeeting : public Triggers, public ::testing::WithParamInterface<MeetingCase> {};

TEST_P(TriggerMeeting, theCourierEntersAtTheNextStep) {
    // The carrier stands exactly where the courier does, so making it his parent does not move
    // him. Cases that do not need it leave it unused.
    GameObject& carrier = Object("Carrier", {-2.0f, 0.0f, 0.0f});
    GetParam().prepare(*this, carrier);
    ASSERT_THAT(StepReactions(), IsEmpty());
    GetParam().bringIn(*this, carrier);
    EXPECT_THAT(StepReactions(), ElementsAre("Zone.Enter Courier#Player", "Courier.Enter Zone"));
}

void NothingToPrepare(Triggers& /*t*/, GameObject& /*carrier*/) {}
void CarriedByTheCarrier(Triggers& t, GameObject& carrier) {
    t.courier.transform().SetParent(&carrier);
}
// Puts a second object between carrier and courier, so a move of the carrier has to be passed down
// through a transform that has no collider of its own.
void CarriedTwoLevelsDown(Triggers& t, GameObject& carrier) {
    GameObject& hand = t.Object("Hand", {-2.0f, 0.0f, 0.0f});
    hand.transform.SetParent(&carrier);
    t.courier.transform().SetParent(&hand);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, TriggerMeeting,
    ::testing::Values(MeetingCase{"movedThroughItsParent", CarriedByTheCarrier,
                                  [](Triggers&, GameObject& carrier) {
                                      carrier.transform.SetPosition({0.0f, 0.0f, 0.0f});
                                  }},
                      MeetingCase{"movedThroughItsGrandparent", CarriedTwoLevelsDown,
                                  [](Triggers&, GameObject& carrier) {
                                      carrier.transform.SetPosition({0.0f, 0.0f, 0.0f});
                                  }},
                      MeetingCase{"reparentedWithItsLocalPlace", NothingToPrepare,
                                  [](Triggers& t, GameObject& carrier) {
                                      carrier.transform.SetPosition({2.0f, 0.0f, 0.0f});
                                      // Passing false keeps the local position instead of the
                                      // world one: his -2 now counts from the carrier at 2, which
                                      // puts him at 0, inside the zone, without any call that sets
                                      // his own position.
                                      t.courier.transform().SetParent(&carrier, false);
                                  }},
                      MeetingCase{"movedAgainAfterItsPlaceWasRead", NothingToPrepare,
                                  [](Triggers& t, GameObject&) {
                                      t.MoveCourierTo(-1.9f);
                                      // Reading the position between two moves matters: a
                                      // transform that has just worked out its world place must
                                      // still report the next move to physics.
                                      EXPECT_EQ(t.courier.transform().position().x, -1.9f);
                                      t.MoveCourierTo(0.0f);
                                  }},
                      MeetingCase{"hiddenMovedAndShownAgain", NothingToPrepare,
                                  [](Triggers& t, GameObject&) {
                                      // Hidden, moved and shown again without a step in between,
                                      // so physics never runs while he is hidden and still has to
                                      // pick up the new place.
                                      t.courier.gameObject().SetActive(false);
                                      t.MoveCourierTo(0.0f);
                                      t.courier.gameObject().SetActive(true);
                                  }},
                      MeetingCase{"carrierHiddenMovedAndShownAgain", CarriedByTheCarrier,
                                  [](Triggers&, GameObject& carrier) {
                                      carrier.SetActive(false);
                                      carrier.transform.SetPosition({0.0f, 0.0f, 0.0f});
                                      carrier.SetActive(true);
                                  }},
                      MeetingCase{"colliderOffMovedAndOnAgain", NothingToPrepare,
                                  [](Triggers& t, GameObject&) {
                                      t.courierCollider->enabled = false;
                                      t.MoveCourierTo(0.0f);
                                      t.courierCollider->enabled = true;
                                  }},
                      MeetingCase{
                          "colliderSwitchedOnInside",
                          [](Triggers& t, GameObject&) {
                              // Here the courier is already inside during the first step but
                              // switched off, so that step is silent. Switching the collider on is
                              // the only change afterwards; nothing moves.
                              t.courierCollider->enabled = false;
                              t.MoveCourierTo(0.0f);
                          },
                          [](Triggers& t, GameObject&) { t.courierCollider->enabled = true; }}),
    [](const ::testing::TestParamInfo<MeetingCase>& info) { return info.param.name; });

TEST_F(Triggers, collidersShownInOneStepEnterInTheOrderTheyJoined) {
    std::vector<GameObject*> parcels;
    for (const char* name : {"First", "Second", "Third"}) {
        GameObject& parcel = Object(name, {0.0f, 0.0f, 0.0f});
        AddSphere(parcel, 0.2f);
        // Each parcel gets its collider while shown and is hidden at once, so the order of joining
        // is First, Second, Third before any step has run.
        parcel.SetActive(false);
        parcels.push_back(&parcel);
    }
    StepReactions();
    // Shown in reverse on purpose: if the order of showing decided, Third would enter first.
    for (auto it = parcels.rbegin(); it != parcels.rend(); ++it) {
        (*it)->SetActive(true);
    }
    EXPECT_THAT(StepReactions(),
                ElementsAre("Zone.Enter First", "Zone.Enter Second", "Zone.Enter Third"));
}

TEST_F(Triggers, aReactionThatDestroysTheOtherSeesItsExitNextFrame) {
    zone.react = [this](Probe&, std::string_view call) {
        // Destroys the courier from inside a reaction. He is removed only at the end of the frame,
        // so his own Enter, which comes after the zone's, is still delivered in this step.
        if (call.starts_with("Enter")) {
            scene().Destroy(courier.gameObject());
        }
    };
    MoveCourierTo(0.0f);
    EXPECT_THAT(StepReactions(), ElementsAre("Zone.Enter Courier#Player", "Courier.Enter Zone"));
    zone.react = nullptr;
    EXPECT_THAT(StepReactions(), ElementsAre("Zone.Exit Courier#Player"));
}

TEST_F(Triggers, aCopyMadeInsideAZoneEntersAtTheNextStep) {
    GameObject& package = scene().CreateTemplate("Package");
    AddBox(package, glm::vec3{0.5f});
    package.tag = "Package";
    StepReactions();

    // The copy's 0.5 m box spans 0.25 to 0.75 along x, fully inside the zone. Exactly one Enter is
    // expected, carrying the tag set on the template, so the template itself takes no part.
    scene().Instantiate(package, {0.5f, 0.0f, 0.0f}, glm::quat{1, 0, 0, 0});
    EXPECT_THAT(Only(StepReactions(), "Zone"), ElementsAre("Zone.Enter Package#Package"));
}

class Bodies : public SceneFixture {
  protected:
    // Gravity is off, so that only the forces a test adds can move the body, and the collider is
    // there because a body without one is not simulated.
    RigidBody& MakeBill(float mass) {
        GameObject& bill = Object("Bill", {0.0f, 5.0f, 0.0f});
        AddBox(bill, glm::vec3{0.2f});
        auto& body = bill.AddComponent<RigidBody>();
        body.mass = mass;
        body.useGravity = false;
        return body;
    }
};

// A force of 10 on a mass of 2 over 0.02 s gives 10 * 0.02 / 2 = 0.1 m/s. An impulse does not
// depend on the length of the step: 4 / 2 = 2 m/s at once.
TEST_F(Bodies, aContinuousForceActsOverOneStepAndAnImpulseAtOnce) {
    RigidBody& bill = MakeBill(2.0f);
    bill.AddForce({10.0f, 0.0f, 0.0f}, ForceMode::Force);
    RunFrame(kOneStep);
    EXPECT_NEAR(bill.velocity().x, 10.0f * 0.02f / 2.0f, 1e-4f);

    bill.AddForce({0.0f, 0.0f, 4.0f}, ForceMode::Impulse);
    RunFrame(kOneStep);
    EXPECT_NEAR(bill.velocity().z, 2.0f, 1e-4f);
    EXPECT_GT(bill.transform().position().x, 0.0f) << "physics moves the object";
    EXPECT_NEAR(bill.transform().position().y, 5.0f, 1e-4f) << "no gravity";
}

TEST_F(Bodies, gravityPullsABodyDown) {
    RigidBody& bill = MakeBill(1.0f);
    bill.useGravity = true;
    RunSeconds(0.5);
    // Half a second of free fall at 9.81 m/s² is about 1.2 m and ends near 4.9 m/s, so both limits
    // leave ample room for the step size and for damping.
    EXPECT_LT(bill.transform().position().y, 5.0f - 0.5f);
    EXPECT_LT(bill.velocity().y, -3.0f);
}

// The impulse gives 1 m/s, which is 0.02 m a step. The body is put back at 0 and keeps its
// velocity, so one more step ends at 0.02; if the move back were missed it would end at 0.04.
TEST_F(Bodies, aBodyPutBackByTheGameWhereItStoodGoesOnFromThere) {
    RigidBody& bill = MakeBill(1.0f);
    RunFrame(kOneStep);
    bill.AddForce({1.0f, 0.0f, 0.0f}, ForceMode::Impulse);
    RunFrame(kOneStep);
    // Put back without reading where physics took it: the step starts from here.
    bill.transform().SetLocalPosition({0.0f, 5.0f, 0.0f});
    RunFrame(kOneStep);
    EXPECT_NEAR(bill.transform().position().x, 0.02f, 1e-4f);
}

TEST_F(Bodies, aBodyWithoutAColliderIsLeftAlone) {
    GameObject& bill = Object("Bill", {0.0f, 5.0f, 0.0f});
    auto& body = bill.AddComponent<RigidBody>();
    // The impulse would give a simulated body a velocity at once. Here velocity and position must
    // stay exactly as they were, hence the comparisons without a tolerance.
    body.AddForce({1.0f, 0.0f, 0.0f}, ForceMode::Impulse);
    RunSeconds(0.1);
    EXPECT_EQ(body.velocity(), glm::vec3{0.0f});
    EXPECT_EQ(bill.transform.position(), glm::vec3(0.0f, 5.0f, 0.0f));
}

}  // namespace
}  // namespace depot::testing
