/*
 * Turns a scene into the instance lists of one frame. Collect empties the lists, then notes the
 * matrix and movement of each active object before it poses any, because a pose may depend on an
 * ancestor that comes later in the scene's list. Five pose functions each climb the parents to
 * find what governs the object and return a change of world positions. Things that pop, rear,
 * bounce or pulse together get the same change, so they stay joined. Meshes are then listed by
 * opacity and shape, and the floors sorted last.
 */
#include "render/Batcher.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <unordered_map>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "render/FeedbackCurves.h"
#include "render/Figure.h"
#include "render/MachineMotion.h"
#include "render/MotionTracker.h"
#include "render/PrimitiveMesh.h"
#include "render/Theme.h"

namespace depot {

namespace {

// Slot index in the high half, generation in the low one: index 3, generation 2 gives 0x300000002.
// Objects that differ only in generation thus have separate histories in the motion tracker.
std::uint64_t IdOf(const GameObject& object) {
    return (static_cast<std::uint64_t>(object.slotId().index) << 32) | object.slotId().generation;
}

glm::vec3 Origin(const glm::mat4& matrix) {
    return glm::vec3(matrix[3]);
}

constexpr std::string_view kHoldPlaceName = "Hold Place";
constexpr std::string_view kAttentionBool = "animate";  // a station that calls the player
constexpr std::string_view kPackageWord = "Package";    // in the tags of every package

using WorldMatrices = std::unordered_map<const GameObject*, glm::mat4>;
using Moving = std::unordered_map<const GameObject*, bool>;

// A change made in the local axes of `pivot` (a world matrix), as a change of world positions.
glm::mat4 About(const glm::mat4& pivot, const glm::mat4& change) {
    // Read from the right: into the pivot's axes, change, and back to the world. With a pivot
    // moved to x = 10 and a scale of 2, a point at x = 12 is 2 from the pivot, becomes 4 and lands
    // at 14. The pivot needs an inverse, so none of its scales may be zero.
    return pivot * change * glm::inverse(pivot);
}

bool IsPackage(const GameObject& object) {
    return object.tag.find(kPackageWord) != std::string::npos;
}

// A car is known by its parts and not by its own name or tag: one direct child that counts as a
// wheel is enough. Wheels nested deeper do not make one.
bool IsCar(const GameObject& object) {
    const auto& children = object.transform.children();
    return std::any_of(children.begin(), children.end(),
                       [](const GameObject* child) { return MachineMotion::IsWheel(child->name); });
}

// ---- The poses: each a change of world positions, made after the object's own matrix.

// A carried stack sways a little: the offset, in world metres, of an object in one.
glm::mat4 Sway(const GameObject& object, const MotionTracker&, const WorldMatrices& toWorld,
               const Moving& moving, double now) {
    // Climbs until the parent is a hold place; `up` is then the item lying directly in the stack.
    // Anything nested inside that item finds the same `up`, and so takes the same offset as the
    // item.
    for (const GameObject* up = &object; up->transform.parent(); up = up->transform.parent()) {
        const GameObject* holder = up->transform.parent();
        if (holder->name != kHoldPlaceName) {
            continue;
        }
        const auto& stack = holder->transform.children();
        const auto level = std::find(stack.begin(), stack.end(), up) - stack.begin();
        const auto movingUp = moving.find(up);
        const bool walking = movingUp != moving.end() && movingUp->second;
        const auto holderMatrix = toWorld.find(holder);
        if (holderMatrix == toWorld.end()) {
            break;
        }
        // Normalized, so that the holder's own scale does not stretch the sway, which is in
        // metres.
        const glm::vec3 sideways = glm::normalize(glm::vec3(holderMatrix->second[0]));
        return glm::translate(glm::mat4(1.0f),
                              sideways * Figure::StackSway(static_cast<int>(level), now, walking));
    }
    return glm::mat4(1.0f);
}

// What has just been shown (a machine or port a zone opened, the next zone, a hired worker)
// pops up with a bounce, with all it carries, about the origin of the highest of its holders
// that is new as well. Not in a scene's first moments, when everything is new, and not packages,
// which bounce when they land instead.
glm::mat4 PopUp(const GameObject& object, const MotionTracker& motion, const WorldMatrices& toWorld,
                const Moving&, double now) {
    if (now < FeedbackCurves::kSettleSeconds) {
        return glm::mat4(1.0f);
    }
    const GameObject* popping = nullptr;
    // There is no break here on purpose of the result: each newer match overwrites the last, so
    // the highest new holder wins. A new part of a new machine then grows about the machine's
    // origin, not its own.
    for (const GameObject* up = &object; up; up = up->transform.parent()) {
        if (motion.SecondsShown(IdOf(*up), now) < FeedbackCurves::kPopSeconds) {
            popping = up;
        }
    }
    const auto matrix = popping ? toWorld.find(popping) : toWorld.end();
    // The matrix test must come first: when nothing is popping it is already true, and the null
    // `popping` is not dereferenced. A package is refused only when it is itself the highest new
    // object; one riding on a new machine pops with it.
    if (matrix == toWorld.end() || IsPackage(*popping)) {
        return glm::mat4(1.0f);
    }
    const float scale = FeedbackCurves::PopScale(motion.SecondsShown(IdOf(*popping), now));
    return About(matrix->second, glm::scale(glm::mat4(1.0f), glm::vec3(scale)));
}

// A car that sets off rears up on its back wheels (its front ones when it reverses) and
// settles, with all it carries.
glm::mat4 PullAway(const GameObject& object, const MotionTracker& motion,
                   const WorldMatrices& toWorld, const Moving&, double now) {
    constexpr float kAxleOffset = 1.4f;  // metres from a car's origin to its axles
    for (const GameObject* up = &object; up; up = up->transform.parent()) {
        if (!IsCar(*up)) {
            continue;
        }
        glm::vec3 heading{0.0f};
        const float pitch =
            FeedbackCurves::PullAwayPitch(motion.SecondsUnderway(IdOf(*up), now, &heading));
        const auto matrix = toWorld.find(up);
        if (pitch == 0.0f || matrix == toWorld.end()) {
            return glm::mat4(1.0f);
        }
        // The sign of the dot product tells driving along the car's +z from reversing, and it
        // flips both the axle and the angle below. Going forward, the pivot is at z = -1.4 and the
        // +z end rises; in reverse, it is at +1.4 and the -z end rises. A point 2.8 ahead of the
        // pivot climbs about 0.28 at a pitch of 0.1 radians.
        const float forward =
            glm::dot(heading, glm::vec3(matrix->second[2])) >= 0.0f ? 1.0f : -1.0f;
        const glm::vec3 axle{0.0f, 0.0f, -forward * kAxleOffset};
        // Turning about the car's sideways axis by a negative angle raises its +z end.
        const glm::mat4 rear = glm::translate(glm::mat4(1.0f), axle);
        const glm::mat4 rise =
            rear * glm::rotate(glm::mat4(1.0f), -forward * pitch, {1, 0, 0}) * glm::inverse(rear);
        return About(matrix->second, rise);
    }
    return glm::mat4(1.0f);
}

// A package that has just landed bounces, and whatever sits on it with it.
glm::mat4 LandingBounce(const GameObject& object, const MotionTracker& motion,
                        const WorldMatrices& toWorld, const Moving&, double now) {
    // The nearest package upwards decides, the object itself included. Once it is found the search
    // ends, even if it has finished bouncing, so a package further up is not consulted.
    for (const GameObject* up = &object; up; up = up->transform.parent()) {
        if (!IsPackage(*up)) {
            continue;
        }
        const glm::vec3 squash = Figure::LandingSquash(motion.SecondsStill(IdOf(*up), now));
        const auto package = toWorld.find(up);
        if (squash == glm::vec3(1.0f) || package == toWorld.end()) {
            break;
        }
        return About(package->second, glm::scale(glm::mat4(1.0f), squash));
    }
    return glm::mat4(1.0f);
}

// A station that has something the wallet covers pulses, with all it carries.
glm::mat4 AttentionPulse(const GameObject& object, const MotionTracker&,
                         const WorldMatrices& toWorld, const Moving&, double now) {
    for (const GameObject* up = &object; up; up = up->transform.parent()) {
        const auto* animator = up->GetComponent<Animator>();
        // Unlike the car and package searches, this one passes over an animator that is not
        // calling and goes on to the holders above it.
        if (!animator || !animator->GetBool(kAttentionBool)) {
            continue;
        }
        const auto station = toWorld.find(up);
        if (station == toWorld.end()) {
            break;
        }
        return About(station->second, glm::scale(glm::mat4(1.0f), Batcher::AttentionScale(now)));
    }
    return glm::mat4(1.0f);
}

using Pose = glm::mat4 (*)(const GameObject&, const MotionTracker&, const WorldMatrices&,
                           const Moving&, double);
// Applied in this order, each change on top of the ones before. Matrix products do not commute, so
// reordering the list alters the result where two poses overlap, such as a swaying stack on a car
// that pulls away.
constexpr std::array<Pose, 5> kPoses{&Sway, &PopUp, &PullAway, &LandingBounce, &AttentionPulse};

}  // namespace

glm::mat4 Batcher::ModelOf(const glm::mat4& objectToWorld, const MeshRenderer& mesh) {
    glm::vec3 scale = mesh.size / PrimitiveMesh::NativeSize(mesh.primitive);
    if (mesh.primitive == Primitive::Plane) {
        scale.y = 1.0f;  // a plane has no thickness; a zero scale would spoil its normal
    }
    // The offset is applied before the scale, so it is measured in the object's units and not
    // multiplied by the mesh's size. A size of 3 on a primitive natively 2 wide gives a scale of
    // 1.5.
    return glm::scale(glm::translate(objectToWorld, mesh.offset), scale);
}

glm::mat4 Batcher::FloorFillModel(const glm::mat4& objectToWorld, float fill) {
    const float share = std::clamp(fill, 0.0f, 1.0f);
    // The centre moves as the square shrinks, so the near edge stays at z = -0.5. A fill of 0.25
    // puts the centre at -0.375 and covers -0.5 to -0.25.
    const glm::mat4 nearEdge = glm::translate(objectToWorld, {0.0f, 0.0f, -0.5f + 0.5f * share});
    return glm::scale(nearEdge, {1.0f, 1.0f, share});
}

bool Batcher::IsFloorFill(std::string_view picture) {
    return picture.find("floor") != std::string_view::npos;
}

bool Batcher::IsFloor(const glm::mat4& model) {
    // The lengths of the matrix's columns are its scales along its own axes, whatever its
    // rotation. Scales of 10 by 0.2 by 4 make a floor (0.2 is under 0.6, 10 over 6); 5 by 0.2 by 5
    // do not.
    const float height = glm::length(glm::vec3(model[1]));
    const float width =
        std::max(glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[2])));
    return height < kFloorMostHeight && width > kFloorLeastWidth;
}

