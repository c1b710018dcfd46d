/*
 * Draws a batcher's instance lists with OpenGL, lit by a key light that casts shadows. Create
 * comes first, with a current context: it builds two programs and, for each primitive, a vertex
 * array with fixed mesh data and one instance buffer. Draw then runs the passes of a frame: shadow
 * map, opaque, floors, outlines, transparent. The order matters because the passes share the
 * instance buffers: the shadow pass fills them for the opaque pass, and the floors then overwrite
 * them. The passes return their draw calls, which Draw adds up.
 */
#include "render/SceneRenderer.h"

#include <cstddef>
#include <string>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "platform/Log.h"
#include "render/PrimitiveMesh.h"
#include "render/ShadowFrustum.h"
#include "render/Theme.h"

namespace depot {

namespace {

// Build writes this number into the sampler uniform once and Draw binds the map to the same unit
// each frame, so the two must agree.
constexpr GLint kShadowUnit = 1;  // texture unit of the shadow map

// A GLSL float literal that reads back as `value`.
std::string Glsl(float value) {
    // fmt writes 1.0f as "1", which GLSL reads as an integer, and GLSL ES does not convert
    // integers to floats. So "1" becomes "1.0", while "0.35" and "1e-05" already read as floats
    // and stay.
    std::string text = fmt::format("{}", value);
    if (text.find_first_of(".e") == std::string::npos) {
        text += ".0";
    }
    return text;
}

// Each part goes through the float version, so (1, 0.5, 0) becomes "vec3(1.0, 0.5, 0.0)".
std::string Glsl(glm::vec3 value) {
    return fmt::format("vec3({}, {}, {})", Glsl(value.x), Glsl(value.y), Glsl(value.z));
}

// The theme's light as constants of the mesh shader (see Theme.h for what each light does).
std::string LightConstants() {
    // The names must match those used in kMeshFragmentShader, which does not declare them itself.
    // The fill direction is normalised here because the shader takes its dot product with the
    // normal as it is; the key direction arrives normalised from Draw.
    return "const vec3 kKey = " + Glsl(theme::kKeyLight) + ";\n" +
           "const vec3 kToFill = normalize(" + Glsl(theme::kToFillLight) + ");\n" +
           "const vec3 kFill = " + Glsl(theme::kFillLight) + ";\n" +
           "const vec3 kSkyAmbient = " + Glsl(theme::kSkyAmbient) + ";\n" +
           "const vec3 kGroundAmbient = " + Glsl(theme::kGroundAmbient) + ";\n" +
           "const vec3 kRim = " + Glsl(theme::kRimLight) + ";\n" +
           "const float kRimSharpness = " + Glsl(theme::kRimSharpness) + ";\n";
}

// Lit by the theme's light; the scene's tint colours the key light and the ambient.
constexpr const char* kMeshVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform float uNormalOffset;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
out vec4 vShadow;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    // The cofactor matrix turns normals as the inverse transpose does, up to a scale that the
    // normalising takes away, at a fraction of an inverse's cost.
    mat3 linear = mat3(model);
    mat3 cofactor = mat3(cross(linear[1], linear[2]), cross(linear[2], linear[0]),
                         cross(linear[0], linear[1]));
    vNormal = cofactor * aNormal;
    vColor = aColor;
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vShadow = uLightViewProjection * vec4(world.xyz + normalize(vNormal) * uNormalOffset, 1.0);
    gl_Position = uViewProjection * world;
}
)";

// Kept apart from the shader's body because the light's constants go between the two: they declare
// floats, and a GLSL ES fragment shader has no default float precision until one is set.
constexpr const char* kMeshFragmentPrecision = R"(
precision highp float;
precision highp sampler2DShadow;
)";

// After the precision and the light's constants.
constexpr const char* kMeshFragmentShader = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
in vec4 vShadow;
uniform vec3 uEye;
uniform vec3 uLightTint;
uniform vec3 uToKey;
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;
float KeyLightReaching() {
    vec3 at = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (any(lessThan(at, vec3(0.0))) || any(greaterThan(at, vec3(1.0)))) {
        return 1.0;
    }
    // The map's linear filter blends the four nearest compares (percentage-closer filtering):
    // the edge is soft over a texel, in one tap.
    return texture(uShadowMap, at);
}
void main() {
    vec3 n = normalize(vNormal);
    float facingKey = dot(n, uToKey);
    // Only faces toward the key light look up their shadow.
    float key = 0.0;
    if (facingKey > 0.0) {
        key = facingKey * KeyLightReaching();
    }
    float fill = max(dot(n, kToFill), 0.0);
    vec3 ambient = mix(kGroundAmbient, kSkyAmbient, 0.5 + 0.5 * n.y);
    float facing = abs(dot(n, normalize(uEye - vWorld)));
    vec3 lit = vColor.rgb * (ambient + kKey * key + kFill * fill) * uLightTint +
               kRim * pow(1.0 - facing, kRimSharpness);
    fragColor = vec4(min(lit, vec3(1.0)), vColor.a);
}
)";

