// SceneRenderer: draws the Batcher's instance lists with OpenGL: one instanced draw call per
// non-empty list, first into the key light's shadow map (the opaque casters), then to the screen
// (the floors after what stands on them, so that the depth test spares their hidden pixels),
// lit by a warm key light whose shadows have soft edges, a cool fill and a sky-and-ground
// ambient. Uses only what OpenGL 3.3 core and OpenGL ES 3.0 both have.
// Depends on: render/Gl, render/Batcher, render/PrimitiveMesh, render/ShadowMap,
// render/ShadowFrustum, render/Theme.
#pragma once

#include <array>
#include <memory>
#include <string>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "render/Batcher.h"
#include "render/Gl.h"
#include "render/ShadowMap.h"
#include "render/Theme.h"

namespace depot {

class SceneRenderer {
  public:
    // Null when the shaders do not build; the reason is logged.
    static std::unique_ptr<SceneRenderer> Create(const char* shaderHeader);
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;
    ~SceneRenderer();

    // The sky behind the scene and the tint of its sun and ambient light.
    struct Light {
        glm::vec3 sky = theme::kSky;
        glm::vec3 tint{1.0f};
    };

    // Clears the viewport to the sky and draws the batches in the light; returns the draw calls
    // made.
    int Draw(const Batcher& batcher, const glm::mat4& view, const glm::mat4& projection,
             glm::ivec2 viewport, const Light& light);
    // Only the sky, when the scene has no camera.
    void Clear(glm::ivec2 viewport, glm::vec3 sky);

  private:
    struct MeshBuffers {
        GLuint vertexArray = 0;
        GLuint vertices = 0;
        GLuint indices = 0;
        GLuint instances = 0;
        GLsizei indexCount = 0;
    };
    SceneRenderer() = default;
    bool Build(const std::string& shaderHeader);
    static void Upload(const MeshBuffers& mesh, const std::vector<Batcher::Instance>& list);
    static int DrawUploaded(const MeshBuffers& mesh, std::size_t count);
    static int DrawList(const MeshBuffers& mesh, const std::vector<Batcher::Instance>& list);
    // An opaque list, uploaded first unless the shadow pass left it `uploaded`.
    int DrawOpaque(Primitive primitive, const std::vector<Batcher::Instance>& list, bool uploaded);
    // Draws the opaque casters (not the floors) into the shadow map, leaving each opaque list
    // uploaded.
    int DrawShadowMap(const Batcher& batcher, const glm::mat4& lightViewProjection);

    GLuint meshProgram_ = 0;
    GLint viewProjection_ = -1;
    GLint eye_ = -1;
    GLint lightTint_ = -1;
    GLint toKey_ = -1;
    GLint lightViewProjection_ = -1;
    GLint normalOffset_ = -1;
    GLuint depthProgram_ = 0;
    GLint depthLightViewProjection_ = -1;
    std::unique_ptr<ShadowMap> shadowMap_;
    std::array<MeshBuffers, Batcher::kPrimitiveCount> meshes_{};
};

}  // namespace depot
