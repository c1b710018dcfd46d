// ConvexCore: exact distances between upright cores, a point against any core, and the
// separating-axis bound for turned boxes. Depends on GLM and Bullet's shapes.
//
// An upright core (its own y axis vertical) is a prism: a footprint on the ground (a rectangle,
// or a point for a segment) stretched over a height interval. The distance between two prisms
// is the distance between their footprints combined with the gap between their intervals, so
// upright boxes and capsules are measured exactly with plane geometry.
#include "platform/physics/ConvexCore.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <LinearMath/btTransform.h>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

namespace depot {
namespace {

// GJK's distance on the same cores is never below the true one, beyond float rounding on world
// coordinates of tens of metres, and it stops once within 1e-4 of it, relatively: it says
// touching for certain only a little inside the reach, and apart for certain just outside it.
constexpr float kRounding = 2e-5f;        // metres
constexpr float kGjkShortfall = 1.2e-4f;  // its 1e-4, and a fifth more for its own rounding

// Sideways lean (of the unit y axis) up to which a core counts as upright: at a depot's sizes
// it moves a distance by far less than kRounding.
constexpr float kUprightLean = 1e-6f;

// Cross products of nearly parallel axes are too short to give a direction; the face axes of
// both boxes already cover those cases.
constexpr float kShortestCrossAxis = 1e-6f;

CoreVerdict JudgeDistance(float distance, float reach) {
    if (distance > reach + kRounding) {
        return CoreVerdict::Apart;
    }
    return distance <= reach * (1.0f - kGjkShortfall) - kRounding ? CoreVerdict::Touching
                                                                  : CoreVerdict::Undecided;
}

// The widest separation of two boxes along the axes that can separate them is at most their
// distance, and below zero exactly when they overlap.
CoreVerdict JudgeSeparation(float separation, float reach) {
    if (separation > reach + kRounding) {
        return CoreVerdict::Apart;
    }
    return separation < -kRounding ? CoreVerdict::Touching : CoreVerdict::Undecided;
}

bool IsPoint(const ConvexCore& core) {
    return core.halfExtents == glm::vec3(0);
}

bool IsUpright(const ConvexCore& core) {
    return std::abs(core.axes[1].x) <= kUprightLean && std::abs(core.axes[1].z) <= kUprightLean;
}

// In the core's own frame the core is an axis-aligned box (a flat one for a segment).
float PointDistance(glm::vec3 point, const ConvexCore& core) {
    const glm::vec3 local = glm::transpose(core.axes) * (point - core.centre);
    const glm::vec3 half = glm::abs(core.halfExtents);
    return glm::length(local - glm::clamp(local, -half, half));
}

glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

// A rectangle on the ground (x, z): a point when its half sizes are zero.
struct Footprint {
    glm::vec2 centre;
    std::array<glm::vec2, 2> axes;  // the core's own x and z axes, on the ground
    glm::vec2 half;
};

Footprint FootprintOf(const ConvexCore& core) {
    return {{core.centre.x, core.centre.z},
            {glm::vec2(core.axes[0].x, core.axes[0].z), glm::vec2(core.axes[2].x, core.axes[2].z)},
            glm::abs(glm::vec2(core.halfExtents.x, core.halfExtents.z))};
}

float ReachAlong(const Footprint& footprint, glm::vec2 axis) {
    return std::abs(glm::dot(footprint.axes[0], axis)) * footprint.half.x +
           std::abs(glm::dot(footprint.axes[1], axis)) * footprint.half.y;
}

bool FootprintsOverlap(const Footprint& a, const Footprint& b) {
    const glm::vec2 between = b.centre - a.centre;
    for (const Footprint* owner : {&a, &b}) {
        for (glm::vec2 axis : owner->axes) {
            if (std::abs(glm::dot(between, axis)) > ReachAlong(a, axis) + ReachAlong(b, axis)) {
                return false;
            }
        }
    }
    return true;
}

float PointToFootprint(glm::vec2 point, const Footprint& footprint) {
    const glm::vec2 offset = point - footprint.centre;
    const glm::vec2 local(glm::dot(offset, footprint.axes[0]), glm::dot(offset, footprint.axes[1]));
    return glm::length(glm::max(glm::abs(local) - footprint.half, glm::vec2(0)));
}

// The closest points of two rectangles that do not overlap include a corner of one of them.
float CornersToFootprint(const Footprint& from, const Footprint& to) {
    float nearest = INFINITY;
    for (const float u : {-from.half.x, from.half.x}) {
        for (const float v : {-from.half.y, from.half.y}) {
            const glm::vec2 corner = from.centre + u * from.axes[0] + v * from.axes[1];
            nearest = std::min(nearest, PointToFootprint(corner, to));
        }
    }
    return nearest;
}

float UprightDistance(const ConvexCore& a, const ConvexCore& b) {
    const Footprint footA = FootprintOf(a);
    const Footprint footB = FootprintOf(b);
    const float across =
        FootprintsOverlap(footA, footB)
            ? 0.0f
            : std::min(CornersToFootprint(footA, footB), CornersToFootprint(footB, footA));
    const float heights = std::abs(a.halfExtents.y) + std::abs(b.halfExtents.y);
    const float above = std::max(std::abs(a.centre.y - b.centre.y) - heights, 0.0f);
    return std::sqrt(across * across + above * above);
}

float ReachAlong(const ConvexCore& core, glm::vec3 axis) {
    return std::abs(glm::dot(core.axes[0], axis)) * std::abs(core.halfExtents.x) +
           std::abs(glm::dot(core.axes[1], axis)) * std::abs(core.halfExtents.y) +
           std::abs(glm::dot(core.axes[2], axis)) * std::abs(core.halfExtents.z);
}

// The widest gap between the two boxes' shadows on the fifteen axes that can separate them: the
// faces of each, and the crossings of their edges.
float WidestSeparation(const ConvexCore& a, const ConvexCore& b) {
    const glm::vec3 between = b.centre - a.centre;
    auto gapAlong = [&](glm::vec3 axis) {
        return std::abs(glm::dot(between, axis)) - ReachAlong(a, axis) - ReachAlong(b, axis);
    };
    float widest = -INFINITY;
    for (int i = 0; i < 3; ++i) {
        widest = std::max({widest, gapAlong(a.axes[i]), gapAlong(b.axes[i])});
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const glm::vec3 cross = glm::cross(a.axes[i], b.axes[j]);
            const float length = glm::length(cross);
            if (length >= kShortestCrossAxis) {
                widest = std::max(widest, gapAlong(cross / length));
            }
        }
    }
    return widest;
}

}  // namespace

