// Scene objects: handles that turn null on removal, removal of whole subtrees, copies of
// templates with their references re-pointed and paths of their own, and lookups.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Probe.h"
#include "platform/ads/SimulatedAdServices.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"
#include "support/LogCapture.h"
#include "support/SceneFixture.h"

namespace depot::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A behaviour that holds every kind of reference a scene can set.
class Linker : public ComponentOf<Linker> {
  public:
    static constexpr std::string_view kTypeName = "Linker";

    // Has the same type as the reference to an outside object below. Whether a copy re-points it
    // depends on where it leads, not on its type.
    ObjectRef body;
    Ref<Probe> bodyProbe;
    Ref<Linker> self;
    ObjectRef outside;
    // The copy test fills this with objects from inside and outside the tree, so each element has
    // to be judged by itself.
    std::vector<ObjectRef> parts;
    std::vector<Ref<Probe>> probes;
    int price = 0;

    // Names each field to the scene. The copy test relies on this list: it expects the references
    // re-pointed and the plain price carried over.
    void describe(Fields& f) override {
        f.scene("body", body);
        f.scene("bodyProbe", bodyProbe);
        f.scene("self", self);
        f.scene("outside", outside);
        f.scene("parts", parts);
        f.scene("probes", probes);
        f.scene("price", price);
    }
};

// Does not set the shared log that the lifecycle tests use, so a test that adds a probe to a
// template sets its label and log by hand when it wants its calls here.
class Objects : public SceneFixture {
  protected:
    Probe& MakeProbe(const std::string& name, GameObject* parent = nullptr) {
        auto& probe = ObjectWith<Probe>(name, glm::vec3{0.0f}, parent);
        probe.label = name;
        probe.log = &log;
        return probe;
    }

    CallLog log;
};

struct DelayCase {
    double delaySeconds;
    // Counts the frame that removes the object, so 1 means it is gone after the first frame.
    int framesUntilRemoved;  // of 1/60 s after the call
};

class DestroyDelay : public Objects, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DestroyDelay, handlesTurnNullWhenTheRemovalIsDue) {
    Probe& probe = MakeProbe("Box");
    Step();
    // Both handles are taken while the object lives. After the removal they are what the test may
    // still ask; the plain reference to the probe must not be used then.
    const ObjectRef object = &probe.gameObject();
    const Ref<Probe> component = &probe;

    scene().Destroy(probe.gameObject(), GetParam().delaySeconds);
    EXPECT_TRUE(object) << "nothing happens before the end of a frame";
    // Checks the frames before the last one, so a removal that comes too early fails at its own
    // frame. For a count of 1 the loop does not run.
    for (int frame = 1; frame < GetParam().framesUntilRemoved; ++frame) {
        Step();
        ASSERT_TRUE(object) << "still there after frame " << frame;
        ASSERT_TRUE(component);
    }
    Step();
    EXPECT_FALSE(object);
    EXPECT_FALSE(component);
    EXPECT_EQ(scene().Find("Box"), nullptr);
    EXPECT_EQ(scene().FindObjectOfType<Probe>(), nullptr);
}

// A delay of 0.1 s is 6 frames of 1/60 s and 0.5 s is 30. Both fall exactly on a frame's end, so
// rounding must not push them to the next one. A negative delay acts like none.
INSTANTIATE_TEST_SUITE_P(Delays, DestroyDelay,
                         ::testing::Values(DelayCase{0.0, 1}, DelayCase{-1.0, 1}, DelayCase{0.1, 6},
                                           DelayCase{0.5, 30}));

// A car asks for its removal in 10 s, then a bill for its own in 2 s: each goes when its time
// comes, whatever the order they were asked in.
TEST_F(Objects, removalsHappenWhenDueWhateverTheOrderTheyWereAskedIn) {
    const ObjectRef car = &MakeProbe("Car").gameObject();
    const ObjectRef bill = &MakeProbe("Bill").gameObject();
    const ObjectRef box = &MakeProbe("Box").gameObject();
    Step();
    // The longest delay is asked for first, so removals taken strictly in the order of the calls
    // would hold the other two back behind the car.
    scene().Destroy(*car, 10.0);
    scene().Destroy(*bill, 2.0);
    // Due at the same moment as the bill: both must go, not just one for each due time.
    scene().Destroy(*box, 2.0);

    RunSeconds(1.9);
    EXPECT_TRUE(bill);
    // Now 2.1 s have passed since the calls, so the two short delays are over; the next 8 s bring
    // it to 10.1 s, past the car's 10 s.
    RunSeconds(0.2);
    EXPECT_FALSE(bill);
    EXPECT_FALSE(box);
    EXPECT_TRUE(car);
    RunSeconds(8.0);
    EXPECT_FALSE(car);
}

