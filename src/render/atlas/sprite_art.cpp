// The game's sprites, painted in code from signed-distance shapes with soft
// anti-aliased edges and bold dark outlines: speech bubbles, mood emoji,
// item icons, markers and particle shapes.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <iterator>
#include <thread>
#include <vector>

#include "render/atlas/atlas.hpp"
#include "render/mesh/mesh.hpp"

namespace freshstand::render {

namespace {
// The shapes below use literal coordinates for a 128-pixel canvas, so changing this alone would
// move kCentre but not them.
constexpr int kSize = 128;       // pixels per sprite side
// Added outside the shape, so a shape needs this much margin to the canvas edge: a disc of radius
// 52 around 64 reaches 64 + 52 + 5 = 121 of 128.
constexpr float kOutline = 5.f;  // outline width in pixels
constexpr float kPi = 3.14159265f;

using Sdf = std::function<float(glm::vec2)>;

// A premultiplied RGBA canvas that shapes are composited onto.
class Canvas {
 public:
  // The canvas starts fully transparent; what no shape covers stays that way in the atlas.
  explicit Canvas(int w = kSize, int h = kSize)
      : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h, glm::vec4(0.f)) {}

  // Paints where the distance is negative, with a one-pixel soft edge.
  void Fill(const Sdf& sdf, glm::vec3 colour, float alpha = 1.f) {
    for (int y = 0; y < h_; ++y) {
      for (int x = 0; x < w_; ++x) {
        // Sampled at the pixel's centre, hence the half.
        const float d = sdf({x + 0.5f, y + 0.5f});
        // Coverage is full at half a pixel inside the edge, 0.5 on it and zero half a pixel
        // outside. This holds only if the function measures in pixels near its edge.
        const float cover = std::clamp(0.5f - d, 0.f, 1.f) * alpha;
        if (cover <= 0.f) continue;
        glm::vec4& p = px_[static_cast<std::size_t>(y) * w_ + x];
        // Premultiplied "over": the new colour is already scaled by its cover, and what lies below
        // keeps the rest. Cover 0.25 over an opaque texel gives alpha 0.25 + 0.75 = 1.
        p = glm::vec4(colour * cover, cover) + p * (1.f - cover);
      }
    }
  }
  // Fill with a dark outline around it.
  void Outlined(const Sdf& sdf, glm::vec3 colour, glm::vec3 outline) {
    // Subtracting the width grows the shape by that much. The grown copy goes first and the fill
    // then hides its inside, leaving a rim.
    Fill([&](glm::vec2 p) { return sdf(p) - kOutline; }, outline);
    Fill(sdf, colour);
  }
  // A soft radial glow (for sparkles).
  void Glow(glm::vec2 c, float radius, glm::vec3 colour, float strength) {
    for (int y = 0; y < h_; ++y) {
      for (int x = 0; x < w_; ++x) {
        const float d = glm::length(glm::vec2(x + 0.5f, y + 0.5f) - c) / radius;
        const float a = std::clamp(1.f - d, 0.f, 1.f);
        // Squaring makes the glow fade faster away from the centre: at half the radius a is 0.5,
        // so a quarter of the strength is left.
        const float cover = a * a * strength;
        glm::vec4& p = px_[static_cast<std::size_t>(y) * w_ + x];
        p = glm::vec4(colour * cover, cover) + p * (1.f - cover);
      }
    }
  }
  // Rounds to bytes row by row without gaps, the layout AddSprite expects, and leaves the colours
  // premultiplied.
  std::vector<std::uint8_t> Bytes() const {
    std::vector<std::uint8_t> out(px_.size() * 4);
    for (std::size_t i = 0; i < px_.size(); ++i) {
      for (int k = 0; k < 4; ++k)
        out[i * 4 + k] = static_cast<std::uint8_t>(std::lround(std::clamp(px_[i][k], 0.f, 1.f) * 255.f));
    }
    return out;
  }
  int width() const { return w_; }
  int height() const { return h_; }

