// StockTableManager: retagging and stacking arriving packages.
#include "game/production/StockTableManager.h"

#include <optional>
#include <string>

#include "game/production/PackageController.h"
#include "game/production/PackageKinds.h"
#include "platform/Log.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"

namespace depot {

void StockTableManager::OnTriggerEnter(Collider& other) {
    GameObject& entering = other.gameObject();
    if (const std::optional<std::string_view> readyTag = ReadyTagFor(entering.tag)) {
        PreparePackage(*readyTag, entering);
    }
}

void StockTableManager::PreparePackage(std::string_view readyTag, GameObject& package) {
    package.tag = std::string(readyTag);
    const int below = transform().childCount();
    auto* controller = package.GetComponent<PackageController>();
    if (controller) {
        controller->moveInsidePackagingMachine = false;
    }
    // From here on the package moves only by hand-over; its collider would only cost physics time.
    if (auto* collider = package.GetComponent<Collider>()) {
        collider->enabled = false;
    }
    package.transform.SetParent(&gameObject());
    package.transform.localRotation = glm::quat{1.0f, 0.0f, 0.0f, 0.0f};
    package.transform.localPosition =
        glm::vec3{0.0f, unloadYaxisUp * static_cast<float>(below), 0.0f};
    if (controller) {
        controller->isReady = true;
    } else {
        Log::Error("The package '{}' on the stock table '{}' has no PackageController",
                   package.Path(), gameObject().Path());
    }
}

}  // namespace depot
