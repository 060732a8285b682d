/*
 * Draws a world with OpenGL in a fixed order of passes: sky, opaque meshes, floor shadows,
 * transparent meshes, then quads with and without depth. Init compiles the programs and uploads
 * meshes and atlas once; after that BuildFrame fills frame_ and Submit turns it into draw calls,
 * streaming the instance data. The passes share GL state, so each one depends on what the previous
 * left set, and moving one means checking blend, depth and culling again. A current GL context is
 * needed throughout, including in the destructor.
 */
#include "render/renderer.hpp"

#include <algorithm>
#include <cstddef>

#include "platform/world/world.hpp"
#include "render/gl/gl_program.hpp"
#include "render/gl/shaders.hpp"

namespace freshstand::render {

namespace {
// Gives -1 for a name the linked program does not use, and the glUniform calls silently ignore
// that location.
GLint Uniform(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

// glUniform calls write to the program in use, not to the one passed here, so glUseProgram must
// have selected the same program first.
void SetMat4(GLuint program, const char* name, const glm::mat4& m) {
  glUniformMatrix4fv(Uniform(program, name), 1, GL_FALSE, &m[0][0]);
}
void SetVec3(GLuint program, const char* name, const glm::vec3& v) {
  glUniform3f(Uniform(program, name), v.x, v.y, v.z);
}

const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Grows a streaming buffer to hold `bytes`, orphaning the old storage either way.
void Stream(GLenum target, GLuint buffer, std::size_t& capacity, std::size_t bytes, const void* data) {
  glBindBuffer(target, buffer);
  // Growing by half again avoids a resize for each small increase: 1000 bytes reserve 1500, and a
  // later 1400 fits. Capacity never shrinks, and it belongs to one buffer, so callers keep one
  // counter per buffer.
  if (bytes > capacity) capacity = bytes + bytes / 2;
  glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}
}  // namespace

std::unique_ptr<Renderer> Renderer::Create(std::string& error, std::string* fontWarning) {
  RendererAssets assets = RendererAssets::Build();
  // The warning is copied out before the assets are moved into the next call.
  if (fontWarning) *fontWarning = assets.fontWarning;
  return Create(std::move(assets), error);
}

std::unique_ptr<Renderer> Renderer::Create(RendererAssets assets, std::string& error) {
  std::unique_ptr<Renderer> r(new Renderer());
  if (!r->Init(std::move(assets), error)) return nullptr;
  return r;
}

Renderer::~Renderer() {
  for (GLuint p : {modelProgram_, shadowProgram_, quadProgram_, skyProgram_}) {
    if (p) glDeleteProgram(p);
  }
  // After a failed Init some of these names were never generated. Deleting relies on those being
  // 0, which GL skips.
  const GLuint buffers[] = {meshVbo_, meshIbo_, instanceVbo_, shadowVbo_, quadVbo_};
  glDeleteBuffers(5, buffers);
  const GLuint arrays[] = {meshVao_, shadowVao_, quadVao_, skyVao_};
  glDeleteVertexArrays(4, arrays);
  if (atlasTexture_) glDeleteTextures(1, &atlasTexture_);
}

bool Renderer::Init(RendererAssets assets, std::string& error) {
  library_ = std::move(assets.library);
  atlas_ = std::move(assets.atlas);
  atlasMips_ = std::move(assets.atlasMips);
  atlasMipsVersion_ = assets.mipsVersion;
  // Must follow the moves above, as the builder is given the renderer's own library and atlas.
  builder_ = std::make_unique<FrameBuilder>(*library_, *atlas_);

  modelProgram_ = BuildProgram("model", shaders::kModelVertex, shaders::kModelFragment, error);
  if (modelProgram_)
    shadowProgram_ = BuildProgram("shadow", shaders::kShadowVertex, shaders::kShadowFragment, error);
  if (shadowProgram_)
    quadProgram_ = BuildProgram("quad", shaders::kQuadVertex, shaders::kQuadFragment, error);
  if (quadProgram_) skyProgram_ = BuildProgram("sky", shaders::kSkyVertex, shaders::kSkyFragment, error);
  // Each program is built only if the one before it succeeded, so this one test covers all four
  // and error keeps the first failure.
  if (!skyProgram_) return false;

  glGenVertexArrays(1, &meshVao_);
  glGenVertexArrays(1, &shadowVao_);
  glGenVertexArrays(1, &quadVao_);
  glGenVertexArrays(1, &skyVao_);
  glGenBuffers(1, &meshVbo_);
  glGenBuffers(1, &meshIbo_);
  glGenBuffers(1, &instanceVbo_);
  glGenBuffers(1, &shadowVbo_);
  glGenBuffers(1, &quadVbo_);
  UploadMeshes();

  // Shadow and quad instances: one attribute set each, advancing per instance.
  glBindVertexArray(shadowVao_);
  // glVertexAttribPointer records the buffer bound at that moment in the vertex array. Stream
  // later replaces the storage but keeps the buffer name, so these pointers need no update.
  glBindBuffer(GL_ARRAY_BUFFER, shadowVbo_);
  for (GLuint i = 0; i < 2; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, 4, GL_FLOAT, GL_FALSE, sizeof(ShadowInstance), Offset(i * sizeof(glm::vec4)));
    glVertexAttribDivisor(i, 1);
  }
  glBindVertexArray(quadVao_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  // The shader sees a quad as five consecutive vec4s, so the fields of QuadInstance must keep that
  // size and order.
  for (GLuint i = 0; i < 5; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, 4, GL_FLOAT, GL_FALSE, sizeof(QuadInstance), Offset(i * sizeof(glm::vec4)));
    glVertexAttribDivisor(i, 1);
  }
  glBindVertexArray(0);

