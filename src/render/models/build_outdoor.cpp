// Floors, walls and price pads; decorations; vehicles. Floors are flat and
// pale so that everything standing on them pops; decorations are soft and
// green; vehicles are toy-like with big wheels.

#include <cmath>

#include "render/mesh/mesh_builder.hpp"
#include "render/models/model_library.hpp"
#include "render/models/palette.hpp"

namespace freshstand::render {

namespace {
using namespace colours;

// Full edge length; Box takes half extents, so the code below uses kTile * 0.5f.
constexpr float kTile = 2.f;  // floor tiles, grass and walls come in 2-unit pieces

// A 2 x 2 floor tile of four checkered squares; its top is at y 0 (A, B squares; C grout).
Mesh FloorTile() {
  MeshBuilder b;
  // The grout slab ends at -0.01, a little below the squares, so it shows only as sunken lines
  // between them.
  b.Box(At({0, -0.06f, 0}), {kTile * 0.5f, 0.05f, kTile * 0.5f}, Solid(Accent(2)));
  for (int i = 0; i < 2; ++i) {
    for (int j = 0; j < 2; ++j) {
      const glm::vec3 c(-0.5f + i, -0.05f, -0.5f + j);
      // A square is 0.97 wide in a cell of 1, which leaves 0.03 between squares and 0.015 at the
      // tile's edge. Two neighbouring tiles add up to the same 0.03, so joints look alike
      // everywhere. The parity of i + j alternates the colours, and with two squares a side the
      // pattern continues from tile to tile.
      b.Box(At(c + glm::vec3(0, 0.025f, 0)), {0.485f, 0.025f, 0.485f}, Solid(Accent((i + j) % 2)));
    }
  }
  return b.Build();
}

Mesh Grass() {
  MeshBuilder b;
  b.Box(At({0, -0.05f, 0}), {kTile * 0.5f, 0.05f, kTile * 0.5f}, Solid(Baked(kGrass)));
  const glm::vec3 tufts[] = {
      {-0.6f, 0, -0.4f}, {0.3f, 0, -0.7f}, {0.7f, 0, 0.2f}, {-0.2f, 0, 0.5f}, {0.1f, 0, 0.0f}};
  for (const glm::vec3& t : tufts) {
    for (int k = 0; k < 3; ++k) {
      // Each tuft is three cones, their top radius 0, with heights of 0.16, 0.2 and 0.24. The
      // factor k - 1 is -1, 0 or 1, so the outer blades lean opposite ways and the middle one
      // stands straight.
      b.Cylinder(At(t + glm::vec3(0.05f * (k - 1), 0, 0.03f * k), {10.f * (k - 1), 0, 12.f * (k - 1)}),
                 0.035f, 0.f, 0.16f + 0.04f * k, Solid(Baked(kGrassDark)), 4, false);
    }
  }
  return b.Build();
}

// 4 x 4 piece of road with a dashed centre line along Z.
Mesh Road() {
  MeshBuilder b;
  b.Box(At({0, -0.04f, 0}), {2.f, 0.04f, 2.f}, Solid(Baked(kAsphalt)));
  // The dashes run from -1.5 to -0.5 and from 0.5 to 1.5. The gap between them is 1, and each end
  // leaves 0.5, so pieces laid end to end keep an even rhythm.
  for (float z : {-1.25f, 0.75f})
    b.Box(At({0, 0.001f, z + 0.25f}), {0.08f, 0.004f, 0.5f}, Solid(Baked(kRoadLine)));
  for (float x : {-1.92f, 1.92f}) b.Box(At({x, 0.001f, 0}), {0.06f, 0.004f, 2.f}, Solid(Baked(0xFFFFFF)));
  return b.Build();
}

// Low wall, 2 wide along X (A plaster, B top trim, C skirting).
Mesh Wall() {
  MeshBuilder b;
  // Plaster, trim and skirting all end at x -1 and 1, so walls placed 2 apart join up. The plaster
  // spans 0.13 to 1.37 and runs a little way into the skirting, which ends at 0.18, and the trim,
  // which starts at 1.35.
  b.Box(At({0, 0.75f, 0}), {kTile * 0.5f, 0.62f, 0.14f}, Solid(Accent(0)));
  b.RoundedBox(At({0, 1.42f, 0}), {kTile * 0.5f, 0.07f, 0.18f}, 0.05f, Solid(Accent(1)));
  b.Box(At({0, 0.09f, 0}), {kTile * 0.5f, 0.09f, 0.17f}, Solid(Accent(2)));
  return b.Build();
}

// Red carpet 1.4 wide, unrolling along +Z from its origin over 4 units.
Mesh Carpet() {
  MeshBuilder b;
  // Centred at z 2 with half length 2, so the carpet starts at its origin, z 0, and ends at 4.
  b.Box(At({0, 0.012f, 2.f}), {0.7f, 0.012f, 2.f}, Solid(Baked(kCarpet)));
  for (float x : {-0.6f, 0.6f}) b.Box(At({x, 0.026f, 2.f}), {0.035f, 0.003f, 1.96f}, Solid(Baked(kGold)));
  // The still rolled up end: turned by -90 about Z, the cylinder runs along +X from -0.72 to 0.72.
  // Its centre is one radius, 0.09, above the floor, so it rests on it.
  b.Cylinder(At({-0.72f, 0.09f, 4.f}, {0, 0, -90}), 0.09f, 0.09f, 1.44f, Solid(Baked(0xC92A37)), 12);
  return b.Build();
}

// Price pad: a white rim around a panel that fills from the front edge (−Z)
// as money goes in (A rim, B empty panel, C fill).
Mesh PricePad() {
  MeshBuilder b;
  // Half sizes of the rim and of the panel. The panel's fill position below is computed from inner
  // too, so both follow when it changes.
  const float half = 0.9f, inner = 0.72f;
  b.RoundedSlab(At({0, 0, 0}), half, half, 0.04f, 0.24f, Solid(Accent(0)), 5, 0.015f);
  b.RoundedSlab(
      At({0, 0.04f, 0}), inner, inner, 0.012f, 0.14f,
      [inner](const glm::vec3& p, const glm::vec3&) {
        // Stores where along the panel a point lies, as a share from 0 to 1: z -0.72 gives 0, the
        // centre 0.5 and z 0.72 gives 1. The colour is plain white here; the empty and fill
        // colours come with the model's look.
        return Paint{glm::vec3(1.f), Slot::kFill, (p.z + inner) / (2.f * inner)};
      },
      5);
  // Corner ticks, as on a floor marking.
  for (float sx : {-1.f, 1.f}) {
    for (float sz : {-1.f, 1.f}) {
      // The panel's surface is at 0.052 and the ticks start at 0.053, so they stay clear of it.
      // This bar and the next form an L in each corner.
      b.Box(At({sx * 0.62f, 0.058f, sz * 0.5f}), {0.025f, 0.005f, 0.1f}, Solid(Baked(0xFFFFFF)));
      b.Box(At({sx * 0.5f, 0.058f, sz * 0.62f}), {0.1f, 0.005f, 0.025f}, Solid(Baked(0xFFFFFF)));
    }
  }
  return b.Build();
}

Mesh Fence() {
  MeshBuilder b;
  for (int i = 0; i < 5; ++i) {
    // Pickets stand at -0.8 to 0.8 in steps of 0.4. With fences 2 apart the next picket is at 1.2,
    // so the spacing carries on across the joint, and the rails, which reach x -1 and 1, meet
    // there.
    const float x = -0.8f + i * 0.4f;
    b.RoundedBox(At({x, 0.4f, 0}), {0.07f, 0.4f, 0.04f}, 0.03f, Solid(Baked(0xFFFFFF)));
    b.Cylinder(At({x, 0.8f, 0}, {0, 45, 0}), 0.07f, 0.f, 0.12f, Solid(Baked(0xFFFFFF)), 4, false);
  }
  for (float y : {0.25f, 0.6f}) b.Box(At({0, y, -0.06f}), {1.f, 0.045f, 0.025f}, Solid(Baked(0xF1F1F1)));
  return b.Build();
}

Mesh Lamp() {
  MeshBuilder b;
  const std::uint32_t iron = 0x3D4A5C;
  b.Cylinder(At({0, 0, 0}), 0.2f, 0.15f, 0.12f, Solid(Baked(iron)), 12);
  // Each part starts slightly inside the one below: the pole ends at 2.3 in a ring that starts at
  // 2.28, the glass reaches 2.75 and the roof starts at 2.72. Moving one part means moving those
  // above it.
  b.Cylinder(At({0, 0.1f, 0}), 0.05f, 0.04f, 2.2f, Solid(Baked(iron)), 8, false);
  // A lantern: glowing glass between a base ring and a small roof.
  b.Cylinder(At({0, 2.28f, 0}), 0.14f, 0.18f, 0.06f, Solid(Baked(iron)), 12);
  b.Sphere(At({0, 2.52f, 0}, {0, 0, 0}, {1.f, 1.15f, 1.f}), 0.2f, Solid(Glow(kBulb)), 8, 12);
  b.Cylinder(At({0, 2.72f, 0}), 0.2f, 0.04f, 0.14f, Solid(Baked(iron)), 12);
  b.Sphere(At({0, 2.88f, 0}), 0.04f, Solid(Baked(iron)), 3, 6);
  return b.Build();
}

// Potted plant (A pot).
Mesh Plant() {
  MeshBuilder b;
  b.Lathe(At({0, 0, 0}), {{0.2f, 0.f}, {0.28f, 0.42f}, {0.31f, 0.46f}, {0.31f, 0.5f}}, Solid(Accent(0)), 14,
          true, true);
  b.Cylinder(At({0, 0.5f, 0}), 0.27f, 0.27f, 0.005f, Solid(Baked(kSoil)), 14);
  for (int k = 0; k < 7; ++k) {
    const float yaw = k * 51.f;
    // The seventh leaf stands upright in the middle; the others lean outward by 35 degrees.
    const float tilt = k == 6 ? 0.f : 35.f;
    b.Sphere(
        At({0, 0.5f, 0}, {0, yaw, 0}) * At({0, 0, 0}, {tilt, 0, 0}) *
            At({0, 0.35f, 0}, {0, 0, 0}, {0.5f, 1.f, 0.25f}),
        0.35f,
        [](const glm::vec3&, const glm::vec3& n) {
          // Chosen by the direction of the surface, so the sides facing up are light and the rest
          // dark, whatever the lighting.
          return n.y > 0.3f ? Baked(kCanopyLight) : Baked(kLeafDark);
        },
        6, 10);
  }
  return b.Build();
}

Mesh Bush() {
  MeshBuilder b;
  // x, y and z are the centre and w is the radius. Each radius is larger than its height, so the
  // spheres dip below the ground and the bush has no visible gap under it.
  const glm::vec4 parts[] = {
      {0, 0.35f, 0, 0.45f}, {0.4f, 0.28f, 0.1f, 0.33f}, {-0.38f, 0.27f, -0.05f, 0.33f}};
  for (const glm::vec4& p : parts) {
    b.Sphere(
        At(glm::vec3(p)), p.w,
        [](const glm::vec3&, const glm::vec3& n) {
          return n.y > 0.5f ? Baked(0x6CCF55) : (n.y > -0.2f ? Baked(kBush) : Baked(0x2E8F3E));
        },
        8, 14);
  }
  return b.Build();
}

Mesh Flowers() {
  MeshBuilder b;
  b.RoundedBox(At({0, 0.15f, 0}), {0.6f, 0.15f, 0.25f}, 0.05f, Solid(Baked(0xFFFFFF)));
  b.Box(At({0, 0.305f, 0}), {0.54f, 0.01f, 0.2f}, Solid(Baked(kSoil)));
  // One colour per flower: the loop below reads six entries, so keep the two counts equal.
  const std::uint32_t petals[] = {0xFF6FA8, 0xFFD23F, 0xFF8C5A, 0xB388FF, 0xFF6FA8, 0xFFD23F};
  for (int i = 0; i < 6; ++i) {
    const float x = -0.45f + i * 0.18f;
    const float z = (i % 2 ? 0.07f : -0.07f);
    // Stem heights repeat as 0.2, 0.26 and 0.32, while z alternates between the back and front
    // rows, so neighbours differ in both.
    const float h = 0.2f + 0.06f * static_cast<float>(i % 3);
    b.Cylinder(At({x, 0.3f, z}), 0.015f, 0.015f, h, Solid(Baked(kLeafDark)), 4, false);
    // Blossom and heart are placed from the stem's end at 0.3 + h. The heart sits 0.03 higher than
    // the petals so that it shows from above.
    b.Sphere(At({x, 0.32f + h, z}, {0, 0, 0}, {1.f, 0.6f, 1.f}), 0.09f, Solid(Baked(petals[i])), 4, 8);
    b.Sphere(At({x, 0.35f + h, z}), 0.035f, Solid(Baked(0xFFF3B0)), 3, 6);
    b.Sphere(At({x + 0.05f, 0.3f + h * 0.5f, z}, {0, 0, -40}, {1.f, 0.3f, 0.6f}), 0.06f, Solid(Baked(kLeaf)),
             3, 6);
  }
  return b.Build();
}

// The tutorial's pointer: a fat arrow pointing down, with a white rim.
Mesh Arrow() {
  MeshBuilder b;
  // The tip is at the origin, so placing the arrow at a point makes it point exactly there. Head
  // and shaft are separate convex outlines that overlap between 0.4 and 0.42, which hides the
  // seam. All four outlines list their points counter-clockwise.
  const std::vector<glm::vec2> head = {{-0.42f, 0.42f}, {0.f, 0.f}, {0.42f, 0.42f}};
  const std::vector<glm::vec2> shaft = {{-0.17f, 0.4f}, {0.17f, 0.4f}, {0.17f, 0.95f}, {-0.17f, 0.95f}};
  const std::vector<glm::vec2> headRim = {{-0.52f, 0.46f}, {0.f, -0.08f}, {0.52f, 0.46f}};
  const std::vector<glm::vec2> shaftRim = {{-0.24f, 0.4f}, {0.24f, 0.4f}, {0.24f, 1.02f}, {-0.24f, 1.02f}};
  // The white outlines are larger but less deep than the orange ones, 0.16 against 0.24. The
  // orange therefore stands out in front and behind, and the white shows only as a border round
  // it.
  b.Extrude(At({0, 0, 0}), headRim, 0.16f, Solid(Baked(0xFFFFFF)));
  b.Extrude(At({0, 0, 0}), shaftRim, 0.16f, Solid(Baked(0xFFFFFF)));
  b.Extrude(At({0, 0, 0}), head, 0.24f, Solid(Baked(0xFFB020)));
  b.Extrude(At({0, 0, 0}), shaft, 0.24f, Solid(Baked(0xFFB020)));
  return b.Build();
}

// A toy-like car, 2.9 long along +Z (A body paint).
Mesh Car() {
  MeshBuilder b;
  b.RoundedBox(At({0, 0.58f, 0}), {0.84f, 0.3f, 1.42f}, 0.24f, Solid(Accent(0)));
  b.RoundedBox(At({0, 1.05f, -0.18f}), {0.7f, 0.32f, 0.8f}, 0.24f, Solid(Accent(0)));
  // Windows on all four sides of the cabin, and a light roof panel.
  const Painter glass = [](const glm::vec3& p, const glm::vec3&) {
    return p.y > 1.16f ? Baked(0xDDF5FF) : Baked(kGlass);
  };
  for (float sx : {-1.f, 1.f}) {
    // Reaches x 0.72, just outside the cabin wall at 0.7; any less and the window would vanish
    // inside it.
    b.RoundedBox(At({sx * 0.69f, 1.07f, -0.18f}), {0.03f, 0.19f, 0.62f}, 0.02f, glass);
  }
  // The opposite signs here and on the rear window lean both panes inward at the top, so the cabin
  // narrows toward the roof.
  b.RoundedBox(At({0, 1.06f, 0.56f}, {-18, 0, 0}), {0.6f, 0.2f, 0.05f}, 0.03f, glass);
  b.RoundedBox(At({0, 1.07f, -0.93f}, {15, 0, 0}), {0.6f, 0.18f, 0.05f}, 0.03f, glass);
  b.RoundedBox(At({0, 1.38f, -0.18f}), {0.5f, 0.02f, 0.55f}, 0.02f, Solid(Accent(0, 1.1f)));
  for (float sx : {-1.f, 1.f}) {
    for (float sz : {-1.f, 1.f}) {
      b.Cylinder(At({sx * 0.72f, 0.36f, sz * 0.9f}, {0, 0, 90}), 0.36f, 0.36f, 0.3f, Solid(Baked(kRubber)),
                 16);
      b.Cylinder(At({sx * 0.9f, 0.36f, sz * 0.9f}, {0, 0, 90}), 0.18f, 0.18f, 0.15f, Solid(Baked(kSteel)),
                 12);
    }
    // Squashed to 0.4 in depth, the lamp reaches z 1.456 and so bulges only slightly from the body
    // front at 1.42.
    b.Sphere(At({sx * 0.52f, 0.66f, 1.4f}, {0, 0, 0}, {1.f, 1.f, 0.4f}), 0.14f, Solid(Glow(kHeadlight)), 6,
             10);
    b.Box(At({sx * 0.56f, 0.7f, -1.43f}), {0.16f, 0.07f, 0.02f}, Solid(Glow(kTaillight)));
  }
  b.RoundedBox(At({0, 0.36f, 1.46f}), {0.86f, 0.08f, 0.08f}, 0.06f, Solid(Baked(0xE8ECF2)));
  b.RoundedBox(At({0, 0.36f, -1.46f}), {0.86f, 0.08f, 0.08f}, 0.06f, Solid(Baked(0xE8ECF2)));
  return b.Build();
}

// Delivery drone with four rotors and a parcel underneath (A accent).
Mesh Drone() {
  MeshBuilder b;
  b.RoundedBox(At({0, 0.9f, 0}), {0.32f, 0.12f, 0.32f}, 0.1f, Solid(Baked(0xF7F9FC)));
  b.Sphere(At({0, 1.0f, 0}, {0, 0, 0}, {1.f, 0.5f, 1.f}), 0.22f, Solid(Accent(0)), 5, 12, 0.f, 90.f);
  b.Sphere(At({0, 0.9f, 0.3f}, {0, 0, 0}, {1.f, 0.7f, 0.4f}), 0.09f, Solid(Baked(0x2B2735)), 5, 10);
  for (int k = 0; k < 4; ++k) {
    const float yaw = 45.f + 90.f * k;
    // Every part of an arm is placed along this frame's own Z axis, so one set of distances serves
    // all four directions: 45, 135, 225 and 315 degrees.
    const glm::mat4 arm = At({0, 0.92f, 0}, {0, yaw, 0});
    b.Box(arm * At({0, 0, 0.42f}), {0.04f, 0.03f, 0.3f}, Solid(Baked(0x8C99A6)));
    b.Cylinder(arm * At({0, 0, 0.72f}), 0.05f, 0.05f, 0.1f, Solid(Baked(0x3A3D46)), 8);
    // Rotor centres are 0.72 from the middle, so neighbours are about 1.02 apart. With a radius of
    // 0.3 the discs do not touch; longer blades need longer arms.
    b.Cylinder(arm * At({0, 0.1f, 0.72f}), 0.3f, 0.3f, 0.01f, Solid(Baked(0xC6D0DA)), 18);
    b.Torus(arm * At({0, 0.105f, 0.72f}), 0.3f, 0.015f, Solid(Accent(0)), 18, 4);
  }
  for (float sx : {-1.f, 1.f})
    b.Cylinder(At({sx * 0.1f, 0.55f, 0}), 0.01f, 0.01f, 0.3f, Solid(Baked(0x3A3D46)), 4, false);
  b.RoundedBox(At({0, 0.4f, 0}), {0.22f, 0.16f, 0.22f}, 0.03f, Solid(Baked(kCardboard)));
  // Larger than the parcel by 0.005 in height and depth but narrow in X, so it shows as a band
  // over the top, front, back and bottom.
  b.Box(At({0, 0.4f, 0}), {0.05f, 0.165f, 0.225f}, Solid(Baked(kTape)));
  return b.Build();
}

// The same scheme as for furniture but with three accents: looks[v] belongs to theme v. It is
// local to this source file, so it does not clash with the four-colour function of the same name.
std::vector<Look> ThemeLooks(std::uint32_t Theme::*a, std::uint32_t Theme::*b, std::uint32_t Theme::*c) {
  std::vector<Look> looks;
  for (int v = 0; v < kThemeCount; ++v) {
    const Theme& t = ThemeFor(v);
    looks.push_back(MakeLook(t.*a, t.*b, t.*c));
  }
  return looks;
}
}  // namespace

// Registers each model under its name and fills in its settings before the next Add call. Models
// without looks here, such as grass, road, fence and lamp, have their colours baked into the mesh.
void AddOutdoorModels(ModelLibrary& lib) {
  ModelDef& tile = lib.AddSimple("FloorTile", FloorTile());
  tile.looks = ThemeLooks(&Theme::floorA, &Theme::floorB, &Theme::floorGrout);
  // Floor pieces, the carpet and the price pad lie flat on the ground, so they turn ground contact
  // off and give their shadow no size. A new flat piece needs both settings.
  tile.groundContact = false;
  tile.shadowHalf = {0.f, 0.f};
  ModelDef& grass = lib.AddSimple("Grass", Grass());
  grass.groundContact = false;
  grass.shadowHalf = {0.f, 0.f};
  ModelDef& road = lib.AddSimple("Road", Road());
  road.groundContact = false;
  road.shadowHalf = {0.f, 0.f};

  ModelDef& wall = lib.AddSimple("Wall", Wall());
  wall.looks = ThemeLooks(&Theme::wall, &Theme::wallTrim, &Theme::baseboard);
  // The half length of 1 equals the wall's own, and with no roundness the shadows of adjoining
  // walls meet in a straight strip. The fence does the same.
  wall.shadowHalf = {1.f, 0.3f};
  wall.shadowRoundness = 0.f;

  ModelDef& carpet = lib.AddSimple("Carpet", Carpet());
  carpet.groundContact = false;
  carpet.shadowHalf = {0.f, 0.f};
  carpet.motion = Motion::kUnroll;

  ModelDef& pad = lib.AddSimple("PricePad", PricePad());
  // A single look that does not depend on the theme. The order matters: rim, empty panel, then
  // fill.
  pad.looks = {MakeLook(kPadRim, kPadEmpty, kPadFill)};
  pad.groundContact = false;
  pad.shadowHalf = {0.f, 0.f};

  ModelDef& fence = lib.AddSimple("Fence", Fence());
  fence.shadowHalf = {1.f, 0.12f};
  fence.shadowRoundness = 0.f;
  lib.AddSimple("Lamp", Lamp()).shadowHalf = {0.3f, 0.3f};
  ModelDef& plant = lib.AddSimple("Plant", Plant());
  // Only the pot uses an accent, so the one member is repeated to fill the three places.
  plant.looks = ThemeLooks(&Theme::plantPot, &Theme::plantPot, &Theme::plantPot);
  lib.AddSimple("Bush", Bush());
  lib.AddSimple("Flowers", Flowers()).shadowRoundness = 0.3f;
  ModelDef& arrow = lib.AddSimple("Arrow", Arrow());
  arrow.motion = Motion::kBob;
  arrow.shadowHalf = {0.3f, 0.3f};

  ModelDef& car = lib.AddSimple("Car", Car());
  // Five body paints; the look index picks the car's colour, and nothing else on the mesh changes
  // with it apart from the roof panel, a lighter shade of the same accent.
  car.looks = {MakeLook(0xFF4D4D), MakeLook(0x3A86FF), MakeLook(0xFFBE0B), MakeLook(0x2EC4B6),
               MakeLook(0x9B5DE5)};
  car.shadowRoundness = 0.45f;
  ModelDef& drone = lib.AddSimple("Drone", Drone());
  drone.looks = {MakeLook(0xFF8A2A), MakeLook(0x2EC4B6)};
  drone.motion = Motion::kHover;
  drone.shadowHalf = {0.6f, 0.6f};
}

}  // namespace freshstand::render
