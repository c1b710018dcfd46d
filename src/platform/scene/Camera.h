// Camera: the scene's main camera, a perspective projection looking along its forward axis,
// and the light of what it shows: the colour of the sky behind the scene and a tint of the sun
// and the ambient light, so that each depot has its own light.
#pragma once

#include <string_view>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

namespace depot {

class Camera : public ComponentOf<Camera, Component> {
  public:
    static constexpr std::string_view kTypeName = "Camera";

    float fieldOfView = 40.0f;  // vertical, degrees
    float nearPlane = 0.3f;
    float farPlane = 200.0f;
    glm::vec3 skyColor{0.56f, 0.80f, 0.95f};
    glm::vec3 lightTint{1.0f};  // multiplies the sun and the ambient light

    void describe(Fields& f) override {
        f.scene("fieldOfView", fieldOfView);
        f.scene("nearPlane", nearPlane);
        f.scene("farPlane", farPlane);
        f.scene("skyColor", skyColor);
        f.scene("lightTint", lightTint);
    }

    // A left-handed view, like the scene's axes (x right, y up, z forward: +z goes into the
    // screen), and an OpenGL clip space (depth -1..1). A triangle's winding on screen is the
    // opposite of what a right-handed view (glm::lookAt) shows; the renderer sets its front face
    // to match.
    glm::mat4 View() const;
    glm::mat4 Projection(float aspect) const;
    // Screen point in pixels of a screen of `screenSize` (origin bottom left; z is the distance
    // in front of the camera). The HUD's screen is the 1080 x 1920 reference by default.
    glm::vec3 WorldToScreenPoint(glm::vec3 world, glm::vec2 screenSize = {1080.0f, 1920.0f}) const;

    // The scene's first camera (the main camera), or null.
    static Camera* Main(const Scene& scene);
};

}  // namespace depot
