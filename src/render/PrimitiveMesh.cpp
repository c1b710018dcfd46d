#include "render/PrimitiveMesh.h"

#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

namespace depot {

namespace {

constexpr int kSegments = 24;  // around the vertical axis
constexpr int kRings = 12;     // from pole to pole of a sphere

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
    glm::vec2 normal;  // (horizontal, vertical)
};

void AddLathe(PrimitiveMesh& mesh, const std::vector<Ring>& rings) {
    const auto first = static_cast<std::uint16_t>(mesh.vertices.size());
    for (const Ring& ring : rings) {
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
            const int lower = first + ring * stride + segment;
            const int upper = lower + stride;
            for (const int index : {lower, lower + 1, upper + 1, lower, upper + 1, upper}) {
                mesh.indices.push_back(static_cast<std::uint16_t>(index));
            }
        }
    }
}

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
        if (facing > 0) {
            mesh.indices.insert(mesh.indices.end(), {centre, a, b});
        } else {
            mesh.indices.insert(mesh.indices.end(), {centre, b, a});
        }
    }
}

// Quarter circle of rings from the equator (at `y`) to a pole, upward or downward.
void AddHemisphereRings(std::vector<Ring>& rings, float y, float direction, bool fromPole) {
    const int half = kRings / 2;
    for (int step = 0; step <= half; ++step) {
        const int fromEquator = fromPole ? half - step : step;
        const float angle = 0.5f * std::numbers::pi_v<float> * static_cast<float>(fromEquator) /
                            static_cast<float>(half);
        const float up = std::sin(angle) * direction;
        rings.push_back({y + 0.5f * up, 0.5f * std::cos(angle), {std::cos(angle), up}});
    }
}

PrimitiveMesh Sphere() {
    std::vector<Ring> rings;
    AddHemisphereRings(rings, 0.0f, -1.0f, true);
    rings.pop_back();
    AddHemisphereRings(rings, 0.0f, 1.0f, false);
    PrimitiveMesh mesh;
    AddLathe(mesh, rings);
    return mesh;
}

PrimitiveMesh Capsule() {
    std::vector<Ring> rings;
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
    }
    return Box();
}

glm::vec3 PrimitiveMesh::NativeSize(Primitive primitive) {
    return primitive == Primitive::Capsule ? glm::vec3{1.0f, 2.0f, 1.0f} : glm::vec3{1.0f};
}

}  // namespace depot
