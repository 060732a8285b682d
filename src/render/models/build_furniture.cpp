// Furniture of the shop floor, in the colours of the shop theme (variant):
// café tables and chairs, counters, the cash register, shelves, the package
// table, trash bins and the sliding front door.

#include <cmath>

#include "render/mesh/mesh_builder.hpp"
#include "render/models/model_library.hpp"
#include "render/models/palette.hpp"

namespace freshstand::render {

namespace {
using namespace colours;

// Reads four colour members from each theme through member pointers and makes one Look per theme.
// looks[v] holds the colours of theme v, so the order of this list is the variant order. The
// arguments fill accents A to D in turn.
std::vector<Look> ThemeLooks(std::uint32_t Theme::*a, std::uint32_t Theme::*b, std::uint32_t Theme::*c,
                             std::uint32_t Theme::*d) {
  std::vector<Look> looks;
  for (int v = 0; v < kThemeCount; ++v) {
    const Theme& t = ThemeFor(v);
    looks.push_back(MakeLook(t.*a, t.*b, t.*c, t.*d));
  }
  return looks;
}

// Round café table, top at 0.8 (A top, B stand).
Mesh Table() {
  MeshBuilder b;
  // Cylinders grow upward from the position given, so this top spans 0.74 to 0.8 and the stand
  // below, 0.7 tall from 0.04, ends exactly at its underside.
  b.Cylinder(At({0, 0.74f, 0}), 0.72f, 0.72f, 0.06f, Solid(Accent(0)), 28);
  b.Torus(At({0, 0.77f, 0}), 0.72f, 0.035f, Solid(Accent(0, 0.88f)), 28, 6);
  b.Cylinder(At({0, 0.8f, 0}), 0.62f, 0.62f, 0.004f, Solid(Accent(0, 1.04f)), 28, true);
  b.Cylinder(At({0, 0.04f, 0}), 0.07f, 0.07f, 0.7f, Solid(Accent(1)), 10, false);
  b.Cylinder(At({0, 0, 0}), 0.36f, 0.3f, 0.06f, Solid(Accent(1)), 20);
  return b.Build();
}

// Chair facing +Z (the sitter looks along +Z), seat at 0.5 (A shell, B frame).
Mesh Chair() {
  MeshBuilder b;
  b.RoundedBox(At({0, 0.48f, 0}), {0.25f, 0.045f, 0.24f}, 0.04f, Solid(Accent(0)));
  // A negative turn about X moves the upper edge toward -Z, so the backrest leans away from the
  // sitter. The inset pad and the two posts use the same -8 degrees; change all of them together
  // or they drift apart.
  b.RoundedBox(At({0, 0.8f, -0.22f}, {-8, 0, 0}), {0.25f, 0.2f, 0.04f}, 0.04f, Solid(Accent(0)));
  b.RoundedBox(At({0, 0.77f, -0.18f}, {-8, 0, 0}), {0.16f, 0.11f, 0.012f}, 0.01f, Solid(Accent(0, 0.88f)));
  for (float sx : {-1.f, 1.f}) {
    for (float sz : {-1.f, 1.f}) {
      b.Cylinder(At({sx * 0.19f, 0, sz * 0.18f}), 0.03f, 0.03f, 0.45f, Solid(Accent(1)), 8);
    }
    b.Cylinder(At({sx * 0.19f, 0.48f, -0.2f}, {-8, 0, 0}), 0.025f, 0.025f, 0.2f, Solid(Accent(1)), 6, false);
  }
  return b.Build();
}

// Sales counter, 2.2 long along X, top at 1.0; the customer side faces +Z
// (A body, B top, C stripe).
Mesh Counter() {
  MeshBuilder b;
  b.RoundedBox(At({0, 0.48f, 0}), {1.05f, 0.48f, 0.42f}, 0.08f, Solid(Accent(0)));
  // Boxes take half extents: this slab starts at 0.94 while the body ends at 0.96, and the overlap
  // hides the seam.
  b.RoundedBox(At({0, 0.99f, 0.02f}), {1.12f, 0.05f, 0.5f}, 0.04f, Solid(Accent(1)));
  b.Box(At({0, 0.72f, 0.425f}), {1.0f, 0.06f, 0.01f}, Solid(Accent(2)));
  for (int i = -3; i <= 3; ++i) {
    // Seven grooves, 0.28 apart, reach from 0.10 up to 0.66, where the stripe begins. They stand
    // out to z 0.432, just in front of the body face at 0.42 but behind the stripe's 0.435.
    b.Box(At({i * 0.28f, 0.38f, 0.424f}), {0.012f, 0.28f, 0.008f}, Solid(Accent(0, 0.86f)));
  }
  b.Box(At({0, 0.03f, 0}), {1.02f, 0.03f, 0.39f}, Solid(Accent(0, 0.7f)));
  return b.Build();
}

// Uses only baked and glowing colours, no accents, which is why it is registered without theme
// looks.
Mesh CashRegister() {
  MeshBuilder b;
  b.RoundedBox(At({0, 0.1f, 0}), {0.26f, 0.1f, 0.2f}, 0.04f, Solid(Baked(0x4A5568)));
  b.RoundedBox(At({0, 0.06f, 0.2f}), {0.22f, 0.05f, 0.03f}, 0.02f, Solid(Baked(0x6B7890)));
  b.Cylinder(At({0, 0.2f, -0.06f}), 0.03f, 0.03f, 0.14f, Solid(Baked(0x4A5568)), 8);
  b.RoundedBox(At({0, 0.38f, -0.06f}, {-20, 0, 0}), {0.2f, 0.12f, 0.025f}, 0.02f, Solid(Baked(0x3A4254)));
  // Shares the housing's height and tilt but sits 0.03 further forward. Measured square to the
  // tilted face that is about 0.028, so the thin screen ends just outside the housing, whose half
  // depth is 0.025.
  b.Box(At({0, 0.38f, -0.03f}, {-20, 0, 0}), {0.165f, 0.09f, 0.004f}, Solid(Glow(kScreen)));
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 2; ++j) {
      // Three columns by two rows of keys, half sunk into the body top at 0.2. The one at i 2, j
      // 1, nearest the front on the +X side, is red.
      b.RoundedBox(At({-0.12f + i * 0.12f, 0.205f, 0.02f + j * 0.09f}), {0.04f, 0.012f, 0.03f}, 0.008f,
                   Solid(Baked(i == 2 && j == 1 ? 0xFF6B6B : 0xE8ECF2)));
    }
  }
  return b.Build();
}