std::optional<ConvexCore> ConvexCore::Of(const btConvexShape& shape, const btTransform& transform) {
    const btMatrix3x3& basis = transform.getBasis();
    ConvexCore core{
        ToGlm(transform.getOrigin()),
        glm::mat3(ToGlm(basis.getColumn(0)), ToGlm(basis.getColumn(1)), ToGlm(basis.getColumn(2))),
        glm::vec3(0)};
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            return core;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            core.halfExtents[capsule.getUpAxis()] = capsule.getHalfHeight();
            return core;
        }
        case BOX_SHAPE_PROXYTYPE:
            core.halfExtents =
                ToGlm(static_cast<const btBoxShape&>(shape).getHalfExtentsWithoutMargin());
            return core;
        default:
            return std::nullopt;
    }
}

CoreVerdict CompareCores(const ConvexCore& a, const ConvexCore& b, float reach) {
    if (IsPoint(a)) {
        return JudgeDistance(PointDistance(a.centre, b), reach);
    }
    if (IsPoint(b)) {
        return JudgeDistance(PointDistance(b.centre, a), reach);
    }
    if (IsUpright(a) && IsUpright(b)) {
        return JudgeDistance(UprightDistance(a, b), reach);
    }
    return JudgeSeparation(WidestSeparation(a, b), reach);
}

}  // namespace depot