 private:
  int w_, h_;
  std::vector<glm::vec4> px_;
};

// Shapes (pixel coordinates, y down).
Sdf Circle(glm::vec2 c, float r) {
  // Captured by value, here and in the shapes below, because the returned function outlives the
  // parameters.
  return [=](glm::vec2 p) { return glm::length(p - c) - r; };
}
Sdf Ellipse(glm::vec2 c, glm::vec2 r) {
  // Not exact, but smooth and good for small radii.
  return [=](glm::vec2 p) {
    const glm::vec2 q = (p - c) / r;
    // Scaling by the smaller radius makes distances exact along that axis and too short along the
    // other. With radii 18 and 9, a 5-pixel outline is 5 pixels thick on the short axis but 18 * 5
    // / 9 = 10 on the long one.
    return (glm::length(q) - 1.f) * std::min(r.x, r.y);
  };
}
// half is the full half-extent with the corners included, so round should not exceed its smaller
// side.
Sdf Box(glm::vec2 c, glm::vec2 half, float round) {
  return [=](glm::vec2 p) {
    const glm::vec2 q = glm::abs(p - c) - half + glm::vec2(round);
    // The first term measures outside the shrunken box, the second inside it. With half 10, round
    // 4 and a point 12 to the right of the centre, q is (6, -6) and the result is 6 + 0 - 4 = 2.
    return glm::length(glm::max(q, glm::vec2(0.f))) + std::min(std::max(q.x, q.y), 0.f) - round;
  };
}
Sdf Segment(glm::vec2 a, glm::vec2 b, float r) {
  return [=](glm::vec2 p) {
    const glm::vec2 pa = p - a, ba = b - a;
    // The nearest place on the line as a fraction from a to b; the clamp gives the stroke round
    // ends. a and b must differ, or this divides by zero.
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.f, 1.f);
    return glm::length(pa - ba * h) - r;
  };
}
// Signed distance to a closed outline, convex or not, with the points in either direction. It
// needs at least one point, and neighbours must differ.
Sdf Polygon(std::vector<glm::vec2> v) {
  return [v = std::move(v)](glm::vec2 p) {
    // Distances stay squared until the end, so one square root serves all edges.
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.f;
    // j trails i by one and starts at the last point, which closes the outline.
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
      const glm::vec2 e = v[j] - v[i], w = p - v[i];
      const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.f, 1.f);
      d = std::min(d, glm::dot(b, b));
      const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
      // Each edge that crosses the horizontal line through p on one side of it flips the sign, so
      // an odd number of crossings means inside, which is negative.
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
  };
}
Sdf Union(Sdf a, Sdf b) {
  // Inside either shape counts as inside, so outlining a union draws one rim around both and none
  // where they meet.
  return [=](glm::vec2 p) { return std::min(a(p), b(p)); };
}
Sdf Subtract(Sdf a, Sdf b) {
  // Negating b swaps its inside and outside, so what remains is the part of a that b does not
  // cover.
  return [=](glm::vec2 p) { return std::max(a(p), -b(p)); };
}
Sdf Rounded(Sdf a, float r) {
  // Grows the shape by r on all sides as well as rounding its corners, so the points passed in
  // must leave room for it.
  return [=](glm::vec2 p) { return a(p) - r; };
}
// An arc of a circle as a thick stroke, from angle a0 to a1 (radians, 0 along +x, y down).
Sdf Arc(glm::vec2 c, float radius, float a0, float a1, float thickness) {
  return [=](glm::vec2 p) {
    float best = 1e9f;
    constexpr int kSteps = 16;
    for (int i = 0; i < kSteps; ++i) {
      const float t0 = a0 + (a1 - a0) * i / kSteps, t1 = a0 + (a1 - a0) * (i + 1) / kSteps;
      const glm::vec2 p0 = c + radius * glm::vec2(std::cos(t0), std::sin(t0));
      const glm::vec2 p1 = c + radius * glm::vec2(std::cos(t1), std::sin(t1));
      best = std::min(best, Segment(p0, p1, thickness)(p));
    }
    return best;
  };
}
// Alternates outer and inner corners: five points make ten corners 36 degrees apart. The default
// rotation puts the first tip at the top, since y runs down.
Sdf Star(glm::vec2 c, float outer, float inner, int points, float rotation = -kPi / 2) {
  std::vector<glm::vec2> v;
  for (int i = 0; i < points * 2; ++i) {
    const float a = rotation + kPi * i / points;
    const float r = i % 2 ? inner : outer;
    v.push_back(c + r * glm::vec2(std::cos(a), std::sin(a)));
  }
  return Polygon(std::move(v));
}
Sdf Heart(glm::vec2 c, float s) {
  // Two discs form the lobes and a triangle the tip, with s scaling everything around c.
  return Union(Union(Circle(c + glm::vec2(-0.5f, -0.25f) * s, 0.55f * s),
                     Circle(c + glm::vec2(0.5f, -0.25f) * s, 0.55f * s)),
               Polygon({c + glm::vec2(-1.03f, 0.f) * s, c + glm::vec2(1.03f, 0.f) * s,
                        c + glm::vec2(0.f, 1.15f) * s}));
}

const glm::vec3 kInk = Hex(0x2B2735);
const glm::vec3 kWhite(1.f);
const glm::vec2 kCentre(kSize * 0.5f, kSize * 0.5f);