void Batcher::Add(Primitive primitive, const Instance& instance) {
    const bool opaque = instance.color.w >= kOpaqueAlpha;
    // Opacity is tested first, so a see-through slab goes with the transparent instances however
    // low and wide it is.
    auto& lists = !opaque ? transparent_ : IsFloor(instance.model) ? floors_ : opaque_;
    lists[Slot(primitive)].push_back(instance);
}

void Batcher::Clear() {
    for (Lists* lists : {&opaque_, &floors_, &transparent_, &outlines_}) {
        for (auto& list : *lists) {
            // Clearing a vector keeps its capacity, so the next frame can fill it without
            // allocating again.
            list.clear();
        }
    }
}

// One pass to learn where everything is and what moves, then one over the shown objects: each
// is posed, then its floor fill, its meshes (with their outlines) and the moving parts the
// renderer adds to it are listed.
void Batcher::Collect(const Scene& scene, MotionTracker& motion, double now) {
    Clear();
    const Seen seen = See(scene, motion, now);
    for (const auto& object : scene.objects()) {
        const auto toWorld = seen.toWorld.find(object.get());
        // The first pass leaves out inactive objects, so a missing matrix means the object is
        // hidden.
        if (toWorld == seen.toWorld.end()) {
            continue;
        }
        const glm::mat4 posed = Posed(*object, toWorld->second, seen, motion, now);
        // The fill takes the unposed matrix, so it lies still on the ground while its station
        // pulses or pops up.
        AddFloorFill(*object, toWorld->second);
        if (const MeshRenderer* body = AddMeshes(*object, posed)) {
            AddMovingParts(*object, *body, posed, seen, now);
        }
    }
    SortFloors();
}