  glGenTextures(1, &atlasTexture_);
  UploadAtlas();
  // GL holds an error until it is read, so one check here catches a failure in the uploads above.
  const GLenum status = glGetError();
  if (status != GL_NO_ERROR) {
    error = "OpenGL reported error " + std::to_string(status) + " while setting up the renderer";
    return false;
  }
  return true;
}

void Renderer::UploadMeshes() {
  std::vector<Vertex> vertices;
  std::vector<std::uint16_t> indices;
  for (const Mesh& m : library_->meshes()) {
    // Ranges are stored in mesh order, so a MeshId indexes them directly. They are taken before
    // appending: after a first mesh of 100 vertices and 300 indices, the second has base vertex
    // 100 and a byte offset of 600. Indices stay relative to their own mesh, so 16 bits suffice
    // however large the shared buffer grows.
    ranges_.push_back({static_cast<GLint>(vertices.size()), static_cast<GLsizei>(m.indices.size()),
                       indices.size() * sizeof(std::uint16_t)});
    vertices.insert(vertices.end(), m.vertices.begin(), m.vertices.end());
    indices.insert(indices.end(), m.indices.begin(), m.indices.end());
  }
  glBindVertexArray(meshVao_);
  glBindBuffer(GL_ARRAY_BUFFER, meshVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  // Normalised signed bytes: 127 arrives in the shader as 1.0.
  glVertexAttribPointer(1, 3, GL_BYTE, GL_TRUE, sizeof(Vertex), Offset(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), Offset(offsetof(Vertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, aux)));
  // The index buffer binding is part of the vertex array's state, so it has to happen while
  // meshVao_ is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, meshIbo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
               indices.data(), GL_STATIC_DRAW);
  // Instance attributes 4..13 are pointed at each batch's slice when drawing.
  for (GLuint i = 4; i <= 13; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribDivisor(i, 1);
  }
  glBindVertexArray(0);
}

void Renderer::UploadAtlas() {
  // The atlas is uploaded once: its CPU copy goes afterwards.
  if (atlas_->released()) return;
  // The ready-made mip levels are used only if they were made from the atlas's current version.
  if (atlasMipsVersion_ != atlas_->version()) atlasMips_ = atlas_->MipChain();
  // The full-size image is not in atlasMips_, hence the extra level here and the level - 1 when
  // reading below.
  const GLsizei levels = static_cast<GLsizei>(atlasMips_.size() + 1);
  // Immutable storage where the driver has it: allocated once, with no
  // second copy of the image while the levels come in.
  const bool immutable = epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_texture_storage");
  glBindTexture(GL_TEXTURE_2D, atlasTexture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  if (immutable) glTexStorage2D(GL_TEXTURE_2D, levels, GL_RGBA8, Atlas::kWidth, Atlas::kHeight);
  int w = Atlas::kWidth, h = Atlas::kHeight;
  for (GLint level = 0; level < levels; ++level) {
    const void* data = level == 0 ? atlas_->pixels().data() : atlasMips_[level - 1].data();
    if (immutable) {
      glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, data);
    } else {
      glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
    }
    // Each side halves but stops at 1, as GL requires of mip sizes: 4 by 1 is followed by 2 by 1.
    w = std::max(w / 2, 1);
    h = std::max(h / 2, 1);
  }
  // Without this limit GL expects levels down to 1 by 1, and a shorter chain in mutable storage
  // would make the texture incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  atlasVersion_ = atlas_->version();
  // The image and its levels live on in the driver; the CPU copies go.
  atlasMips_ = {};
  atlasMipsVersion_ = -1;
  // Comes last because the upload loop reads these pixels; GL has taken its own copy once the
  // upload calls return.
  atlas_->ReleasePixels();
}

void Renderer::Render(const World& world, glm::ivec2 viewport) {
  BuildFrame(world, viewport);
  Submit(viewport);
}

void Renderer::BuildFrame(const World& world, glm::ivec2 viewport) {
  builder_->Build(world, viewport, frame_);
}

void Renderer::Submit(glm::ivec2 viewport) {
  drawCalls_ = 0;
  if (atlas_->version() != atlasVersion_) UploadAtlas();
  glViewport(0, 0, viewport.x, viewport.y);
  const glm::vec4 bg = frame_.camera.background;
  glClearColor(bg.x, bg.y, bg.z, 1.f);
  // glClear obeys the depth mask, so depth writes must be on or the old depth values would stay.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Without a camera the frame is just the cleared background.
  if (!frame_.hasCamera) {
    frame_.stats.drawCalls = 0;
    return;
  }
  DrawSky();

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Meshes wind counter-clockwise seen from outside in the game's left-handed world,
  // which the view and projection turn into clockwise on screen.
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  // One upload serves both mesh passes; each batch later picks its slice of this buffer.
  Stream(GL_ARRAY_BUFFER, instanceVbo_, instanceCapacity_, frame_.instances.size() * sizeof(InstanceData),
         frame_.instances.data());
  glUseProgram(modelProgram_);
  SetMat4(modelProgram_, "uViewProjection", frame_.camera.projection * frame_.camera.view);
  SetVec3(modelProgram_, "uSunDirection", glm::normalize(lighting_.sunDirection));
  SetVec3(modelProgram_, "uSunColour", lighting_.sunColour);
  SetVec3(modelProgram_, "uSkyColour", lighting_.skyColour);
  SetVec3(modelProgram_, "uGroundColour", lighting_.groundColour);
  SetVec3(modelProgram_, "uViewDirection", frame_.camera.forward);
  glUniform1f(Uniform(modelProgram_, "uRim"), lighting_.rim);
  glUniform1f(Uniform(modelProgram_, "uContactDepth"), lighting_.contactDepth);
  // Opaque meshes go first to fill the depth buffer that later passes test against.
  DrawBatches(Material::kOpaque);

  glDisable(GL_CULL_FACE);
  // Shadows multiply what is already on screen, so they need the opaque colours in place, and they
  // come before transparent meshes so as not to darken those.
  DrawShadows();

  glEnable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Transparent surfaces are still hidden by opaque ones, but do not write depth and so cannot cut
  // out others drawn after them. DrawShadows leaves blending off and depth writes on, which is why
  // both are set again.
  glDepthMask(GL_FALSE);
  // Uniform values stay with their program, so the camera and light set for the opaque pass still
  // hold.
  glUseProgram(modelProgram_);
  DrawBatches(Material::kTransparent);

  glDisable(GL_CULL_FACE);
  // The source colour is added unscaled, which is the blend for colours already multiplied by
  // their alpha.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  DrawQuads(frame_.depthQuads, true);
  // Overlay quads skip the depth test and come last, so they land on top of the scene.
  DrawQuads(frame_.overlayQuads, false);

  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
  glUseProgram(0);
  frame_.stats.drawCalls = drawCalls_;
}

void Renderer::DrawSky() {
  const glm::vec3 bg(frame_.camera.background);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glUseProgram(skyProgram_);
  // The top is a quarter of the way to white: a channel of 0.4 becomes 0.55.
  SetVec3(skyProgram_, "uTop", glm::mix(bg, glm::vec3(1.f), 0.25f));
  SetVec3(skyProgram_, "uBottom", bg);
  glBindVertexArray(skyVao_);
  // The sky's vertex array has no attributes, so the vertex shader must derive its three corners
  // from the vertex number. With the depth test off nothing is written to depth either.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++drawCalls_;
}

void Renderer::DrawBatches(Material material) {
  glBindVertexArray(meshVao_);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  for (const Batch& b : frame_.batches) {
    if (b.material != material) continue;
    // This draw call has no parameter for a first instance, so the attribute pointers are moved
    // instead: a batch with first 10 starts 10 instances into the buffer.
    const std::size_t base = static_cast<std::size_t>(b.first) * sizeof(InstanceData);
    // A mat4 attribute takes four slots, one per column, here 4 to 7.
    for (GLuint c = 0; c < 4; ++c) {
      glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                            Offset(base + offsetof(InstanceData, model) + c * sizeof(glm::vec4)));
    }
    for (GLuint a = 0; a < 4; ++a) {
      glVertexAttribPointer(8 + a, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(InstanceData),
                            Offset(base + offsetof(InstanceData, accent) + a * 4));
    }
    glVertexAttribPointer(12, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(InstanceData),
                          Offset(base + offsetof(InstanceData, tint)));
    glVertexAttribPointer(13, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          Offset(base + offsetof(InstanceData, params)));
    // The mesh id is used unchecked, so a batch must not carry kNoMesh.
    const MeshRange& r = ranges_[b.mesh];
    glDrawElementsInstancedBaseVertex(GL_TRIANGLES, r.indexCount, GL_UNSIGNED_SHORT, Offset(r.indexOffset),
                                      static_cast<GLsizei>(b.count), r.baseVertex);
    ++drawCalls_;
  }
}

