// StockTableManager: a machine's stock table. Its object carries the "Packages Stock Table" tag,
// a trigger volume and the ready packages as children, bottom first. A new package that slides
// in from the belt is retagged ready and put on top of the stack at once. The stack stands on
// the table as a pile of 2 x 2 columns, filled a layer at a time, so a full table stays low and
// never climbs over the zones around it; the last child is still the top of the pile.
// Depends on: platform/scene, PackageKinds, PackageController.
#pragma once

#include <string_view>

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

namespace depot {

class PackageController;

class StockTableManager : public ComponentOf<StockTableManager> {
  public:
    static constexpr std::string_view kTypeName = "StockTableManager";

    static constexpr int kColumnsPerSide = 2;      // the pile is 2 x 2 columns
    static constexpr float kColumnSpacing = 0.8f;  // between column centres, table units
    float unloadYaxisUp = 1.1f;  // vertical spacing of the stack, in the table's local space

    void describe(Fields& f) override { f.scene("unloadYaxisUp", unloadYaxisUp); }

    void OnTriggerEnter(Collider& other) override;

    // Retags the package ready and puts it on top of the stack.
    void PreparePackage(std::string_view readyTag, GameObject& package);
    // Where the package with `below` packages under it stands, in the table's local space.
    glm::vec3 PilePosition(int below) const;
};

}  // namespace depot
