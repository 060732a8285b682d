/*
 * Packs sprites and glyphs into one RGBA image and remembers where each landed as texture
 * coordinates. An image goes through Place, which reserves a rectangle, then Blit, which copies
 * the texels and raises version_, and last into the table that FindSprite or FindGlyph reads.
 * MipChain has to run before ReleasePixels because it starts from pixels_; the lookups still work
 * afterwards. NextCodepoint stands apart and turns UTF-8 text into code points that FindGlyph can
 * take.
 */
#include "render/atlas/atlas.hpp"

#include <algorithm>

namespace freshstand::render {

namespace {
// Empty texels between entries, so that filtering and mipmaps never bleed one into another.
constexpr int kPadding = 4;
// The white texel block lives in the top-left corner.
constexpr int kWhiteBlock = 4;
}  // namespace

Atlas::Atlas() : pixels_(static_cast<std::size_t>(kWidth) * kHeight * 4, 0) {
  std::vector<std::uint8_t> white(kWhiteBlock * kWhiteBlock * 4, 255);
  int x = 0, y = 0;
  Place(kWhiteBlock, kWhiteBlock, x, y);
  Blit(x, y, kWhiteBlock, kWhiteBlock, white);
  // The centre of the block, (4 + 2) / 2048 across, so linear filtering blends white only with
  // white.
  white_ = {(x + kWhiteBlock * 0.5f) / kWidth, (y + kWhiteBlock * 0.5f) / kHeight};
}

// Reserves space on the current row or opens a new one; x and y are written only on success.
bool Atlas::Place(int width, int height, int& x, int& y) {
  if (released_) return false;
  if (width + kPadding > kWidth) return false;
  // At cursorX_ 1988 a 128-pixel sprite would need 1988 + 132 = 2120 of 2048 pixels, so it starts
  // a new row below the tallest entry of this one.
  if (cursorX_ + width + kPadding > kWidth) {
    cursorX_ = 0;
    cursorY_ += rowHeight_ + kPadding;
    rowHeight_ = 0;
  }
  if (cursorY_ + height + kPadding > kHeight) return false;
  x = cursorX_ + kPadding;
  y = cursorY_ + kPadding;
  cursorX_ += width + kPadding;
  rowHeight_ = std::max(rowHeight_, height);
  return true;
}

// Expects tightly packed rows, and a position from a successful Place, which is what keeps the
// copy inside the image.
void Atlas::Blit(int x, int y, int width, int height, const std::vector<std::uint8_t>& rgba) {
  for (int row = 0; row < height; ++row) {
    std::copy_n(rgba.begin() + static_cast<std::ptrdiff_t>(row) * width * 4, width * 4,
                pixels_.begin() + (static_cast<std::ptrdiff_t>(y + row) * kWidth + x) * 4);
  }
  ++version_;
}

bool Atlas::AddSprite(std::string name, int width, int height, const std::vector<std::uint8_t>& rgba) {
  int x = 0, y = 0;
  // The size test comes first, so an image with too few bytes takes up no space.
  if (rgba.size() < static_cast<std::size_t>(width) * height * 4 || !Place(width, height, x, y)) return false;
  Blit(x, y, width, height, rgba);
  sprites_[std::move(name)] =
      AtlasSprite{{static_cast<float>(x) / kWidth, static_cast<float>(y) / kHeight,
                   static_cast<float>(x + width) / kWidth, static_cast<float>(y + height) / kHeight},
                  static_cast<float>(width) / static_cast<float>(height)};
  return true;
}

bool Atlas::AddGlyph(char32_t codepoint, int width, int height, const std::vector<std::uint8_t>& rgba,
                     glm::vec2 offset, float advance) {
  int x = 0, y = 0;
  // A glyph without an image, such as the space, takes no room and stores only its metrics.
  if (width > 0 && height > 0) {
    if (rgba.size() < static_cast<std::size_t>(width) * height * 4 || !Place(width, height, x, y))
      return false;
    Blit(x, y, width, height, rgba);
  }
  glyphs_[codepoint] =
      AtlasGlyph{{static_cast<float>(x) / kWidth, static_cast<float>(y) / kHeight,
                  static_cast<float>(x + width) / kWidth, static_cast<float>(y + height) / kHeight},
                 {static_cast<float>(width), static_cast<float>(height)},
                 offset,
                 advance};
  return true;
}

void Atlas::ReleasePixels() {
  std::vector<std::uint8_t>().swap(pixels_);  // assigning {} would keep the capacity
  released_ = true;
}

std::vector<std::vector<std::uint8_t>> Atlas::MipChain() const {
  std::vector<std::vector<std::uint8_t>> levels;
  int w = kWidth, h = kHeight;
  while (w > 1 || h > 1) {
    // Bound anew on each pass, because push_back may move the levels.
    const std::vector<std::uint8_t>& above = levels.empty() ? pixels_ : levels.back();
    const int nw = std::max(w / 2, 1), nh = std::max(h / 2, 1);
    std::vector<std::uint8_t> level(static_cast<std::size_t>(nw) * nh * 4);
    for (int y = 0; y < nh; ++y) {
      // Once a side is down to 1 the clamp reads its single row twice, so 2x1 still averages to
      // 1x1.
      const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
      for (int x = 0; x < nw; ++x) {
        const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
        for (int c = 0; c < 4; ++c) {
          const auto at = [&](int tx, int ty) {
            return static_cast<unsigned>(above[(static_cast<std::size_t>(ty) * w + tx) * 4 + c]);
          };
          // The + 2 rounds to nearest: 255, 255, 0 and 0 give 512 / 4 = 128.
          level[(static_cast<std::size_t>(y) * nw + x) * 4 + c] =
              static_cast<std::uint8_t>((at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1) + 2) / 4);
        }
      }
    }
    levels.push_back(std::move(level));
    w = nw;
    h = nh;
  }
  return levels;
}

const AtlasSprite* Atlas::FindSprite(std::string_view name) const {
  // The transparent Hash saves building a std::string. The pointer survives later adds, since
  // unordered_map does not move its elements.
  auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : &it->second;
}

const AtlasGlyph* Atlas::FindGlyph(char32_t codepoint) const {
  auto it = glyphs_.find(codepoint);
  return it == glyphs_.end() ? nullptr : &it->second;
}

char32_t NextCodepoint(std::string_view text, std::size_t& i) {
  constexpr char32_t kReplacement = 0xFFFD;
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char c = byte(i++);
  if (c < 0x80) return c;
  int extra = 0;
  char32_t cp = 0;
  if ((c & 0xE0) == 0xC0) {
    extra = 1;
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3;
    cp = c & 0x07;
  } else {
    return kReplacement;
  }
  // For E2 82 AC the first byte leaves 2, then 2 << 6 | 2 = 0x82, then 0x82 << 6 | 0x2C = 0x20AC,
  // the euro sign. A byte that does not continue the sequence is not consumed, so the next call
  // starts with it.
  for (int k = 0; k < extra; ++k) {
    if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return kReplacement;
    cp = (cp << 6) | (byte(i++) & 0x3F);
  }
  return cp;
}

}  // namespace freshstand::render
