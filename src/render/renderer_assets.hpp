#pragma once
// What the renderer needs before it can draw, built on the CPU only: the
// model meshes, the sprite and glyph atlas and its mipmaps. None of it needs a
// GL context, so the window builds it on a second thread while the window
// and the context are made.

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "render/atlas/atlas.hpp"
#include "render/models/model_library.hpp"

namespace freshstand::render {

struct RendererAssets {
  std::unique_ptr<ModelLibrary> library;
  std::unique_ptr<Atlas> atlas;
  // The atlas's levels below the full image, made for `mipsVersion` of it.
  std::vector<std::vector<std::uint8_t>> atlasMips;
  int mipsVersion = -1;
  // Set when the world font could not be read: world texts are then not drawn.
  std::string fontWarning;

  static RendererAssets Build();
  static std::future<RendererAssets> BuildInBackground();
};

}  // namespace freshstand::render
