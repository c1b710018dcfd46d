// Batcher: gathers what the scene shows into one instance list per primitive, so that hundreds
// of packages cost a handful of draw calls. Opaque, see-through and outlined instances are kept
// apart (they are drawn with different states), and the opaque floors apart from the rest: they
// only receive shadows, and are drawn last. The renderer's shadow map gives the shadows.
// Things are posed as they are drawn: figures walk, carried stacks sway, landed packages squash
// and stretch, calling stations pulse, what was just shown pops up, cars rear as they set off.
// Depends on: platform/scene (Scene, GameObject, MeshRenderer), platform/ui/Outline,
// render/MotionTracker, render/PrimitiveMesh, render/Figure, render/MachineMotion,
// render/FeedbackCurves, render/Theme.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "platform/scene/MeshRenderer.h"

namespace depot {

class Scene;
class GameObject;
class MotionTracker;

class Batcher {
  public:
    static constexpr std::size_t kPrimitiveCount = MeshRenderer::kPrimitiveNames.size();
    static constexpr float kOutlineGrowthPerWidth = 0.02f;  // relative size per outline width
    static constexpr float kMaxOutlineGrowth = 0.2f;
    static constexpr float kOpaqueAlpha = 0.99f;      // colours at least this opaque are opaque
    static constexpr float kAttentionGrowth = 0.12f;  // widest extra width of a calling station
    static constexpr double kAttentionPeriod = 0.8;   // seconds of one pulse
    // Floors and roads, low and wide, only receive shadows; they are listed apart from the rest.
    static constexpr float kFloorMostHeight = 0.6f;  // metres
    static constexpr float kFloorLeastWidth = 6.0f;  // metres

    struct Instance {
        glm::mat4 model;
        glm::vec4 color;
    };

    // Everything shown by the active objects of the scene, replacing the previous frame.
    // `now` is the scene time, for the motion of things.
    void Collect(const Scene& scene, MotionTracker& motion, double now);
    void Clear();
    // One more instance after Collect (a particle): opaque or see-through by its colour.
    void Add(Primitive primitive, const Instance& instance);

    // The world matrix of a mesh on an object whose local-to-world matrix is `objectToWorld`.
    static glm::mat4 ModelOf(const glm::mat4& objectToWorld, const MeshRenderer& mesh);
    // The floor fill of a pay zone: a flat square of the object's scale (x by z) at the object,
    // filled from its near edge (local -z) by `fill` (0..1); null-sized when empty.
    static glm::mat4 FloorFillModel(const glm::mat4& objectToWorld, float fill);
    // The floor-wise scale of an object whose animator plays its attention animation ("animate"):
    // it swells and shrinks back, from 1 to 1 + kAttentionGrowth, once a period.
    static glm::vec3 AttentionScale(double time);
    // Whether a world Image is drawn as a floor fill by the batcher (and not by the HUD).
    static bool IsFloorFill(std::string_view picture);
    // Whether an instance's world matrix makes it a floor: lower than kFloorMostHeight and wider
    // or deeper than kFloorLeastWidth.
    static bool IsFloor(const glm::mat4& model);

    // The opaque instances that are not floors: they cast the shadows.
    const std::vector<Instance>& opaque(Primitive primitive) const;
    // The opaque floors, highest first: drawn after everything that stands on them, the depth
    // test spares the work on the floor's pixels that those hide.
    const std::vector<Instance>& floors(Primitive primitive) const;
    const std::vector<Instance>& transparent(Primitive primitive) const;
    // Enlarged copies of outlined meshes, drawn inside out behind them.
    const std::vector<Instance>& outlines(Primitive primitive) const;
    // The lists that are not empty: one draw call each.
    int batchCount() const;
    std::size_t instanceCount() const;

  private:
    using Lists = std::array<std::vector<Instance>, kPrimitiveCount>;
    static std::size_t Slot(Primitive primitive) { return static_cast<std::size_t>(primitive); }

    // What Collect's first pass learns of every shown object.
    struct Seen {
        std::unordered_map<const GameObject*, glm::mat4> toWorld;
        std::unordered_map<const GameObject*, bool> moving;  // by the motion tracker
    };
    static Seen See(const Scene& scene, MotionTracker& motion, double now);
    // The object's matrix with its poses: a carried stack's sway, the pop-up of what was just
    // shown, a car's pull-away, a landed package's bounce, a calling station's pulse.
    static glm::mat4 Posed(const GameObject& object, const glm::mat4& toWorld, const Seen& seen,
                           const MotionTracker& motion, double now);
    void AddFloorFill(const GameObject& object, const glm::mat4& toWorld);
    // The object's meshes and their outlines; returns the first mesh (its body), if any.
    const MeshRenderer* AddMeshes(const GameObject& object, const glm::mat4& posed);
    // What the renderer adds to a belt (its slats), a wheel (its hub) and a figure (its limbs).
    void AddMovingParts(const GameObject& object, const MeshRenderer& body, const glm::mat4& posed,
                        const Seen& seen, double now);
    void SortFloors();

    Lists opaque_;
    Lists floors_;
    Lists transparent_;
    Lists outlines_;
};

}  // namespace depot
