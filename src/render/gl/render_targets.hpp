#pragma once
// Off-screen framebuffers of the window: the scene is drawn multisampled into
// `scene`, resolved into `resolved` (where the HUD is drawn on top), and copied
// to the window. The resolved picture outlives the buffer swap, so screenshots
// can be read from it at any time.

#include <epoxy/gl.h>

#include <glm/glm.hpp>

namespace freshstand::render {

class RenderTargets {
 public:
  RenderTargets() = default;
  ~RenderTargets();
  RenderTargets(const RenderTargets&) = delete;
  RenderTargets& operator=(const RenderTargets&) = delete;

  // (Re)creates the buffers for `size` with up to `samples` samples (0 or 1: none).
  // Returns false when the driver refuses them.
  bool Ensure(glm::ivec2 size, int samples);
  void BindScene() const;
  // Resolves the multisampled scene into the resolved buffer and binds that for drawing.
  void Resolve() const;
  // Copies the resolved picture to the window's framebuffer.
  void Present(glm::ivec2 windowPixels) const;
  void BindResolvedForReading() const;

  glm::ivec2 size() const { return size_; }
  int samples() const { return samples_; }

 private:
  void Release();
  GLuint sceneFbo_ = 0, sceneColour_ = 0, sceneDepth_ = 0;
  GLuint resolvedFbo_ = 0, resolvedColour_ = 0, resolvedDepth_ = 0;
  glm::ivec2 size_{0};
  int samples_ = 0;
  int requested_ = -1;
};

}  // namespace freshstand::render
