/*
 * Create builds a depth-only framebuffer around a comparing texture; Begin and End then bracket
 * each pass that fills it. Begin remembers the caller's framebuffer in previous_ for End, so the
 * two must be paired and not nested. End does not restore the viewport: the caller sets its own
 * before drawing further.
 */
#include "render/ShadowMap.h"

#include "platform/Log.h"

namespace depot {

std::unique_ptr<ShadowMap> ShadowMap::Create() {
    std::unique_ptr<ShadowMap> map(new ShadowMap());
    glGenTextures(1, &map->texture_);
    glBindTexture(GL_TEXTURE_2D, map->texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kResolution, kResolution, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // With comparison on, a linear filter blends the compares of the four nearest texels: soft
    // edges in one tap (OpenGL ES 3.0 allows it for depth textures only when comparing).
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    // A lookup gives 1 (lit) where its depth is at most the stored one: against a stored 0.40,
    // 0.38 is lit and 0.45 is in shadow.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);

    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &map->framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, map->framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map->texture_, 0);
    const GLenum none = GL_NONE;
    // There is no colour attachment, so colour output and reading are turned off; desktop OpenGL
    // 3.3 may otherwise call the framebuffer incomplete.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("The shadow map's framebuffer is not complete: {:#x}", status);
        // Dropping `map` here runs the destructor, which frees the texture and the framebuffer.
        return nullptr;
    }
    return map;
}

ShadowMap::~ShadowMap() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &texture_);
}

void ShadowMap::Begin() {
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, kResolution, kResolution);
    // glClear obeys the depth mask: if an earlier pass left depth writes off, the old depths would
    // stay.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::End() {
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous_));
}

}  // namespace depot
