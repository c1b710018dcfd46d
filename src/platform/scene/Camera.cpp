#include "platform/scene/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/Scene.h"

namespace depot {

// Left-handed, as the scene's axes are: the camera's right (+x of its rotation) is the screen's
// right and its forward goes into the screen. The right-handed glm::lookAt would mirror the
// picture, and a joystick pushed right would move the courier to the left of the screen.
glm::mat4 Camera::View() const {
    const glm::vec3 eye = transform().position();
    return glm::lookAtLH(eye, eye + transform().forward(), transform().up());
}

glm::mat4 Camera::Projection(float aspect) const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearPlane, farPlane);
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world, glm::vec2 screenSize) const {
    const glm::vec4 view = View() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = Projection(screenSize.x / screenSize.y) * view;
    if (clip.w == 0.0f) {
        return glm::vec3{0.0f, 0.0f, view.z};
    }
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return glm::vec3{(ndc.x + 1.0f) * 0.5f * screenSize.x, (ndc.y + 1.0f) * 0.5f * screenSize.y,
                     view.z};
}

Camera* Camera::Main(const Scene& scene) {
    return scene.FindObjectOfType<Camera>();
}

}  // namespace depot
