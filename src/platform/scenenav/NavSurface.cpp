// NavSurface: a walkable or blocking box of the navigation layout.
#include "platform/scenenav/NavSurface.h"

#include <cmath>

#include <glm/trigonometric.hpp>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scenenav/NavigationSystem.h"

namespace depot {

void NavSurface::describe(Fields& f) {
    f.sceneChoice("kind", kind, kKindNames);
    f.scene("center", center, kCenterRange);
    f.scene("size", size, kSizeRange);
}

void NavSurface::OnEnable() {
    TellLayoutChanged();
}

void NavSurface::OnDisable() {
    TellLayoutChanged();
}

NavBox NavSurface::WorldBox() const {
    const Transform& own = transform();
    const glm::vec3 forward = own.forward();
    // Half extents: a size of 4 at scale 2 gives 4. Yaw is measured from +z towards +x, so a
    // forward of (1, 0, 0) gives 90 degrees.
    return NavBox{own.TransformPoint(center), size * 0.5f * own.lossyScale(),
                  glm::degrees(std::atan2(forward.x, forward.z))};
}

void NavSurface::TellLayoutChanged() {
    // A failed search is repeated at the next change. Nothing is lost meanwhile, as the system
    // marks the layout changed in its own Awake.
    if (!system_) {
        system_ = NavigationSystem::Find(scene());
    }
    if (NavigationSystem* system = system_.get()) {
        system->MarkLayoutChanged();
    }
}

}  // namespace depot