void Batcher::SortFloors() {
    // A unit primitive's top is half its height above its centre.
    const auto top = [](const Instance& floor) {
        return floor.model[3].y + 0.5f * glm::length(glm::vec3(floor.model[1]));
    };
    for (auto& list : floors_) {
        // Sorted within each primitive's list only, not across them. A slab centred at y = 0.1
        // with a height of 0.2 has its top at 0.2 and comes before one with its top at 0. The
        // stable sort keeps floors of equal height in scene order, so their order does not change
        // between frames by itself.
        std::stable_sort(list.begin(), list.end(),
                         [&top](const Instance& a, const Instance& b) { return top(a) > top(b); });
    }
}

Batcher::Seen Batcher::See(const Scene& scene, MotionTracker& motion, double now) {
    Seen seen;
    for (const auto& object : scene.objects()) {
        if (!object->activeInHierarchy()) {
            continue;
        }
        const glm::mat4 matrix = object->transform.LocalToWorld();
        seen.toWorld.emplace(object.get(), matrix);
        seen.moving.emplace(object.get(), motion.Track(IdOf(*object), Origin(matrix), now));
    }
    // Must follow the loop, when all shown objects have been tracked for this `now`.
    motion.ForgetUnseen(now);
    return seen;
}

glm::mat4 Batcher::Posed(const GameObject& object, const glm::mat4& toWorld, const Seen& seen,
                         const MotionTracker& motion, double now) {
    glm::mat4 posed = toWorld;
    for (const Pose pose : kPoses) {
        // Multiplying on the left makes the pose act on world positions already changed by earlier
        // poses. The pivots still come from the unposed matrices in `seen`, the same for an object
        // and all it carries.
        posed = pose(object, motion, seen.toWorld, seen.moving, now) * posed;
    }
    return posed;
}

