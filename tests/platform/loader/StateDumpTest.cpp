// Tests of the state dump: a scene whose component lists every kind of field is written back
// as the values its scene file gave, runtime state included, with the store's keys in order.
#include "platform/loader/StateDump.h"

#include <gtest/gtest.h>

#include "platform/ads/SimulatedAdServices.h"
#include "platform/loader/Gadget.h"
#include "platform/loader/SceneLoader.h"

namespace depot::testing {
namespace {

const std::filesystem::path kAssets = std::filesystem::path(DEPOT_TEST_DATA) / "loader/assets";

TEST(StateDump, writesEveryFieldObjectAndStoredKeyOfTheRunningScene) {
    ComponentTypes types;
    RegisterPlatformTypes(types);
    types.Add<Gadget>();
    // The fixed start time makes the dumped "deviceTime" predictable. It has whole seconds, so it
    // still reads 10:00:00 after a frame of half a second.
    Engine engine(Store::OpenInMemory(),
                  DeviceClock::Virtual(LocalDateTime::Parse("2024-05-01 10:00:00").value()), 1,
                  std::make_unique<SimulatedAdServices>());
    // Index 1 of the build list is dump.json. The loader is a temporary, gone before the scene is
    // opened.
    Result<std::unique_ptr<Scene>> loaded = SceneLoader(kAssets, types).Load(engine, 1);
    ASSERT_TRUE(loaded) << loaded.error().ToText();
    Scene& scene = engine.OpenScene(std::move(*loaded));
    // Scene data may not set this field, so the test sets it on the running object. The 3 in the
    // dump shows that live values are written.
    scene.Find("Holder")->GetComponent<Gadget>()->_unlocked = 3;
    // Stored in the order money, level, alpha, but expected sorted by key.
    engine.store().SetInt("money", 25);
    engine.store().SetString("level", "2");
    engine.store().SetInt("alpha", 1);
    engine.RunFrame(0.5);

    // An ordered_json compares the order of keys too, so fields must appear in the order in which
    // describe lists them. The numbers are doubles: 0.06 matches only if the dump does not simply
    // widen the float, which would give about 0.0599999987.
    const auto expected = nlohmann::ordered_json::parse(R"({
      "time": 0.5, "frame": 1, "buildIndex": 1, "scene": "Dump",
      "deviceTime": "2024-05-01 10:00:00",
      "store": [{"key": "alpha", "kind": "int", "value": 1},
                {"key": "level", "kind": "text", "value": "2"},
                {"key": "money", "kind": "int", "value": 25}],
      "objects": [
        {"path": "Holder", "active": true, "tag": "Player", "position": [1, 0, 1],
         "components": {"Gadget": {
           "enabled": true, "count": -4, "speed": 0.06, "vip": true, "label": "x",
           "offset": [1, 2], "target": [1, 2, 3], "color": [0.5, 0.25, 1, 1],
           "holdPlace": "Holder/Hand", "moneyText": "Label", "prices": [1, 2], "weights": [0.1],
           "names": ["n"], "points": [[1, 2, 3]], "stops": ["Holder/Hand", null],
           "labels": ["Label"], "mode": "fast", "_unlocked": 3, "isReadyToLoad": false}}},
        {"path": "Holder/Hand", "active": false, "tag": "", "position": [1, 2, 3],
         "components": {}},
        {"path": "Label", "active": true, "tag": "", "position": [0, 0, 0],
         "components": {"Text": {"enabled": true, "text": "$5", "fontSize": 48,
                                 "color": [1, 1, 1, 1]}}}
      ]})");
    const nlohmann::ordered_json state = DumpState(engine);
    EXPECT_EQ(state, expected) << state.dump(2);
}

TEST(StateDump, writesReferencesToRemovedObjectsAsNull) {
    ComponentTypes types;
    RegisterPlatformTypes(types);
    types.Add<Gadget>();
    Engine engine(Store::OpenInMemory(), DeviceClock::Virtual(LocalDateTime()), 1,
                  std::make_unique<SimulatedAdServices>());
    Result<std::unique_ptr<Scene>> loaded = SceneLoader(kAssets, types).Load(engine, 1);
    ASSERT_TRUE(loaded) << loaded.error().ToText();
    Scene& scene = engine.OpenScene(std::move(*loaded));
    scene.Destroy(*scene.Find("Label"));
    // The dump is taken after a full frame has followed the removal.
    engine.RunFrame(0.1);

    // Held by value, because the dump it is taken from is a temporary that ends with this
    // statement. Index 0 is "Holder", as in the test above.
    const nlohmann::ordered_json gadget = DumpState(engine)["objects"][0]["components"]["Gadget"];
    EXPECT_EQ(gadget["moneyText"], nullptr);
    // The removed label leaves a null in its place, so the list does not become shorter.
    EXPECT_EQ(gadget["labels"], nlohmann::ordered_json::parse("[null]"));
}

}  // namespace
}  // namespace depot::testing
