// ShadowMap: the depth texture the key light sees, and the framebuffer that draws into it. The
// scene renderer draws its casters between Begin and End, then samples the texture with depth
// comparison (a shadow sampler) for soft-edged shadows. Only what OpenGL 3.3 core and
// OpenGL ES 3.0 both have: a 24-bit depth texture, no colour attachment, edge clamping.
// Depends on: render/Gl.
#pragma once

#include <memory>

#include "render/Gl.h"

namespace depot {

class ShadowMap {
  public:
    static constexpr int kResolution = 512;  // texels a side: soft enough, cheap in software

    // Null when the framebuffer is not complete; the reason is logged.
    static std::unique_ptr<ShadowMap> Create();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;
    ~ShadowMap();

    // Binds the map's framebuffer and viewport and clears its depth.
    void Begin();
    // Binds back the framebuffer that was bound at Begin.
    void End();
    GLuint texture() const { return texture_; }

  private:
    ShadowMap() = default;

    GLuint texture_ = 0;
    GLuint framebuffer_ = 0;
    GLint previous_ = 0;
};

}  // namespace depot