// Open shelf: a wooden frame with three boards (A wood, B boards).
Mesh Shelf() {
  MeshBuilder b;
  for (float sx : {-1.f, 1.f})
    b.RoundedBox(At({sx * 0.75f, 0.8f, 0}), {0.05f, 0.8f, 0.3f}, 0.02f, Solid(Accent(0)));
  for (int i = 0; i < 3; ++i) {
    // Boards lie at 0.3, 0.85 and 1.4, all within the 1.6 height of the side panels.
    b.RoundedBox(At({0, 0.3f + i * 0.55f, 0}), {0.72f, 0.035f, 0.28f}, 0.015f, Solid(Accent(1)));
  }
  b.Box(At({0, 0.8f, -0.28f}), {0.72f, 0.8f, 0.015f}, Solid(Accent(0, 0.8f)));
  return b.Build();
}

// Work table where boxes are packed, top at 0.85.
Mesh PackageTable() {
  MeshBuilder b;
  b.RoundedBox(At({0, 0.82f, 0}), {0.95f, 0.05f, 0.55f}, 0.03f, Solid(Accent(0)));
  for (float sx : {-1.f, 1.f}) {
    for (float sz : {-1.f, 1.f})
      b.Box(At({sx * 0.85f, 0.39f, sz * 0.45f}), {0.045f, 0.39f, 0.045f}, Solid(Accent(1)));
  }
  b.Box(At({0, 0.25f, 0}), {0.85f, 0.025f, 0.45f}, Solid(Accent(1)));
  // A tape roll and a stack of flat boxes on the lower shelf.
  b.Torus(At({0.7f, 0.9f, -0.35f}), 0.07f, 0.03f, Solid(Baked(kTape)), 14, 6);
  // The lower shelf ends at 0.275, which is where this box begins; it ends at 0.365, where the
  // next one starts. The second is shifted by 0.02 so that the pile looks hand stacked.
  b.Box(At({-0.4f, 0.32f, 0}), {0.35f, 0.045f, 0.3f}, Solid(Baked(kCardboard)));
  b.Box(At({-0.38f, 0.41f, 0.02f}), {0.35f, 0.045f, 0.3f}, Solid(Baked(kCardboardDark)));
  return b.Build();
}

