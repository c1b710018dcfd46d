#include "render/Batcher.h"

#include <algorithm>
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

std::uint64_t IdOf(const GameObject& object) {
    return (static_cast<std::uint64_t>(object.slotId().index) << 32) | object.slotId().generation;
}

glm::vec3 Origin(const glm::mat4& matrix) {
    return glm::vec3(matrix[3]);
}

constexpr std::string_view kHoldPlaceName = "Hold Place";
constexpr std::string_view kAttentionBool = "animate";  // a station that calls the player
constexpr std::string_view kPackageWord = "Package";    // in the tags of every package

// A carried stack sways a little: the offset, in world metres, of an object in one.
glm::vec3 SwayOf(const GameObject& object,
                 const std::unordered_map<const GameObject*, bool>& moving,
                 const std::unordered_map<const GameObject*, glm::mat4>& toWorld, double now) {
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
            return glm::vec3{0.0f};
        }
        const glm::vec3 sideways = glm::normalize(glm::vec3(holderMatrix->second[0]));
        return sideways * Figure::StackSway(static_cast<int>(level), now, walking);
    }
    return glm::vec3{0.0f};
}

// A change made in the local axes of `pivot` (a world matrix), as a change of world positions.
glm::mat4 About(const glm::mat4& pivot, const glm::mat4& change) {
    return pivot * change * glm::inverse(pivot);
}

bool IsPackage(const GameObject& object) {
    return object.tag.find(kPackageWord) != std::string::npos;
}

bool IsCar(const GameObject& object) {
    const auto& children = object.transform.children();
    return std::any_of(children.begin(), children.end(),
                       [](const GameObject* child) { return MachineMotion::IsWheel(child->name); });
}

// What has just been shown (a machine or port a zone opened, the next zone, a hired worker)
// pops up with a bounce, with all it carries, about the origin of the highest of its holders
// that is new as well. Not in a scene's first moments, when everything is new, and not packages,
// which bounce when they land instead.
glm::mat4 PopUp(const GameObject& object, const MotionTracker& motion,
                const std::unordered_map<const GameObject*, glm::mat4>& toWorld, double now) {
    if (now < FeedbackCurves::kSettleSeconds) {
        return glm::mat4(1.0f);
    }
    const GameObject* popping = nullptr;
    for (const GameObject* up = &object; up; up = up->transform.parent()) {
        if (motion.SecondsShown(IdOf(*up), now) < FeedbackCurves::kPopSeconds) {
            popping = up;
        }
    }
    const auto matrix = popping ? toWorld.find(popping) : toWorld.end();
    if (matrix == toWorld.end() || IsPackage(*popping)) {
        return glm::mat4(1.0f);
    }
    const float scale = FeedbackCurves::PopScale(motion.SecondsShown(IdOf(*popping), now));
    return About(matrix->second, glm::scale(glm::mat4(1.0f), glm::vec3(scale)));
}

// A car that sets off rears up on its back wheels (its front ones when it reverses) and
// settles, with all it carries.
glm::mat4 PullAway(const GameObject& object, const MotionTracker& motion,
                   const std::unordered_map<const GameObject*, glm::mat4>& toWorld, double now) {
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

}  // namespace

glm::mat4 Batcher::ModelOf(const glm::mat4& objectToWorld, const MeshRenderer& mesh) {
    glm::vec3 scale = mesh.size / PrimitiveMesh::NativeSize(mesh.primitive);
    if (mesh.primitive == Primitive::Plane) {
        scale.y = 1.0f;  // a plane has no thickness; a zero scale would spoil its normal
    }
    return glm::scale(glm::translate(objectToWorld, mesh.offset), scale);
}

glm::mat4 Batcher::FloorFillModel(const glm::mat4& objectToWorld, float fill) {
    const float share = std::clamp(fill, 0.0f, 1.0f);
    const glm::mat4 nearEdge = glm::translate(objectToWorld, {0.0f, 0.0f, -0.5f + 0.5f * share});
    return glm::scale(nearEdge, {1.0f, 1.0f, share});
}

bool Batcher::IsFloorFill(std::string_view picture) {
    return picture.find("floor") != std::string_view::npos;
}

void Batcher::Add(Primitive primitive, const Instance& instance) {
    auto& lists = instance.color.w >= kOpaqueAlpha ? opaque_ : transparent_;
    lists[Slot(primitive)].push_back(instance);
}

void Batcher::Clear() {
    for (Lists* lists : {&opaque_, &transparent_, &outlines_}) {
        for (auto& list : *lists) {
            list.clear();
        }
    }
}

