/*
 * Generates the vertices and triangles of the primitive shapes, anew on each call and without
 * stored state. Flat-sided shapes are put together with AddQuad or AddPolygon, round ones from a
 * profile of rings that AddLathe turns about the y axis, with AddCap closing open ends. The
 * helpers append to the mesh they are given and offset their indices by its vertex count, so one
 * shape can combine several calls. Build picks the shape, and NativeSize gives the extents that go
 * with it.
 */
#include "render/PrimitiveMesh.h"

#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

namespace depot {

namespace {

// A ring holds 25 vertices, as the last repeats the first, so the capsule's 14 rings make 350.
// Indices have 16 bits, which limits a mesh to 65536 vertices.
constexpr int kSegments = 24;  // around the vertical axis
// Gives 6 steps of 15 degrees from equator to pole, and 12 steps of 30 degrees round the torus's
// tube.
constexpr int kRings = 12;     // from pole to pole of a sphere

// Each quad has four vertices of its own, so that neighbouring faces keep separate normals and a
// sharp edge. `right` cross `up` must equal `normal`, or the triangles wind the wrong way and are
// culled.
void AddQuad(PrimitiveMesh& mesh, glm::vec3 normal, glm::vec3 right, glm::vec3 up) {
    const auto first = static_cast<std::uint16_t>(mesh.vertices.size());
    const glm::vec3 centre = normal * 0.5f;
    for (const glm::vec2 corner :
         {glm::vec2{-1, -1}, glm::vec2{1, -1}, glm::vec2{1, 1}, glm::vec2{-1, 1}}) {
        mesh.vertices.push_back({centre + (right * corner.x + up * corner.y) * 0.5f, normal});
    }
    for (const int index : {0, 1, 2, 0, 2, 3}) {
        mesh.indices.push_back(static_cast<std::uint16_t>(first + index));
    }
}

PrimitiveMesh Box() {
    PrimitiveMesh mesh;
    AddQuad(mesh, {0, 0, 1}, {1, 0, 0}, {0, 1, 0});
    AddQuad(mesh, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0});
    AddQuad(mesh, {1, 0, 0}, {0, 0, -1}, {0, 1, 0});
    AddQuad(mesh, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0});
    AddQuad(mesh, {0, 1, 0}, {1, 0, 0}, {0, 0, -1});
    AddQuad(mesh, {0, -1, 0}, {1, 0, 0}, {0, 0, 1});
    return mesh;
}

PrimitiveMesh Plane() {
    PrimitiveMesh mesh;
    AddQuad(mesh, {0, 1, 0}, {1, 0, 0}, {0, 0, -1});
    // AddQuad puts the square at y = 0.5, where a box has its top.
    for (MeshVertex& vertex : mesh.vertices) {
        vertex.position.y = 0.0f;
    }
    return mesh;
}

// Rings of vertices around the y axis joined into a strip; each ring is (height, radius,
// normal's y part), the normal's horizontal part points outward.
struct Ring {
    float y;
    float radius;
    // Any length will do, since AddLathe normalises it.
    glm::vec2 normal;  // (horizontal, vertical)
};

// The rings must run upward along an outer wall, since the winding follows their order: reversed
// rings would turn the triangles inside out. Fewer than two rings give no triangles.
void AddLathe(PrimitiveMesh& mesh, const std::vector<Ring>& rings) {
    const auto first = static_cast<std::uint16_t>(mesh.vertices.size());
    for (const Ring& ring : rings) {
        // The extra vertex closes the circle, so that `lower + 1` below never has to wrap round.
        for (int segment = 0; segment <= kSegments; ++segment) {
            const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(segment) /
                                static_cast<float>(kSegments);
            const glm::vec3 around{std::sin(angle), 0.0f, std::cos(angle)};
            const glm::vec3 normal =
                glm::normalize(around * ring.normal.x + glm::vec3(0, ring.normal.y, 0));
            mesh.vertices.push_back({around * ring.radius + glm::vec3(0, ring.y, 0), normal});
        }
    }
    const int stride = kSegments + 1;
    for (int ring = 0; ring + 1 < static_cast<int>(rings.size()); ++ring) {
        for (int segment = 0; segment < kSegments; ++segment) {
            // With `first` 0, ring 1 and segment 2 give lower 27 and upper 52.
            const int lower = first + ring * stride + segment;
            const int upper = lower + stride;
            for (const int index : {lower, lower + 1, upper + 1, lower, upper + 1, upper}) {
                mesh.indices.push_back(static_cast<std::uint16_t>(index));
            }
        }
    }
}