// The casters as the key light sees them: depth only.
constexpr const char* kDepthVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * mat4(aModel0, aModel1, aModel2, aModel3) *
                  vec4(aPosition, 1.0);
}
)";

// Writes no colour: the depth that rasterising yields is all the shadow pass needs, but an OpenGL
// ES program must still have a fragment stage.
constexpr const char* kDepthFragmentShader = R"(
precision highp float;
void main() {
}
)";

// Returns 0 after logging the reason when the source does not compile; the caller owns the shader
// otherwise.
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
        // The buffer is filled with zeros, so c_str() ends where the driver's message does. A
        // longer message is cut to 1023 characters.
        Log::Error("Shader does not compile: {}", log.c_str());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Puts the header first in both sources, which is where a #version line has to stand; the sources
// here have none. Returns 0 on failure.
GLuint LinkProgram(const std::string& header, const std::string& vertexSource,
                   const std::string& fragmentSource) {
    // Both stages compile before either is checked, so one run logs the errors of both.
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
    // A linked program keeps its attached shaders alive until it is deleted itself, so they can be
    // released here. Deleting 0 does nothing, which covers a stage that failed.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    return program;
}

// OpenGL can hold several error flags, so the loop reads until none is left. An error may come
// from any call since the flags were last read, not only from the step named in `where`. With
// NDEBUG defined this does nothing, hence the unused parameter.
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
    // On failure the unique_ptr destroys the half-built renderer, and the destructor frees what
    // was already made.
    if (!renderer->Build(shaderHeader)) {
        return nullptr;
    }
    return renderer;
}

bool SceneRenderer::Build(const std::string& header) {
    meshProgram_ = LinkProgram(header, kMeshVertexShader,
                               kMeshFragmentPrecision + LightConstants() + kMeshFragmentShader);
    depthProgram_ = LinkProgram(header, kDepthVertexShader, kDepthFragmentShader);
    shadowMap_ = ShadowMap::Create();
    // Checked only after all three were tried, so that each can report its own failure. The
    // destructor also runs after this early return, so the names in meshes_ must start at zero,
    // which OpenGL's delete calls ignore.
    if (!meshProgram_ || !depthProgram_ || !shadowMap_) {
        return false;
    }
    // A name that the linked program does not use gives -1, and setting a uniform at -1 is
    // silently ignored: a misspelt name shows up as a wrong picture, not as an error.
    viewProjection_ = glGetUniformLocation(meshProgram_, "uViewProjection");
    eye_ = glGetUniformLocation(meshProgram_, "uEye");
    lightTint_ = glGetUniformLocation(meshProgram_, "uLightTint");
    toKey_ = glGetUniformLocation(meshProgram_, "uToKey");
    lightViewProjection_ = glGetUniformLocation(meshProgram_, "uLightViewProjection");
    normalOffset_ = glGetUniformLocation(meshProgram_, "uNormalOffset");
    depthLightViewProjection_ = glGetUniformLocation(depthProgram_, "uLightViewProjection");
    // glUniform writes to the program in use, so it has to be bound even for this one value. The
    // value stays with the program, and Draw need not set it again.
    glUseProgram(meshProgram_);
    glUniform1i(glGetUniformLocation(meshProgram_, "uShadowMap"), kShadowUnit);
    glUseProgram(0);

    // The slot is the primitive's enum value, here and in the passes below, so those values must
    // run from 0 without gaps and meshes_ must have room for each.
    for (std::size_t slot = 0; slot < meshes_.size(); ++slot) {
        MeshBuffers& buffers = meshes_[slot];
        const PrimitiveMesh mesh = PrimitiveMesh::Build(static_cast<Primitive>(slot));
        glGenVertexArrays(1, &buffers.vertexArray);
        glGenBuffers(1, &buffers.vertices);
        glGenBuffers(1, &buffers.indices);
        glGenBuffers(1, &buffers.instances);
        // The vertex array has to be bound before the rest: it records the attribute layout, the
        // buffer behind each attribute and the index buffer. Drawing later needs only this one
        // binding.
        glBindVertexArray(buffers.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, buffers.vertices);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                     mesh.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        // An attribute reads from the buffer bound to GL_ARRAY_BUFFER at this call, so the mesh's
        // attributes must be set before the instance buffer is bound. The depth program reads the
        // same locations, without the normal and the colour, and so shares these vertex arrays.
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
        // From here the attributes read the instance buffer. It has no storage yet; Upload gives
        // it some before the first draw.
        glBindBuffer(GL_ARRAY_BUFFER, buffers.instances);
        constexpr GLsizei stride = sizeof(Batcher::Instance);
        // A matrix does not fit one attribute, so its four columns take locations 2 to 5, and
        // column 3 starts 3 * 16 = 48 bytes in. The offsets count from the start of an Instance,
        // so the model matrix must stay its first member.
        for (GLuint column = 0; column < 4; ++column) {
            glEnableVertexAttribArray(2 + column);
            glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(column * sizeof(glm::vec4)));
            // Moves on once per instance and not once per vertex, so a whole mesh shares one
            // matrix.
            glVertexAttribDivisor(2 + column, 1);
        }
        glEnableVertexAttribArray(6);
        glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Batcher::Instance, color)));
        glVertexAttribDivisor(6, 1);
    }
    // Left bound, the last vertex array would take over any index buffer that later code binds.
    glBindVertexArray(0);
    CheckErrors("building the scene renderer");
    return true;
}

