// HudHitAreas: the HUD's clickable areas of the last drawn frame, and the press that started
// on one of them. A press that lands on an area belongs to the HUD (it neither moves the
// courier nor counts as the game's pointer); its release on the same area is a click.
// Depends on: render/HudLayout (HudRect).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "render/HudLayout.h"

namespace depot {

class HudHitAreas {
  public:
    // Starts a new frame's list; a press in progress is kept.
    void BeginFrame() { areas_.clear(); }
    // Areas added later lie on top. `rect` in window points. `control` names what the area is
    // (a button's object path) for the click listener; empty for an unnamed area.
    void Add(const HudRect& rect, std::function<void()> onClick, std::string control = {});
    // Hears the name of each named control that is clicked, before its click runs.
    void SetClickListener(std::function<void(const std::string& control)> listener) {
        listener_ = std::move(listener);
    }

    // True when the point hits an area: the press is the HUD's.
    bool Press(glm::vec2 point);
    // Ends a press; gives the click to run when it ends on the area it started on.
    std::optional<std::function<void()>> Release(glm::vec2 point);
    bool pressing() const { return pressed_.has_value(); }
    std::size_t size() const { return areas_.size(); }

  private:
    struct Area {
        HudRect rect;
        std::function<void()> onClick;
        std::string control;
    };
    std::vector<Area> areas_;
    std::optional<Area> pressed_;
    std::function<void(const std::string&)> listener_;
};

}  // namespace depot