// The disc shared by the mood sprites. Call it first, because the features are painted over it.
void Face(Canvas& c, glm::vec3 skin, glm::vec3 rim) {
  c.Outlined(Circle(kCentre, 52.f), skin, rim);
  c.Fill(Circle(kCentre + glm::vec2(-14, -18), 14.f), glm::mix(skin, kWhite, 0.45f), 0.6f);
}

Canvas Bubble() {
  Canvas c;
  // Tail and body are joined before outlining, so no rim cuts across where they overlap.
  const Sdf shape = Union(Box({64, 54}, {54, 42}, 26.f), Polygon({{46, 88}, {72, 88}, {50, 118}}));
  c.Fill([&](glm::vec2 p) { return shape(p - glm::vec2(0, 4)); }, Hex(0x2B2735) * 0.3f, 0.25f);
  c.Outlined(shape, kWhite, Hex(0x5B6275));
  return c;
}

Canvas Happy() {
  Canvas c;
  Face(c, Hex(0xFFD23F), Hex(0xD99A00));
  c.Fill(Ellipse({46, 52}, {7, 10}), kInk);
  c.Fill(Ellipse({82, 52}, {7, 10}), kInk);
  // With y down, positive angles pass below the centre, so this arc curves into a smile.
  c.Fill(Arc({64, 66}, 24.f, 0.25f, kPi - 0.25f, 4.5f), kInk);
  c.Fill(Ellipse({34, 74}, {9, 6}), Hex(0xFF8A8A), 0.7f);
  c.Fill(Ellipse({94, 74}, {9, 6}), Hex(0xFF8A8A), 0.7f);
  return c;
}

Canvas Angry() {
  Canvas c;
  Face(c, Hex(0xFF6B4A), Hex(0xC0392B));
  c.Fill(Segment({34, 40}, {56, 50}, 4.5f), kInk);
  c.Fill(Segment({94, 40}, {72, 50}, 4.5f), kInk);
  c.Fill(Ellipse({46, 60}, {6, 8}), kInk);
  c.Fill(Ellipse({82, 60}, {6, 8}), kInk);
  // Negative angles pass above the centre: only the top of a circle centred low on the face shows,
  // which makes a frown.
  c.Fill(Arc({64, 100}, 20.f, -kPi + 0.5f, -0.5f, 4.5f), kInk);
  return c;
}

Canvas Sad() {
  Canvas c;
  Face(c, Hex(0xFFD23F), Hex(0xD99A00));
  c.Fill(Ellipse({46, 54}, {6, 9}), kInk);
  c.Fill(Ellipse({82, 54}, {6, 9}), kInk);
  c.Fill(Arc({64, 100}, 20.f, -kPi + 0.6f, -0.6f, 4.5f), kInk);
  c.Outlined(Union(Circle({88, 78}, 7.f), Polygon({{82, 76}, {94, 76}, {88, 62}})), Hex(0x6ECBFF),
             Hex(0x2E86DE));
  return c;
}

// Shares its name with the shape above; the function-pointer type in the table of PaintSprites
// selects this overload.
Canvas Heart() {
  Canvas c;
  c.Outlined(Heart({64, 58}, 40.f), Hex(0xFF4D6D), Hex(0xB0123A));
  c.Fill(Circle({46, 44}, 8.f), kWhite, 0.6f);
  return c;
}

Canvas StarSprite() {
  Canvas c;
  // A five-pointed star reaches 50 pixels up from its centre but only about 40 down, so moving it
  // 4 down evens the margins.
  c.Outlined(Rounded(Star(kCentre + glm::vec2(0, 4), 50.f, 22.f, 5), 3.f), Hex(0xFFD23F), Hex(0xE08E00));
  return c;
}

Canvas Sparkle() {
  Canvas c;
  // The glow goes first so that the star stays pure white on top.
  c.Glow(kCentre, 60.f, Hex(0xFFF2B0), 0.55f);
  c.Fill(Rounded(Star(kCentre, 58.f, 10.f, 4), 2.f), kWhite);
  return c;
}

Canvas Confetti() {
  // The one canvas that is not square; AddSprite stores its aspect as 32 / 64 = 0.5.
  Canvas c(32, 64);
  c.Fill(Box({16, 32}, {14, 30}, 3.f), kWhite);
  return c;
}

Canvas CircleSprite() {
  Canvas c;
  c.Fill(Circle(kCentre, 60.f), kWhite);
  return c;
}