TEST_F(Objects, aBehaviourTellsEachMissingReferenceOnceAndACopyTellsItsOwn) {
    // This local captures the program's log output and hides the fixture's call log of the same
    // name.
    LogCapture log;
    Probe& probe = ObjectWith<Probe>("Probe");
    // Three rounds with two names must give one message for each name: telling of the first must
    // not silence the second.
    for (int call = 0; call < 3; ++call) {
        probe.LogMissingReference("holdPlace", "Probe has no holdPlace");
        probe.LogMissingReference("target", "Probe has no target");
    }
    EXPECT_EQ(log.Count("Probe has no holdPlace"), 1);
    EXPECT_EQ(log.Count("Probe has no target"), 1);
    GameObject& copy =
        scene().Instantiate(probe.gameObject(), glm::vec3(0.0f), glm::quat{1, 0, 0, 0});
    // The count rises from 1 to 2, so the copy does not take over the original's record of what it
    // has already told.
    copy.GetComponent<Probe>()->LogMissingReference("holdPlace", "Probe has no holdPlace");
    EXPECT_EQ(log.Count("Probe has no holdPlace"), 2);
}

TEST_F(Objects, destroyInsideAFrameRemovesAtTheEndOfThatFrame) {
    Probe& probe = MakeProbe("Box");
    probe.react = [this](Probe& self, std::string_view call) {
        if (call == "Update") {
            scene().Destroy(self.gameObject());
        }
    };
    const ObjectRef object = &probe.gameObject();
    // One frame is enough: the probe gets its first Update in it, asks for its own removal there,
    // and is gone when the frame ends.
    Step();
    EXPECT_FALSE(object);
}

TEST_F(Objects, destroyingAParentEndsItsChildrenForGood) {
    Probe& parent = MakeProbe("Parent");
    Probe& child = MakeProbe("Child", &parent.gameObject());
    Probe& hidden = MakeProbe("HiddenChild", &parent.gameObject());
    // Hidden before the first frame, so it never wakes and has no OnDisable or OnDestroy to hear,
    // yet its handle must still turn null.
    hidden.gameObject().SetActive(false);
    Step();
    const ObjectRef childRef = &child.gameObject();
    const Ref<Probe> hiddenRef = &hidden;
    log.clear();

    scene().Destroy(parent.gameObject());
    Step();
    // OnDisable goes from the parent down and OnDestroy from the child up, so a parent's OnDestroy
    // comes when its child has already had its own. The updates of this last frame are not part of
    // the comparison.
    EXPECT_THAT(Transitions(log), ElementsAre("Parent.OnDisable", "Child.OnDisable",
                                              "Child.OnDestroy", "Parent.OnDestroy"))
        << "a removed child must not come back to life; the hidden child never woke";
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(hiddenRef);
    EXPECT_THAT(scene().Roots(), IsEmpty());

    // Three more frames with nothing logged show that no removed behaviour is still on a list of
    // updates.
    log.clear();
    Step(3);
    EXPECT_THAT(log, IsEmpty());
}

TEST_F(Objects, destroyingAChildLeavesTheParentsOtherChildrenInOrder) {
    GameObject& stack = Object("Stack");
    GameObject& first = Object("First", {}, &stack);
    GameObject& second = Object("Second", {}, &stack);
    GameObject& third = Object("Third", {}, &stack);
    Step();

    // The object lives until the end of the frame, so the second call still gets a valid
    // reference.
    scene().Destroy(second);
    scene().Destroy(second);  // twice is harmless
    Step();
    EXPECT_THAT(stack.transform.children(), ElementsAre(&first, &third));
}

