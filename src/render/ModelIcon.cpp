/*
 * Makes a picture of 3D models as flat polygons, without a depth buffer. Collect walks each model
 * and turns its meshes into coarse faces in the model's own axes; Of stacks the models, drops the
 * faces turned from the view, shades and projects the rest, then fits and sorts them. The faces
 * must be drawn in the order returned, since nearer ones cover farther ones only by coming later.
 */
#include "render/ModelIcon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>
#include <glm/trigonometric.hpp>

#include "platform/scene/GameObject.h"
#include "platform/scene/MeshRenderer.h"

namespace depot {
namespace {

// Coarseness sets the cost of an icon: a cylinder makes 10 sides and 2 caps, a sphere 10 * 5 = 50
// faces before culling.
constexpr int kAround = 10;     // sides of a round shape
constexpr int kBands = 5;       // of a sphere, pole to pole
// Compared with the squared length of a cross product, so a 0.03 by 0.03 square (0.0009 squared)
// falls below it. It also serves as the smallest divisor for widths and spans and as the tolerance
// for a face through its shape's middle.
constexpr float kFlat = 1e-6f;  // a face with less area (squared) is not drawn

using Outline = std::vector<glm::vec3>;

// A face before projection. It carries the middle of its shape because the winding of the points
// does not tell which side is outside.
struct SolidFace {
    std::vector<glm::vec3> points;  // the model's axes
    glm::vec3 body;                 // the middle of the shape it bounds
    glm::vec4 color;
};

// A point on a circle about the y axis. Step kAround comes back to step 0, so callers may ask for
// step + 1 on the last side.
glm::vec3 Round(int step, float y, float radius) {
    const float angle =
        2.0f * std::numbers::pi_v<float> * static_cast<float>(step) / static_cast<float>(kAround);
    return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

// The faces of the unit shape (-0.5..0.5 on every axis), coarse.
std::vector<Outline> UnitFaces(Primitive primitive) {
    std::vector<Outline> faces;
    switch (primitive) {
        case Primitive::Box:
        case Primitive::BevelledBox:
        case Primitive::Plane: {
            // Bits 0, 1 and 2 of the index choose the x, y and z side: corner 5 is (0.5, -0.5,
            // 0.5). Each quad below lists its corners around the edge, as a crossed order would
            // not give a convex outline.
            const auto corner = [](int i) {
                return glm::vec3{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f,
                                 (i & 4) ? 0.5f : -0.5f};
            };
            for (const auto& quad :
                 {std::array{0, 1, 3, 2}, std::array{4, 5, 7, 6}, std::array{0, 1, 5, 4},
                  std::array{2, 3, 7, 6}, std::array{0, 2, 6, 4}, std::array{1, 3, 7, 5}}) {
                faces.push_back(
                    {corner(quad[0]), corner(quad[1]), corner(quad[2]), corner(quad[3])});
            }
            break;
        }
        case Primitive::Wedge: {
            const glm::vec3 topLeft{-0.5f, 0.5f, -0.5f}, topRight{0.5f, 0.5f, -0.5f};
            const glm::vec3 backLeft{-0.5f, -0.5f, -0.5f}, backRight{0.5f, -0.5f, -0.5f};
            const glm::vec3 frontLeft{-0.5f, -0.5f, 0.5f}, frontRight{0.5f, -0.5f, 0.5f};
            faces = {{topLeft, topRight, backRight, backLeft},
                     {backLeft, backRight, frontRight, frontLeft},
                     {topLeft, frontLeft, frontRight, topRight},
                     {topLeft, backLeft, frontLeft},
                     {topRight, backRight, frontRight}};
            break;
        }
        case Primitive::Cylinder:
        case Primitive::Capsule:
        case Primitive::Torus:
        case Primitive::Cone: {
            // These shapes share one build of sides and caps, so a capsule or a torus shows as a
            // plain cylinder. For a cone the upper two points of each side meet at the tip, and
            // the top cap is left out.
            const float topRadius = primitive == Primitive::Cone ? 0.0f : 0.5f;
            Outline top, bottom;
            for (int step = 0; step < kAround; ++step) {
                top.push_back(Round(step, 0.5f, topRadius));
                bottom.push_back(Round(step, -0.5f, 0.5f));
                faces.push_back({Round(step, -0.5f, 0.5f), Round(step + 1, -0.5f, 0.5f),
                                 Round(step + 1, 0.5f, topRadius), Round(step, 0.5f, topRadius)});
            }
            faces.push_back(bottom);
            if (topRadius > 0.0f) {
                faces.push_back(top);
            }
            break;
        }
        case Primitive::Sphere: {
            // Bands run from the top pole (polar 0) to the bottom one, so the quads of the first
            // and last band have two points that coincide, or nearly so, at a pole.
            const auto at = [](int band, int step) {
                const float polar = std::numbers::pi_v<float> * static_cast<float>(band) /
                                    static_cast<float>(kBands);
                return Round(step, 0.5f * std::cos(polar), 0.5f * std::sin(polar));
            };
            for (int band = 0; band < kBands; ++band) {
                for (int step = 0; step < kAround; ++step) {
                    faces.push_back({at(band, step), at(band, step + 1), at(band + 1, step + 1),
                                     at(band + 1, step)});
                }
            }
            break;
        }
    }
    return faces;
}

// The root is exempt, so a package can be the model itself; below it a tag that merely contains
// "Package" is enough.
bool IsHeldPackage(const GameObject& object, const GameObject& root) {
    return &object != &root && object.tag.find("Package") != std::string::npos;
}

// The faces of every part under `object`, in the axes of `root`.
void Collect(const GameObject& object, const GameObject& root, const glm::mat4& toRoot,
             std::vector<SolidFace>& faces) {
    // Returning here drops the whole subtree. An inactive root is still drawn, while an inactive
    // child is not.
    if (IsHeldPackage(object, root) || (&object != &root && !object.activeSelf())) {
        return;
    }
    if (const auto* mesh = object.GetComponent<MeshRenderer>(); mesh && mesh->enabled) {
        // From the mesh's object to world to the root's axes, so the model's own place, turn and
        // scale in the scene do not affect its icon.
        const glm::mat4 toModel = toRoot * object.transform.LocalToWorld();
        const glm::vec3 body = glm::vec3(toModel * glm::vec4(mesh->offset, 1.0f));
        for (const Outline& unit : UnitFaces(mesh->primitive)) {
            SolidFace face{{}, body, mesh->color};
            for (const glm::vec3& point : unit) {
                face.points.push_back(
                    glm::vec3(toModel * glm::vec4(mesh->offset + point * mesh->size, 1.0f)));
            }
            faces.push_back(std::move(face));
        }
    }
    for (const GameObject* child : object.transform.children()) {
        Collect(*child, root, toRoot, faces);
    }
}

struct Bounds {
    glm::vec3 least{std::numeric_limits<float>::max()};
    glm::vec3 most{std::numeric_limits<float>::lowest()};
    void Add(glm::vec3 point) {
        least = glm::min(least, point);
        most = glm::max(most, point);
    }
    // Holds until the first Add, as the limits start out crossed.
    bool empty() const { return least.x > most.x; }
};

}  // namespace

std::vector<ModelIcon::Face> ModelIcon::Of(std::span<const GameObject* const> models,
                                           const HudRect& rect) {
    std::vector<SolidFace> solid;
    Bounds below;
    for (const GameObject* model : models) {
        if (!model) {
            continue;
        }
        std::vector<SolidFace> own;
        Collect(*model, *model, glm::inverse(model->transform.LocalToWorld()), own);
        Bounds bounds;
        for (const SolidFace& face : own) {
            for (const glm::vec3& point : face.points) {
                bounds.Add(point);
            }
        }
        // A model without faces has no bounds to place, and must not disturb the stack under the
        // next one.
        if (bounds.empty()) {
            continue;
        }
        // Set on top of the models before, at least kTopShare of their width across.
        glm::vec3 base = 0.5f * (bounds.least + bounds.most);
        // The middle of the model's underside, the point that is put on the target and stays fixed
        // while the model grows.
        base.y = bounds.least.y;
        glm::vec3 target = base;
        float scale = 1.0f;
        if (!below.empty()) {
            target = 0.5f * (below.least + below.most);
            target.y = below.most.y;
            const float width = std::max(bounds.most.x - bounds.least.x, kFlat);
            // Only the x widths count. Over a width of 2, a model 0.4 wide grows by 0.6 * 2 / 0.4
            // = 3; one 1.5 wide would get 0.8 and so keeps its size.
            scale = std::max(1.0f, kTopShare * (below.most.x - below.least.x) / width);
        }
        const auto place = [&](glm::vec3 point) { return target + (point - base) * scale; };
        for (SolidFace& face : own) {
            for (glm::vec3& point : face.points) {
                point = place(point);
                // The bounds grow to take in this model, so the next one stands on the whole
                // stack. Target and scale were fixed before the loop and do not shift with it.
                below.Add(point);
            }
            face.body = place(face.body);
            solid.push_back(std::move(face));
        }
    }

    const float pitch = glm::radians(kPitch);
    const float yaw = glm::radians(kYaw);
    // The direction of view, about (-0.36, -0.47, 0.81): along +z and downward, so a model shows
    // its -z side and its top.
    const glm::vec3 look{std::sin(yaw) * std::cos(pitch), -std::sin(pitch),
                         std::cos(yaw) * std::cos(pitch)};
    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3{0, 1, 0}, look));
    const glm::vec3 up = glm::cross(look, right);
    const glm::vec3 light = glm::normalize(glm::vec3{-0.4f, 1.0f, -0.6f});

