// NavSurface: marks a box of its object as part of the walkable layout, either floor whose top is
// walkable or an obstacle carved out of it (a machine, a table, a wall, a separator). Showing or
// hiding the object tells the scene's NavigationSystem that the layout changed.
// Depends on: platform/scene, NavMesh (NavBox).
#pragma once

#include <array>
#include <string_view>

#include <glm/vec3.hpp>

#include "platform/nav/NavMesh.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace depot {

class NavigationSystem;

enum class NavSurfaceKind { Walkable, Obstacle };

class NavSurface : public ComponentOf<NavSurface> {
  public:
    static constexpr std::string_view kTypeName = "NavSurface";
    static constexpr std::array<std::string_view, 2> kKindNames{"walkable", "obstacle"};

    NavSurfaceKind kind = NavSurfaceKind::Obstacle;
    // What scene data may set, in metres: a floor far larger than a depot makes a mesh of
    // billions of cells.
    static constexpr FieldRange kCenterRange{-1000.0f, 1000.0f};
    static constexpr FieldRange kSizeRange{0.0f, 1000.0f};

    glm::vec3 center{0.0f};  // metres, in the object's local space
    glm::vec3 size{1.0f};    // metres, full extents before the object's scale

    void describe(Fields& f) override;

    void OnEnable() override;
    void OnDisable() override;

    // The box in world space; only the yaw of the object's rotation is kept.
    NavBox WorldBox() const;

  private:
    void TellLayoutChanged();

    Ref<NavigationSystem> system_;  // found on the first change
};

}  // namespace depot
