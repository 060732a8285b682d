/*
 * Turns font glyphs into texture rectangles on demand. Glyph looks in the cache and otherwise has
 * Render draw the glyph with SDL_ttf, trim it, reserve a place through Pack and upload its alpha.
 * An outlined glyph first fetches its plain version, so Render and Glyph call each other one level
 * deep. A full texture empties the cache and raises the generation, which makes rectangles handed
 * out earlier invalid.
 */
#include "render/hud/glyph_atlas.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/log/log.hpp"

namespace freshstand::render {

namespace {
// Empty texels around each glyph so linear filtering never reads a neighbour.
constexpr int kPadding = 2;
// Alpha at or below this counts as empty when trimming a glyph's bitmap.
constexpr Uint8 kTrimAlpha = 0;
// Sizes beyond this are refused: a stray huge value must not fill the atlas.
constexpr int kLargestPixelSize = 512;
}  // namespace

// Either failure leaves fontData_ empty, which is what ok() tests. The texture is made regardless,
// so texture() still gives a valid name to bind.
GlyphAtlas::GlyphAtlas(const std::string& fontPath) {
  std::ifstream in(fontPath, std::ios::binary);
  if (in) fontData_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (fontData_.empty()) {
    Log::Error(fontPath + ": cannot be read; HUD texts will not show");
  }
  if (TTF_Init() == 0) {
    ttfStarted_ = true;
  } else {
    Log::Error(std::string("SDL_ttf: ") + TTF_GetError() + "; HUD texts will not show");
    fontData_.clear();
  }
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Passing null would leave the texels undefined; zeros make the padding start out empty.
  const std::vector<unsigned char> blank(static_cast<std::size_t>(kTextureSize) * kTextureSize, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kTextureSize, kTextureSize, 0, GL_RED, GL_UNSIGNED_BYTE,
               blank.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GlyphAtlas::~GlyphAtlas() {
  // Fonts must close before TTF_Quit, and while fontData_, which they read from, still exists.
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
  fonts_.clear();
  if (ttfStarted_) TTF_Quit();
  if (texture_) glDeleteTextures(1, &texture_);
}

TTF_Font* GlyphAtlas::FontFor(int pixelSize, int outline) {
  if (!ok() || pixelSize <= 0 || pixelSize > kLargestPixelSize) return nullptr;
  // The outline width is a setting of the font object, so each size and outline pair needs its
  // own.
  const auto key = std::make_pair(pixelSize, outline);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  // SDL reads this memory in place, so fontData_ must outlive the fonts opened on it.
  SDL_RWops* rw = SDL_RWFromConstMem(fontData_.data(), static_cast<int>(fontData_.size()));
  TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
  if (!font) {
    Log::Error(std::string("SDL_ttf: cannot open the HUD font at ") + std::to_string(pixelSize) +
               " px: " + TTF_GetError());
    // Makes ok() false, so later requests return null early and the error is logged once.
    fontData_.clear();
    return nullptr;
  }
  if (outline > 0) TTF_SetFontOutline(font, outline);
  fonts_[key] = font;
  return font;
}

FontInfo GlyphAtlas::Font(int pixelSize) {
  TTF_Font* font = FontFor(pixelSize, 0);
  if (!font) return {0.8f * pixelSize, 1.17f * pixelSize, 1.17f * pixelSize};
  return {static_cast<float>(TTF_FontAscent(font)), static_cast<float>(TTF_FontHeight(font)),
          static_cast<float>(TTF_FontLineSkip(font))};
}

std::optional<GlyphInfo> GlyphAtlas::Glyph(char32_t codePoint, int pixelSize, int outlinePixels) {
  const Key key{codePoint, pixelSize, std::max(outlinePixels, 0)};
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  std::optional<GlyphInfo> glyph = Render(key);
  // Failures are cached too, so a missing character is not tried every frame. The entry is stored
  // only after Render returns, because Render may add entries or clear the map, which would
  // invalidate an iterator taken earlier.
  glyphs_[key] = glyph;
  return glyph;
}

std::optional<GlyphInfo> GlyphAtlas::Render(const Key& key) {
  TTF_Font* font = FontFor(key.pixelSize, key.outline);
  if (!font || !TTF_GlyphIsProvided32(font, static_cast<Uint32>(key.codePoint))) return std::nullopt;
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (TTF_GlyphMetrics32(font, static_cast<Uint32>(key.codePoint), &minx, &maxx, &miny, &maxy, &advance) !=
      0) {
    return std::nullopt;
  }
  // An outlined glyph is placed centred on its plain one, which sets the advance.
  std::optional<GlyphInfo> plain;
  if (key.outline > 0) {
    plain = Glyph(key.codePoint, key.pixelSize, 0);
    if (!plain) return std::nullopt;
  }

  GlyphInfo info;
  info.advance = plain ? plain->advance : static_cast<float>(advance);
  SDL_Surface* rendered =
      TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(key.codePoint), {255, 255, 255, 255});
  if (!rendered) return info;  // a blank: advance only
  SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(rendered);
  if (!surface) return info;

  // Trim to the inked texels.
  int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
  const auto alphaAt = [surface](int x, int y) {
    // Pitch counts bytes and may exceed the row's width, so rows are stepped in bytes before the
    // cast.
    const auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
    return static_cast<Uint8>(row[x] >> 24);
  };
  for (int y = 0; y < surface->h; ++y) {
    for (int x = 0; x < surface->w; ++x) {
      if (alphaAt(x, y) > kTrimAlpha) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
    }
  }
  // x1 is still -1 when no texel had ink, as with a space; the advance alone is kept.
  if (x1 < x0) {
    SDL_FreeSurface(surface);
    return info;
  }
  const int w = x1 - x0 + 1, h = y1 - y0 + 1;
  int ax = 0, ay = 0;
  if (!Pack(w, h, ax, ay)) {
    // Full: start over; glyphs already handed out this frame are stale, which
    // generation() reports, and the caller builds again.
    Clear();
    // On an empty texture this fails only for a glyph that with its padding exceeds a side. The
    // local copy in plain survives the clear.
    if (!Pack(w, h, ax, ay)) {
      SDL_FreeSurface(surface);
      return std::nullopt;
    }
  }
  std::vector<unsigned char> alpha(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) alpha[static_cast<std::size_t>(y) * w + x] = alphaAt(x0 + x, y0 + y);
  }
  SDL_FreeSurface(surface);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // Rows are packed bytes. With the default alignment of 4, a glyph 5 wide would be read in steps
  // of 8.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, ax, ay, w, h, GL_RED, GL_UNSIGNED_BYTE, alpha.data());

  info.size = {static_cast<float>(w), static_cast<float>(h)};
  if (plain) {
    // Centres the two boxes on each other: a plain glyph 10 wide at offset 2 puts a 14 wide
    // outlined one at 2 + (10 - 14) / 2 = 0. Rounding keeps texels on whole pixels.
    info.offset = glm::round(plain->offset + (plain->size - info.size) * 0.5f);
  } else {
    // The surface's left edge is the pen, or left of it by a negative bearing;
    // its top is the top of the line.
    info.offset = {static_cast<float>(std::min(minx, 0) + x0), static_cast<float>(y0)};
  }
  const float texel = 1.f / static_cast<float>(kTextureSize);
  info.uvMin = glm::vec2(static_cast<float>(ax), static_cast<float>(ay)) * texel;
  info.uvMax = glm::vec2(static_cast<float>(ax + w), static_cast<float>(ay + h)) * texel;
  return info;
}

bool GlyphAtlas::Pack(int w, int h, int& x, int& y) {
  // Cells fill shelves from left to right, each shelf as tall as its tallest cell. A 10 by 12
  // glyph takes a 12 by 14 cell; the first lands at (1, 1) and the next cell starts at x = 12.
  // Half the padding on each side leaves two texels between neighbours.
  const int cellW = w + kPadding, cellH = h + kPadding;
  if (cellW > kTextureSize || cellH > kTextureSize) return false;
  if (shelfX_ + cellW > kTextureSize) {  // next shelf
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + cellH > kTextureSize) return false;
  x = shelfX_ + kPadding / 2;
  y = shelfY_ + kPadding / 2;
  shelfX_ += cellW;
  shelfHeight_ = std::max(shelfHeight_, cellH);
  return true;
}

void GlyphAtlas::Clear() {
  Log::Info("HUD glyph atlas full: cleared");
  // Only placements are dropped; the open fonts stay and serve the refill.
  glyphs_.clear();
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  ++generation_;
  // Old texels stay until overwritten; nothing refers to them any more.
}

}  // namespace freshstand::render
