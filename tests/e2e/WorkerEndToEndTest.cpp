// A hired worker on the real level 1: made from the worker prefab with the orange machine and
// port 1 open, he keeps port 1's cars loaded while the courier stands still, so full cars leave
// and the wallet grows by what they took; the state dump shows the workers manager and the
// worker's steering and loading.
#include <filesystem>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/core/SaveKeys.h"
#include "game/workers/TargetSetter.h"
#include "game/workers/WorkerController.h"
#include "game/workers/WorkersManager.h"
#include "platform/loader/SceneLoader.h"
#include "platform/loader/ScratchFolder.h"
#include "platform/loader/StateDump.h"
#include "support/LevelOneFixture.h"

namespace depot {
namespace {

// Divided by kFrame, this gives the number of frames the main loop runs, so it is play time
// counted in frames, however long the test itself takes.
constexpr double kPlaySeconds = 120.0;
constexpr int kStackSize = 5;       // the worker station's first capacity step
constexpr float kWalkSpeed = 3.0f;  // and its first speed step

class WorkerOnLevelOne : public testing::LevelOneFixture {
  protected:
    // Opens level 1 with the worker prefab among its templates, where the worker station
    // finds it.
    void OpenWithWorkerTemplate() {
        // The shipped level is parsed and changed only in memory, then written to the scratch
        // folder and loaded from there, so the source assets stay as they are. The loader still
        // gets the assets folder as its root.
        const std::filesystem::path assets = DEPOT_SOURCE_ASSETS;
        std::ifstream file(assets / "scenes" / "level1.json");
        nlohmann::json level = nlohmann::json::parse(file);
        bool listed = false;
        for (const nlohmann::json& entry : level["templates"]) {
            listed = listed || entry.value("prefab", "") == "worker";
        }
        // A level that already lists the worker is left alone, so the template is never there
        // twice because of this helper. The nested braces become one JSON object with the keys
        // prefab and name.
        if (!listed) {
            level["templates"].push_back({{"prefab", "worker"}, {"name", "Worker"}});
        }
        SceneLoader loader(assets, types_);
        auto opened = loader.LoadFile(engine_, folder_.Write("level1.json", level.dump()), 1);
        // A failed ASSERT returns from this helper only, not from the test, so the caller wraps
        // the call in ASSERT_NO_FATAL_FAILURE to stop there too.
        ASSERT_TRUE(opened) << opened.error().ToText();
        // The scene is moved into the engine, so from here on it has to be fetched back from the
        // engine, not through opened.
        engine_.OpenScene(std::move(*opened));
        scene_ = engine_.activeScene();
        courier_ = scene_->FindObjectOfType<PlayerController>();
        gameManager_ = scene_->FindObjectOfType<GameManager>();
        ASSERT_NE(courier_, nullptr);
        ASSERT_NE(gameManager_, nullptr);
    }
    // Finds the template by its shape, not its name: a root whose first child has a TargetSetter.
    // The root is returned, so a copy of it has the body as child 0, which the test relies on.
    // Roots without children are passed over, and null means no such template.
    GameObject* WorkerTemplate() const {
        for (GameObject* root : scene_->TemplateRoots()) {
            GameObject* body =
                root->transform.childCount() > 0 ? root->transform.GetChild(0) : nullptr;
            if (body && body->GetComponent<TargetSetter>()) {
                return root;
            }
        }
        return nullptr;
    }
    // Both the path and the component type must match, so an object with the right path but
    // without that component does not end the search. The result points into dump, which must
    // outlive it.
    static const nlohmann::ordered_json* Component(const nlohmann::ordered_json& dump,
                                                   const std::string& path,
                                                   const std::string& type) {
        for (const auto& object : dump["objects"]) {
            if (object["path"] == path && object["components"].contains(type)) {
                return &object["components"][type];
            }
        }
        return nullptr;
    }

