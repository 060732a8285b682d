// Stations: the juice machine, the ice-cream machine, the fruit washer and
// the two fruit trees. Machines are white cabinets with a bold theme colour
// and a big sign of what they make on top, so each reads from across the shop.

#include <cmath>

#include "render/mesh/mesh_builder.hpp"
#include "render/models/model_library.hpp"
#include "render/models/palette.hpp"

namespace freshstand::render {

namespace {
using namespace colours;

// The pointers to members pick which Theme fields to read, so one loop serves the three machines.
// Entry v holds theme v, and the slot order is a contract with the meshes below: they paint the
// body with Accent(0) and the trim with Accent(1).
std::vector<Look> MachineLooks(std::uint32_t Theme::*body, std::uint32_t Theme::*trim) {
  std::vector<Look> looks;
  for (int v = 0; v < kThemeCount; ++v) {
    const Theme& t = ThemeFor(v);
    looks.push_back(MakeLook(t.*body, t.*trim, t.counterStripe, t.counterTop));
  }
  return looks;
}

// An orange slice facing +Z: rind, pith ring and segments.
void OrangeSlice(MeshBuilder& b, const glm::mat4& xf, float r) {
  // Tipping by 90 degrees about X turns the cylinder's height towards +Z. Each layer starts a hair
  // in front of the last one's face (0.06, then 0.061 to 0.065, then 0.066 to 0.07), because faces
  // at equal depth would flicker.
  b.Cylinder(xf * At({0, 0, 0}, {90, 0, 0}), r, r, 0.06f, Solid(Baked(kOrangeDark)), 24);
  b.Cylinder(xf * At({0, 0, 0.061f}, {90, 0, 0}), r * 0.86f, r * 0.86f, 0.004f, Solid(Baked(0xFFF3D6)), 24);
  b.Cylinder(xf * At({0, 0, 0.066f}, {90, 0, 0}), r * 0.78f, r * 0.78f, 0.004f, Solid(Baked(kOrange)), 24);
  // A bar spans the full width, so it makes two spokes: four bars at 0, 45, 90 and 135 degrees
  // divide the slice into eight segments.
  for (int k = 0; k < 4; ++k) {
    b.Box(xf * At({0, 0, 0.072f}, {0, 0, 45.f * k}), {r * 0.78f, 0.012f, 0.003f}, Solid(Baked(0xFFF3D6)));
  }
}

Mesh JuiceMachine() {
  MeshBuilder b;
  // Cabinet with a bold front panel and a dispensing niche.
  b.RoundedBox(At({0, 0.52f, 0}), {0.68f, 0.52f, 0.46f}, 0.1f, Solid(Accent(0)));
  // Box sizes are half extents. The cabinet's front is at z 0.46, this panel ends at 0.43 + 0.04 =
  // 0.47 and the niche below at 0.49, so each stands proud of the one behind it.
  b.RoundedBox(At({0, 0.6f, 0.43f}), {0.58f, 0.38f, 0.04f}, 0.06f, Solid(Accent(1)));
  b.RoundedBox(At({0, 0.5f, 0.46f}), {0.27f, 0.2f, 0.03f}, 0.04f, Solid(Baked(0x3A4254)));
  b.Cylinder(At({0, 0.6f, 0.48f}), 0.05f, 0.03f, 0.1f, Solid(Baked(kSteel)), 10);
  b.RoundedSlab(At({0, 0.3f, 0.5f}), 0.25f, 0.09f, 0.03f, 0.03f, Solid(Baked(kSteel)), 3);
  b.Box(At({0.45f, 0.85f, 0.475f}), {0.09f, 0.06f, 0.006f}, Solid(Glow(kScreen)));
  // The plinth is narrower than the cabinet, yet shows at the floor, where the cabinet's 0.1
  // rounding draws its edge in to 0.58, inside the plinth's 0.62.
  b.Box(At({0, 0.04f, 0}), {0.62f, 0.04f, 0.4f}, Solid(Accent(1, 0.7f)));
  // Two glass tanks of juice on top: orange and strawberry.
  b.RoundedBox(At({0, 1.1f, -0.05f}), {0.62f, 0.08f, 0.38f}, 0.06f, Solid(Accent(1)));
  const std::uint32_t juice[2] = {kOrangeJuice, kStrawberryJuice};
  for (int i = 0; i < 2; ++i) {
    const float x = i == 0 ? -0.3f : 0.3f;
    const std::uint32_t colour = juice[i];
    // Juice up to near the brim, a band of glass, then a small lid.
    b.Lathe(
        At({x, 1.18f, -0.05f}), {{0.25f, 0.f}, {0.26f, 0.62f}},
        [colour](const glm::vec3& p, const glm::vec3& n) {
          // Heights are in model space, not from the tank's base: the wall runs from 1.18 to 1.80,
          // so juice fills it to 1.72 and glass takes the last 0.08. The normal test peaks at
          // about 1.41 on the +X, -Z diagonal, which leaves a pale highlight stripe there.
          if (p.y < 1.72f) return n.x - n.z > 1.1f ? Baked(0xFFE9C2) : Baked(colour);
          return Baked(kGlass);
        },
        18, false, false);
    // The juice's surface, just under the 1.72 colour change. Its radius of 0.255 stays inside the
    // wall, which is about 0.258 wide at this height.
    b.Cylinder(At({x, 1.7f, -0.05f}), 0.255f, 0.255f, 0.01f, Solid(Baked(colour)), 18);
    b.Torus(At({x, 1.8f, -0.05f}), 0.255f, 0.03f, Solid(Accent(1)), 18, 5);
    b.Cylinder(At({x, 1.8f, -0.05f}), 0.12f, 0.09f, 0.08f, Solid(Accent(1)), 12);
  }
  // The sign: a big orange slice standing on the top.
  b.Cylinder(At({0, 1.18f, -0.05f}), 0.03f, 0.03f, 0.95f, Solid(Baked(kSteelDark)), 6, false);
  // The pole ends at 1.18 + 0.95 = 2.13, above the slice's lower edge at 2.0, and its front
  // touches the slice's back at z -0.02. Move one and the other must follow.
  OrangeSlice(b, At({0, 2.3f, -0.02f}), 0.3f);
  return b.Build();
}

// A soft-serve swirl of stacked rings, tip up.
void Swirl(MeshBuilder& b, const glm::mat4& xf, Paint paint) {
  const float radii[] = {0.3f, 0.25f, 0.19f, 0.12f};
  for (int i = 0; i < 4; ++i) {
    // Rings climb by 0.13 while radius and thickness shrink. The tilt alternates between -4 and 4
    // degrees, so the stack looks wound rather than like separate hoops.
    b.Torus(xf * At({0, 0.1f + i * 0.13f, 0}, {0, 0, 4.f * (i % 2 ? 1 : -1)}), radii[i], 0.1f - i * 0.012f,
            Solid(paint), 22, 8);
  }
  b.Sphere(xf * At({0, 0.1f + 4 * 0.13f, 0}, {0, 0, 0}, {1.f, 1.4f, 1.f}), 0.07f, Solid(paint), 5, 10);
  // A tapering core plugs the open middles of the rings. It ends at 0.55, just below the top
  // ring's upper edge at about 0.554.
  b.Cylinder(xf * At({0, 0.05f, 0}), 0.3f, 0.22f, 0.5f, Solid(paint), 18);
}

Mesh IceCreamMachine() {
  MeshBuilder b;
  b.RoundedBox(At({0, 0.55f, 0}), {0.62f, 0.55f, 0.44f}, 0.12f, Solid(Accent(0)));
  b.RoundedBox(At({0, 0.55f, 0.42f}), {0.52f, 0.3f, 0.04f}, 0.06f, Solid(Accent(1)));
  // Three taps with coloured knobs over a drip tray.
  const std::uint32_t knobs[3] = {kScoopPink, kScoopVanilla, kScoopChoco};
  // The head spans 1.06 to 1.38, sinking 0.04 into the cabinet below. The cone's tip starts at
  // 1.38, so it rests on this box.
  b.RoundedBox(At({0, 1.22f, -0.04f}), {0.58f, 0.16f, 0.4f}, 0.08f, Solid(Accent(1)));
  for (int i = 0; i < 3; ++i) {
    const float x = -0.3f + i * 0.3f;
    // Turned by 180 degrees, the nozzle grows downwards from 0.98 to 0.84 and narrows from 0.06 to
    // 0.02.
    b.Cylinder(At({x, 0.98f, 0.38f}, {180, 0, 0}), 0.06f, 0.02f, 0.14f, Solid(Baked(kSteel)), 10);
    b.Cylinder(At({x, 1.28f, 0.36f}, {-30, 0, 0}), 0.022f, 0.022f, 0.22f, Solid(Baked(kSteelDark)), 6, false);
    b.Sphere(At({x, 1.46f, 0.47f}), 0.06f, Solid(Baked(knobs[i])), 5, 10);
  }
  b.RoundedSlab(At({0, 0.72f, 0.5f}), 0.45f, 0.1f, 0.03f, 0.03f, Solid(Baked(kSteel)), 3);
  b.Box(At({0.38f, 0.95f, 0.465f}), {0.08f, 0.05f, 0.006f}, Solid(Glow(kScreen)));
  b.Box(At({0, 0.04f, 0}), {0.56f, 0.04f, 0.38f}, Solid(Accent(1, 0.7f)));
  // The sign: a giant cone with a strawberry swirl.
  b.Lathe(
      At({0, 1.38f, -0.04f}), {{0.f, 0.f}, {0.28f, 0.55f}, {0.31f, 0.6f}},
      [](const glm::vec3& p, const glm::vec3&) {
        // Diagonal waffle stripes that repeat every 2π/28, about 0.22, in height. Adding 0.04 to z
        // centres the angle on the cone's axis at z -0.04. The factor 4 must stay whole: the angle
        // jumps by 2π at the back, and only whole multiples hide that seam in the sine.
        const float a = std::sin(p.y * 28.f + std::atan2(p.x, p.z + 0.04f) * 4.f);
        return a > 0.5f ? Baked(kWaffleDark) : Baked(kWaffle);
      },
      18, false, true);
  // The swirl starts 0.08 below the cone's brim at 1.98, so no gap shows between them.
  Swirl(b, At({0, 1.9f, -0.04f}), Baked(kScoopPink));
  b.Sphere(At({0.02f, 2.58f, -0.02f}), 0.08f, Solid(Baked(kCherry)), 6, 10);
  return b.Build();
}

Mesh WashingMachine() {
  MeshBuilder b;
  // A tub full of foamy water, a tall faucet and a chute out to the side.
  b.RoundedBox(At({0, 0.45f, 0}), {0.82f, 0.45f, 0.56f}, 0.12f, Solid(Accent(0)));
  b.RoundedSlab(At({0, 0.82f, 0}), 0.86f, 0.6f, 0.12f, 0.16f, Solid(Accent(1)), 5, 0.04f);
  // The water is smaller than the rim slab and its top lies slightly higher, otherwise the slab
  // would cover it.
  b.RoundedSlab(At({0, 0.9f, 0}), 0.72f, 0.46f, 0.045f, 0.1f, Solid(Baked(kWater)), 4);
  const glm::vec4 foam[] = {{-0.4f, 0.96f, 0.1f, 0.13f}, {-0.2f, 0.97f, -0.2f, 0.1f},
                            {0.1f, 0.96f, 0.15f, 0.15f}, {0.35f, 0.97f, -0.15f, 0.11f},
                            {0.5f, 0.96f, 0.2f, 0.08f},  {-0.55f, 0.95f, -0.25f, 0.08f},
                            {0.f, 1.02f, -0.05f, 0.09f}};
  // In each entry xyz is the centre and w the radius. Centres lie close to the water's surface, so
  // about half of a bubble is sunk.
  for (const glm::vec4& f : foam) b.Sphere(At(glm::vec3(f)), f.w, Solid(Baked(kFoam)), 5, 10);
  // Fruit bobbing in the water.
  b.Sphere(At({-0.15f, 0.98f, 0.25f}), 0.12f, Solid(Baked(kOrange)), 6, 10);
  b.Sphere(At({0.25f, 0.98f, 0.02f}, {0, 0, 0}, {0.9f, 1.1f, 0.9f}), 0.11f, Solid(Baked(kStrawberry)), 6, 10);
  b.Cylinder(At({0, 0.94f, -0.5f}), 0.06f, 0.05f, 0.7f, Solid(Baked(kSteel)), 10, false);
  // The pipe starts on top of the column at 1.64. Leaning 78 degrees, its 0.45 length reaches
  // about 0.44 forward, from z -0.5 to -0.06, where the spout hangs over the tub.
  b.Capsule(At({0, 1.64f, -0.5f}, {78, 0, 0}), 0.05f, 0.45f, Solid(Baked(kSteel)), 10);
  b.Cylinder(At({0, 1.58f, -0.06f}, {180, 0, 0}), 0.07f, 0.05f, 0.1f, Solid(Baked(kSteelDark)), 10);
  b.Sphere(At({0, 1.72f, -0.5f}), 0.08f, Solid(Accent(1)), 5, 10);
  // Chute towards +X.
  b.Box(At({1.05f, 0.62f, 0}, {0, 0, -18}), {0.32f, 0.03f, 0.3f}, Solid(Baked(kSteel)));
  // The side rails use the plate's tilt of -18 degrees and its half depth of 0.3, so they follow
  // its edges. The chute falls from about 0.72 inside the tub wall to 0.52 at its outer end.
  for (float sz : {-1.f, 1.f})
    b.Box(At({1.05f, 0.67f, sz * 0.3f}, {0, 0, -18}), {0.32f, 0.06f, 0.02f}, Solid(Accent(1)));
  // Bubble badge on the front.
  b.Disc(At({0, 0.45f, 0.565f}, {90, 0, 0}), 0.18f, Solid(Baked(0xFFFFFF)), 18);
  // Squashed to 0.35 in depth, the bubbles read as raised buttons on the badge instead of balls.
  b.Sphere(At({-0.05f, 0.48f, 0.57f}, {0, 0, 0}, {1.f, 1.f, 0.35f}), 0.08f, Solid(Baked(kWater)), 5, 10);
  b.Sphere(At({0.07f, 0.4f, 0.57f}, {0, 0, 0}, {1.f, 1.f, 0.35f}), 0.05f, Solid(Baked(kGlassDark)), 5, 10);
  b.Box(At({0, 0.04f, 0}), {0.76f, 0.04f, 0.5f}, Solid(Accent(1, 0.7f)));
  return b.Build();
}

// Leaves lighter where the sun hits them.
Paint Foliage(const glm::vec3&, const glm::vec3& n, std::uint32_t light, std::uint32_t mid,
              std::uint32_t dark) {
  // Only the normal counts; the position is ignored. Faces within about 57 degrees of straight up
  // are light, and those tilted more than about 12 degrees below level are dark, so each clump
  // gets its own bright cap and shaded underside.
  if (n.y > 0.55f) return Baked(light);
  return n.y > -0.2f ? Baked(mid) : Baked(dark);
}

Mesh OrangeTree() {
  MeshBuilder b;
  b.Cylinder(At({0, 0, 0}), 0.62f, 0.62f, 0.07f, Solid(Baked(kSoil)), 20);
  b.Torus(At({0, 0.06f, 0}), 0.62f, 0.07f, Solid(Baked(0xC9C2B8)), 20, 6);
  b.Lathe(At({0, 0.05f, 0}), {{0.2f, 0.f}, {0.14f, 0.3f}, {0.12f, 1.5f}}, Solid(Baked(kTrunk)), 10, false,
          false);
  // Both branches start inside the trunk and lean outwards, -40 degrees towards +X and 45 towards
  // -X. Their ends lie inside the side clumps of the canopy, which hide them.
  b.Cylinder(At({0.05f, 1.0f, 0}, {0, 0, -40}), 0.07f, 0.05f, 0.6f, Solid(Baked(kTrunk)), 8, false);
  b.Cylinder(At({-0.05f, 1.1f, 0}, {0, 0, 45}), 0.07f, 0.05f, 0.55f, Solid(Baked(kTrunk)), 8, false);
  const glm::vec4 canopy[] = {{0, 2.15f, 0, 0.9f},
                              {0.55f, 1.85f, 0.3f, 0.6f},
                              {-0.55f, 1.9f, 0.25f, 0.6f},
                              {0.05f, 1.9f, -0.55f, 0.62f},
                              {0.1f, 2.7f, 0.05f, 0.55f}};
  for (const glm::vec4& c : canopy) {
    b.Sphere(
        At(glm::vec3(c)), c.w,
        [](const glm::vec3& p, const glm::vec3& n) {
          return Foliage(p, n, kCanopyLight, kCanopy, kCanopyDark);
        },
        10, 16);
  }
  // A few white blossoms.
  const glm::vec3 blossoms[] = {
      {0.4f, 2.9f, 0.3f}, {-0.5f, 2.5f, 0.6f}, {0.8f, 2.3f, 0.4f}, {-0.3f, 2.2f, -0.8f}};
  for (const glm::vec3& p : blossoms) b.Sphere(At(p), 0.07f, Solid(Baked(kFlowerWhite)), 3, 6);
  return b.Build();
}

Mesh StrawberryTree() {
  MeshBuilder b;
  // A wooden planter with a leafy bush on it.
  b.RoundedBox(At({0, 0.2f, 0}), {0.7f, 0.2f, 0.6f}, 0.05f, [](const glm::vec3& p, const glm::vec3&) {
    // Dark seams between planks, 0.012 high and 0.13 apart: over the box's 0 to 0.4 they start at
    // 0.04, 0.17 and 0.30. The added 1 keeps the argument positive, since fmod of a negative
    // number is negative and would always pass the test.
    return std::fmod(p.y + 1.f, 0.13f) < 0.012f ? Baked(0xA86F3E) : Baked(0xD39B5F);
  });
  // The soil tops the box by 0.015 and stops 0.06 short of its sides, leaving a wooden rim.
  b.Box(At({0, 0.405f, 0}), {0.64f, 0.01f, 0.54f}, Solid(Baked(kSoil)));
  const glm::vec4 bush[] = {{-0.3f, 0.55f, 0.15f, 0.38f},
                            {0.3f, 0.55f, 0.1f, 0.38f},
                            {0.f, 0.6f, -0.2f, 0.4f},
                            {0.f, 0.75f, 0.05f, 0.35f}};
  for (const glm::vec4& c : bush) {
    b.Sphere(
        At(glm::vec3(c), {0, 0, 0}, {1.f, 0.85f, 1.f}), c.w,
        [](const glm::vec3& p, const glm::vec3& n) { return Foliage(p, n, 0x6BD35A, kBush, 0x2E8F3E); }, 8,
        14);
  }
  const glm::vec3 flowers[] = {
      {-0.45f, 0.75f, 0.3f}, {0.4f, 0.82f, 0.25f}, {0.2f, 1.0f, -0.1f}, {-0.2f, 0.95f, -0.3f}};
  for (const glm::vec3& p : flowers) {
    b.Sphere(At(p, {0, 0, 0}, {1.f, 0.5f, 1.f}), 0.07f, Solid(Baked(kFlowerWhite)), 3, 8);
    // The flower is flattened to a half height of 0.035; the seed reaches 0.055, so its tip shows
    // as a yellow centre.
    b.Sphere(At(p + glm::vec3(0, 0.025f, 0)), 0.03f, Solid(Baked(kSeed)), 3, 6);
  }
  return b.Build();
}
}  // namespace

// AddSimple gives a model one look and a shadow taken from its mesh bounds, and the lines after it
// replace what does not suit. Earlier references stay valid through later adds because the library
// keeps its models in a deque.
void AddStationModels(ModelLibrary& lib) {
  ModelDef& juice = lib.AddSimple("JuiceMachine", JuiceMachine());
  juice.looks = MachineLooks(&Theme::juiceBody, &Theme::juiceTrim);
  juice.shadowRoundness = 0.3f;
  juice.motion = Motion::kMachine;

  ModelDef& ice = lib.AddSimple("IceCreamMachine", IceCreamMachine());
  ice.looks = MachineLooks(&Theme::iceBody, &Theme::iceTrim);
  ice.shadowRoundness = 0.3f;
  ice.motion = Motion::kMachine;

  ModelDef& wash = lib.AddSimple("WashingMachine", WashingMachine());
  wash.looks = MachineLooks(&Theme::washBody, &Theme::washTrim);
  // Set by hand because bounds would count the chute, which reaches x of about 1.37, and the
  // shadow is symmetric: it would stretch as far on the side without a chute.
  wash.shadowHalf = {0.9f, 0.62f};
  wash.shadowRoundness = 0.3f;
  wash.motion = Motion::kMachine;

  ModelDef& orange = lib.AddSimple("OrangeTree", OrangeTree());
  // The trees keep AddSimple's single look, as their meshes use baked colours only; a variant
  // changes nothing on them.
  orange.shadowHalf = {1.1f, 1.0f};
  ModelDef& strawberry = lib.AddSimple("StrawberryTree", StrawberryTree());
  strawberry.shadowHalf = {0.8f, 0.7f};
  strawberry.shadowRoundness = 0.5f;
}

}  // namespace freshstand::render