void Batcher::Collect(const Scene& scene, MotionTracker& motion, double now) {
    Clear();
    std::unordered_map<const GameObject*, bool> moving;
    std::unordered_map<const GameObject*, glm::mat4> toWorld;
    for (const auto& object : scene.objects()) {
        if (!object->activeInHierarchy()) {
            continue;
        }
        const glm::mat4 matrix = object->transform.LocalToWorld();
        toWorld.emplace(object.get(), matrix);
        moving.emplace(object.get(), motion.Track(IdOf(*object), Origin(matrix), now));
    }
    motion.ForgetUnseen(now);
    for (const auto& object : scene.objects()) {
        const auto found = toWorld.find(object.get());
        if (found == toWorld.end()) {
            continue;
        }
        const auto* outline = object->GetComponent<Outline>();
        const bool outlined = outline && outline->enabled && outline->width > 0.0f;
        glm::mat4 objectToWorld =
            glm::translate(glm::mat4(1.0f), SwayOf(*object, moving, toWorld, now)) * found->second;
        objectToWorld = PopUp(*object, motion, toWorld, now) * objectToWorld;
        objectToWorld = PullAway(*object, motion, toWorld, now) * objectToWorld;
        // A package that has just landed bounces, and whatever sits on it with it.
        for (const GameObject* up = object.get(); up; up = up->transform.parent()) {
            if (IsPackage(*up)) {
                const glm::vec3 squash = Figure::LandingSquash(motion.SecondsStill(IdOf(*up), now));
                if (squash != glm::vec3(1.0f)) {
                    const glm::mat4& package = toWorld[up];
                    objectToWorld = package * glm::scale(glm::mat4(1.0f), squash) *
                                    glm::inverse(package) * objectToWorld;
                }
                break;
            }
        }
        // A station that has something the wallet covers pulses, with all it carries.
        for (const GameObject* up = object.get(); up; up = up->transform.parent()) {
            const auto* animator = up->GetComponent<Animator>();
            if (animator && animator->GetBool(kAttentionBool)) {
                const glm::mat4& station = toWorld[up];
                objectToWorld = station * glm::scale(glm::mat4(1.0f), AttentionScale(now)) *
                                glm::inverse(station) * objectToWorld;
                break;
            }
        }
        if (const auto* image = object->GetComponent<Image>();
            image && image->enabled && IsFloorFill(image->picture) && image->fillAmount > 0.0f) {
            transparent_[Slot(Primitive::Plane)].push_back(
                {FloorFillModel(found->second, image->fillAmount), image->color});
        }
        const MeshRenderer* body = nullptr;
        for (const auto& component : object->components()) {
            const auto* mesh = dynamic_cast<const MeshRenderer*>(component.get());
            if (!mesh || !mesh->enabled) {
                continue;
            }
            body = body ? body : mesh;
            const glm::mat4 model = ModelOf(objectToWorld, *mesh);
            const std::size_t slot = Slot(mesh->primitive);
            auto& list = mesh->color.w >= kOpaqueAlpha ? opaque_[slot] : transparent_[slot];
            list.push_back({model, mesh->color});
            if (outlined) {
                const float growth =
                    1.0f + std::min(outline->width * kOutlineGrowthPerWidth, kMaxOutlineGrowth);
                outlines_[slot].push_back({glm::scale(model, glm::vec3(growth)), theme::kOutline});
            }
        }
        if (body && MachineMotion::IsBelt(object->name)) {
            for (const Instance& slat : MachineMotion::BeltSlats(
                     objectToWorld * glm::translate(glm::mat4(1.0f), body->offset), body->size,
                     now)) {
                opaque_[Slot(Primitive::Box)].push_back(slat);
            }
        }
        if (const GameObject* car = object->transform.parent();
            body && car && MachineMotion::IsWheel(object->name)) {
            const glm::vec3 forward = glm::normalize(glm::vec3(toWorld[car][2]));
            const float turn =
                MachineMotion::WheelTurn(Origin(objectToWorld), forward, body->size.x);
            opaque_[Slot(Primitive::Box)].push_back(
                MachineMotion::WheelHub(objectToWorld, body->size, turn));
        }
        if (body && Figure::IsFigure(*object)) {
            const FigurePose pose = Figure::PoseOf(*object, moving[object.get()]);
            for (const FigurePart& part : Figure::Parts(objectToWorld, body->color, pose, now)) {
                opaque_[Slot(part.primitive)].push_back({part.model, part.color});
            }
        }
    }
}

glm::vec3 Batcher::AttentionScale(double time) {
    const double phase = std::fmod(time, kAttentionPeriod) / kAttentionPeriod;
    const float swell = kAttentionGrowth * static_cast<float>(std::sin(std::numbers::pi * phase));
    return {1.0f + swell, 1.0f, 1.0f + swell};
}

const std::vector<Batcher::Instance>& Batcher::opaque(Primitive primitive) const {
    return opaque_[Slot(primitive)];
}

const std::vector<Batcher::Instance>& Batcher::transparent(Primitive primitive) const {
    return transparent_[Slot(primitive)];
}

const std::vector<Batcher::Instance>& Batcher::outlines(Primitive primitive) const {
    return outlines_[Slot(primitive)];
}

int Batcher::batchCount() const {
    int count = 0;
    for (const Lists* lists : {&opaque_, &transparent_, &outlines_}) {
        count += static_cast<int>(
            std::count_if(lists->begin(), lists->end(), [](const auto& l) { return !l.empty(); }));
    }
    return count;
}

std::size_t Batcher::instanceCount() const {
    std::size_t count = 0;
    for (const Lists* lists : {&opaque_, &transparent_, &outlines_}) {
        for (const auto& list : *lists) {
            count += list.size();
        }
    }
    return count;
}

}  // namespace depot
