#include "render/CameraFit.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scenenav/NavSurface.h"

namespace depot {

float CameraFit::FieldOfViewFor(float width, float depth, float aspect, float sceneFieldOfView) {
    if (width <= 0.0f || depth <= 0.0f || aspect <= 0.0f) {
        return sceneFieldOfView;
    }
    const float halfTangent = 0.5f * width / depth / aspect;
    const float needed = glm::degrees(2.0f * std::atan(halfTangent));
    return std::clamp(needed, sceneFieldOfView, std::max(kMaxFieldOfView, sceneFieldOfView));
}

std::optional<float> CameraFit::DepthToFloor(glm::vec3 position, glm::vec3 forward, float floorY) {
    if (forward.y >= 0.0f || position.y <= floorY) {
        return std::nullopt;
    }
    return (floorY - position.y) / forward.y;
}

std::optional<CameraFit::Span> CameraFit::WalkableSpan(const Scene& scene) {
    std::optional<Span> span;
    for (const NavSurface* surface : scene.FindObjectsOfType<NavSurface>()) {
        if (surface->kind != NavSurfaceKind::Walkable || !surface->enabled ||
            !surface->gameObject().activeInHierarchy()) {
            continue;
        }
        const NavBox box = surface->WorldBox();
        const float yaw = glm::radians(box.yawDegrees);
        const float reachX = std::abs(std::cos(yaw)) * box.halfExtents.x +
                             std::abs(std::sin(yaw)) * box.halfExtents.z;
        const Span own{box.center.x - reachX, box.center.x + reachX,
                       box.center.y + box.halfExtents.y};
        span = span ? Span{std::min(span->left, own.left), std::max(span->right, own.right),
                           std::max(span->top, own.top)}
                    : own;
    }
    return span;
}

void CameraFit::Apply(Scene& scene, float aspect) {
    Camera* camera = Camera::Main(scene);
    if (!camera) {
        return;
    }
    if (!(camera->slotId() == camera_)) {
        camera_ = camera->slotId();
        sceneFieldOfView_ = camera->fieldOfView;
    }
    float fieldOfView = sceneFieldOfView_;
    const std::optional<Span> span = WalkableSpan(scene);
    const std::optional<float> depth = span ? DepthToFloor(camera->transform().position(),
                                                           camera->transform().forward(), span->top)
                                            : std::nullopt;
    if (span && depth) {
        fieldOfView = FieldOfViewFor(span->right - span->left, *depth, aspect, sceneFieldOfView_);
    }
    camera->fieldOfView = fieldOfView;
}

}  // namespace depot