TEST_F(Objects, instantiateCopiesTheTreeAndRepointsReferencesIntoTheCopy) {
    GameObject& outside = Object("Depot");
    GameObject& car = scene().CreateTemplate("Car");
    car.tag = "Car";
    // Giving a template as parent makes this part of the car's tree, so copying the car brings it
    // and the light below it along.
    GameObject& body = scene().CreateTemplate("Body", &car);
    body.transform.SetLocalPosition({0.0f, 1.0f, 0.0f});
    GameObject& light = scene().CreateTemplate("Light", &body);
    // The flag is the part's own setting and has to be found again in the copy.
    light.SetActive(false);
    auto& bodyProbe = body.AddComponent<Probe>();
    bodyProbe.label = "Body";
    bodyProbe.log = &log;
    auto& linker = car.AddComponent<Linker>();
    linker.body = &body;
    linker.bodyProbe = &bodyProbe;
    linker.self = &linker;
    // Leads out of the car's tree, to an object that is not copied, so the copy must keep this
    // very target.
    linker.outside = &outside;
    linker.parts = {&body, &light, &outside};
    linker.probes = {&bodyProbe};
    linker.price = 40;
    Load();
    EXPECT_THAT(log, IsEmpty()) << "a template never comes to life";

    // The body sits at (0, 1, 0) in the car, on the axis of the 90 degree turn, so the turn does
    // not move it and it is expected at (5, 0, 2) + (0, 1, 0) = (5, 1, 2).
    GameObject& copy = scene().Instantiate(car, {5.0f, 0.0f, 2.0f}, EulerDegrees({0, 90, 0}));
    EXPECT_THAT(log, ElementsAre("Body.Awake", "Body.OnEnable")) << "a copy comes to life at once";
    // The copy stands at the top of the scene under the plain name, while the template's path
    // starts with "templates/", so the two do not clash.
    EXPECT_EQ(copy.Path(), "Car");
    EXPECT_EQ(car.Path(), "templates/Car");
    EXPECT_EQ(copy.tag, "Car");
    GameObject* copiedBody = copy.FindChild("Body");
    GameObject* copiedLight = copy.FindChild("Body/Light");
    ASSERT_NE(copiedBody, nullptr);
    ASSERT_NE(copiedLight, nullptr);
    EXPECT_FALSE(copiedLight->activeSelf());
    EXPECT_NEAR(glm::distance(copiedBody->transform.position(), glm::vec3{5.0f, 1.0f, 2.0f}), 0,
                1e-5f);

    auto* copiedLinker = copy.GetComponent<Linker>();
    ASSERT_NE(copiedLinker, nullptr);
    EXPECT_NE(copiedLinker, &linker);
    EXPECT_EQ(copiedLinker->price, 40);
    // Each target is looked up in the copy by path or type and compared by address, so a reference
    // still leading into the template would fail here.
    EXPECT_EQ(copiedLinker->body.get(), copiedBody);
    EXPECT_EQ(copiedLinker->bodyProbe.get(), copiedBody->GetComponent<Probe>());
    EXPECT_EQ(copiedLinker->self.get(), copiedLinker);
    EXPECT_EQ(copiedLinker->outside.get(), &outside) << "references out of the tree stay";
    EXPECT_THAT(copiedLinker->parts,
                ElementsAre(ObjectRef(copiedBody), ObjectRef(copiedLight), ObjectRef(&outside)));
    ASSERT_EQ(copiedLinker->probes.size(), 1u);
    EXPECT_EQ(copiedLinker->probes[0].get(), copiedBody->GetComponent<Probe>());
    EXPECT_EQ(copiedBody->GetComponent<Probe>()->label, "Body");

    // Re-pointing must change the copy alone: a template altered by its first copy would spoil the
    // later ones.
    EXPECT_EQ(linker.body.get(), &body) << "the template keeps its own references";
    EXPECT_EQ(linker.self.get(), &linker);
}

TEST_F(Objects, copiesOfATemplateHavePathsOfTheirOwn) {
    GameObject& worker = scene().CreateTemplate("Worker");
    scene().CreateTemplate("Body", &worker);
    GameObject& holder = Object("Holder");
    Step();
    std::vector<std::string> paths;
    for (int i = 0; i < 4; ++i) {
        // Reads the path of the child, not of the copy itself, to show that the number given to
        // the copy makes the paths below it differ too.
        paths.push_back(
            scene().Instantiate(worker, {}, glm::quat{1, 0, 0, 0}).transform.GetChild(0)->Path());
    }
    EXPECT_THAT(paths,
                ElementsAre("Worker/Body", "Worker 2/Body", "Worker 3/Body", "Worker 4/Body"));
    EXPECT_EQ(scene().Find("Worker 3/Body")->Path(), "Worker 3/Body");
    // The numbering looks at the copy's own siblings, and a removed copy's number is free again.
    EXPECT_EQ(scene().Instantiate(worker, {}, glm::quat{1, 0, 0, 0}, &holder).Path(),
              "Holder/Worker");
    scene().Destroy(*scene().Find("Worker 2"));
    // The removed worker keeps its name until the frame ends, so the number 2 is free only after
    // this step.
    Step();
    EXPECT_EQ(scene().Instantiate(worker, {}, glm::quat{1, 0, 0, 0}).Path(), "Worker 2");
}

