#pragma once
// One RGBA texture holding every sprite and every glyph of the world text, so
// that all camera-facing quads of a frame draw from a single texture. Built on
// the CPU (premultiplied alpha); the renderer uploads it when `version` moves.
//
// Glyph texels keep the fill coverage in red and the outline coverage in green,
// so the shader can colour fill and outline per label.

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace freshstand::render {

struct AtlasSprite {
  glm::vec4 uv;        // u0, v0, u1, v1
  float aspect = 1.f;  // width over height
};

struct AtlasGlyph {
  glm::vec4 uv;
  glm::vec2 size;       // pixels of the atlas image, outline included
  glm::vec2 offset;     // from the pen on the baseline to the image's top-left, pixels (y down)
  float advance = 0.f;  // pixels
};

class Atlas {
 public:
  static constexpr int kWidth = 2048;
  static constexpr int kHeight = 1024;

  Atlas();

  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  int version() const { return version_; }
  // The mipmap levels below the full image, each half the size of the one
  // above down to 1x1, made by averaging 2x2 texels (premultiplied alpha, so
  // edges do not fringe). Done on the CPU: a software GL driver takes far
  // longer to make them, and this can run before the GL context exists.
  std::vector<std::vector<std::uint8_t>> MipChain() const;
  // Frees the image once the GPU has its copy; the lookups stay. Nothing can
  // be added afterwards (adding then fails as if the atlas were full).
  void ReleasePixels();
  bool released() const { return released_; }

  // Copies a premultiplied RGBA image into free space; false when the atlas is full.
  bool AddSprite(std::string name, int width, int height, const std::vector<std::uint8_t>& rgba);
  bool AddGlyph(char32_t codepoint, int width, int height, const std::vector<std::uint8_t>& rgba,
                glm::vec2 offset, float advance);
  void SetFontMetrics(float capHeight, float lineHeight) {
    capHeight_ = capHeight;
    lineHeight_ = lineHeight;
  }

  const AtlasSprite* FindSprite(std::string_view name) const;
  const AtlasGlyph* FindGlyph(char32_t codepoint) const;
  bool hasGlyphs() const { return !glyphs_.empty(); }
  float capHeight() const { return capHeight_; }    // pixels
  float lineHeight() const { return lineHeight_; }  // pixels
  // A fully white texel, for untextured quads.
  glm::vec2 whiteTexel() const { return white_; }

 private:
  bool Place(int width, int height, int& x, int& y);
  void Blit(int x, int y, int width, int height, const std::vector<std::uint8_t>& rgba);

  std::vector<std::uint8_t> pixels_;
  int version_ = 0;
  bool released_ = false;
  // Shelf packing: rows of the tallest item so far.
  int cursorX_ = 0, cursorY_ = 0, rowHeight_ = 0;
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, AtlasSprite, Hash, std::equal_to<>> sprites_;
  std::unordered_map<char32_t, AtlasGlyph> glyphs_;
  float capHeight_ = 1.f, lineHeight_ = 1.f;
  glm::vec2 white_{0.f};
};

// Paints the procedural sprites (bubbles, emoji, icons, particles) into the atlas.
void PaintSprites(Atlas& atlas);
// Renders the printable ASCII and Latin-1 glyphs of a TrueType font into the
// atlas. False with a message when the font cannot be opened.
bool LoadGlyphs(Atlas& atlas, const std::string& fontPath, std::string& error);

// Decodes the next UTF-8 code point of `text` at `i` (advancing it); U+FFFD for bad bytes.
char32_t NextCodepoint(std::string_view text, std::size_t& i);

}  // namespace freshstand::render
