// Glyphs of the world text, rendered once with SDL_ttf: each glyph twice, plain
// and with a thick outline, merged into the red (fill) and green (outline)
// channels of its atlas image.

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

#include "render/atlas/atlas.hpp"

namespace freshstand::render {

namespace {
// Big enough to stay sharp on a zoomed-in camera; mipmaps cover the far view.
constexpr int kFontPixels = 60;
// A chunky outline, as on price tags in the game's style.
constexpr int kOutlinePixels = 6;

std::uint8_t AlphaAt(const SDL_Surface* s, int x, int y) {
  if (x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
  const auto* row = static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
  std::uint32_t pixel = 0;
  std::memcpy(&pixel, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  SDL_GetRGBA(pixel, s->format, &r, &g, &b, &a);
  return a;
}

SDL_Surface* Render(TTF_Font* font, char32_t cp) {
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* raw = TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(cp), white);
  if (!raw) return nullptr;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  return converted;
}
}  // namespace

bool LoadGlyphs(Atlas& atlas, const std::string& fontPath, std::string& error) {
  if (TTF_WasInit() == 0 && TTF_Init() != 0) {
    error = std::string("cannot start the font renderer: ") + TTF_GetError();
    return false;
  }
  TTF_Font* plain = TTF_OpenFont(fontPath.c_str(), kFontPixels);
  TTF_Font* outlined = TTF_OpenFont(fontPath.c_str(), kFontPixels);
  if (!plain || !outlined) {
    error = fontPath + ": cannot open the font: " + TTF_GetError();
    if (plain) TTF_CloseFont(plain);
    if (outlined) TTF_CloseFont(outlined);
    return false;
  }
  TTF_SetFontOutline(outlined, kOutlinePixels);
  const int ascent = TTF_FontAscent(plain);
  int capMinY = 0, capMaxY = 0, dummy = 0;
  TTF_GlyphMetrics32(plain, 'H', &dummy, &dummy, &capMinY, &capMaxY, &dummy);
  atlas.SetFontMetrics(static_cast<float>(capMaxY), static_cast<float>(TTF_FontLineSkip(plain)));

  std::vector<char32_t> codepoints;
  for (char32_t c = 0x20; c < 0x7F; ++c) codepoints.push_back(c);
  for (char32_t c = 0xA0; c <= 0xFF; ++c) codepoints.push_back(c);
  for (char32_t c : {U'\u20AC', U'\u2022', U'\u00D7', U'\u2713', U'\u2605', U'\u2665'})
    codepoints.push_back(c);

  bool ok = true;
  for (char32_t cp : codepoints) {
    if (!TTF_GlyphIsProvided32(plain, static_cast<Uint32>(cp))) continue;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    TTF_GlyphMetrics32(plain, static_cast<Uint32>(cp), &minx, &maxx, &miny, &maxy, &advance);
    if (cp == U' ') {
      ok &= atlas.AddGlyph(cp, 0, 0, {}, {0.f, 0.f}, static_cast<float>(advance));
      continue;
    }
    SDL_Surface* fill = Render(plain, cp);
    SDL_Surface* edge = Render(outlined, cp);
    if (!fill || !edge) {
      if (fill) SDL_FreeSurface(fill);
      if (edge) SDL_FreeSurface(edge);
      continue;
    }
    // The outlined image is the larger one; the plain one sits inside it, shifted by the outline width.
    const int w = edge->w, h = edge->h;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4, 0);
    SDL_LockSurface(fill);
    SDL_LockSurface(edge);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const std::uint8_t f = AlphaAt(fill, x - kOutlinePixels, y - kOutlinePixels);
        const std::uint8_t o = std::max(AlphaAt(edge, x, y), f);
        std::uint8_t* px = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
        px[0] = f;
        px[1] = o;
        px[2] = 0;
        px[3] = o;
      }
    }
    SDL_UnlockSurface(edge);
    SDL_UnlockSurface(fill);
    SDL_FreeSurface(fill);
    SDL_FreeSurface(edge);
    // The glyph images start at the font's ascent line above the baseline.
    ok &= atlas.AddGlyph(cp, w, h, rgba,
                         {-static_cast<float>(kOutlinePixels), -static_cast<float>(ascent + kOutlinePixels)},
                         static_cast<float>(advance));
  }
  TTF_CloseFont(plain);
  TTF_CloseFont(outlined);
  if (!ok) error = fontPath + ": the text atlas is full; some glyphs are missing";
  return ok;
}

}  // namespace freshstand::render
