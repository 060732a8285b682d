#pragma once
// Draws a world with OpenGL 3.3: model instances batched by (mesh, material)
// with one instanced draw call per batch, ground shadows in one call, and all
// sprites, particles and texts from one atlas in at most two calls. It only
// reads the world. Needs a current GL context on the calling thread.

#include <epoxy/gl.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "render/atlas/atlas.hpp"
#include "render/models/model_library.hpp"
#include "render/renderer_assets.hpp"
#include "render/scene/frame.hpp"
#include "render/scene/frame_builder.hpp"

namespace freshstand {
class World;
}

namespace freshstand::render {

// The look of the light; tuned for the cheerful daylight of the shop.
struct Lighting {
  // From the upper left of the screen and a little behind the viewer: tops
  // brightest, fronts lit, right-hand sides in soft shade.
  glm::vec3 sunDirection = glm::normalize(glm::vec3(-0.5f, 1.f, -0.35f));  // towards the sun
  // Linear; tops come out near 1, fronts near 0.75, the shaded side near 0.45.
  glm::vec3 sunColour{0.92f, 0.88f, 0.80f};
  glm::vec3 skyColour{0.20f, 0.23f, 0.29f};
  glm::vec3 groundColour{0.14f, 0.12f, 0.10f};
  float rim = 0.10f;
  float contactDepth = 0.7f;                    // brightness left at the very floor line
  glm::vec3 shadowColour{0.50f, 0.47f, 0.66f};  // multiplied onto the floor
  float shadowSoftness = 0.2f;                  // world units of blur at the shadow's edge
};

class Renderer {
 public:
  // Builds the model library and the atlas and uploads them. The font is
  // optional: without it world texts are not drawn (the message says why).
  static std::unique_ptr<Renderer> Create(std::string& error, std::string* fontWarning = nullptr);
  // The same from assets built beforehand (see RendererAssets::BuildInBackground).
  static std::unique_ptr<Renderer> Create(RendererAssets assets, std::string& error);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Builds the frame and draws it into the bound framebuffer (viewport pixels).
  void Render(const World& world, glm::ivec2 viewport);
  // The two halves of Render: the CPU work, and the GL submission of the built frame.
  void BuildFrame(const World& world, glm::ivec2 viewport);
  void Submit(glm::ivec2 viewport);

  const RenderStats& stats() const { return frame_.stats; }
  const FrameData& frame() const { return frame_; }
  const ModelLibrary& library() const { return *library_; }
  Lighting& lighting() { return lighting_; }

  // RGBA rows from the top of the bound read framebuffer.
  static std::vector<std::uint8_t> ReadPixels(glm::ivec2 size);

 private:
  Renderer() = default;
  bool Init(RendererAssets assets, std::string& error);
  void UploadMeshes();
  void UploadAtlas();
  void DrawSky();
  void DrawBatches(Material material);
  void DrawShadows();
  void DrawQuads(const std::vector<QuadInstance>& quads, bool depthTested);

  std::unique_ptr<ModelLibrary> library_;
  std::unique_ptr<Atlas> atlas_;
  std::unique_ptr<FrameBuilder> builder_;
  FrameData frame_;
  Lighting lighting_;

  struct MeshRange {
    GLint baseVertex;
    GLsizei indexCount;
    std::uintptr_t indexOffset;  // bytes
  };
  std::vector<MeshRange> ranges_;
  GLuint modelProgram_ = 0, shadowProgram_ = 0, quadProgram_ = 0, skyProgram_ = 0;
  GLuint meshVao_ = 0, meshVbo_ = 0, meshIbo_ = 0, instanceVbo_ = 0;
  GLuint shadowVao_ = 0, shadowVbo_ = 0;
  GLuint quadVao_ = 0, quadVbo_ = 0;
  GLuint skyVao_ = 0;
  GLuint atlasTexture_ = 0;
  int atlasVersion_ = -1;
  std::vector<std::vector<std::uint8_t>> atlasMips_;  // made ahead for atlasMipsVersion_
  int atlasMipsVersion_ = -1;
  std::size_t instanceCapacity_ = 0, shadowCapacity_ = 0, quadCapacity_ = 0;
  int drawCalls_ = 0;
};

}  // namespace freshstand::render
