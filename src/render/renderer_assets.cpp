#include "render/renderer_assets.hpp"

#include <SDL.h>

#ifndef FRESHSTAND_FONT_DIR
#define FRESHSTAND_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace freshstand::render {

namespace {
// World texts use the bold face: it stays readable small and outlined.
constexpr const char* kWorldFont = FRESHSTAND_FONT_DIR "/DejaVuSans-Bold.ttf";
}  // namespace

RendererAssets RendererAssets::Build() {
  RendererAssets a;
  a.library = std::make_unique<ModelLibrary>();
  a.atlas = std::make_unique<Atlas>();
  PaintSprites(*a.atlas);
  std::string fontError;
  if (!LoadGlyphs(*a.atlas, kWorldFont, fontError)) a.fontWarning = fontError;
  a.atlasMips = a.atlas->MipChain();
  a.mipsVersion = a.atlas->version();
  return a;
}

std::future<RendererAssets> RendererAssets::BuildInBackground() {
  return std::async(std::launch::async, [] {
    RendererAssets assets = Build();
    // The font renderer keeps SDL's per-thread error state; a thread SDL did
    // not start must free it itself.
    SDL_TLSCleanup();
    return assets;
  });
}

}  // namespace freshstand::render
