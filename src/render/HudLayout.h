// HudLayout: where HUD controls sit in the window. Controls are laid out in the portrait
// reference resolution of 1080 x 1920 (origin bottom left); the window shows a canvas of
// reference pixels scaled uniformly so that the whole reference fits, and the canvas grows on
// the longer side so that anchors still reach the window's edges.
// Depends on: glm, platform/ui/UiRect, platform/scene (GameObject, Transform).
#pragma once

#include <glm/vec2.hpp>

namespace depot {

class GameObject;

// An axis-aligned rect: in reference pixels (origin bottom left) or in window points (origin
// top left), as the function that makes it says.
struct HudRect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};

    glm::vec2 max() const { return min + size; }
    glm::vec2 centre() const { return min + size * 0.5f; }
    bool Contains(glm::vec2 point) const {
        return point.x >= min.x && point.y >= min.y && point.x <= min.x + size.x &&
               point.y <= min.y + size.y;
    }
};

class HudLayout {
  public:
    // `windowSize` in window points; a degenerate size is treated as one point.
    explicit HudLayout(glm::vec2 windowSize);

    // Window points per reference pixel.
    float scale() const { return scale_; }
    // The whole window in reference pixels: 1080 x 1920 for a 9:16 window.
    glm::vec2 canvasSize() const { return canvasSize_; }
    HudRect canvas() const { return HudRect{{0.0f, 0.0f}, canvasSize_}; }

    // A rect placed in its parent: the anchor is a point of the parent (0..1 from the bottom
    // left), the pivot the matching point of the rect, the offset moves the pivot from the anchor.
    static HudRect Place(const HudRect& parent, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 offset,
                         glm::vec2 size);
    // The reference rect of an object with a UiRect, inside the rect of its nearest ancestor
    // with one (or the canvas). The object's own local x and y add to its offset, so a control
    // copied "at a screen point" under a panel lands there (a point the camera gave for the
    // reference screen, moved to where it is on this canvas). A panel of the reference screen's
    // size, unmoved, on the whole canvas is the whole canvas.
    // A rect marked placedByCamera is at a point of the reference screen (its offset and local
    // position), moved by the camera shift.
    HudRect RectOf(const GameObject& object) const;
    // How far the drawn view moves what the game's camera put at a screen point (see CameraFit).
    void SetCameraShift(glm::vec2 referenceShift) { cameraShift_ = referenceShift; }

    // Where a label of `extent` (window points) centred on `centre` is drawn so that it is not
    // cut at the window's edges: moved inward while its centre is on the window, left where it
    // is when its centre is off it (its object is off screen).
    static glm::vec2 KeepLabelInside(glm::vec2 centre, glm::vec2 extent, glm::vec2 window);

    // Where a point of the camera's view of the 1080 x 1920 reference screen is on this canvas.
    glm::vec2 FromReferenceScreen(glm::vec2 point) const;
    glm::vec2 ToWindow(glm::vec2 referencePoint) const;
    HudRect ToWindow(const HudRect& referenceRect) const;
    glm::vec2 ToReference(glm::vec2 windowPoint) const;

  private:
    glm::vec2 windowSize_;
    float scale_;
    glm::vec2 canvasSize_;
    glm::vec2 cameraShift_{0.0f};
};

}  // namespace depot