void Renderer::DrawShadows() {
  if (frame_.shadows.empty()) return;
  Stream(GL_ARRAY_BUFFER, shadowVbo_, shadowCapacity_, frame_.shadows.size() * sizeof(ShadowInstance),
         frame_.shadows.data());
  glEnable(GL_BLEND);
  glBlendFunc(GL_DST_COLOR, GL_ZERO);  // multiply onto the floor
  // Shadows test depth without writing it, so overlapping ones all take effect.
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pulls the shadow slightly towards the viewer in depth, so it does not flicker against the
  // floor it lies on.
  glPolygonOffset(-1.f, -1.f);
  glUseProgram(shadowProgram_);
  SetMat4(shadowProgram_, "uViewProjection", frame_.camera.projection * frame_.camera.view);
  const glm::vec3 away = -glm::normalize(lighting_.sunDirection);
  // Shifts shadows opposite to the sun direction by at most 0.2. With the sun straight overhead
  // the shift is zero; at 45 degrees it is about 0.14.
  glUniform2f(Uniform(shadowProgram_, "uOffset"), away.x * 0.2f, away.z * 0.2f);
  glUniform1f(Uniform(shadowProgram_, "uSoftness"), lighting_.shadowSoftness);
  SetVec3(shadowProgram_, "uShadowColour", lighting_.shadowColour);
  glBindVertexArray(shadowVao_);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(frame_.shadows.size()));
  ++drawCalls_;
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void Renderer::DrawQuads(const std::vector<QuadInstance>& quads, bool depthTested) {
  if (quads.empty()) return;
  // Both quad passes of a frame share this buffer. Fresh storage on each call lets the second
  // upload leave the first draw's data intact.
  Stream(GL_ARRAY_BUFFER, quadVbo_, quadCapacity_, quads.size() * sizeof(QuadInstance), quads.data());
  if (depthTested) {
    glEnable(GL_DEPTH_TEST);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glUseProgram(quadProgram_);
  const FrameCamera& c = frame_.camera;
  SetMat4(quadProgram_, "uViewProjection", c.projection * c.view);
  SetVec3(quadProgram_, "uCameraRight", c.right);
  SetVec3(quadProgram_, "uCameraUp", c.up);
  // The camera's axes laid flat on the floor. Looking straight down, forward has no horizontal
  // part, so the camera's up takes its place; the fixed axes are the last resort. The length tests
  // keep normalize from dividing by zero.
  glm::vec3 groundRight(c.right.x, 0.f, c.right.z), groundUp(c.forward.x, 0.f, c.forward.z);
  if (glm::length(groundRight) < 1e-4f) groundRight = {1, 0, 0};
  if (glm::length(groundUp) < 1e-4f) groundUp = glm::vec3(c.up.x, 0.f, c.up.z);
  if (glm::length(groundUp) < 1e-4f) groundUp = {0, 0, 1};
  SetVec3(quadProgram_, "uGroundRight", glm::normalize(groundRight));
  SetVec3(quadProgram_, "uGroundUp", glm::normalize(groundUp));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlasTexture_);
  glUniform1i(Uniform(quadProgram_, "uAtlas"), 0);
  glBindVertexArray(quadVao_);
  // A four-vertex strip is drawn per quad, in list order, so later quads blend over earlier ones.
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(quads.size()));
  ++drawCalls_;
}

std::vector<std::uint8_t> Renderer::ReadPixels(glm::ivec2 size) {
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(size.x) * size.y * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  // GL rows run bottom-up; images run top-down.
  const std::size_t stride = static_cast<std::size_t>(size.x) * 4;
  std::vector<std::uint8_t> out(rows.size());
  for (int y = 0; y < size.y; ++y) {
    // Row y lands in row height - 1 - y: with three rows, 0 goes to 2, 1 stays and 2 goes to 0.
    std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>(y * stride), stride,
                out.begin() + static_cast<std::ptrdiff_t>((size.y - 1 - y) * stride));
  }
  return out;
}

}  // namespace freshstand::render
