// CameraFit: frames the hall for the window. A portrait phone is narrow, so the scene's view
// would cut the depot at both sides. The main camera's vertical field of view is widened until
// the whole width of the open walkable floor (and a strip of its walls) is seen where the view
// meets the floor; where even the widest view is too narrow, the camera steps back along its own
// line of sight. Across the hall the view stays on the floor's middle, so the courier walks
// across a still hall instead of the hall sliding under him; along it, the view follows him.
// The game's camera keeps following the courier at its fixed offset and never turns: the
// framing stands the camera elsewhere only while one frame is drawn (Framing), so every screen
// projection of that frame, labels over objects included, is true to what is drawn.
// Depends on: glm, platform/scene (Scene, Camera, GameObject), platform/nav/NavSurface.
#pragma once

#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/Handle.h"

namespace depot {

class Camera;
class Scene;

class CameraFit {
  public:
    static constexpr float kMaxFieldOfView = 70.0f;  // degrees, vertical: wider distorts too much
    static constexpr float kWallMargin = 1.0f;       // metres of wall seen beyond the floor's edge

    struct Span {
        float left;  // world x, metres
        float right;
        float top;  // world y of the floor's walkable top
    };

    // The camera stood where it frames the floor for as long as this lives; back where the
    // game's follow left it afterwards.
    class Framing {
      public:
        Framing() = default;
        // `watched` is the world point the followed camera looks at (the courier's place).
        Framing(Camera& camera, glm::vec3 framed, glm::vec3 watched);
        Framing(const Framing&) = delete;
        Framing& operator=(const Framing&) = delete;
        ~Framing();

        // How far, on a screen of `screenSize` pixels, the watched point is from where the
        // followed camera showed it. The game places some controls at the followed camera's
        // screen point of the courier (the "MAX" label, the money texts); moved by this they
        // stay over him in the framed view.
        glm::vec2 WatchedPointShift(glm::vec2 screenSize) const;

      private:
        Camera* camera_ = nullptr;  // the scene's, which outlives the frame's drawing
        glm::vec3 followed_{0.0f};
        glm::vec3 watched_{0.0f};
    };

    // The vertical field of view, in degrees, that shows `width` metres across at `depth` metres
    // in front of the camera in a window of `aspect` (width / height); never below
    // `sceneFieldOfView`, never above kMaxFieldOfView.
    static float FieldOfViewFor(float width, float depth, float aspect, float sceneFieldOfView);
    // How far in front of a camera at `position` looking along the unit `forward` its view's
    // centre meets the height `floorY`; nothing when it looks level or up.
    static std::optional<float> DepthToFloor(glm::vec3 position, glm::vec3 forward, float floorY);
    // The world x span of the scene's active walkable floor; nothing when it has none.
    static std::optional<Span> WalkableSpan(const Scene& scene);
    // Where a camera at `position` looking along the unit `forward` with a vertical
    // `fieldOfView` (degrees) in a window of `aspect` stands to frame `span` with its walls:
    // stepped back along its line of sight until the width fits, then moved across until its
    // view's centre is over the floor's middle. The same position when it does not look down at
    // the floor.
    static glm::vec3 FramedPosition(glm::vec3 position, glm::vec3 forward, float fieldOfView,
                                    float aspect, Span span);

    // Sets the field of view of the scene's main camera for a window of `aspect`. The camera's
    // own field of view from the scene is remembered the first time it is seen, so that a
    // window made wider gets it back.
    void Apply(Scene& scene, float aspect);
    // Apply, and stands the main camera where it frames the floor while the result lives.
    [[nodiscard]] Framing Frame(Scene& scene, float aspect);

  private:
    SlotTable::Id camera_{};
    float sceneFieldOfView_ = 0.0f;
};

}  // namespace depot