TEST_F(Objects, copyAtTheTopIsNumberedAmongTheObjectsThatAreAtTheTopNow) {
    GameObject& worker = scene().CreateTemplate("Worker");
    GameObject& holder = Object("Holder");
    GameObject& first = Object("Worker");
    GameObject& second = Object("Worker 2", {}, &holder);
    Step();
    // The two objects change places: "Worker" goes under the holder and "Worker 2" comes to the
    // top. A count kept from the time they were made would now be wrong.
    first.transform.SetParent(&holder);
    second.transform.SetParent(nullptr);
    const glm::quat upright{1, 0, 0, 0};
    EXPECT_EQ(scene().Instantiate(worker, {}, upright).Path(), "Worker");
    // At the top there are now "Worker 2" and the copy just made as "Worker", so 3 is the smallest
    // free number.
    EXPECT_EQ(scene().Instantiate(worker, {}, upright).Path(), "Worker 3");
}

// The names already under the holder, and the name the next copy of "Worker" must get there.
struct NumberingCase {
    std::vector<std::string> siblings;
    std::string copy;
};

class CopyNumbering : public Objects, public ::testing::WithParamInterface<NumberingCase> {};

TEST_P(CopyNumbering, takesTheSmallestNumberNoSiblingHas) {
    GameObject& worker = scene().CreateTemplate("Worker");
    GameObject& holder = Object("Holder");
    for (const std::string& sibling : GetParam().siblings) {
        Object(sibling, {}, &holder);
    }
    Step();
    EXPECT_EQ(scene().Instantiate(worker, {}, glm::quat{1, 0, 0, 0}, &holder).name,
              GetParam().copy);
}

// A gap is filled first: with 2, 3 and 5 taken the copy gets 4, whatever the siblings' order.
// "Worker 02" counts as number 2, so the copy becomes 3, while "Workers", "Worker 2b" and a number
// followed by a space take no number. If the plain name is free, it is used even when "Worker 2"
// exists.
INSTANTIATE_TEST_SUITE_P(
    Siblings, CopyNumbering,
    ::testing::Values(NumberingCase{{}, "Worker"}, NumberingCase{{"Worker 2"}, "Worker"},
                      NumberingCase{{"Worker"}, "Worker 2"},
                      NumberingCase{{"Worker", "Worker 3", "Worker 2", "Worker 5"}, "Worker 4"},
                      NumberingCase{{"Worker", "Worker 02"}, "Worker 3"},
                      NumberingCase{{"Worker", "Workers", "Worker 2b", "Worker 2 "}, "Worker 2"}));

TEST_F(Objects, instantiateUnderAParentPlacesTheCopyAtTheWorldPose) {
    GameObject& holder = Object("Holder", {10.0f, 0.0f, 0.0f});
    // The turned and moved parent makes world and local poses differ, so a pose wrongly taken as
    // local would put the copy elsewhere.
    holder.transform.SetEulerAngles({0, 90, 0});
    GameObject& package = scene().CreateTemplate("Package");
    Step();

    GameObject& copy =
        scene().Instantiate(package, {10.0f, 2.0f, 0.0f}, glm::quat{1, 0, 0, 0}, &holder);
    EXPECT_EQ(copy.transform.parent(), &holder);
    EXPECT_EQ(holder.transform.GetChild(0), &copy);
    EXPECT_NEAR(glm::distance(copy.transform.position(), glm::vec3{10.0f, 2.0f, 0.0f}), 0, 1e-5f);
    // Seen from the holder at (10, 0, 0) the offset is (0, 2, 0), which lies on the axis of its
    // turn and so stays the same in local terms.
    EXPECT_NEAR(glm::distance(copy.transform.localPosition(), glm::vec3{0.0f, 2.0f, 0.0f}), 0,
                1e-5f);
}

