#include "render/SceneRenderer.h"

#include <cstddef>
#include <string>

#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "platform/Log.h"
#include "render/PrimitiveMesh.h"

namespace depot {

namespace {

// Light: a warm sun from above and the front left, a bright cool ambient from the sky and a
// dimmer one from the ground, so colours stay bright and shapes stay readable, and a soft rim
// where a surface turns away from the eye, so that objects stand out from the floor. The scene's
// tint colours the sun and the ambient light.
constexpr const char* kMeshVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vNormal = transpose(inverse(mat3(model))) * aNormal;
    vColor = aColor;
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    gl_Position = uViewProjection * world;
}
)";

constexpr const char* kMeshFragmentShader = R"(
precision highp float;
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
uniform vec3 uEye;
uniform vec3 uLightTint;
out vec4 fragColor;
const vec3 kToSun = normalize(vec3(-0.35, 1.0, -0.45));
const vec3 kSun = vec3(0.50, 0.47, 0.42);
const vec3 kSkyAmbient = vec3(0.54, 0.57, 0.62);
const vec3 kGroundAmbient = vec3(0.40, 0.38, 0.36);
const vec3 kRim = vec3(0.2, 0.21, 0.24);
void main() {
    vec3 n = normalize(vNormal);
    float sun = max(dot(n, kToSun), 0.0);
    vec3 ambient = mix(kGroundAmbient, kSkyAmbient, 0.5 + 0.5 * n.y);
    float facing = abs(dot(n, normalize(uEye - vWorld)));
    vec3 lit = vColor.rgb * (ambient + kSun * sun) * uLightTint + kRim * pow(1.0 - facing, 3.0);
    fragColor = vec4(min(lit, vec3(1.0)), vColor.a);
}
)";

constexpr const char* kShadowVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 6) in vec4 aShadow;
uniform mat4 uViewProjection;
out vec2 vLocal;
void main() {
    vLocal = aPosition.xz;
    vec3 world = vec3(aShadow.x + aPosition.x * aShadow.w, aShadow.y,
                      aShadow.z + aPosition.z * aShadow.w);
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

constexpr const char* kShadowFragmentShader = R"(
precision highp float;
in vec2 vLocal;
out vec4 fragColor;
void main() {
    float fade = 1.0 - smoothstep(0.35, 1.0, length(vLocal));
    fragColor = vec4(0.05, 0.06, 0.1, 0.38 * fade);
}
)";

GLuint CompileShader(GLenum kind, const std::string& source) {
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::string log(1024, '\0');
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        Log::Error("Shader does not compile: {}", log.c_str());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint LinkProgram(const std::string& header, const char* vertexSource,
                   const char* fragmentSource) {
    const GLuint vertex = CompileShader(GL_VERTEX_SHADER, header + vertexSource);
    const GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, header + fragmentSource);
    GLuint program = 0;
    if (vertex && fragment) {
        program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok != GL_TRUE) {
            std::string log(1024, '\0');
            glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
            Log::Error("Shader program does not link: {}", log.c_str());
            glDeleteProgram(program);
            program = 0;
        }
    }
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    return program;
}

void ReleaseBuffers(const auto& buffers) {
    glDeleteVertexArrays(1, &buffers.vertexArray);
    for (const GLuint buffer : {buffers.vertices, buffers.indices, buffers.instances}) {
        glDeleteBuffers(1, &buffer);
    }
}

void CheckErrors([[maybe_unused]] const char* where) {
#ifndef NDEBUG
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        Log::Error("OpenGL error {:#x} after {}", error, where);
    }
#endif
}

}  // namespace

std::unique_ptr<SceneRenderer> SceneRenderer::Create(const char* shaderHeader) {
    std::unique_ptr<SceneRenderer> renderer(new SceneRenderer());
    if (!renderer->Build(shaderHeader)) {
        return nullptr;
    }
    return renderer;
}