// Closes an end with a fan about its centre. The rim repeats the positions of the side's end ring
// because it needs the flat normal. `facing` is 1 for up and -1 for down.
void AddCap(PrimitiveMesh& mesh, float y, float facing) {
    const auto centre = static_cast<std::uint16_t>(mesh.vertices.size());
    const glm::vec3 normal{0, facing, 0};
    mesh.vertices.push_back({{0, y, 0}, normal});
    for (int segment = 0; segment <= kSegments; ++segment) {
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(segment) /
                            static_cast<float>(kSegments);
        mesh.vertices.push_back({{0.5f * std::sin(angle), y, 0.5f * std::cos(angle)}, normal});
    }
    for (int segment = 0; segment < kSegments; ++segment) {
        const auto a = static_cast<std::uint16_t>(centre + 1 + segment);
        const auto b = static_cast<std::uint16_t>(a + 1);
        // Seen from above the rim runs counter-clockwise, so a cap that faces down swaps two
        // corners.
        if (facing > 0) {
            mesh.indices.insert(mesh.indices.end(), {centre, a, b});
        } else {
            mesh.indices.insert(mesh.indices.end(), {centre, b, a});
        }
    }
}

// Quarter circle of rings from the equator (at `y`) to a pole, upward or downward.
void AddHemisphereRings(std::vector<Ring>& rings, float y, float direction, bool fromPole) {
    // `fromPole` reverses the order, so that a lower half can run from pole to equator and an
    // upper half from equator to pole, both upward as AddLathe needs.
    const int half = kRings / 2;
    for (int step = 0; step <= half; ++step) {
        const int fromEquator = fromPole ? half - step : step;
        const float angle = 0.5f * std::numbers::pi_v<float> * static_cast<float>(fromEquator) /
                            static_cast<float>(half);
        // Upward from y = 0, step 2 is at 30 degrees: height 0.25, radius 0.433, normal (0.866,
        // 0.5).
        const float up = std::sin(angle) * direction;
        rings.push_back({y + 0.5f * up, 0.5f * std::cos(angle), {std::cos(angle), up}});
    }
}

PrimitiveMesh Sphere() {
    std::vector<Ring> rings;
    AddHemisphereRings(rings, 0.0f, -1.0f, true);
    // Both halves contain the equator; keeping it twice would add a band of triangles without
    // height.
    rings.pop_back();
    AddHemisphereRings(rings, 0.0f, 1.0f, false);
    PrimitiveMesh mesh;
    AddLathe(mesh, rings);
    return mesh;
}

PrimitiveMesh Capsule() {
    std::vector<Ring> rings;
    // Here both equators stay: the band between -0.5 and 0.5 is the straight wall, and the poles
    // reach -1 and 1.
    AddHemisphereRings(rings, -0.5f, -1.0f, true);
    AddHemisphereRings(rings, 0.5f, 1.0f, false);
    PrimitiveMesh mesh;
    AddLathe(mesh, rings);
    return mesh;
}

PrimitiveMesh Cylinder() {
    PrimitiveMesh mesh;
    AddLathe(mesh, {{-0.5f, 0.5f, {1, 0}}, {0.5f, 0.5f, {1, 0}}});
    AddCap(mesh, 0.5f, 1.0f);
    AddCap(mesh, -0.5f, -1.0f);
    return mesh;
}

