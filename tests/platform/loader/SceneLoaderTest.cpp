// Tests of SceneLoader: objects, fields, references, templates, prefab instances and button
// bindings read from scene files, and one table of every kind of error the loader reports.
#include "platform/loader/SceneLoader.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ads/SimulatedAdServices.h"
#include "platform/loader/Gadget.h"
#include "platform/loader/ScratchFolder.h"
#include "platform/scenephysics/Collider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace depot::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// DEPOT_TEST_DATA must be defined by the build as a path string. The folder holds the scenes,
// prefabs and build list that the tests read.
const std::filesystem::path kAssets = std::filesystem::path(DEPOT_TEST_DATA) / "loader/assets";

// Each of the three components may differ by less than 1e-4. Positions and directions that went
// through a rotation carry rounding errors, so an exact comparison such as the one used for plain
// field values could fail on them.
MATCHER_P3(IsNear, x, y, z, "") {
    return glm::all(glm::lessThan(glm::abs(arg - glm::vec3(x, y, z)), glm::vec3(1e-4f)));
}

// The path of a referenced object, or "null".
std::string PathOf(const GameObject* object) {
    // Text instead of a pointer lets one ElementsAre list hold both set and empty references, and
    // a failure prints readable paths.
    return object ? object->Path() : "null";
}
// A component is named by the path of its owner, so this tells which object it sits on but not
// which of that object's components it is.
std::string PathOf(const Component* component) {
    return component ? component->gameObject().Path() : "null";
}

// Each test gets its own types, engine and loader, so nothing a test opens or clicks reaches the
// next one. The usual course is LoadValid, a check for null, then Get or GadgetAt to look at
// single objects.
class SceneLoaderTest : public ::testing::Test {
  protected:
    // This body runs after loader_ has been constructed from types_, so the tests rely on the
    // loader seeing types that are added to the registry later.
    SceneLoaderTest() {
        RegisterPlatformTypes(types_);
        types_.Add<Gadget>();
    }

    // Returns null after recording a failure. ASSERT macros cannot be used here because they
    // return without a value, so every caller has to check the scene with ASSERT_TRUE before it
    // touches it.
    std::unique_ptr<Scene> LoadValid() {
        Result<std::unique_ptr<Scene>> loaded =
            loader_.LoadFile(engine_, kAssets / "scenes/valid.json", 0);
        if (!loaded) {
            ADD_FAILURE() << loaded.error().ToText();
            return nullptr;
        }
        // The Result owns the scene through a unique_ptr, which cannot be copied, so it is moved
        // out.
        return std::move(*loaded);
    }