// The context that made these objects must still be current.
SceneRenderer::~SceneRenderer() {
    for (const MeshBuffers& buffers : meshes_) {
        glDeleteVertexArrays(1, &buffers.vertexArray);
        for (const GLuint buffer : {buffers.vertices, buffers.indices, buffers.instances}) {
            glDeleteBuffers(1, &buffer);
        }
    }
    glDeleteProgram(meshProgram_);
    glDeleteProgram(depthProgram_);
}

// glClear leaves the depth buffer alone while the depth mask is off, so a pass that turns the mask
// off has to turn it on again, as Draw does.
void SceneRenderer::Clear(glm::ivec2 viewport, glm::vec3 sky) {
    glViewport(0, 0, viewport.x, viewport.y);
    glClearColor(sky.x, sky.y, sky.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Replaces the buffer's whole storage instead of writing into it, so the driver need not wait for
// a draw that still reads the old contents. The attribute layout recorded in Build stays valid
// because the buffer's name does not change.
void SceneRenderer::Upload(const MeshBuffers& mesh, const std::vector<Batcher::Instance>& list) {
    glBindVertexArray(mesh.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.instances);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.size() * sizeof(list[0])),
                 list.data(), GL_STREAM_DRAW);
}

// The program and its uniforms must be set already, and the instance buffer must hold at least
// `count` instances. GL_UNSIGNED_SHORT matches the 16-bit indices of PrimitiveMesh, and the null
// pointer means the start of the bound index buffer.
int SceneRenderer::DrawUploaded(const MeshBuffers& mesh, std::size_t count) {
    glBindVertexArray(mesh.vertexArray);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(count));
    return 1;
}

// Used for outlines and transparent shapes. Unlike DrawOpaque it leaves culling as the caller set
// it, for planes too.
int SceneRenderer::DrawList(const MeshBuffers& mesh, const std::vector<Batcher::Instance>& list) {
    if (list.empty()) {
        return 0;
    }
    Upload(mesh, list);
    return DrawUploaded(mesh, list.size());
}

// `uploaded` says that the primitive's instance buffer already holds exactly this list; a wrong
// true would draw whatever was uploaded last.
int SceneRenderer::DrawOpaque(Primitive primitive, const std::vector<Batcher::Instance>& list,
                              bool uploaded) {
    if (list.empty()) {
        return 0;
    }
    const MeshBuffers& mesh = meshes_[static_cast<std::size_t>(primitive)];
    if (!uploaded) {
        Upload(mesh, list);
    }
    // A plane is seen from both sides.
    if (primitive == Primitive::Plane) {
        glDisable(GL_CULL_FACE);
    }
    const int drawCalls = DrawUploaded(mesh, list.size());
    // Also runs when culling was never turned off, so callers must want it on afterwards.
    glEnable(GL_CULL_FACE);
    return drawCalls;
}

