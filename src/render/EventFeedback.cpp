/*
 * Turns newly posted game events into particle bursts and level-up rings at the courier. Poll
 * resumes where its last call stopped, starts bursts at once and stores each ring with its start
 * time. AddTo derives a ring's size and opacity from its age, so both need the same clock for now.
 */
#include "render/EventFeedback.h"

#include <string_view>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/events/GameEvents.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "render/Batcher.h"
#include "render/FeedbackCurves.h"
#include "render/ParticleBursts.h"
#include "render/Theme.h"

namespace depot {

namespace {

constexpr std::string_view kCourierTag = "Player";
constexpr float kRingHeight = 0.1f;     // metres above the courier's feet
constexpr float kRingThickness = 0.6f;  // of the ring mesh's own tube

const GameObject* CourierOf(const Scene& scene) {
    for (const auto& object : scene.objects()) {
        if (object->tag == kCourierTag && object->activeInHierarchy()) {
            return object.get();
        }
    }
    return nullptr;
}

}  // namespace

void EventFeedback::Poll(const GameEvents& events, const Scene& scene, ParticleBursts& bursts,
                         double now) {
    const auto& posted = events.events();
    // Keeps the index within a list that has become shorter, so reading goes on with the next
    // event posted.
    if (read_ > posted.size()) {
        read_ = posted.size();
    }
    const GameObject* courier = CourierOf(scene);
    for (; read_ < posted.size(); ++read_) {
        // Without an active courier the event still counts as read, so it is not shown late when
        // he returns.
        if (!courier) {
            continue;
        }
        const glm::vec3 feet = courier->transform.position();
        switch (posted[read_].kind) {
            case GameEventKind::upgradeStep:
            case GameEventKind::workerHired:
                bursts.Start(feet + glm::vec3{0.0f, kAboveFeet, 0.0f}, theme::kStepBurst, now);
                break;
            case GameEventKind::levelUp:
                bursts.Start(feet + glm::vec3{0.0f, kAboveFeet, 0.0f}, theme::kLevelUpBurst, now);
                rings_.push_back({feet + glm::vec3{0.0f, kRingHeight, 0.0f}, now});
                break;
            default:
                break;
        }
    }
    // Opacity has already reached 0 at kRingSeconds, so removing a ring is not seen.
    std::erase_if(rings_, [now](const Ring& ring) {
        return now - ring.start > FeedbackCurves::kRingSeconds;
    });
}

void EventFeedback::AddTo(Batcher& batcher, double now) const {
    for (const Ring& ring : rings_) {
        const double age = now - ring.start;
        const float opacity = FeedbackCurves::RingOpacity(age);
        if (opacity <= 0.0f) {
            continue;
        }
        const float across = FeedbackCurves::RingDiameter(age);
        // Only x and z grow with the diameter, so the ring spreads without getting taller.
        const glm::mat4 model = glm::scale(glm::translate(glm::mat4(1.0f), ring.centre),
                                           {across, kRingThickness, across});
        glm::vec4 color = theme::kLevelUpRing;
        // Even a fresh ring at full opacity stays 0.01 below kOpaqueAlpha.
        color.w = opacity * (Batcher::kOpaqueAlpha - 0.01f);
        batcher.Add(Primitive::Torus, {model, color});
    }
}

}  // namespace depot