bool SceneRenderer::Build(const std::string& header) {
    meshProgram_ = LinkProgram(header, kMeshVertexShader, kMeshFragmentShader);
    shadowProgram_ = LinkProgram(header, kShadowVertexShader, kShadowFragmentShader);
    if (!meshProgram_ || !shadowProgram_) {
        return false;
    }
    viewProjection_ = glGetUniformLocation(meshProgram_, "uViewProjection");
    eye_ = glGetUniformLocation(meshProgram_, "uEye");
    lightTint_ = glGetUniformLocation(meshProgram_, "uLightTint");
    shadowViewProjection_ = glGetUniformLocation(shadowProgram_, "uViewProjection");

    auto upload = [](MeshBuffers& buffers, const PrimitiveMesh& mesh) {
        glGenVertexArrays(1, &buffers.vertexArray);
        glGenBuffers(1, &buffers.vertices);
        glGenBuffers(1, &buffers.indices);
        glGenBuffers(1, &buffers.instances);
        glBindVertexArray(buffers.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, buffers.vertices);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                     mesh.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint16_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
        buffers.indexCount = static_cast<GLsizei>(mesh.indices.size());
        glBindBuffer(GL_ARRAY_BUFFER, buffers.instances);
    };
    for (std::size_t slot = 0; slot < meshes_.size(); ++slot) {
        MeshBuffers& buffers = meshes_[slot];
        upload(buffers, PrimitiveMesh::Build(static_cast<Primitive>(slot)));
        constexpr GLsizei stride = sizeof(Batcher::Instance);
        for (GLuint column = 0; column < 4; ++column) {
            glEnableVertexAttribArray(2 + column);
            glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(column * sizeof(glm::vec4)));
            glVertexAttribDivisor(2 + column, 1);
        }
        glEnableVertexAttribArray(6);
        glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Batcher::Instance, color)));
        glVertexAttribDivisor(6, 1);
    }
    // The shadow quad spans -1..1: its instance is (centre, radius).
    PrimitiveMesh quad = PrimitiveMesh::Build(Primitive::Plane);
    for (MeshVertex& vertex : quad.vertices) {
        vertex.position *= 2.0f;
    }
    upload(shadowQuad_, quad);
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Batcher::Shadow), nullptr);
    glVertexAttribDivisor(6, 1);
    glBindVertexArray(0);
    CheckErrors("building the scene renderer");
    return true;
}

SceneRenderer::~SceneRenderer() {
    for (const MeshBuffers& buffers : meshes_) {
        ReleaseBuffers(buffers);
    }
    ReleaseBuffers(shadowQuad_);
    glDeleteProgram(meshProgram_);
    glDeleteProgram(shadowProgram_);
}

void SceneRenderer::Clear(glm::ivec2 viewport, glm::vec3 sky) {
    glViewport(0, 0, viewport.x, viewport.y);
    glClearColor(sky.x, sky.y, sky.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

int SceneRenderer::DrawList(const MeshBuffers& mesh, const std::vector<Batcher::Instance>& list) {
    if (list.empty()) {
        return 0;
    }
    glBindVertexArray(mesh.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.instances);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.size() * sizeof(list[0])),
                 list.data(), GL_STREAM_DRAW);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(list.size()));
    return 1;
}

int SceneRenderer::Draw(const Batcher& batcher, const glm::mat4& view, const glm::mat4& projection,
                        glm::ivec2 viewport, const Light& light) {
    Clear(viewport, light.sky);
    const glm::mat4 viewProjection = projection * view;
    int drawCalls = 0;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    // The meshes wind counter-clockwise seen from outside in right-handed axes; a camera that
    // maps the scene's axes left-handed (as the engine's does) shows their outsides clockwise.
    glFrontFace(glm::determinant(viewProjection) < 0.0f ? GL_CCW : GL_CW);
    glUseProgram(meshProgram_);
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    const glm::vec3 eye = glm::vec3(glm::inverse(view)[3]);
    glUniform3fv(eye_, 1, glm::value_ptr(eye));
    glUniform3fv(lightTint_, 1, glm::value_ptr(light.tint));
    for (std::size_t slot = 0; slot < meshes_.size(); ++slot) {
        const auto primitive = static_cast<Primitive>(slot);
        // A plane is seen from both sides.
        if (primitive == Primitive::Plane) {
            glDisable(GL_CULL_FACE);
        }
        drawCalls += DrawList(meshes_[slot], batcher.opaque(primitive));
        glEnable(GL_CULL_FACE);
    }
    glCullFace(GL_FRONT);
    for (std::size_t slot = 0; slot < meshes_.size(); ++slot) {
        drawCalls += DrawList(meshes_[slot], batcher.outlines(static_cast<Primitive>(slot)));
    }
    glCullFace(GL_BACK);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    if (!batcher.shadows().empty()) {
        glDisable(GL_CULL_FACE);
        glUseProgram(shadowProgram_);
        glUniformMatrix4fv(shadowViewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glBindVertexArray(shadowQuad_.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, shadowQuad_.instances);
        const auto& shadows = batcher.shadows();
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shadows.size() * sizeof(shadows[0])),
                     shadows.data(), GL_STREAM_DRAW);
        glDrawElementsInstanced(GL_TRIANGLES, shadowQuad_.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                static_cast<GLsizei>(shadows.size()));
        ++drawCalls;
        glEnable(GL_CULL_FACE);
        glUseProgram(meshProgram_);
    }
    for (std::size_t slot = 0; slot < meshes_.size(); ++slot) {
        drawCalls += DrawList(meshes_[slot], batcher.transparent(static_cast<Primitive>(slot)));
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glUseProgram(0);
    CheckErrors("drawing the scene");
    return drawCalls;
}

}  // namespace depot
