/*
 * Draws the HUD as one instanced batch. The constructor builds the program and records the quad
 * layout in a vertex array; each Draw lays out the HUD, turns it into quads, uploads them and
 * issues a single call. The glyph atlas takes part in building, since glyphs are rendered and
 * uploaded while quads are made. SavedState brackets the drawing and restores what it recorded
 * when Draw leaves its scope.
 */
#include "render/hud/hud_renderer.hpp"

#include <cstddef>
#include <string>

#include "platform/hud/hud.hpp"
#include "platform/log/log.hpp"
#include "render/gl/gl_program.hpp"
#include "render/hud/glyph_atlas.hpp"
#include "render/hud/hud_shaders.hpp"

namespace freshstand::render {

namespace {

// The GL state Draw changes, put back afterwards so the 3-D renderer's frame is untouched.
class SavedState {
 public:
  SavedState() {
    depth_ = glIsEnabled(GL_DEPTH_TEST);
    cull_ = glIsEnabled(GL_CULL_FACE);
    blend_ = glIsEnabled(GL_BLEND);
    scissor_ = glIsEnabled(GL_SCISSOR_TEST);
    srgb_ = glIsEnabled(GL_FRAMEBUFFER_SRGB);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask_);
    glGetIntegerv(GL_BLEND_SRC_RGB, &srcRgb_);
    glGetIntegerv(GL_BLEND_DST_RGB, &dstRgb_);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &srcAlpha_);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &dstAlpha_);
    glGetIntegerv(GL_VIEWPORT, viewport_);
    glGetIntegerv(GL_CURRENT_PROGRAM, &program_);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao_);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &buffer_);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture_);
    // The 2D binding query answers for the active unit, so the caller's unit is read first and
    // unit 0 selected before its texture is read.
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture_);
  }
  ~SavedState() {
    Set(GL_DEPTH_TEST, depth_);
    Set(GL_CULL_FACE, cull_);
    Set(GL_BLEND, blend_);
    Set(GL_SCISSOR_TEST, scissor_);
    Set(GL_FRAMEBUFFER_SRGB, srgb_);
    glDepthMask(depthMask_);
    glBlendFuncSeparate(srcRgb_, dstRgb_, srcAlpha_, dstAlpha_);
    glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    glUseProgram(static_cast<GLuint>(program_));
    glBindVertexArray(static_cast<GLuint>(vao_));
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(buffer_));
    // Relies on unit 0 still being active here, as Draw leaves it; the caller's unit is selected
    // only afterwards.
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture_));
    glActiveTexture(static_cast<GLenum>(activeTexture_));
  }
  SavedState(const SavedState&) = delete;
  SavedState& operator=(const SavedState&) = delete;

 private:
  static void Set(GLenum cap, GLboolean on) { on ? glEnable(cap) : glDisable(cap); }
  GLboolean depth_, cull_, blend_, scissor_, srgb_, depthMask_ = GL_TRUE;
  GLint srcRgb_ = 0, dstRgb_ = 0, srcAlpha_ = 0, dstAlpha_ = 0;
  GLint viewport_[4] = {};
  GLint program_ = 0, vao_ = 0, buffer_ = 0, activeTexture_ = 0, texture_ = 0;
};

// The record is also the stride, 144 bytes. A member added to HudQuad needs a matching attribute
// in the constructor and the shader.
static_assert(sizeof(HudQuad) == 36 * sizeof(float), "the shader reads nine vec4 per quad");

// One vec4 of the quad record, advancing once per instance.
void Attribute(GLuint index, std::size_t offset) {
  glEnableVertexAttribArray(index);
  // With a buffer bound to GL_ARRAY_BUFFER the pointer argument is a byte offset. The call stores
  // that buffer in the bound vertex array, so both must be bound beforehand.
  glVertexAttribPointer(index, 4, GL_FLOAT, GL_FALSE, sizeof(HudQuad), reinterpret_cast<const void*>(offset));
  glVertexAttribDivisor(index, 1);
}

}  // namespace