// Trash bin (A body, B lid).
Mesh TrashBin() {
  MeshBuilder b;
  b.Lathe(At({0, 0, 0}), {{0.3f, 0.f}, {0.33f, 0.08f}, {0.36f, 0.78f}}, Solid(Accent(0)), 18, true, false);
  // The bin widens upward, so the upper band needs a slightly larger radius. The wall is about
  // 0.345 wide here and 0.347 at the next band; both rings straddle it and show on the outside.
  b.Torus(At({0, 0.42f, 0}), 0.35f, 0.02f, Solid(Baked(0xFFFFFF)), 20, 4);
  b.Torus(At({0, 0.48f, 0}), 0.355f, 0.02f, Solid(Baked(0xFFFFFF)), 20, 4);
  // The last two angles keep only the upper half of the sphere. Flattened to 0.35 it rises 0.14,
  // so the lid peaks at 0.92 and the upright handle ring, centred at 0.95, has its lower part sunk
  // into it.
  b.Sphere(At({0, 0.78f, 0}, {0, 0, 0}, {1.f, 0.35f, 1.f}), 0.4f, Solid(Accent(1)), 5, 18, 0.f, 90.f);
  b.Cylinder(At({0, 0.74f, 0}), 0.4f, 0.4f, 0.05f, Solid(Accent(1)), 18);
  b.Torus(At({0, 0.95f, 0}, {90, 0, 0}, {1.f, 1.f, 1.f}), 0.08f, 0.022f, Solid(Accent(1, 0.8f)), 12, 5);
  // Recycling mark.
  b.Disc(At({0, 0.6f, 0.35f}, {82, 0, 0}), 0.09f, Solid(Baked(0xFFFFFF)), 12);
  // Turning by 90 and then by -8 about the same axis gives 82 degrees, the tilt of the white disc.
  // The ring therefore lies parallel to it, 0.007 further out.
  b.Torus(At({0, 0.6f, 0.357f}, {-8, 0, 0}, {1.f, 1.f, 1.f}) * At({0, 0, 0}, {90, 0, 0}), 0.05f, 0.014f,
          Solid(Accent(0)), 12, 4);
  return b.Build();
}

