/*
 * Matches a press to the topmost area under it and hands back that area's click on release.
 */
#include "render/HudHitAreas.h"

namespace depot {

void HudHitAreas::Add(const HudRect& rect, std::function<void()> onClick, std::string control) {
    areas_.push_back({rect, std::move(onClick), std::move(control)});
}

bool HudHitAreas::Press(glm::vec2 point) {
    pressed_.reset();
    for (auto area = areas_.rbegin(); area != areas_.rend(); ++area) {
        if (area->rect.Contains(point)) {
            // A copy, so the press survives BeginFrame clearing the list.
            pressed_ = *area;
            return true;
        }
    }
    return false;
}

std::optional<std::function<void()>> HudHitAreas::Release(glm::vec2 point) {
    if (!pressed_) {
        return std::nullopt;
    }
    // Taken out and cleared first, so the press is over before the listener runs.
    Area pressed = std::move(*pressed_);
    pressed_.reset();
    if (!pressed.rect.Contains(point)) {
        return std::nullopt;
    }
    if (listener_ && !pressed.control.empty()) {
        listener_(pressed.control);
    }
    return std::move(pressed.onClick);
}

}  // namespace depot