    testing::ScratchFolder folder_;
};

TEST_F(WorkerOnLevelOne, hiredWorkerKeepsThePortsCarsLoadedWhileTheCourierStandsStill) {
    store().SetInt(keys::kUnlockedPort, 1);
    ASSERT_NO_FATAL_FAILURE(OpenWithWorkerTemplate());
    Frame();
    auto* workers = scene_->FindObjectOfType<WorkersManager>();
    ASSERT_NE(workers, nullptr);
    // Both values are set before the worker is made, so they are in place from his first frame.
    workers->maxHold = kStackSize;
    workers->workerSpeed = kWalkSpeed;
    GameObject* original = WorkerTemplate();
    ASSERT_NE(original, nullptr);
    GameObject& worker = scene_->Instantiate(*original, {-4.0f, 0.0f, 3.0f}, {1, 0, 0, 0});
    GameObject& body = *worker.transform.GetChild(0);
    EXPECT_EQ(body.tag, "Worker");

    const glm::vec3 courierAt = courier_->transform().position();
    const int walletBefore = gameManager_->currentMoney;
    std::vector<ObjectRef> fullCars;
    int packagesSold = 0;
    for (int frame = 0; frame < static_cast<int>(kPlaySeconds / kFrame); ++frame) {
        Frame();
        // The cars are looked up afresh each frame, because full ones are removed and new ones
        // arrive. A car is counted once, on the first frame it is seen moving, and its packages
        // are added then. An ObjectRef is kept, since the car object can be gone long before the
        // loop ends.
        for (CarManager* car : scene_->FindObjectsOfType<CarManager>()) {
            if (car->_carOnTheMove && std::find(fullCars.begin(), fullCars.end(),
                                                ObjectRef(&car->gameObject())) == fullCars.end()) {
                fullCars.emplace_back(&car->gameObject());
                packagesSold += car->_currentPackagesCount;
            }
        }
    }
    EXPECT_GE(fullCars.size(), 3u) << "cars filled by the worker in two minutes";
    // A lower bound, not equality: packages in a car that is still parked are missing from
    // packagesSold, though the wallet may already hold their money. With three cars of 5 sent and
    // 2 packages in the next, 15 is compared with up to 17.
    EXPECT_GE(gameManager_->currentMoney - walletBefore, packagesSold);
    EXPECT_EQ(store().GetInt(keys::kCurrentMoney, 0), gameManager_->currentMoney);
    // Together with the empty stack below, this shows that the courier took no part, so the
    // loading was the worker's. Exact equality is fine because no input ever moves him.
    EXPECT_EQ(courier_->transform().position(), courierAt);
    EXPECT_EQ(courier_->carriedCount(), 0);

    const nlohmann::ordered_json dump = DumpState(engine_);
    const auto* manager = Component(dump, "Workers Manager", "WorkersManager");
    ASSERT_NE(manager, nullptr);
    // The test never adds to this list itself, so the single entry shows that the new worker got
    // there on his own. The path is that of the body, not of the root.
    EXPECT_EQ((*manager)["workersSetters"], nlohmann::ordered_json::array({body.Path()}));
    EXPECT_EQ((*manager)["maxHold"], kStackSize);
    const auto* steering = Component(dump, body.Path(), "TargetSetter");
    ASSERT_NE(steering, nullptr);
    for (const char* field :
         {"animator", "pathAgent", "workerController", "gameManager", "workersManager", "holdPlace",
          "targetPort", "secondWorker", "_machineIndex", "_portIndex", "isMovingToPort", "waitTime",
          "_staticWaitTime"}) {
        // Only the presence of each name is checked, so a null or zero value passes. EXPECT lets
        // one run report every missing field.
        EXPECT_TRUE(steering->contains(field)) << field;
    }
    EXPECT_EQ((*steering)["targetPort"], "Port 1/Stop Position");
    const auto* loading = Component(dump, body.Path(), "WorkerController");
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ((*loading)["nextMachineTable"], "Orange Line/Stock Table");
}

}  // namespace
}  // namespace depot