Canvas Ring() {
  Canvas c;
  // Leaves a band 60 - 46 = 14 pixels wide.
  c.Fill(Subtract(Circle(kCentre, 60.f), Circle(kCentre, 46.f)), kWhite);
  return c;
}

Canvas Sleep() {
  Canvas c;
  auto zed = [&](glm::vec2 at, float s) {
    // The three strokes are joined before outlining, so the letter has one rim. Their radius
    // follows s: 20 gives 5.6.
    const Sdf z = Union(Union(Segment(at + glm::vec2(-s, -s), at + glm::vec2(s, -s), s * 0.28f),
                              Segment(at + glm::vec2(s, -s), at + glm::vec2(-s, s), s * 0.28f)),
                        Segment(at + glm::vec2(-s, s), at + glm::vec2(s, s), s * 0.28f));
    c.Outlined(z, Hex(0xEAF6FF), Hex(0x3A6FD8));
  };
  zed({42, 86}, 20.f);
  zed({78, 52}, 15.f);
  zed({102, 26}, 10.f);
  return c;
}

Canvas ArrowSprite() {
  Canvas c;
  // Rounding and outline add 4 + 5 pixels, so the top edge at y 12 ends up at 3.
  c.Outlined(Rounded(Polygon({{44, 12}, {84, 12}, {84, 62}, {110, 62}, {64, 114}, {18, 62}, {44, 62}}), 4.f),
             Hex(0xFFD23F), Hex(0xE07A00));
  return c;
}

Canvas Cash() {
  Canvas c;
  c.Outlined(Box(kCentre, {54, 32}, 8.f), Hex(0x6CD66A), Hex(0x2F9046));
  c.Fill(Box(kCentre, {42, 21}, 5.f), Hex(0x4FBF5A));
  c.Fill(Circle(kCentre, 16.f), Hex(0xB9F0AE));
  c.Fill(Segment({64, 52}, {64, 76}, 3.f), Hex(0x2F9046));
  // The upper arc is open on the right and the lower one on the left; overlapping in the middle,
  // they form the S of a dollar sign.
  c.Fill(Arc({64, 59}, 7.f, kPi * 0.2f, kPi * 1.6f, 3.f), Hex(0x2F9046));
  c.Fill(Arc({64, 69}, 7.f, -kPi * 0.8f, kPi * 0.6f, 3.f), Hex(0x2F9046));
  return c;
}

Canvas Check() {
  Canvas c;
  c.Outlined(Circle(kCentre, 52.f), Hex(0x4CD964), Hex(0x23A03C));
  c.Fill(Union(Segment({38, 66}, {56, 84}, 8.f), Segment({56, 84}, {92, 46}, 8.f)), kWhite);
  return c;
}

Canvas Cross() {
  Canvas c;
  c.Outlined(Circle(kCentre, 52.f), Hex(0xFF5A5F), Hex(0xC0262D));
  c.Fill(Union(Segment({44, 44}, {84, 84}, 8.f), Segment({84, 44}, {44, 84}, 8.f)), kWhite);
  return c;
}

Canvas Lock() {
  Canvas c;
  // The shackle is a closed loop; the body painted next covers its lower part, so it seems to go
  // into the lock.
  c.Outlined(Subtract(Box({64, 44}, {28, 34}, 28.f), Box({64, 48}, {15, 24}, 15.f)), Hex(0xC9D3DC),
             Hex(0x5B6275));
  c.Outlined(Box({64, 82}, {40, 30}, 10.f), Hex(0xFFC93C), Hex(0xC98A00));
  c.Fill(Union(Circle({64, 78}, 8.f), Box({64, 90}, {4, 10}, 3.f)), Hex(0x8A5A00));
  return c;
}

Canvas OrangeIcon() {
  Canvas c;
  c.Outlined(Circle({64, 70}, 46.f), Hex(0xFF9A1F), Hex(0xD86A00));
  c.Fill(Circle({48, 54}, 12.f), Hex(0xFFC46B), 0.8f);
  c.Outlined(Ellipse({80, 22}, {18, 9}), Hex(0x4CBF3A), Hex(0x2E7D32));
  return c;
}

Canvas StrawberryIcon() {
  Canvas c;
  const Sdf berry = Rounded(Polygon({{22, 44}, {106, 44}, {90, 92}, {64, 120}, {38, 92}}), 12.f);
  c.Outlined(berry, Hex(0xF2334B), Hex(0xA8102A));
  for (glm::vec2 s :
       {glm::vec2{44, 62}, {64, 58}, {84, 62}, {54, 80}, {74, 80}, {64, 98}, {40, 78}, {88, 78}}) {
    c.Fill(Ellipse(s, {2.5f, 4.f}), Hex(0xFFE08A));
  }
  // Rotated by half a pi, so the first leaf tip points down onto the berry.
  c.Outlined(Star({64, 36}, 26.f, 10.f, 5, kPi / 2), Hex(0x4CBF3A), Hex(0x2E7D32));
  return c;
}

