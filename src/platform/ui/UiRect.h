// UiRect: where a screen-space control sits, in the portrait reference resolution of
// 1080 x 1920 pixels. The rect is placed inside its parent's rect (or the screen): the anchor is
// a point of the parent (0..1 on each axis, from the bottom left), the pivot the matching point
// of this rect, the offset moves the pivot away from the anchor. Controls on objects without a
// UiRect are drawn at the screen point of their object's world position. A control that the game
// places at the camera's screen point of something in the world says so (placedByCamera), so that
// a window that frames the view differently moves it with what it is over.
#pragma once

#include <string_view>

#include <glm/vec2.hpp>

#include "platform/scene/Component.h"

namespace depot {

class UiRect : public ComponentOf<UiRect, Component> {
  public:
    static constexpr std::string_view kTypeName = "UiRect";
    static constexpr glm::vec2 kReferenceSize{1080.0f, 1920.0f};

    glm::vec2 anchor{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 offset{0.0f};          // reference pixels
    glm::vec2 size{100.0f, 100.0f};  // reference pixels
    bool placedByCamera = false;

    void describe(Fields& f) override {
        f.scene("anchor", anchor);
        f.scene("pivot", pivot);
        f.scene("offset", offset);
        f.scene("size", size);
        f.scene("placedByCamera", placedByCamera);
    }
};

}  // namespace depot
