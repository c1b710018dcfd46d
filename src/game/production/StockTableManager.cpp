// StockTableManager: retagging and stacking arriving packages.
#include "game/production/StockTableManager.h"

#include <optional>
#include <string>

#include "game/production/PackageController.h"
#include "game/production/PackageKinds.h"
#include "platform/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scenephysics/Collider.h"

namespace depot {

// Other objects may touch the trigger too; one whose tag has no ready counterpart is left as it
// is.
void StockTableManager::OnTriggerEnter(Collider& other) {
    GameObject& entering = other.gameObject();
    if (const std::optional<std::string_view> readyTag = ReadyTagFor(entering.tag)) {
        PreparePackage(*readyTag, entering);
    }
}

void StockTableManager::PreparePackage(std::string_view readyTag, GameObject& package) {
    package.tag = std::string(readyTag);
    // Counted before SetParent, or the package would count itself and land one place too far along
    // the pile.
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
    package.transform.SetLocalRotation(glm::quat{1.0f, 0.0f, 0.0f, 0.0f});
    package.transform.SetLocalPosition(PilePosition(below));
    // Raised last, once the package is parented and placed, so code that waits for isReady finds
    // it already standing in the pile.
    if (controller) {
        controller->isReady = true;
    } else {
        Log::Error("The package '{}' on the stock table '{}' has no PackageController",
                   package.Path(), gameObject().Path());
    }
}

// Turns the count into a layer and one of its four columns, centred on the table's origin. With 5
// below: layer 1, column 1, so x = (1 - 0.5) * 0.8 = 0.4, z = (0 - 0.5) * 0.8 = -0.4 and, at the
// default spacing, y = 1.1. The result depends on the count alone, so it fits only while packages
// leave from the top.
glm::vec3 StockTableManager::PilePosition(int below) const {
    constexpr int perLayer = kColumnsPerSide * kColumnsPerSide;
    const int layer = below / perLayer;
    const int column = below % perLayer;
    const float centreOffset = 0.5f * static_cast<float>(kColumnsPerSide - 1);
    const float x = (static_cast<float>(column % kColumnsPerSide) - centreOffset) * kColumnSpacing;
    const float z = (static_cast<float>(column / kColumnsPerSide) - centreOffset) * kColumnSpacing;
    return glm::vec3{x, unloadYaxisUp * static_cast<float>(layer), z};
}

}  // namespace depot
