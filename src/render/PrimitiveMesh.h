// PrimitiveMesh: the vertex and index data of the shapes a MeshRenderer can name. Each mesh
// fills the unit box centred on the origin (-0.5..0.5 on every axis), except the capsule, which
// is 1 wide and 2 tall like a standing figure, the torus, a ring 1 across and 0.3 thick, and the
// plane, a 1 x 1 square facing up at y = 0.
// Depends on: glm, platform/scene/MeshRenderer (Primitive).
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/scene/MeshRenderer.h"

namespace depot {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
};

struct PrimitiveMesh {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;  // triangles, counter-clockwise seen from outside

    static PrimitiveMesh Build(Primitive primitive);
    // The size of the mesh itself, which the MeshRenderer's size is divided by.
    static glm::vec3 NativeSize(Primitive primitive);
};

}  // namespace depot
