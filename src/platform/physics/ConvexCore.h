// ConvexCore: a collider as the physics world tests two of them for touching. Each shape is a
// core (a point for a sphere, a segment for a capsule, a slightly shrunk box for a box) inside a
// round margin; two shapes touch when their cores are at most the sum of the margins (and the
// touching tolerance) apart. CompareCores answers that at a small part of GJK's cost for the
// shapes a depot is made of: spheres anywhere, and boxes and capsules that stand upright (turned
// about the vertical only) are measured exactly; other boxes are bounded by their separating axes.
// An answer that float rounding could turn is left undecided, for the caller's GJK test. Depends on
// GLM; reads the cores of Bullet's shapes.
#pragma once

#include <optional>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

class btConvexShape;
class btTransform;

namespace depot {

struct ConvexCore {
    glm::vec3 centre{0};       // world position, metres
    glm::mat3 axes{1};         // columns: the core's own x, y and z axes in world space
    glm::vec3 halfExtents{0};  // box: half sizes; segment: half its length on its axis; point: 0

    // The core of a Bullet box, sphere or capsule placed by `transform`, as GJK sees it; other
    // shapes have none (nullopt).
    static std::optional<ConvexCore> Of(const btConvexShape& shape, const btTransform& transform);
};

enum class CoreVerdict { Touching, Apart, Undecided };

// Whether the closest points of the two cores are at most `reach` (metres) apart: Touching or
// Apart when that is certain, Undecided when the distance lies within float rounding of the
// reach or within GJK's own accuracy of it (GJK then answers as it always did), and for a box
// turned off the vertical that neither overlaps nor is clearly apart.
CoreVerdict CompareCores(const ConvexCore& a, const ConvexCore& b, float reach);

}  // namespace depot
