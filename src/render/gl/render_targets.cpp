/*
 * Owns two off-screen framebuffers and walks the picture through them. Ensure builds both for a
 * size and sample count; BindScene then selects the multisampled one for drawing, Resolve averages
 * it into the single-sample one, and Present scales that onto the window. Without multisampling
 * sceneFbo_ is 0, so BindScene hands out the resolved buffer itself and Resolve has nothing to
 * blit. The other methods rely on an Ensure that returned true.
 */
#include "render/gl/render_targets.hpp"

#include <algorithm>

namespace freshstand::render {

RenderTargets::~RenderTargets() { Release(); }

void RenderTargets::Release() {
  const GLuint fbos[] = {sceneFbo_, resolvedFbo_};
  // GL ignores the name 0 in deletes, so this also works before the first Ensure and on a
  // half-built set.
  glDeleteFramebuffers(2, fbos);
  const GLuint rbs[] = {sceneColour_, sceneDepth_, resolvedColour_, resolvedDepth_};
  glDeleteRenderbuffers(4, rbs);
  sceneFbo_ = sceneColour_ = sceneDepth_ = resolvedFbo_ = resolvedColour_ = resolvedDepth_ = 0;
}

bool RenderTargets::Ensure(glm::ivec2 size, int samples) {
  size = glm::max(size, glm::ivec2(1));
  // Compares the requested count, not the clamped one: asking for 16 where the driver allows 8
  // stores samples_ = 8, yet the next request for 16 still matches. After a failure resolvedFbo_
  // is 0, so the next call tries again.
  if (size == size_ && samples == requested_ && resolvedFbo_) return true;
  Release();
  requested_ = samples;
  size_ = size;
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  samples_ = std::min(samples, static_cast<int>(maxSamples));
  // A single sample gains nothing over the resolved buffer, so 1 becomes 0 and no scene buffer is
  // made.
  if (samples_ < 2) samples_ = 0;

  auto storage = [&](GLuint& rb, GLenum format, int n) {
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    if (n > 0) {
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, format, size.x, size.y);
    } else {
      glRenderbufferStorage(GL_RENDERBUFFER, format, size.x, size.y);
    }
  };
  auto complete = [](GLuint fbo) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  };
  glGenFramebuffers(1, &resolvedFbo_);
  storage(resolvedColour_, GL_RGBA8, 0);
  storage(resolvedDepth_, GL_DEPTH24_STENCIL8, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, resolvedFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolvedColour_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, resolvedDepth_);
  if (!complete(resolvedFbo_)) {
    Release();
    return false;
  }
  if (samples_ > 0) {
    glGenFramebuffers(1, &sceneFbo_);
    storage(sceneColour_, GL_RGBA8, samples_);
    storage(sceneDepth_, GL_DEPTH24_STENCIL8, samples_);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    if (!complete(sceneFbo_)) {
      // No multisampling after all: draw straight into the resolved buffer.
      glDeleteFramebuffers(1, &sceneFbo_);
      sceneFbo_ = 0;
      samples_ = 0;
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return true;
}

void RenderTargets::BindScene() const {
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_ ? sceneFbo_ : resolvedFbo_);
  glViewport(0, 0, size_.x, size_.y);
}

void RenderTargets::Resolve() const {
  if (sceneFbo_) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolvedFbo_);
    // A multisample resolve needs equal source and target sizes. Only colour is copied; the
    // resolved depth does not receive the scene's.
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, resolvedFbo_);
  glViewport(0, 0, size_.x, size_.y);
}

void RenderTargets::Present(glm::ivec2 windowPixels) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolvedFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // The window may differ in size from the buffers, hence the linear filter.
  glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, windowPixels.x, windowPixels.y, GL_COLOR_BUFFER_BIT,
                    GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTargets::BindResolvedForReading() const { glBindFramebuffer(GL_READ_FRAMEBUFFER, resolvedFbo_); }

}  // namespace freshstand::render