// Sliding glass door, 2.2 wide, opening along X; panels slide by fill.
Mesh Door() {
  MeshBuilder b;
  // Height of the opening. Posts, lintel, awning and panels are all placed from it, so the door
  // can be made taller here alone.
  const float h = 2.3f;
  for (float sx : {-1.f, 1.f})
    b.RoundedBox(At({sx * 1.05f, h * 0.5f, 0}), {0.1f, h * 0.5f, 0.14f}, 0.04f, Solid(Accent(0)));
  b.RoundedBox(At({0, h + 0.12f, 0}), {1.2f, 0.14f, 0.16f}, 0.05f, Solid(Accent(0)));
  // Striped awning over the door.
  b.Box(At({0, h + 0.34f, 0.22f}, {25, 0, 0}), {1.25f, 0.025f, 0.3f},
        [](const glm::vec3& p, const glm::vec3&) {
          // fmod keeps the sign of its first argument, so 2.5 is added to keep it positive across
          // the awning: x from -1.25 to 1.25 becomes 1.25 to 3.75. Each 0.5 period gives two
          // stripes of 0.25.
          return std::fmod(p.x + 2.5f, 0.5f) < 0.25f ? Accent(1) : Accent(2);
        });
  b.Box(At({0, 0.01f, 0}), {0.95f, 0.01f, 0.12f}, Solid(Baked(kSteelDark)));
  for (float sx : {-1.f, 1.f}) {
    // Signed slide distance, -0.9 for the left panel and 0.9 for the right, so the two move apart.
    // It is stored in the paint of every piece of a panel; a piece painted with Solid would lack
    // it.
    const float travel = sx * 0.9f;
    auto slide = [travel](std::uint32_t rgb) {
      // The painter is used after slide has returned, so it must hold rgb and travel by value; a
      // reference to rgb would dangle.
      return [travel, rgb](const glm::vec3&, const glm::vec3&) {
        return Paint{Hex(rgb), Slot::kSlide, travel};
      };
    };
    // Each panel spans 0.005 to 0.945 on its side, leaving a narrow gap in the middle. The z
    // offset puts them on either side of the z 0 plane. The glass is slightly thicker than the
    // panel, so it shows on both faces.
    b.Box(At({sx * 0.475f, h * 0.5f, 0.03f * sx}), {0.47f, h * 0.5f - 0.02f, 0.03f}, slide(kSteel));
    b.Box(At({sx * 0.475f, h * 0.5f + 0.05f, 0.03f * sx}), {0.4f, h * 0.5f - 0.15f, 0.035f}, slide(kGlass));
    // The 0.05 is not multiplied by sx, so both handles are on the +Z face of their panels, 0.175
    // from the middle.
    b.Box(At({sx * 0.475f - sx * 0.3f, h * 0.45f, 0.03f * sx + 0.05f}), {0.02f, 0.3f, 0.02f},
          slide(kSteelDark));
  }
  return b.Build();
}
}  // namespace

// Builds each mesh once and registers it under its name. Each ModelDef reference is finished
// before the next Add call, so nothing here relies on earlier references staying valid; keep that
// order when adding a model.
void AddFurnitureModels(ModelLibrary& lib) {
  ModelDef& table = lib.AddSimple("Table", Table());
  // The table mesh paints with accents A and B only. The helper wants four members, so the
  // remaining places repeat one; the other calls below fill up in the same way.
  table.looks = ThemeLooks(&Theme::tableTop, &Theme::tableLeg, &Theme::tableLeg, &Theme::tableLeg);
  table.shadowHalf = {0.7f, 0.7f};

  ModelDef& chair = lib.AddSimple("Chair", Chair());
  chair.looks = ThemeLooks(&Theme::chairSeat, &Theme::chairFrame, &Theme::chairFrame, &Theme::chairFrame);
  chair.shadowRoundness = 0.5f;

  ModelDef& counter = lib.AddSimple("Counter", Counter());
  counter.looks =
      ThemeLooks(&Theme::counterBody, &Theme::counterTop, &Theme::counterStripe, &Theme::counterTop);
  counter.shadowRoundness = 0.15f;

  ModelDef& till = lib.AddSimple("CashRegister", CashRegister());
  till.shadowRoundness = 0.3f;

  ModelDef& shelf = lib.AddSimple("Shelf", Shelf());
  shelf.looks = ThemeLooks(&Theme::woodDark, &Theme::shelf, &Theme::shelf, &Theme::shelf);
  shelf.shadowRoundness = 0.1f;

  ModelDef& pack = lib.AddSimple("PackageTable", PackageTable());
  pack.looks = ThemeLooks(&Theme::wood, &Theme::woodDark, &Theme::woodDark, &Theme::woodDark);
  pack.shadowRoundness = 0.15f;

  ModelDef& bin = lib.AddSimple("TrashBin", TrashBin());
  bin.looks = ThemeLooks(&Theme::bin, &Theme::binLid, &Theme::binLid, &Theme::binLid);

  ModelDef& door = lib.AddSimple("Door", Door());
  door.looks = ThemeLooks(&Theme::doorFrame, &Theme::awning, &Theme::awningStripe, &Theme::awning);
  door.shadowHalf = {1.2f, 0.25f};
  door.shadowRoundness = 0.1f;
  // Pairs with the Slot::kSlide paint in the door mesh, which holds how far each panel travels.
  door.motion = Motion::kDoor;
}

}  // namespace freshstand::render