// A flat convex polygon of corners in order around it, fanned into triangles that face along
// `normal`.
void AddPolygon(PrimitiveMesh& mesh, const std::vector<glm::vec3>& corners, glm::vec3 normal) {
    const auto first = static_cast<std::uint16_t>(mesh.vertices.size());
    for (const glm::vec3& corner : corners) {
        mesh.vertices.push_back({corner, normal});
    }
    // The first three corners decide the winding, so there must be at least three and they must
    // not lie on one line. Callers may then list corners either way round.
    const bool reversed =
        glm::dot(glm::cross(corners[1] - corners[0], corners[2] - corners[0]), normal) < 0.0f;
    for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
        // Four corners give (0, 1, 2) and (0, 2, 3), or (0, 2, 1) and (0, 3, 2) when reversed.
        const auto b = static_cast<std::uint16_t>(first + (reversed ? i + 1 : i));
        const auto c = static_cast<std::uint16_t>(first + (reversed ? i : i + 1));
        mesh.indices.insert(mesh.indices.end(), {first, b, c});
    }
}

glm::vec3 Axis(int axis, float value) {
    glm::vec3 v{0.0f};
    v[axis] = value;
    return v;
}

// A box whose edges are cut at 45 degrees, kBevel deep: six faces, twelve edge strips, eight
// corner triangles.
PrimitiveMesh BevelledBox() {
    constexpr float kBevel = 0.08f;
    constexpr float inner = 0.5f - kBevel;
    PrimitiveMesh mesh;
    for (int axis = 0; axis < 3; ++axis) {
        // The other two axes in cyclic order: for y (1), u is z (2) and v is x (0).
        const int u = (axis + 1) % 3;
        const int v = (axis + 2) % 3;
        for (const float side : {-1.0f, 1.0f}) {
            const glm::vec3 centre = Axis(axis, 0.5f * side);
            AddPolygon(mesh,
                       {centre + Axis(u, inner) + Axis(v, inner),
                        centre + Axis(u, inner) + Axis(v, -inner),
                        centre + Axis(u, -inner) + Axis(v, -inner),
                        centre + Axis(u, -inner) + Axis(v, inner)},
                       Axis(axis, side));
            // The strips along this axis's edges, between the faces across u and v.
            for (const float su : {-1.0f, 1.0f}) {
                for (const float sv : {-1.0f, 1.0f}) {
                    // A strip runs the whole length of its edge, so adding it for both sides would
                    // double it.
                    if (side > 0.0f) {
                        // For su = sv = 1 the strip joins (0.5, 0.42) on one face to (0.42, 0.5)
                        // on the other, in (u, v).
                        const glm::vec3 onU = Axis(u, 0.5f * su) + Axis(v, inner * sv);
                        const glm::vec3 onV = Axis(u, inner * su) + Axis(v, 0.5f * sv);
                        AddPolygon(mesh,
                                   {onU + Axis(axis, -inner), onU + Axis(axis, inner),
                                    onV + Axis(axis, inner), onV + Axis(axis, -inner)},
                                   glm::normalize(Axis(u, su) + Axis(v, sv)));
                    }
                }
            }
        }
    }
    // Each triangle joins the nearest corners of three faces, such as (0.5, 0.42, 0.42), (0.42,
    // 0.5, 0.42) and (0.42, 0.42, 0.5).
    for (const float sx : {-1.0f, 1.0f}) {
        for (const float sy : {-1.0f, 1.0f}) {
            for (const float sz : {-1.0f, 1.0f}) {
                AddPolygon(mesh,
                           {{0.5f * sx, inner * sy, inner * sz},
                            {inner * sx, 0.5f * sy, inner * sz},
                            {inner * sx, inner * sy, 0.5f * sz}},
                           glm::normalize(glm::vec3{sx, sy, sz}));
            }
        }
    }
    return mesh;
}

