#include "render/HudLayout.h"

#include <algorithm>

#include <glm/common.hpp>

#include "platform/scene/GameObject.h"
#include "platform/ui/UiRect.h"

namespace depot {

HudLayout::HudLayout(glm::vec2 windowSize)
    : windowSize_(glm::max(windowSize, glm::vec2(1.0f))),
      scale_(std::min(windowSize_.x / UiRect::kReferenceSize.x,
                      windowSize_.y / UiRect::kReferenceSize.y)),
      canvasSize_(windowSize_ / scale_) {}

HudRect HudLayout::Place(const HudRect& parent, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 offset,
                         glm::vec2 size) {
    const glm::vec2 pivotPoint = parent.min + anchor * parent.size + offset;
    return HudRect{pivotPoint - pivot * size, size};
}

HudRect HudLayout::RectOf(const GameObject& object) const {
    const auto* rect = object.GetComponent<UiRect>();
    if (!rect) {
        return canvas();
    }
    HudRect parent = canvas();
    for (const GameObject* up = object.transform.parent(); up; up = up->transform.parent()) {
        if (up->GetComponent<UiRect>()) {
            parent = RectOf(*up);
            break;
        }
    }
    // A panel of the whole reference screen on the whole screen is the screen: on a taller or
    // wider window it grows with the canvas, so what is anchored to its corners stays at the
    // window's corners.
    const glm::vec2 local{object.transform.localPosition().x, object.transform.localPosition().y};
    const bool onWholeScreen = parent.min == glm::vec2(0.0f) && parent.size == canvasSize_;
    if (onWholeScreen && rect->size == UiRect::kReferenceSize && rect->anchor == rect->pivot &&
        rect->offset + local == glm::vec2(0.0f)) {
        return canvas();
    }
    if (rect->placedByCamera) {
        // Where the game's camera showed something on the reference screen, moved with the
        // view that was drawn.
        return Place(parent, rect->anchor, rect->pivot,
                     FromReferenceScreen(rect->offset + local) + cameraShift_, rect->size);
    }
    const bool atScreenPoint = onWholeScreen && local != glm::vec2(0.0f);
    const glm::vec2 at = atScreenPoint ? FromReferenceScreen(local) : local;
    return Place(parent, rect->anchor, rect->pivot, rect->offset + at, rect->size);
}

glm::vec2 HudLayout::KeepLabelInside(glm::vec2 centre, glm::vec2 extent, glm::vec2 window) {
    const HudRect screen{{0.0f, 0.0f}, window};
    if (!screen.Contains(centre)) {
        return centre;
    }
    const glm::vec2 half = glm::min(0.5f * extent, 0.5f * window);
    return glm::clamp(centre, half, window - half);
}

// The camera's vertical field of view is the same at every aspect; sideways the view widens
// with the window.
glm::vec2 HudLayout::FromReferenceScreen(glm::vec2 point) const {
    const glm::vec2 reference = UiRect::kReferenceSize;
    const float widening = (reference.x / reference.y) / (canvasSize_.x / canvasSize_.y);
    const glm::vec2 fromCentre = point / reference - 0.5f;
    return canvasSize_ * (0.5f + glm::vec2(fromCentre.x * widening, fromCentre.y));
}

glm::vec2 HudLayout::ToWindow(glm::vec2 referencePoint) const {
    return {referencePoint.x * scale_, windowSize_.y - referencePoint.y * scale_};
}

HudRect HudLayout::ToWindow(const HudRect& referenceRect) const {
    const glm::vec2 topLeft = ToWindow(referenceRect.min + glm::vec2(0.0f, referenceRect.size.y));
    return HudRect{topLeft, referenceRect.size * scale_};
}

glm::vec2 HudLayout::ToReference(glm::vec2 windowPoint) const {
    return {windowPoint.x / scale_, (windowSize_.y - windowPoint.y) / scale_};
}

}  // namespace depot