    std::vector<Face> faces;
    glm::vec2 least{std::numeric_limits<float>::max()};
    glm::vec2 most{std::numeric_limits<float>::lowest()};
    for (const SolidFace& face : solid) {
        glm::vec3 centre{0.0f};
        for (const glm::vec3& point : face.points) {
            centre += point;
        }
        centre /= static_cast<float>(face.points.size());
        glm::vec3 normal =
            glm::cross(face.points[1] - face.points[0], face.points[2] - face.points[0]);
        // At a sphere's top pole the first two points coincide and their cross product is zero;
        // the other half of the quad still gives the normal.
        if (glm::dot(normal, normal) < kFlat && face.points.size() > 3) {
            normal = glm::cross(face.points[2] - face.points[0], face.points[3] - face.points[0]);
        }
        if (glm::dot(normal, normal) < kFlat) {
            continue;
        }
        normal = glm::normalize(normal);
        // Positive when the normal points away from the middle of the shape, negative when the
        // winding gave the inner side.
        const float outward = glm::dot(normal, centre - face.body);
        if (outward < 0.0f) {
            normal = -normal;
        }
        // A flat shape (a plane) shows the side that faces the view; a solid only its front.
        if (std::abs(outward) < kFlat && glm::dot(normal, look) > 0.0f) {
            // A face through the middle of its shape has no outer side by that test, so it is
            // turned to the view instead of culled; the shade below then uses the turned normal.
            normal = -normal;
        } else if (glm::dot(normal, look) >= 0.0f) {
            continue;
        }
        Face flat;
        flat.depth = glm::dot(centre, look);
        // A face at dot 0.5 to the light gets 0.6 + 0.4 * 0.5 = 0.8 of its colour; the alpha is
        // left as it is.
        const float shade =
            kShadeLeast + (1.0f - kShadeLeast) * std::max(0.0f, glm::dot(normal, light));
        flat.color = glm::vec4(glm::vec3(face.color) * shade, face.color.w);
        for (const glm::vec3& point : face.points) {
            // Up is negated because window y grows downward.
            const glm::vec2 onScreen{glm::dot(point, right), -glm::dot(point, up)};
            flat.points.push_back(onScreen);
            least = glm::min(least, onScreen);
            most = glm::max(most, onScreen);
        }
        faces.push_back(std::move(flat));
    }
    if (faces.empty()) {
        return faces;
    }
    // Keeps the division below from zero when the picture has no width or height.
    const glm::vec2 span = glm::max(most - least, glm::vec2(kFlat));
    const glm::vec2 room = rect.size * (1.0f - 2.0f * kMargin);
    // One scale for both axes keeps the proportions: a 100 by 50 rect leaves 84 by 42, and a 2 by
    // 2 picture is scaled by 21.
    const float scale = std::min(room.x / span.x, room.y / span.y);
    const glm::vec2 middle = 0.5f * (least + most);
    for (Face& face : faces) {
        for (glm::vec2& point : face.points) {
            point = rect.centre() + (point - middle) * scale;
        }
    }
    // Farthest first. Stable, so faces of equal depth keep the order they were collected in and do
    // not swap from frame to frame.
    std::stable_sort(faces.begin(), faces.end(),
                     [](const Face& a, const Face& b) { return a.depth > b.depth; });
    return faces;
}

}  // namespace depot
