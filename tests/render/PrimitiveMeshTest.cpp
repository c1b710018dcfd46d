// Every shape a MeshRenderer can name fills its own size and shows its outside: its triangles
// wind counter-clockwise seen from outside and their normals point out.
#include "render/PrimitiveMesh.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

namespace depot {
namespace {

TEST(PrimitiveMesh, everyShapeFillsItsSizeAndFacesOutward) {
    for (std::size_t slot = 0; slot < MeshRenderer::kPrimitiveNames.size(); ++slot) {
        const auto primitive = static_cast<Primitive>(slot);
        const PrimitiveMesh mesh = PrimitiveMesh::Build(primitive);
        const auto name = MeshRenderer::kPrimitiveNames[slot];
        ASSERT_FALSE(mesh.indices.empty()) << name;
        ASSERT_EQ(mesh.indices.size() % 3, 0u) << name;
        glm::vec3 low{1e9f};
        glm::vec3 high{-1e9f};
        for (const MeshVertex& vertex : mesh.vertices) {
            low = glm::min(low, vertex.position);
            high = glm::max(high, vertex.position);
            EXPECT_NEAR(glm::length(vertex.normal), 1.0f, 1e-4f) << name;
        }
        const glm::vec3 native = PrimitiveMesh::NativeSize(primitive);
        for (int axis = 0; axis < 3; ++axis) {
            if (primitive == Primitive::Plane && axis == 1) {
                continue;
            }
            EXPECT_NEAR(high[axis] - low[axis], native[axis], 1e-4f) << name << " axis " << axis;
        }
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            const MeshVertex& a = mesh.vertices[mesh.indices[i]];
            const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
            const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
            const glm::vec3 facing = glm::cross(b.position - a.position, c.position - a.position);
            if (glm::length(facing) < 1e-6f) {
                continue;  // the point of a cone, a pole of a sphere
            }
            EXPECT_GT(glm::dot(facing, a.normal + b.normal + c.normal), 0.0f)
                << name << " triangle " << i / 3;
        }
    }
}

}  // namespace
}  // namespace depot