TEST_F(Objects, instantiateUnderAHiddenParentWakesTheCopyWhenShown) {
    GameObject& panel = Object("Panel");
    panel.SetActive(false);
    GameObject& row = scene().CreateTemplate("Row");
    auto& probe = row.AddComponent<Probe>();
    probe.label = "Row";
    probe.log = &log;
    Step();

    // The copy's own flag is on, but its parent is hidden, so it does not wake at once as a copy
    // in the open does. It waits for the panel, like an object built there.
    scene().Instantiate(row, {}, glm::quat{1, 0, 0, 0}, &panel);
    EXPECT_THAT(log, IsEmpty());
    panel.SetActive(true);
    EXPECT_THAT(log, ElementsAre("Row.Awake", "Row.OnEnable"));
}

// Component classes in a tree: one made with ComponentOf on another, and one on a shared base
// that is not made with ComponentOf.
class Zone : public ComponentOf<Zone> {
  public:
    static constexpr std::string_view kTypeName = "Zone";
};
class PortZone : public ComponentOf<PortZone, Zone> {
  public:
    static constexpr std::string_view kTypeName = "PortZone";
};
// Has no type name of its own and derives straight from Behaviour, yet a lookup by this class must
// find the component derived from it.
class Pad : public Behaviour {};
class VideoPad : public ComponentOf<VideoPad, Pad> {
  public:
    static constexpr std::string_view kTypeName = "VideoPad";
};

TEST_F(Objects, componentLookupsFindAComponentByItsOwnClassAndEachOfItsBases) {
    GameObject& zoneOnly = Object("Zone Only");
    Zone& zone = zoneOnly.AddComponent<Zone>();
    GameObject& port = Object("Port");
    PortZone& portZone = port.AddComponent<PortZone>();
    VideoPad& pad = port.AddComponent<VideoPad>();

    EXPECT_EQ(zoneOnly.GetComponent<Zone>(), &zone);
    // Lookups go from a class to its bases and not the other way: a plain Zone is no PortZone,
    // while asking the port for a Zone gives its PortZone.
    EXPECT_EQ(zoneOnly.GetComponent<PortZone>(), nullptr);
    EXPECT_EQ(zoneOnly.GetComponent<VideoPad>(), nullptr);
    EXPECT_EQ(port.GetComponent<Zone>(), &portZone);
    EXPECT_EQ(port.GetComponent<PortZone>(), &portZone);
    EXPECT_EQ(port.GetComponent<Pad>(), &pad);
    EXPECT_EQ(port.GetComponent<VideoPad>(), &pad);
    EXPECT_EQ(port.GetComponent<Collider>(), nullptr);
    EXPECT_THAT(scene().FindObjectsOfType<Zone>(), ElementsAre(&zone, &portZone));
    // Asking for the common base returns all three, in the order of the objects and, on the port,
    // in the order the components were added.
    EXPECT_THAT(scene().FindObjectsOfType<Behaviour>(), ElementsAre(&zone, &portZone, &pad));
}

// The activity is kept, not walked up the parents on each read: every way it can change must
// reach the whole subtree.
TEST_F(Objects, activityInTheSceneFollowsOwnFlagsParentsAndReparenting) {
    GameObject& depot = Object("Depot");
    GameObject& port = Object("Port", {}, &depot);
    GameObject& stop = Object("Stop", {}, &port);
    GameObject& shelf = Object("Shelf");
    GameObject& hiddenTemplate = scene().CreateTemplate("Hidden");
    // Part keeps its own flag on; it is hidden only by its parent, which the checks on the copy at
    // the end rely on.
    Object("Part", {}, &hiddenTemplate);
    hiddenTemplate.SetActive(false);
    Step();

    depot.SetActive(false);
    EXPECT_FALSE(stop.activeInHierarchy());
    // Stop's own flag was never off, so moving it from under the hidden depot to the shown shelf
    // is enough to make it active.
    stop.transform.SetParent(&shelf);
    EXPECT_TRUE(stop.activeInHierarchy());
    shelf.SetActive(false);
    EXPECT_FALSE(stop.activeInHierarchy());
    // Moving to the top takes the port out from under the depot, which is still off, so the port
    // becomes active without any call to SetActive.
    port.transform.SetParent(nullptr);
    EXPECT_TRUE(port.activeInHierarchy());
    stop.transform.SetParent(&port);
    EXPECT_TRUE(stop.activeInHierarchy());
    port.SetActive(false);
    // The port moves with its own flag off under a shelf that is off too. Showing the shelf lifts
    // only one of the two, so the stop stays hidden until the port is switched on as well.
    port.transform.SetParent(&shelf);
    shelf.SetActive(true);
    EXPECT_FALSE(stop.activeInHierarchy());  // its parent's own flag is still off
    port.SetActive(true);
    EXPECT_TRUE(stop.activeInHierarchy());

    // The copy takes over the template's switched-off flag, and its child is inactive through it.
    // Switching on the copy alone must reach the child.
    GameObject& copy = scene().Instantiate(hiddenTemplate, {}, glm::quat{1, 0, 0, 0});
    EXPECT_FALSE(copy.activeInHierarchy());
    EXPECT_FALSE(copy.transform.GetChild(0)->activeInHierarchy());
    copy.SetActive(true);
    EXPECT_TRUE(copy.transform.GetChild(0)->activeInHierarchy());
}