void Batcher::AddFloorFill(const GameObject& object, const glm::mat4& toWorld) {
    if (const auto* image = object.GetComponent<Image>();
        image && image->enabled && IsFloorFill(image->picture) && image->fillAmount > 0.0f) {
        // Put straight into the see-through list, whatever the colour's alpha; Add would sort an
        // opaque one elsewhere.
        transparent_[Slot(Primitive::Plane)].push_back(
            {FloorFillModel(toWorld, image->fillAmount), image->color});
    }
}

const MeshRenderer* Batcher::AddMeshes(const GameObject& object, const glm::mat4& posed) {
    const auto* outline = object.GetComponent<Outline>();
    const bool outlined = outline && outline->enabled && outline->width > 0.0f;
    const MeshRenderer* body = nullptr;
    for (const auto& component : object.components()) {
        const auto* mesh = dynamic_cast<const MeshRenderer*>(component.get());
        if (!mesh || !mesh->enabled) {
            continue;
        }
        // Keeps the first enabled mesh; disabled ones were skipped above, so they cannot become
        // the body.
        body = body ? body : mesh;
        const glm::mat4 model = ModelOf(posed, *mesh);
        Add(mesh->primitive, {model, mesh->color});
        if (outlined) {
            // Growth is relative to the mesh, so a larger mesh gets a thicker rim. A width of 5
            // gives 1.1, and from 10 upwards it stays at 1.2.
            const float growth =
                1.0f + std::min(outline->width * kOutlineGrowthPerWidth, kMaxOutlineGrowth);
            outlines_[Slot(mesh->primitive)].push_back(
                {glm::scale(model, glm::vec3(growth)), theme::kOutline});
        }
    }
    return body;
}