Canvas JuiceIcon() {
  Canvas c;
  // Painted from back to front: the cup and then the lid cover the lower end of the straw.
  c.Outlined(Segment({70, 30}, {86, 4}, 4.f), Hex(0xFF4D5E), Hex(0xA8102A));
  c.Outlined(Polygon({{30, 34}, {98, 34}, {88, 120}, {40, 120}}), Hex(0xFFA51E), Hex(0xC76A00));
  c.Fill(Polygon({{34, 58}, {94, 58}, {92, 78}, {36, 78}}), kWhite);
  c.Outlined(Box({64, 32}, {40, 8}, 6.f), kWhite, Hex(0x8C99A6));
  return c;
}

Canvas IceCreamIcon() {
  Canvas c;
  const Sdf cone = Polygon({{34, 62}, {94, 62}, {64, 122}});
  c.Outlined(cone, Hex(0xE9B062), Hex(0xA86F2A));
  // Painted after the cone, so the scoops hang over its upper edge.
  c.Outlined(Union(Circle({64, 46}, 30.f), Circle({64, 20}, 18.f)), Hex(0xFF8FB8), Hex(0xC2457A));
  c.Fill(Circle({54, 38}, 8.f), kWhite, 0.55f);
  return c;
}

Canvas BoxIcon() {
  Canvas c;
  c.Outlined(Box({64, 70}, {46, 40}, 6.f), Hex(0xD9A25F), Hex(0x8F5E2A));
  // As tall as the carton itself, so the tape ends right at the outline.
  c.Fill(Box({64, 70}, {10, 40}, 1.f), Hex(0xF0D39A));
  c.Fill(Box({64, 40}, {46, 4}, 1.f), Hex(0xB98143));
  return c;
}

Canvas Chair() {
  Canvas c;
  c.Outlined(Union(Box({64, 40}, {28, 26}, 8.f), Box({64, 74}, {34, 8}, 4.f)), Hex(0xFF6F59), Hex(0xB23A28));
  // The legs come last, so their upper ends overlap the seat.
  c.Outlined(Union(Segment({38, 80}, {34, 112}, 4.f), Segment({90, 80}, {94, 112}, 4.f)), Hex(0x9E6A40),
             Hex(0x5E3A20));
  return c;
}
}  // namespace

void PaintSprites(Atlas& atlas) {
  // The names are the keys that FindSprite looks up.
  const std::pair<const char*, Canvas (*)()> sprites[] = {
      {"Bubble", Bubble},   {"Happy", Happy},           {"Angry", Angry},
      {"Sad", Sad},         {"Heart", Heart},           {"Star", StarSprite},
      {"Sparkle", Sparkle}, {"Confetti", Confetti},     {"Circle", CircleSprite},
      {"Ring", Ring},       {"Sleep", Sleep},           {"Arrow", ArrowSprite},
      {"Cash", Cash},       {"Check", Check},           {"Cross", Cross},
      {"Lock", Lock},       {"Orange", OrangeIcon},     {"Strawberry", StrawberryIcon},
      {"Juice", JuiceIcon}, {"IceCream", IceCreamIcon}, {"Box", BoxIcon},
      {"Chair", Chair},
  };
  // Each sprite paints on its own canvas, so they paint side by side; they
  // enter the atlas in list order, so its layout never depends on timing.
  constexpr std::size_t kCount = std::size(sprites);
  // Sized in advance, so each thread writes to an element of its own and needs no lock.
  std::vector<Canvas> painted(kCount);
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    // The atomic counter hands out each index once, so a thread that finishes early simply takes
    // the next sprite.
    for (std::size_t i = next++; i < kCount; i = next++) painted[i] = sprites[i].second();
  };
  // hardware_concurrency may return 0, which the clamp turns into 1 and so into no helpers; with 8
  // threads it gives 4 - 1 = 3, as the calling thread works too.
  const unsigned helpers = std::clamp(std::thread::hardware_concurrency(), 1u, 4u) - 1;
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < helpers; ++t) threads.emplace_back(work);
  work();
  // The threads use the locals by reference, so they must finish before painted is read and before
  // this function returns.
  for (std::thread& t : threads) t.join();
  for (std::size_t i = 0; i < kCount; ++i) {
    atlas.AddSprite(sprites[i].first, painted[i].width(), painted[i].height(), painted[i].Bytes());
  }
}

}  // namespace freshstand::render