HudRenderer::HudRenderer()
    : atlas_(std::make_unique<GlyphAtlas>(std::string(FRESHSTAND_FONT_DIR) + "/DejaVuSans-Bold.ttf")) {
  std::string error;
  program_ = BuildProgram("HUD", kHudVertexShader, kHudFragmentShader, error);
  if (!program_) {
    Log::Error(error);
    // Leaves program_ at 0, so ready() is false and Draw returns before touching the vertex array,
    // which was not made.
    return;
  }
  screenUniform_ = glGetUniformLocation(program_, "uScreen");
  atlasUniform_ = glGetUniformLocation(program_, "uAtlas");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  GLint previousVao = 0;
  glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &previousVao);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Locations 0 to 8 must match the layout numbers in the HUD vertex shader. Each reads four
  // floats from its offset, so uvMin, for one, also brings in the two floats after it.
  Attribute(0, offsetof(HudQuad, rect));
  Attribute(1, offsetof(HudQuad, shape));
  Attribute(2, offsetof(HudQuad, uvMin));
  Attribute(3, offsetof(HudQuad, fillRect));
  Attribute(4, offsetof(HudQuad, colour));
  Attribute(5, offsetof(HudQuad, borderColour));
  Attribute(6, offsetof(HudQuad, shapeParams));
  Attribute(7, offsetof(HudQuad, fill));
  Attribute(8, offsetof(HudQuad, turn));
  glBindVertexArray(static_cast<GLuint>(previousVao));
}

HudRenderer::~HudRenderer() {
  // The atlas is a member and goes after this body, deleting its texture, so the GL context must
  // stay current until destruction ends.
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (program_) glDeleteProgram(program_);
}

void HudRenderer::Draw(Hud& hud, glm::ivec2 framebufferSize) {
  if (!ready() || framebufferSize.x <= 0 || framebufferSize.y <= 0) return;
  // Must precede the build, which turns the laid-out HUD into quads.
  hud.Layout(framebufferSize);
  // A build during which the atlas filled up and was cleared refers to
  // glyphs that are gone: build once more from the fresh atlas.
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Sampled before each build; a different value afterwards means a clear happened midway. Two
    // attempts are the limit, so a HUD that needs more glyphs than the texture holds cannot loop
    // forever.
    const std::uint64_t generation = atlas_->generation();
    batch_.Clear();
    HudBatchBuilder(*atlas_, batch_).Build(hud);
    if (atlas_->generation() == generation) break;
  }
  // Leaves before SavedState, sparing an empty HUD the state queries.
  if (batch_.quads.empty()) return;

  // Must come after the build, whose glyph uploads bind textures, and before the first state
  // change below.
  SavedState saved;
  glViewport(0, 0, framebufferSize.x, framebufferSize.y);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_FRAMEBUFFER_SRGB);  // HUD colours are sRGB values, written as they are
  glEnable(GL_BLEND);
  // Colours arrive multiplied by alpha: 0.8 at alpha 0.5 comes as 0.4, and over 0.2 gives 0.4 +
  // 0.2 * 0.5 = 0.5.
  glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // premultiplied

  glUseProgram(program_);
  glUniform2f(screenUniform_, static_cast<float>(framebufferSize.x), static_cast<float>(framebufferSize.y));
  glUniform1i(atlasUniform_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas_->texture());
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Orphan and refill: the driver hands out fresh storage instead of waiting for the last frame.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.quads.size() * sizeof(HudQuad)),
               batch_.quads.data(), GL_STREAM_DRAW);
  // Four vertices make each quad's strip, with corners taken from gl_VertexID. Instances blend in
  // batch order and depth testing is off, so later quads cover earlier ones.
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(batch_.quads.size()));
}

}  // namespace freshstand::render