// Fills the shadow map from the opaque lists alone, so floors, outlines and transparent shapes
// cast no shadow.
int SceneRenderer::DrawShadowMap(const Batcher& batcher, const glm::mat4& lightViewProjection) {
    int drawCalls = 0;
    shadowMap_->Begin();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // Both sides of a shape go into the map, so the winding under the light's matrix does not
    // matter.
    glDisable(GL_CULL_FACE);
    // Shifts the stored depths a little, more on faces steep to the light, so that a lit face does
    // not shadow itself through rounding.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(theme::kShadowSlopeBias, theme::kShadowUnitBias);
    glUseProgram(depthProgram_);
    glUniformMatrix4fv(depthLightViewProjection_, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
    for (std::size_t slot = 0; slot < meshes_.size(); ++slot) {
        const auto& list = batcher.opaque(static_cast<Primitive>(slot));
        if (list.empty()) {
            continue;
        }
        // The opaque lists stay uploaded for the main pass.
        Upload(meshes_[slot], list);
        // Floor markings lie flat on the floor and cast nothing.
        if (static_cast<Primitive>(slot) != Primitive::Plane) {
            drawCalls += DrawUploaded(meshes_[slot], list.size());
        }
    }
    // Left on, the offset would shift the depths of the main pass as well.
    glDisable(GL_POLYGON_OFFSET_FILL);
    shadowMap_->End();
    return drawCalls;
}

int SceneRenderer::Draw(const Batcher& batcher, const glm::mat4& view, const glm::mat4& projection,
                        glm::ivec2 viewport, const Light& light) {
    const glm::mat4 viewProjection = projection * view;
    const glm::vec3 toKey = glm::normalize(theme::kToKeyLight);
    const glm::mat4 lightViewProjection =
        ShadowFrustum::Fit(viewProjection, toKey, ShadowMap::kResolution);
    int drawCalls = DrawShadowMap(batcher, lightViewProjection);
    // Comes after the shadow pass, which draws with its own target between Begin and End.
    Clear(viewport, light.sky);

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
    glUniformMatrix4fv(lightViewProjection_, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
    // The view matrix takes the eye to the origin, so the last column of its inverse is the eye's
    // place in the world. The shader needs it for the rim light.
    const glm::vec3 eye = glm::vec3(glm::inverse(view)[3]);
    glUniform3fv(eye_, 1, glm::value_ptr(eye));
    glUniform3fv(lightTint_, 1, glm::value_ptr(light.tint));
    glUniform3fv(toKey_, 1, glm::value_ptr(toKey));
    // The light's clip space is 2 units across its footprint.
    const float texelMetres = 2.0f / glm::length(glm::vec3(lightViewProjection[0])) /
                              static_cast<float>(ShadowMap::kResolution);
    glUniform1f(normalOffset_, theme::kShadowNormalOffset * texelMetres);
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, shadowMap_->texture());
    glActiveTexture(GL_TEXTURE0);
    // Everything that stands on the floors before the floors: the depth test then skips the
    // floors' hidden pixels, which would each have sampled the shadow map.
    for (std::size_t slot = 0; slot < meshes_.size(); ++slot) {
        const auto primitive = static_cast<Primitive>(slot);
        // The buffers still hold what DrawShadowMap uploaded, so nothing may upload between that
        // pass and this loop.
        drawCalls += DrawOpaque(primitive, batcher.opaque(primitive), true);
    }
    for (std::size_t slot = 0; slot < meshes_.size(); ++slot) {
        const auto primitive = static_cast<Primitive>(slot);
        // Uploads into the same buffers and so replaces the opaque lists, which are no longer
        // needed by now.
        drawCalls += DrawOpaque(primitive, batcher.floors(primitive), false);
    }
    // Only the far sides of the outline shapes are drawn. An outline a little larger than its
    // object is then hidden behind it except round the edge.
    glCullFace(GL_FRONT);
    for (std::size_t slot = 0; slot < meshes_.size(); ++slot) {
        drawCalls += DrawList(meshes_[slot], batcher.outlines(static_cast<Primitive>(slot)));
    }
    // The opaque passes count on this value and do not set it, so it must be back before the next
    // frame.
    glCullFace(GL_BACK);

    // Transparent shapes blend with what is already there, so they come last: at alpha 0.25 three
    // quarters of the colour behind remain.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Depth is still tested, so solid shapes hide transparent ones, but it is not written, so
    // transparent shapes do not cut holes in each other.
    glDepthMask(GL_FALSE);
    for (std::size_t slot = 0; slot < meshes_.size(); ++slot) {
        drawCalls += DrawList(meshes_[slot], batcher.transparent(static_cast<Primitive>(slot)));
    }
    // Needed by the next clear of the depth buffer, as well as by the next shadow pass.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glDisable(GL_DEPTH_TEST);
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    // The next frame draws into this texture again, and it should not be bound for reading then.
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
    glUseProgram(0);
    CheckErrors("drawing the scene");
    return drawCalls;
}

}  // namespace depot