TEST_F(Objects, findObjectOfTypeTakesTheFirstLiveOneHiddenOrNot) {
    GameObject& manager = scene().CreateTemplate("Template");
    // Made before the live ones, so a search that included templates would return this one first.
    manager.AddComponent<Linker>();
    GameObject& hidden = Object("Hidden");
    hidden.SetActive(false);
    // Sits on a hidden object but was made before the shown one, so it must win: the search goes
    // by order and not by activity.
    auto& first = hidden.AddComponent<Linker>();
    auto& second = ObjectWith<Linker>("Shown");
    Step();

    EXPECT_EQ(scene().FindObjectOfType<Linker>(), &first);
    EXPECT_THAT(scene().FindObjectsOfType<Linker>(), ElementsAre(&first, &second));
    EXPECT_EQ(scene().FindObjectOfType<Collider>(), nullptr);
}

TEST_F(Objects, findReachesLiveObjectsAndTemplatesByPath) {
    GameObject& depot = Object("Depot");
    GameObject& port = Object("Port 1", {}, &depot);
    GameObject& stop = Object("Stop", {}, &port);
    GameObject& car = scene().CreateTemplate("Car");
    GameObject& wheel = scene().CreateTemplate("Wheel", &car);

    EXPECT_EQ(scene().Find("Depot/Port 1/Stop"), &stop);
    EXPECT_EQ(stop.Path(), "Depot/Port 1/Stop");
    EXPECT_EQ(scene().Find("templates/Car/Wheel"), &wheel);
    EXPECT_EQ(wheel.Path(), "templates/Car/Wheel");
    EXPECT_EQ(scene().Find("Car"), nullptr);
    EXPECT_EQ(scene().Find("Depot/Port 2"), nullptr);
    // Stop has no children, so a path that goes on past it finds nothing instead of stopping at
    // the last object that matched.
    EXPECT_EQ(scene().Find("Depot/Port 1/Stop/Deeper"), nullptr);
    EXPECT_EQ(scene().Find(""), nullptr);
}

TEST_F(Objects, handlesOfARemovedObjectStayNullWhenItsSlotIsReused) {
    GameObject& first = Object("First");
    Step();
    const ObjectRef stale = &first;
    scene().Destroy(first);
    Step(2);  // the removed object is freed after the next physics step
    // Several new objects are made to take up freed slots; the old handle must not come to mean
    // one of them.
    for (int i = 0; i < 4; ++i) {
        Object("Newer " + std::to_string(i));
    }
    EXPECT_FALSE(stale);
    EXPECT_EQ(stale.get(), nullptr);
}

TEST_F(Objects, eachEngineKeepsItsOwnHandleTable) {
    // A second engine with its own in-memory store and virtual clock, alive at the same time as
    // the fixture's engine.
    Engine other(Store::OpenInMemory(), DeviceClock::Virtual(StartTime()), kSeed,
                 std::make_unique<SimulatedAdServices>());
    // Declared after its engine, so it is destroyed before the engine it refers to.
    Scene elsewhere(other, "Elsewhere", 0);
    GameObject& here = Object("Here");
    GameObject& there = elsewhere.CreateObject("There");
    auto& hereProbe = here.AddComponent<Probe>();
    auto& thereProbe = there.AddComponent<Probe>();

    // Numbered by its own engine alone, and found in its own table.
    EXPECT_EQ(there.slotId(), here.slotId());
    // Equal numbers in both engines are the point of the test: were the table shared, or a handle
    // looked up in the wrong one, the checks below would give the other engine's object.
    EXPECT_EQ(thereProbe.slotId(), hereProbe.slotId());
    EXPECT_EQ(ObjectRef(&here).get(), &here);
    EXPECT_EQ(ObjectRef(&there).get(), &there);
    EXPECT_EQ(Ref<Probe>(&thereProbe).get(), &thereProbe);
}

}  // namespace
}  // namespace depot::testing
