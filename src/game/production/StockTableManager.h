// StockTableManager: a machine's stock table. Its object carries the "Packages Stock Table" tag,
// a trigger volume and the ready packages as children, bottom first. A new package that slides
// in from the belt is retagged ready and put on top of the stack at once.
// Depends on: platform/scene, PackageKinds, PackageController.
#pragma once

#include <string_view>

#include "platform/scene/Component.h"

namespace depot {

class PackageController;

class StockTableManager : public ComponentOf<StockTableManager> {
  public:
    static constexpr std::string_view kTypeName = "StockTableManager";

    float unloadYaxisUp = 1.1f;  // vertical spacing of the stack, in the table's local space

    void describe(Fields& f) override { f.scene("unloadYaxisUp", unloadYaxisUp); }

    void OnTriggerEnter(Collider& other) override;

    // Retags the package ready and puts it on top of the stack.
    void PreparePackage(std::string_view readyTag, GameObject& package);
};

}  // namespace depot
