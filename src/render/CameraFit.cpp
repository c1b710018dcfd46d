/*
 * Fits the main camera's view to the scene's walkable floor. Frame first runs Apply, which sets
 * the field of view from the floor's span and the camera's depth to it, then moves the camera
 * through a Framing whose destructor puts it back. That order matters, because FramedPosition
 * works from the field of view Apply has just set. The static helpers keep no state; between calls
 * only the camera's slot and its own field of view are remembered.
 */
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
    // Half the width over the depth is the horizontal half tangent, and dividing by the aspect
    // makes it vertical. A width of 8 at depth 10 and aspect 0.8 gives 0.5, about 53 degrees.
    const float halfTangent = 0.5f * width / depth / aspect;
    const float needed = glm::degrees(2.0f * std::atan(halfTangent));
    // The inner max keeps the clamp's bounds in order when the scene's own angle exceeds
    // kMaxFieldOfView; that angle is then the result.
    return std::clamp(needed, sceneFieldOfView, std::max(kMaxFieldOfView, sceneFieldOfView));
}

std::optional<float> CameraFit::DepthToFloor(glm::vec3 position, glm::vec3 forward, float floorY) {
    if (forward.y >= 0.0f || position.y <= floorY) {
        return std::nullopt;
    }
    // Both terms are negative here, so the depth is positive: from height 10 to floor 0 with
    // forward.y -0.5 it is 20.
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
        // Half the world x width of a box turned about the vertical: half extents 2 by 5 at 90
        // degrees of yaw reach 5.
        const float reachX = std::abs(std::cos(yaw)) * box.halfExtents.x +
                             std::abs(std::sin(yaw)) * box.halfExtents.z;
        const Span own{box.center.x - reachX, box.center.x + reachX,
                       box.center.y + box.halfExtents.y};
        // The first surface is taken as it is, so the world origin never stretches the span; later
        // ones widen it, and the highest top wins.
        span = span ? Span{std::min(span->left, own.left), std::max(span->right, own.right),
                           std::max(span->top, own.top)}
                    : own;
    }
    return span;
}

glm::vec3 CameraFit::FramedPosition(glm::vec3 position, glm::vec3 forward, float fieldOfView,
                                    float aspect, Span span) {
    const std::optional<float> depth = DepthToFloor(position, forward, span.top);
    const float halfTangent = std::tan(glm::radians(fieldOfView) / 2.0f) * aspect;
    if (!depth || halfTangent <= 0.0f) {
        return position;
    }
    const float halfWidth = 0.5f * (span.right - span.left) + kWallMargin;
    // The depth at which the width fits, less the depth there is: half width 6 at half tangent 0.5
    // needs 12, so from 10 the camera steps back 2. It never steps forward.
    const float backStep = std::max(0.0f, halfWidth / halfTangent - *depth);
    glm::vec3 framed = position - forward * backStep;
    const float middle = 0.5f * (span.left + span.right);
    // Only x changes, so height and depth to the floor stay as computed.
    framed.x += middle - (framed.x + forward.x * (*depth + backStep));  // the view's centre, across
    return framed;
}

void CameraFit::Apply(Scene& scene, float aspect) {
    Camera* camera = Camera::Main(scene);
    if (!camera) {
        return;
    }
    // Remembered before the field of view is first overwritten; read again on a later call, the
    // widened angle would pass for the scene's own.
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
        fieldOfView = FieldOfViewFor(span->right - span->left + 2.0f * kWallMargin, *depth, aspect,
                                     sceneFieldOfView_);
    }
    camera->fieldOfView = fieldOfView;
}

CameraFit::Framing CameraFit::Frame(Scene& scene, float aspect) {
    Apply(scene, aspect);
    Camera* camera = Camera::Main(scene);
    const std::optional<Span> span = WalkableSpan(scene);
    if (!camera || !span) {
        // An empty Framing holds no camera, so its destructor moves nothing and its shift is zero.
        return {};
    }
    const Transform& eye = camera->transform();
    const std::optional<float> depth = DepthToFloor(eye.position(), eye.forward(), span->top);
    const glm::vec3 watched = eye.position() + eye.forward() * depth.value_or(0.0f);
    return {*camera,
            FramedPosition(eye.position(), eye.forward(), camera->fieldOfView, aspect, *span),
            watched};
}

// The initialiser list reads the followed position before the body moves the camera; the
// destructor depends on that order.
CameraFit::Framing::Framing(Camera& camera, glm::vec3 framed, glm::vec3 watched)
    : camera_(&camera), followed_(camera.transform().position()), watched_(watched) {
    camera.transform().SetPosition(framed);
}

glm::vec2 CameraFit::Framing::WatchedPointShift(glm::vec2 screenSize) const {
    if (!camera_) {
        return glm::vec2{0.0f};
    }
    // The framed camera turns as the followed one does, so what the followed camera saw at a
    // point it sees at that point moved by the step between the two.
    const glm::vec3 step = camera_->transform().position() - followed_;
    const glm::vec3 framedPoint = camera_->WorldToScreenPoint(watched_, screenSize);
    const glm::vec3 followedPoint = camera_->WorldToScreenPoint(watched_ + step, screenSize);
    return glm::vec2(framedPoint) - glm::vec2(followedPoint);
}

CameraFit::Framing::~Framing() {
    if (camera_) {
        camera_->transform().SetPosition(followed_);
    }
}

}  // namespace depot