    // Callers pass the path of an object that exists, written from its root as in "Courier/Hold
    // Place", or with "templates/" in front for a template.
    static GameObject& Get(const Scene& scene, std::string_view path) {
        GameObject* found = scene.Find(path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    // The object must carry a Gadget. The reference points into the scene and is valid only as
    // long as that scene lives.
    static Gadget& GadgetAt(const Scene& scene, std::string_view path) {
        return *Get(scene, path).GetComponent<Gadget>();
    }

    // Has to stay declared before loader_: members are constructed in the order of declaration,
    // and loader_ takes this registry as an argument.
    ComponentTypes types_;
    // An in-memory store and a virtual clock keep the tests independent of stored data and of the
    // time of day.
    Engine engine_{Store::OpenInMemory(), DeviceClock::Virtual(LocalDateTime()), 1,
                   std::make_unique<SimulatedAdServices>()};
    SceneLoader loader_{kAssets, types_};
};

TEST_F(SceneLoaderTest, readsObjectsWithTagsTransformsActivityAndChildren) {
    std::unique_ptr<Scene> scene = LoadValid();
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->name(), "Valid");

    // ElementsAre checks order as well as content. Templates do not count as roots, and the last
    // entry, "Machine", is a prefab instance whose entry gives no name.
    std::vector<std::string> roots;
    for (GameObject* root : scene->Roots()) {
        roots.push_back(root->name);
    }
    EXPECT_THAT(roots, ElementsAre("Courier", "Hidden", "HUD", "Depot", "Machine 1", "Machine 2",
                                   "Machine"));

    GameObject& courier = Get(*scene, "Courier");
    EXPECT_EQ(courier.tag, "Player");
    EXPECT_THAT(courier.transform.localPosition(), IsNear(1, 0, 2));
    EXPECT_THAT(courier.transform.localScale(), IsNear(2, 2, 2));
    // Unturned, forward is +z, and this yaw takes +z to +x. The child checked next follows the
    // same turn: its offset (0, 1, 0.5) scales to (0, 2, 1), turns to (1, 2, 0), and adding (1, 0,
    // 2) gives (2, 2, 2).
    EXPECT_THAT(courier.transform.forward(), IsNear(1, 0, 0));  // a 90 degree yaw
    // (0, 1, 0.5) scaled by 2 and turned by 90 degrees, from (1, 0, 2).
    EXPECT_THAT(Get(*scene, "Courier/Hold Place").transform.position(), IsNear(2, 2, 2));

    // An object's own flag and its effective state are separate. "Inside" keeps its own flag set,
    // yet counts as inactive because its parent is inactive.
    EXPECT_FALSE(Get(*scene, "Hidden").activeSelf());
    EXPECT_TRUE(Get(*scene, "Hidden/Inside").activeSelf());
    EXPECT_FALSE(Get(*scene, "Hidden/Inside").activeInHierarchy());
}

TEST_F(SceneLoaderTest, setsEveryKindOfFieldAndLeavesOmittedFieldsAtTheirDefaults) {
    std::unique_ptr<Scene> scene = LoadValid();
    ASSERT_TRUE(scene);
    const Gadget& gadget = GadgetAt(*scene, "Courier");
    // The expected values all differ from the initial values in Gadget.h, for example 3 against 7
    // here, so a field that the loader skipped would show up.
    EXPECT_EQ(gadget.count, 3);
    EXPECT_FLOAT_EQ(gadget.speed, 0.06f);
    EXPECT_TRUE(gadget.vip);
    EXPECT_EQ(gadget.label, "fast one");
    EXPECT_EQ(gadget.offset, glm::vec2(1, 2));
    EXPECT_EQ(gadget.target, glm::vec3(1, 2, 3));
    EXPECT_EQ(gadget.color, glm::vec4(0.5f, 0.25f, 1, 1));  // three numbers: alpha 1
    // 2147483647 is the largest 32-bit integer and must still be accepted. The error table holds
    // the other side, where 3000000000 is refused.
    EXPECT_THAT(gadget.prices, ElementsAre(10, -20, 2147483647));
    EXPECT_THAT(gadget.weights, ElementsAre(0.5f, 2.0f));
    EXPECT_THAT(gadget.names, ElementsAre("a", "b"));
    EXPECT_THAT(gadget.points, ElementsAre(glm::vec3(1, 2, 3), glm::vec3(4, 5, 6)));
    EXPECT_EQ(gadget.mode, GadgetMode::Fast);

    // Collider comes from RegisterPlatformTypes, so this part covers a real platform component,
    // whose listed fields live in a nested shape, and the enabled flag that belongs to the
    // component itself.
    const auto* collider = Get(*scene, "Courier").GetComponent<Collider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(collider->shape.kind, ShapeKind::Capsule);
    EXPECT_EQ(collider->shape.size, glm::vec3(0.4f, 2, 0));
    EXPECT_TRUE(collider->shape.isTrigger);
    EXPECT_FALSE(collider->enabled);
    // The alpha of 0.5 shows that a given alpha is kept. The 1 in the Gadget's colour above is
    // filled in only because that list has three numbers.
    EXPECT_EQ(Get(*scene, "HUD/Money Text").GetComponent<Text>()->color, glm::vec4(1, 1, 1, 0.5f));

    // This Gadget's entry leaves these three fields out, so they keep the initial values from
    // Gadget.h: 7, "plain" and Slow.
    const Gadget& plain = GadgetAt(*scene, "templates/Orange Package");
    EXPECT_EQ(plain.count, 7);
    EXPECT_EQ(plain.label, "plain");
    EXPECT_EQ(plain.mode, GadgetMode::Slow);
}

TEST_F(SceneLoaderTest, resolvesReferencesToObjectsFurtherDownTheFile) {
    std::unique_ptr<Scene> scene = LoadValid();
    ASSERT_TRUE(scene);
    // Courier is the first root, while HUD, Depot and Machine 1 come after it. Its references can
    // therefore be bound only once those later objects exist.
    const Gadget& gadget = GadgetAt(*scene, "Courier");
    EXPECT_EQ(PathOf(gadget.holdPlace.get()), "Courier/Hold Place");
    // Comparing pointers proves that the reference leads to the Text component itself and not
    // merely to something on the right object.
    EXPECT_EQ(gadget.moneyText.get(), Get(*scene, "HUD/Money Text").GetComponent<Text>());
    std::vector<std::string> stops;
    for (const ObjectRef& stop : gadget.stops) {
        stops.push_back(PathOf(stop.get()));
    }
    // An empty entry keeps its place in the list, so the positions of the others do not shift. It
    // is not the same as a path that names nothing, which is an error in kErrorCases. The last
    // entry shows that a reference may also lead to a template.
    EXPECT_THAT(stops, ElementsAre("Depot/Stop 1", "null", "templates/Orange Package"));
    // Stops the test before the indexing below could run past the end of a shorter list.
    ASSERT_EQ(gadget.labels.size(), 2u);
    EXPECT_EQ(PathOf(gadget.labels[0].get()), "HUD/Money Text");
    // A scene object can point inside a prefab instance by a full path, which starts with the name
    // the instance has in this scene, not with the prefab's own name.
    EXPECT_EQ(PathOf(gadget.labels[1].get()), "Machine 1/Table/Label");
}

TEST_F(SceneLoaderTest, keepsTemplatesAsideAndReachableByTheirPath) {
    std::unique_ptr<Scene> scene = LoadValid();
    ASSERT_TRUE(scene);
    GameObject& package = Get(*scene, "templates/Orange Package");
    // A template is found by its path but is not part of the running scene: it is not live, and
    // the check on objects() below looks for its address there and must not find it.
    EXPECT_FALSE(package.isLive());
    EXPECT_EQ(package.tag, "New Orange Package");
    EXPECT_TRUE(std::none_of(scene->objects().begin(), scene->objects().end(),
                             [&](const auto& object) { return object.get() == &package; }));
    const Gadget& gadget = *package.GetComponent<Gadget>();
    // A template's references may stay within the template, as with the lid, or lead out to an
    // ordinary scene object, as with the money text.
    EXPECT_EQ(PathOf(gadget.holdPlace.get()), "templates/Orange Package/Lid");
    EXPECT_EQ(PathOf(gadget.moneyText.get()), "HUD/Money Text");
}

TEST_F(SceneLoaderTest, prefabInstanceTakesItsEntrysNameTransformOverridesAndExtraChildren) {
    std::unique_ptr<Scene> scene = LoadValid();
    ASSERT_TRUE(scene);
    GameObject& machine = Get(*scene, "Machine 1");
    EXPECT_THAT(machine.transform.localPosition(), IsNear(4, 0, 2));
    // Forward is +z without a turn, so (0, 0, -1) means that the instance is turned by half a
    // circle.
    EXPECT_THAT(machine.transform.forward(), IsNear(0, 0, -1));
    std::vector<std::string> children;
    for (GameObject* child : machine.transform.children()) {
        children.push_back(child->name);
    }
    // The prefab's own children come first, in their order, and the extra child from the scene's
    // entry is appended after them.
    EXPECT_THAT(children, ElementsAre("Table", "Lamp", "Extra"));
    // This position is relative to the machine, so the instance's own place at (4, 0, 2) does not
    // change it.
    EXPECT_THAT(Get(*scene, "Machine 1/Lamp").transform.localPosition(), IsNear(0, 2, 0));

    EXPECT_TRUE(GadgetAt(*scene, "Machine 1").vip);     // overridden
    EXPECT_EQ(GadgetAt(*scene, "Machine 1").count, 1);  // from the prefab
    // The override raises the prefab's 5 to 8. Machine 2 below still has 5, which shows that an
    // override changes one instance and not the prefab that the instances share.
    EXPECT_EQ(GadgetAt(*scene, "Machine 1/Table").count, 8);
    EXPECT_FALSE(Get(*scene, "Machine 1/Table").activeSelf());
    EXPECT_EQ(Get(*scene, "Machine 1/Table").tag, "Table");

    // The other instances keep the prefab's values; one without a name takes the prefab's.
    EXPECT_FALSE(GadgetAt(*scene, "Machine 2").vip);
    EXPECT_EQ(GadgetAt(*scene, "Machine 2/Table").count, 5);
    EXPECT_TRUE(Get(*scene, "Machine 2/Table").activeSelf());
    // Just Table and Lamp: the "Extra" child belongs to the entry of Machine 1 alone.
    EXPECT_EQ(Get(*scene, "Machine 2").transform.childCount(), 2);
    EXPECT_NE(scene->Find("Machine/Table"), nullptr);
}

TEST_F(SceneLoaderTest, relativePathsPointIntoTheirOwnInstance) {
    std::unique_ptr<Scene> scene = LoadValid();
    ASSERT_TRUE(scene);
    // The machines share one prefab, so the same relative text has to be resolved anew for each
    // instance, against that instance's root.
    EXPECT_EQ(PathOf(GadgetAt(*scene, "Machine 2").holdPlace.get()), "Machine 2/Table");
    // The field sits on the child "Table", yet the path leads to "Machine 2": relative paths start
    // at the root of the instance, not at the object that holds the field.
    EXPECT_EQ(PathOf(GadgetAt(*scene, "Machine 2/Table").holdPlace.get()), "Machine 2");  // "."
    EXPECT_EQ(PathOf(GadgetAt(*scene, "Machine 2").labels.at(0).get()), "Machine 2/Table/Label");
    // A prefab inside a prefab: "./" is the inner instance.
    EXPECT_EQ(PathOf(GadgetAt(*scene, "Machine 1/Lamp").holdPlace.get()), "Machine 1/Lamp/Bulb");
    EXPECT_EQ(PathOf(GadgetAt(*scene, "Machine/Lamp").holdPlace.get()), "Machine/Lamp/Bulb");
}

TEST_F(SceneLoaderTest, overrideReplacesTheReferencesThePrefabSet) {
    std::unique_ptr<Scene> scene = LoadValid();
    ASSERT_TRUE(scene);
    const Gadget& gadget = GadgetAt(*scene, "Machine 1");
    // The prefab points this field at "Table", as Machine 2 shows in the test above. The override
    // wins for Machine 1 only.
    EXPECT_EQ(PathOf(gadget.holdPlace.get()), "Machine 1/Table/Label");
    // The list must hold exactly the override's one entry, with nothing from the prefab left in
    // front of it or behind it.
    ASSERT_EQ(gadget.stops.size(), 1u);
    EXPECT_EQ(PathOf(gadget.stops[0].get()), "Machine 1/Extra");  // an extra child of the instance
}

TEST_F(SceneLoaderTest, loadsWithoutBringingTheSceneToLife) {
    std::unique_ptr<Scene> scene = LoadValid();
    ASSERT_TRUE(scene);
    // The reference is taken before the scene is moved and used again afterwards. Moving the
    // unique_ptr passes on ownership but leaves the scene's objects at their addresses.
    Gadget& gadget = GadgetAt(*scene, "Courier");
    // Awake has not run after loading. It runs once, when the engine opens the scene, so code in
    // Awake can count on every field and reference being set.
    EXPECT_EQ(gadget.awakeCount, 0);
    engine_.OpenScene(std::move(scene));
    EXPECT_EQ(gadget.awakeCount, 1);
}

TEST_F(SceneLoaderTest, buttonBindingCallsTheBoundMethodOnClick) {
    std::unique_ptr<Scene> scene = LoadValid();
    ASSERT_TRUE(scene);
    // The move leaves `scene` empty, so everything below goes through the reference that OpenScene
    // returns.
    Scene& opened = engine_.OpenScene(std::move(scene));
    Button& button = *Get(opened, "HUD/Claim Button").GetComponent<Button>();
    ASSERT_EQ(button.bindings.size(), 1u);
    EXPECT_EQ(PathOf(button.bindings[0].target.get()), "Courier");
    button.Click();
    // The click goes from the binding's target and method name to the lambda that Gadget::describe
    // lists under "Claim". That lambda captures its own Gadget, so the count rises on the
    // Courier's component.
    EXPECT_EQ(GadgetAt(opened, "Courier").claims, 1);
}

TEST_F(SceneLoaderTest, loadsTheScenesOfTheBuildListByIndex) {
    Result<std::vector<std::string>> scenes = loader_.BuildList();
    ASSERT_TRUE(scenes) << scenes.error().ToText();
    // The order matters, because an entry's position is its build index: valid.json is 0 and
    // dump.json is 1.
    EXPECT_THAT(*scenes, ElementsAre("valid.json", "dump.json"));

    Result<std::unique_ptr<Scene>> second = loader_.Load(engine_, 1);
    ASSERT_TRUE(second) << second.error().ToText();
    EXPECT_EQ((*second)->name(), "Dump");
    EXPECT_EQ((*second)->buildIndex(), 1);

    // With two entries, 2 is the first index past the end.
    Result<std::unique_ptr<Scene>> beyond = loader_.Load(engine_, 2);
    ASSERT_FALSE(beyond);
    // The whole text is compared here, which pins down its form: file, place and message, joined
    // by a colon and a space.
    EXPECT_EQ(beyond.error().ToText(),
              "build.json: /scenes: no scene at build index 2 (the build "
              "lists 2)");
}

// ---- Errors --------------------------------------------------------------------------------

struct ErrorCase {
    // Shown through SCOPED_TRACE, so a failure in the shared loop tells which case it belongs to.
    std::string what;
    std::string scene;    // the text of case.json
    // Not always case.json: a problem inside a prefab is reported in the prefab's own file, and
    // the message then adds the entry that used it, from the innermost instance outwards.
    std::string file;     // the file the error names
    // A JSON pointer. "/" stands for the document as a whole, and it is empty for malformed JSON,
    // where there is no document to point into. A "/" inside a key appears as "~1", as in
    // "Table~1Label".
    std::string pointer;  // and the place in it
    std::string message;  // a part of its message
};

// A scene with one object "A" whose components are `components`, and an object "B" with none.
std::string WithComponents(const std::string& components) {
    // The text is pasted in as it is, so a case can list several components separated by commas,
    // or repeat a key, which a JSON object built in memory could not hold. "A" comes first, so the
    // pointers of these cases begin with /objects/0/components/0, or 1 for a second component. "B"
    // serves as a target that lacks the wanted component.
    return R"({"objects": [{"name": "A", "components": [)" + components + R"(]}, {"name": "B"}]})";
}

// `depth` arrays, one inside the other, as the one object of a scene.
std::string NestedArrays(std::size_t depth) {
    // For example, a depth of 2 gives {"objects": [[]]}. The enclosing object is a level of its
    // own, so the arrays start at level 2.
    return R"({"objects": )" + std::string(depth, '[') + std::string(depth, ']') + "}";
}

// "/objects/0/0/...": the place of the array that goes one level past the limit of 100.
std::string FirstTooDeep() {
    // The scene's object is level 1 and the array at "/objects" is level 2. Each "/0" goes one
    // level deeper, so 99 of them reach level 101, the first one past the limit.
    std::string pointer = "/objects";
    for (int i = 0; i < 99; ++i) {
        pointer += "/0";
    }
    return pointer;
}

const std::vector<ErrorCase> kErrorCases = {
    {"malformed JSON", "{\"objects\": [\n  {\"name\": \"A\",}\n]}", "case.json", "",
     "malformed JSON (byte 30): parse error at line 2, column 16"},
    {"key given twice", WithComponents(R"({"type": "Gadget", "count": 1, "count": 2})"),
     "case.json", "/objects/0/components/0", "the key \"count\" appears twice"},
    {"key given twice at the top", R"({"objects": [], "objects": []})", "case.json", "/",
     "the key \"objects\" appears twice"},
    {"a scene that is not an object", "[1, 2]", "case.json", "/", "expected an object"},
    {"a prefab name too long for the file system",
     R"({"objects": [{"prefab": ")" + std::string(300, 'p') + R"("}]})", "case.json",
     "/objects/0/prefab",
     "(no file prefabs/" + std::string(300, 'p') + ".json: File name too long)"},
    {"an agent two billion metres wide",
     WithComponents(R"({"type": "NavAgent", "radius": 2147483648})"), "case.json",
     "/objects/0/components/0/radius", "\"radius\" must lie between 0.01 and 5"},
    {"an agent faster than any depot needs",
     WithComponents(R"({"type": "NavAgent", "speed": 1e30})"), "case.json",
     "/objects/0/components/0/speed", "\"speed\" must lie between 0 and 100"},
    {"a navigation cell of no size",
     WithComponents(R"({"type": "NavigationSystem", "cellSize": 0})"), "case.json",
     "/objects/0/components/0/cellSize", "\"cellSize\" must lie between 0.05 and 2"},
    {"a walkable floor a million metres long",
     WithComponents(R"({"type": "NavSurface", "size": [1, 1, 1e6]})"), "case.json",
     "/objects/0/components/0/size", "\"size\" must lie between 0 and 1000"},
    {"a collider of negative size", WithComponents(R"({"type": "Collider", "size": [1, -1, 1]})"),
     "case.json", "/objects/0/components/0/size", "\"size\" must lie between 0 and 1000"},
    {"a body of no mass", WithComponents(R"({"type": "RigidBody", "mass": 0})"), "case.json",
     "/objects/0/components/0/mass", "\"mass\" must lie between 0.001 and 1000000"},
    {"navigation for agents of negative width",
     WithComponents(R"({"type": "NavigationSystem", "agentRadius": -1})"), "case.json",
     "/objects/0/components/0/agentRadius", "\"agentRadius\" must lie between 0 and 5"},
    {"navigation for agents a kilometre tall",
     WithComponents(R"({"type": "NavigationSystem", "agentHeight": 1000})"), "case.json",
     "/objects/0/components/0/agentHeight", "\"agentHeight\" must lie between 0.1 and 10"},
    {"navigation cells of no height",
     WithComponents(R"({"type": "NavigationSystem", "cellHeight": 0})"), "case.json",
     "/objects/0/components/0/cellHeight", "\"cellHeight\" must lie between 0.05 and 2"},
    {"agents that climb walls", WithComponents(R"({"type": "NavigationSystem", "maxClimb": 50})"),
     "case.json", "/objects/0/components/0/maxClimb", "\"maxClimb\" must lie between 0 and 5"},
    {"a walkable floor far off the map",
     WithComponents(R"({"type": "NavSurface", "center": [0, 0, -1e9]})"), "case.json",
     "/objects/0/components/0/center", "\"center\" must lie between -1000 and 1000"},
    {"a collider far off the map", WithComponents(R"({"type": "Collider", "center": [1e9, 0, 0]})"),
     "case.json", "/objects/0/components/0/center", "\"center\" must lie between -1000 and 1000"},
    {"a scene that is one huge number", "1e400", "case.json", "/", "a number out of range"},
    {"a prefab that is not an object", R"({"objects": [{"prefab": "list"}]})", "prefabs/list.json",
     "/", "expected an object"},
    {"number too large for any type", WithComponents(R"({"type": "Gadget", "speed": 1e400})"),
     "case.json", "/objects/0/components/0/speed", "a number out of range"},
    {"number too large in a list", WithComponents(R"({"type": "Gadget", "prices": [1, -1e400]})"),
     "case.json", "/objects/0/components/0/prices/1", "a number out of range"},
    {"number too large in a prefab", R"({"objects": [{"prefab": "huge"}]})", "prefabs/huge.json",
     "/components/0/speed", "a number out of range (used at case.json /objects/0/prefab)"},
    {"arrays nested past the limit", NestedArrays(101), "case.json", FirstTooDeep(),
     "nested deeper than 100 levels"},
    {"arrays nested 100,000 deep", NestedArrays(100'000), "case.json", FirstTooDeep(),
     "nested deeper than 100 levels"},
    {"unknown key in the scene", R"({"objectz": []})", "case.json", "/objectz",
     "unknown key \"objectz\" in a scene file"},
    {"unknown key in an object", R"({"objects": [{"name": "A", "colour": 1}]})", "case.json",
     "/objects/0/colour", "unknown key \"colour\" in an object"},
    {"object without a name", R"({"objects": [{"tag": "x"}]})", "case.json", "/objects/0",
     "an object needs a \"name\""},
    {"unknown component type", WithComponents(R"({"type": "Nope"})"), "case.json",
     "/objects/0/components/0/type", "unknown component type \"Nope\""},
    {"unknown field", WithComponents(R"({"type": "Gadget", "speeed": 1})"), "case.json",
     "/objects/0/components/0/speeed", "Gadget has no field \"speeed\" (its fields: count, speed"},
    {"runtime field", WithComponents(R"({"type": "Gadget", "_unlocked": 1})"), "case.json",
     "/objects/0/components/0/_unlocked", "\"_unlocked\" of Gadget is runtime state"},
    {"text for an integer", WithComponents(R"({"type": "Gadget", "count": "ten"})"), "case.json",
     "/objects/0/components/0/count", "expected an integer, got \"ten\""},
    {"fraction for an integer", WithComponents(R"({"type": "Gadget", "count": 1.5})"), "case.json",
     "/objects/0/components/0/count", "expected an integer, got 1.5"},
    {"integer out of range", WithComponents(R"({"type": "Gadget", "prices": [1, 3000000000]})"),
     "case.json", "/objects/0/components/0/prices/1", "3000000000 does not fit a 32-bit integer"},
    {"vector of the wrong length", WithComponents(R"({"type": "Gadget", "target": [1, 2]})"),
     "case.json", "/objects/0/components/0/target", "expected 3 numbers [x, y, z], got [1,2]"},
    {"unknown choice", WithComponents(R"({"type": "Gadget", "mode": "warp"})"), "case.json",
     "/objects/0/components/0/mode", "unknown choice \"warp\" (one of slow, fast)"},
    {"unresolved reference", WithComponents(R"({"type": "Gadget", "holdPlace": "Nowhere"})"),
     "case.json", "/objects/0/components/0/holdPlace", "no object \"Nowhere\" in the scene"},
    {"reference to an object without the component",
     WithComponents(R"({"type": "Gadget", "moneyText": "B"})"), "case.json",
     "/objects/0/components/0/moneyText", "\"B\" has no Text component"},
    {"relative path outside a prefab", WithComponents(R"({"type": "Gadget", "holdPlace": "./B"})"),
     "case.json", "/objects/0/components/0/holdPlace", "\"./B\" is relative"},
    {"unknown prefab", R"({"objects": [{"prefab": "nope"}]})", "case.json", "/objects/0/prefab",
     "unknown prefab \"nope\" (no file prefabs/nope.json)"},
    {"prefab cycle", R"({"objects": [{"name": "A", "children": [{"prefab": "cycle_a"}]}]})",
     "prefabs/cycle_b.json", "/children/0/prefab",
     "prefab cycle: cycle_a uses cycle_b uses cycle_a (in prefab instance \"cycle_b\" at "
     "prefabs/cycle_a.json /children/0, prefab instance \"cycle_a\" at case.json "
     "/objects/0/children/0)"},
    {"error inside a prefab", R"({"objects": [{"prefab": "broken", "name": "Broken 1"}]})",
     "prefabs/broken.json", "/components/0/count",
     "expected an integer, got \"x\" (in prefab instance \"Broken 1\" at case.json /objects/0)"},
    {"unknown override path", R"({"objects": [{"prefab": "machine", "overrides": {"Tabel": {}}}]})",
     "case.json", "/objects/0/overrides/Tabel", "prefab \"machine\" has no object \"Tabel\""},
    {"override of a missing component",
     R"({"objects": [{"prefab": "machine", "overrides": {"Table/Label": {"components": {"Gadget": {}}}}}]})",
     "case.json", "/objects/0/overrides/Table~1Label/components/Gadget",
     "\"Machine/Table/Label\" has no Gadget component"},
    {"components in a prefab instance", R"({"objects": [{"prefab": "machine", "components": []}]})",
     "case.json", "/objects/0/components", "unknown key \"components\" in a prefab instance"},
    {"unknown bound method",
     WithComponents(
         R"({"type": "Gadget"}, {"type": "Button", "onClick": [{"target": "A", "component": "Gadget", "method": "Clam"}]})"),
     "case.json", "/objects/0/components/1/onClick/0/method",
     "Gadget has no bindable method \"Clam\" (its methods: Claim)"},
    {"bound component missing",
     WithComponents(
         R"({"type": "Button", "onClick": [{"target": "B", "component": "Gadget", "method": "Claim"}]})"),
     "case.json", "/objects/0/components/0/onClick/0/component", "\"B\" has no Gadget component"},
};

// One loader handles all the cases in turn, so a failed load must not spoil the next one.
TEST_F(SceneLoaderTest, reportsEachProblemWithItsFileAndPlace) {
    ScratchFolder folder;
    for (const ErrorCase& error : kErrorCases) {
        SCOPED_TRACE(error.what);
        // Every case overwrites the same path, so the loader must also notice that a file it has
        // already read has a new text.
        const std::filesystem::path file = folder.Write("case.json", error.scene);
        // The scene file lies outside the assets folder, but the prefabs it names are still looked
        // up under kAssets, the folder given to the loader.
        Result<std::unique_ptr<Scene>> loaded = loader_.LoadFile(engine_, file, 0);
        // Must come first, since error() is read below. It ends the whole test at the first case
        // that loads, so later cases do not run then.
        ASSERT_FALSE(loaded);
        EXPECT_EQ(loaded.error().file, error.file);
        EXPECT_EQ(loaded.error().pointer, error.pointer);
        // File and place have to match exactly, while the table gives only a part of the message.
        // Long lists in a message, such as the fields of Gadget, can grow without breaking a case.
        EXPECT_THAT(loaded.error().message, HasSubstr(error.message));
        const std::string text = loaded.error().ToText();
        EXPECT_THAT(text, HasSubstr(error.file + ": " + error.pointer));
    }
}

// An assets folder with a build list and the scene files it names.
class BuildListTest : public SceneLoaderTest {
  protected:
    // Writes a whole assets folder and loads build index 0 from it with a loader of its own. The
    // scenes folder must be created first, because Write opens a file but makes no folders.
    // outside.json really exists, so a path that steps out of the scenes folder is refused for
    // where it leads and not for a missing file.
    Result<std::unique_ptr<Scene>> LoadFirst(const std::string& buildList) {
        std::filesystem::create_directories(folder_.Path() / "scenes");
        folder_.Write("scenes/build.json", buildList);
        folder_.Write("scenes/start.json", R"({"objects": [{"name": "A"}]})");
        folder_.Write("outside.json", R"({"objects": [{"name": "A"}]})");
        return SceneLoader(folder_.Path(), types_).Load(engine_, 0);
    }

    ScratchFolder folder_;
};

TEST_F(BuildListTest, namesTheBuildListAndPlaceOfASceneItCannotUse) {
    // Two cases have a good first entry and fail on the second, although index 0 is asked for: the
    // whole list is checked before any scene is loaded. In "a/../../outside.json" the first ".."
    // only cancels "a", and the second one leaves the scenes folder.
    const struct {
        std::string what;
        std::string buildList;
        std::string error;
    } cases[] = {
        {"missing scene", R"({"scenes": ["gone.json", "start.json"]})",
         "build.json: /scenes/0: no scene file scenes/gone.json"},
        {"step out of the folder", R"({"scenes": ["../outside.json"]})",
         "build.json: /scenes/0: \"../outside.json\" leaves the scenes folder"},
        {"step out further down", R"({"scenes": ["start.json", "a/../../outside.json"]})",
         "build.json: /scenes/1: \"a/../../outside.json\" leaves the scenes folder"},
        {"absolute path", R"({"scenes": ["/etc/hostname"]})",
         "build.json: /scenes/0: \"/etc/hostname\" leaves the scenes folder"},
        {"number out of range", R"({"scenes": ["start.json", 1e400]})",
         "build.json: /scenes/1: a number out of range"},
        {"a name too long for the file system", "{\"scenes\": [\"" + std::string(300, 'x') + "\"]}",
         "build.json: /scenes/0: no scene file scenes/" + std::string(300, 'x') +
             ": File name too long"},
        {"not a list of scenes", R"(["start.json"])", "build.json: /: expected {\"scenes\""},
        {"a key given twice", R"({"scenes": ["start.json"], "scenes": ["start.json"]})",
         "build.json: /: the key \"scenes\" appears twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Result<std::unique_ptr<Scene>> loaded = LoadFirst(c.buildList);
        ASSERT_FALSE(loaded);
        EXPECT_THAT(loaded.error().ToText(), HasSubstr(c.error));
    }
    // The same folder loads with a sound list, so the failures above come from the lists and not
    // from the way the files are set up.
    EXPECT_TRUE(LoadFirst(R"({"scenes": ["start.json"]})"));
}

}  // namespace
}  // namespace depot::testing