void Batcher::AddMovingParts(const GameObject& object, const MeshRenderer& body,
                             const glm::mat4& posed, const Seen& seen, double now) {
    if (MachineMotion::IsBelt(object.name)) {
        for (const Instance& slat : MachineMotion::BeltSlats(
                 posed * glm::translate(glm::mat4(1.0f), body.offset), body.size, now)) {
            // Slats, hubs and limbs bypass Add, so they are listed as opaque and can never be
            // taken for floors.
            opaque_[Slot(Primitive::Box)].push_back(slat);
        }
    }
    const GameObject* car = object.transform.parent();
    // Only a wheel whose parent is shown gets a hub, since the parent's matrix supplies the
    // forward direction. No time is passed on: the turn is worked out from the wheel's place and
    // that direction.
    if (const auto carToWorld = car ? seen.toWorld.find(car) : seen.toWorld.end();
        carToWorld != seen.toWorld.end() && MachineMotion::IsWheel(object.name)) {
        const glm::vec3 forward = glm::normalize(glm::vec3(carToWorld->second[2]));
        const float turn = MachineMotion::WheelTurn(Origin(posed), forward, body.size.x);
        opaque_[Slot(Primitive::Box)].push_back(MachineMotion::WheelHub(posed, body.size, turn));
    }
    if (Figure::IsFigure(object)) {
        const auto moving = seen.moving.find(&object);
        const FigurePose pose =
            Figure::PoseOf(object, moving != seen.moving.end() && moving->second);
        for (const FigurePart& part : Figure::Parts(posed, body.color, pose, now)) {
            opaque_[Slot(part.primitive)].push_back({part.model, part.color});
        }
    }
}

glm::vec3 Batcher::AttentionScale(double time) {
    // Half a sine wave per period, so the swell starts and ends at zero without a jump. At 0.4 s
    // the phase is 0.5 and the scale 1.12; at 0.6 s it is 0.75 and about 1.085. The remainder is
    // taken in double, which keeps long running times precise. Height stays at 1.
    const double phase = std::fmod(time, kAttentionPeriod) / kAttentionPeriod;
    const float swell = kAttentionGrowth * static_cast<float>(std::sin(std::numbers::pi * phase));
    return {1.0f + swell, 1.0f, 1.0f + swell};
}

// The four getters return the live lists, so their contents last only until the next Collect or
// Clear, and an Add may move them.
const std::vector<Batcher::Instance>& Batcher::opaque(Primitive primitive) const {
    return opaque_[Slot(primitive)];
}

const std::vector<Batcher::Instance>& Batcher::floors(Primitive primitive) const {
    return floors_[Slot(primitive)];
}

const std::vector<Batcher::Instance>& Batcher::transparent(Primitive primitive) const {
    return transparent_[Slot(primitive)];
}

const std::vector<Batcher::Instance>& Batcher::outlines(Primitive primitive) const {
    return outlines_[Slot(primitive)];
}

int Batcher::batchCount() const {
    int count = 0;
    for (const Lists* lists : {&opaque_, &floors_, &transparent_, &outlines_}) {
        // Counts lists, not instances: boxes among both the opaque and the floors plus one floor
        // fill make three batches.
        count += static_cast<int>(
            std::count_if(lists->begin(), lists->end(), [](const auto& l) { return !l.empty(); }));
    }
    return count;
}

std::size_t Batcher::instanceCount() const {
    std::size_t count = 0;
    for (const Lists* lists : {&opaque_, &floors_, &transparent_, &outlines_}) {
        for (const auto& list : *lists) {
            // An outlined mesh counts twice, once for itself and once for its enlarged copy.
            count += list.size();
        }
    }
    return count;
}

}  // namespace depot
