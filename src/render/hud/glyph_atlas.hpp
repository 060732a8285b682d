#pragma once
// Glyphs of the HUD font (DejaVu Sans Bold: round and chunky), rendered by
// SDL2_ttf at each pixel size and outline width on first use and packed into
// one single-channel GL texture. When the texture is full it is cleared and
// refilled from what the next frames ask for; generation() tells a batch that
// was being built across a clear to build again.

#include <epoxy/gl.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/hud/hud_batch.hpp"

typedef struct _TTF_Font TTF_Font;

namespace freshstand::render {

class GlyphAtlas final : public GlyphSource {
 public:
  static constexpr int kTextureSize = 2048;  // texels per side: room for a few dozen sizes of Latin text

  // Needs a current GL context. A missing or broken font file logs one line;
  // the atlas then has no glyphs and texts draw as nothing.
  explicit GlyphAtlas(const std::string& fontPath);
  ~GlyphAtlas() override;
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  bool ok() const { return !fontData_.empty(); }
  GLuint texture() const { return texture_; }
  std::uint64_t generation() const { return generation_; }

  FontInfo Font(int pixelSize) override;
  std::optional<GlyphInfo> Glyph(char32_t codePoint, int pixelSize, int outlinePixels) override;

 private:
  struct Key {
    char32_t codePoint;
    int pixelSize;
    int outline;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      return (static_cast<std::size_t>(k.codePoint) * 1000003u) ^
             (static_cast<std::size_t>(k.pixelSize) << 8) ^ static_cast<std::size_t>(k.outline);
    }
  };
  TTF_Font* FontFor(int pixelSize, int outline);
  std::optional<GlyphInfo> Render(const Key& key);
  // Reserves a w×h cell; false when the texture is full.
  bool Pack(int w, int h, int& x, int& y);
  void Clear();

  std::vector<unsigned char> fontData_;
  std::map<std::pair<int, int>, TTF_Font*> fonts_;
  std::unordered_map<Key, std::optional<GlyphInfo>, KeyHash> glyphs_;
  GLuint texture_ = 0;
  int shelfX_ = 0;
  int shelfY_ = 0;
  int shelfHeight_ = 0;
  std::uint64_t generation_ = 0;
  bool ttfStarted_ = false;
};

}  // namespace freshstand::render
