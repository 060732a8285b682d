#pragma once
// Draws the screen-space HUD over the 3-D scene with OpenGL 3.3 core: the
// whole HUD is one batch of instanced quads (rounded boxes by signed distance, fills,
// soft shadows, glyphs from the font atlas) and one draw call.
//
// Use, once per frame after the scene, with the window's GL context current:
//
//   hudRenderer.Draw(Hud::Of(world), framebufferSize);
//
// Draw lays the HUD out for the framebuffer size (pointer positions from the
// window's event handler are in the same pixels, see JoystickInput), draws it
// in painter's order with premultiplied blending, and puts back the GL state
// it changes (depth test, culling, blending and its function, scissor test,
// sRGB writes, viewport, program, vertex array, the texture of unit 0).

#include <epoxy/gl.h>

#include <cstddef>
#include <glm/glm.hpp>
#include <memory>

#include "platform/hud/hud_batch.hpp"

namespace freshstand {
class Hud;
}

namespace freshstand::render {

class GlyphAtlas;

class HudRenderer {
 public:
  // Needs the window's GL 3.3 core context current. Failures (shader, font)
  // log one line; Draw then does nothing or draws without text.
  HudRenderer();
  ~HudRenderer();
  HudRenderer(const HudRenderer&) = delete;
  HudRenderer& operator=(const HudRenderer&) = delete;

  bool ready() const { return program_ != 0; }
  void Draw(Hud& hud, glm::ivec2 framebufferSize);
  // Quads in the last frame's batch.
  std::size_t lastQuadCount() const { return batch_.quadCount(); }

 private:
  std::unique_ptr<GlyphAtlas> atlas_;
  HudBatch batch_;
  GLuint program_ = 0;
  GLuint vao_ = 0;
  GLuint vbo_ = 0;
  GLint screenUniform_ = -1;
  GLint atlasUniform_ = -1;
};

}  // namespace freshstand::render