// The tip is a ring of radius 0 and not a single vertex, so that each segment keeps its own normal
// there.
PrimitiveMesh Cone() {
    PrimitiveMesh mesh;
    // The side leans in by half its height: its normal is (1, 0.5) across and up.
    AddLathe(mesh, {{-0.5f, 0.5f, {1, 0.5f}}, {0.5f, 0.0f, {1, 0.5f}}});
    AddCap(mesh, -0.5f, -1.0f);
    return mesh;
}

// A ramp with its upright back at z = -0.5, sloping down to the bottom edge at z = 0.5.
PrimitiveMesh Wedge() {
    PrimitiveMesh mesh;
    const glm::vec3 backTopLeft{-0.5f, 0.5f, -0.5f};
    const glm::vec3 backTopRight{0.5f, 0.5f, -0.5f};
    const glm::vec3 backLowLeft{-0.5f, -0.5f, -0.5f};
    const glm::vec3 backLowRight{0.5f, -0.5f, -0.5f};
    const glm::vec3 frontLeft{-0.5f, -0.5f, 0.5f};
    const glm::vec3 frontRight{0.5f, -0.5f, 0.5f};
    AddPolygon(mesh, {backTopLeft, backTopRight, backLowRight, backLowLeft}, {0, 0, -1});
    AddPolygon(mesh, {backLowLeft, backLowRight, frontRight, frontLeft}, {0, -1, 0});
    AddPolygon(mesh, {backTopLeft, frontLeft, frontRight, backTopRight},
               glm::normalize(glm::vec3{0, 1, 1}));
    AddPolygon(mesh, {backTopLeft, backLowLeft, frontLeft}, {-1, 0, 0});
    AddPolygon(mesh, {backTopRight, frontRight, backLowRight}, {1, 0, 0});
    return mesh;
}

// A ring about the y axis: its tube's centre kTorusMajor out, the tube kTorusMinor thick each
// way, so that it fills 1 x (2 kTorusMinor) x 1.
constexpr float kTorusMinor = 0.15f;
// 0.35, so the tube reaches out to 0.5 and leaves a hole of radius 0.2.
constexpr float kTorusMajor = 0.5f - kTorusMinor;

PrimitiveMesh Torus() {
    std::vector<Ring> rings;
    // The last ring repeats the first to close the tube. The angle starts on the outside and goes
    // over the top inward, the order that makes AddLathe's triangles face out.
    for (int step = 0; step <= kRings; ++step) {
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(step) /
                            static_cast<float>(kRings);
        const glm::vec2 out{std::cos(angle), std::sin(angle)};
        rings.push_back({kTorusMinor * out.y, kTorusMajor + kTorusMinor * out.x, out});
    }
    PrimitiveMesh mesh;
    AddLathe(mesh, rings);
    return mesh;
}

}  // namespace

PrimitiveMesh PrimitiveMesh::Build(Primitive primitive) {
    switch (primitive) {
        case Primitive::Box:
            return Box();
        case Primitive::Cylinder:
            return Cylinder();
        case Primitive::Sphere:
            return Sphere();
        case Primitive::Capsule:
            return Capsule();
        case Primitive::Plane:
            return Plane();
        case Primitive::BevelledBox:
            return BevelledBox();
        case Primitive::Cone:
            return Cone();
        case Primitive::Wedge:
            return Wedge();
        case Primitive::Torus:
            return Torus();
    }
    // Reached only by a value outside the cases above, which becomes a box.
    return Box();
}

glm::vec3 PrimitiveMesh::NativeSize(Primitive primitive) {
    switch (primitive) {
        case Primitive::Capsule:
            return {1.0f, 2.0f, 1.0f};
        case Primitive::Torus:
            return {1.0f, 2.0f * kTorusMinor, 1.0f};
        default:
            // The flat plane counts as 1 high too, so dividing by its size never divides by zero.
            return glm::vec3{1.0f};
    }
}

}  // namespace depot
