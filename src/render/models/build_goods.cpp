// Goods: fruit, cups of juice, ice cream, boxes, crates, garbage and bank
// notes. Small things read at a glance from above: bold shapes, one strong
// colour each, a white detail.

#include <cmath>

#include "render/mesh/mesh_builder.hpp"
#include "render/models/model_library.hpp"
#include "render/models/palette.hpp"

namespace freshstand::render {

namespace {
using namespace colours;

// Here at is the point the fruit stands on, not its centre: the sphere is lifted by r. Nearly
// everything scales with r, but the stalk's thickness is fixed. With r 0.2 the squashed body peaks
// at 0.388, and the stalk runs from 0.37 to 0.42, so its foot is buried.
void OrangeFruit(MeshBuilder& b, glm::vec3 at, float r) {
  b.Sphere(At(at + glm::vec3(0, r, 0), {0, 0, 0}, {1.f, 0.94f, 1.f}), r, Solid(Baked(kOrange)), 9, 14);
  b.Cylinder(At(at + glm::vec3(0, r * 1.85f, 0)), 0.015f, 0.012f, r * 0.25f, Solid(Baked(kTrunk)), 5, false);
  b.Sphere(At(at + glm::vec3(r * 0.3f, r * 1.95f, 0), {0, 0, 30}, {1.f, 0.3f, 0.6f}), r * 0.4f,
           Solid(Baked(kLeaf)), 4, 8);
}

Mesh Orange() {
  MeshBuilder b;
  OrangeFruit(b, {0, 0, 0}, 0.2f);
  return b.Build();
}

void StrawberryFruit(MeshBuilder& b, glm::vec3 at, float scale) {
  // The scale is in the matrix that every part is multiplied by, so seeds, leaves and stalk grow
  // with the body and the numbers below stay those of a fruit 0.385 tall.
  const glm::mat4 xf = At(at, {0, 0, 0}, glm::vec3(scale));
  // Profile points are radius and height, from the tip upward. Starting and ending at radius 0
  // closes the shape without caps.
  b.Lathe(xf,
          {{0.f, 0.f},
           {0.07f, 0.03f},
           {0.15f, 0.13f},
           {0.19f, 0.25f},
           {0.17f, 0.33f},
           {0.08f, 0.38f},
           {0.f, 0.385f}},
          Solid(Baked(kStrawberry)), 14);
  // Seeds in staggered rows.
  for (int row = 0; row < 3; ++row) {
    const float y = 0.1f + 0.09f * row;
    // Follows the body's profile at the heights 0.1, 0.19 and 0.28, where its radius is about
    // 0.126, 0.17 and 0.183. If the profile changes, change these too, or the seeds sink in or
    // float.
    const float r = row == 0 ? 0.125f : (row == 1 ? 0.175f : 0.18f);
    for (int k = 0; k < 7; ++k) {
      // Seven seeds stand 51.4 degrees apart; the middle row is turned by half a step, 25.7
      // degrees, to fall between its neighbours.
      const float t = (k + (row % 2) * 0.5f) * 6.2831853f / 7.f;
      b.Sphere(xf * At({r * std::sin(t), y, r * std::cos(t)}), 0.018f, Solid(Baked(kSeed)), 2, 4);
    }
  }
  for (int k = 0; k < 5; ++k) {
    const float t = k * 6.2831853f / 5.f;
    // The position uses radians and At takes degrees, hence the conversion. With x from the sine
    // and z from the cosine, a yaw of t points the leaf's long Z axis straight outward. A leaf
    // centred 0.09 out with half length 0.1 meets the others at the stalk.
    b.Sphere(xf * At({0.09f * std::sin(t), 0.385f, 0.09f * std::cos(t)}, {0, glm::degrees(t), 0},
                     {0.45f, 0.2f, 1.f}),
             0.1f, Solid(Baked(kLeaf)), 3, 6);
  }
  b.Cylinder(xf * At({0, 0.38f, 0}), 0.018f, 0.012f, 0.08f, Solid(Baked(kLeafDark)), 5, false);
}

Mesh Strawberry() {
  MeshBuilder b;
  StrawberryFruit(b, {0, 0, 0}, 1.f);
  return b.Build();
}

// A clear cup: juice colour (A) behind a white label band, a domed lid and a
// striped straw (B).
Mesh Cup() {
  MeshBuilder b;
  b.Lathe(
      At({0, 0, 0}), {{0.12f, 0.f}, {0.135f, 0.1f}, {0.165f, 0.40f}, {0.175f, 0.43f}},
      [](const glm::vec3& p, const glm::vec3&) {
        // The colour depends on height alone: a white band between 0.16 and 0.27, juice around it
        // and a darker shade of the same accent above 0.36.
        if (p.y > 0.16f && p.y < 0.27f) return Baked(kCupWhite);
        return p.y > 0.36f ? Accent(0, 0.9f) : Accent(0);
      },
      16);
  b.Sphere(At({0, 0.43f, 0}, {0, 0, 0}, {1.f, 0.45f, 1.f}), 0.18f, Solid(Baked(kCupWhite)), 5, 16, 0.f, 90.f);
  b.Cylinder(
      At({0.04f, 0.45f, 0}, {0, 0, -12}), 0.022f, 0.022f, 0.3f,
      [](const glm::vec3& p, const glm::vec3&) {
        // Ten centimetre-like steps would be hard to count from above, so the stripes alternate
        // every 0.05 of height between accent B and white.
        return std::fmod(p.y, 0.1f) < 0.05f ? Accent(1) : Baked(0xFFFFFF);
      },
      6);
  // A fruit sticker on the band.
  b.Disc(At({0, 0.215f, 0.155f}, {80, 0, 0}), 0.045f, Solid(Accent(0, 1.05f)), 10);
  return b.Build();
}

Mesh IceCream() {
  MeshBuilder b;
  // Waffle cone, tip down, with a lattice pattern.
  b.Lathe(
      At({0, 0, 0}), {{0.f, 0.f}, {0.14f, 0.34f}, {0.155f, 0.37f}},
      [](const glm::vec3& p, const glm::vec3&) {
        // Height and angle together make slanting lines. The angle is multiplied by a whole
        // number, 4, so the sine completes four full waves round the cone and the pattern meets
        // without a break where atan2 jumps from pi to -pi.
        const float a = std::sin(p.y * 60.f + std::atan2(p.x, p.z) * 4.f);
        return a > 0.55f ? Baked(kWaffleDark) : Baked(kWaffle);
      },
      16, false, true);
  // The scoops overlap so that no gap shows: this one starts at 0.28, inside the cone whose rim is
  // at 0.37, and the upper one starts at 0.48, well below this one's top at 0.6.
  b.Sphere(At({0, 0.44f, 0}), 0.16f, Solid(Accent(0)), 9, 16);
  b.Torus(At({0, 0.4f, 0}), 0.15f, 0.035f, Solid(Accent(0, 0.95f)), 16, 6);
  b.Sphere(At({0, 0.6f, 0}), 0.12f, Solid(Accent(1)), 8, 14);
  b.Sphere(At({0.02f, 0.74f, 0.02f}), 0.045f, Solid(Baked(kCherry)), 5, 8);
  b.Cylinder(At({0.02f, 0.77f, 0.02f}, {0, 0, -25}), 0.008f, 0.008f, 0.08f, Solid(Baked(kLeafDark)), 4,
             false);
  return b.Build();
}

// Outer half width, shared by the open and closed boxes and by the shadow, so that a box keeps its
// size when it changes state.
constexpr float kBoxHalf = 0.38f;
constexpr float kBoxHeight = 0.34f;
// Half the thickness of a wall, since Box takes half extents: a wall spans 0.33 to 0.38 from the
// centre.
constexpr float kBoxWall = 0.025f;

void BoxShell(MeshBuilder& b) {
  const Painter card = Solid(Baked(kCardboard));
  b.Box(At({0, 0.015f, 0}), {kBoxHalf, 0.015f, kBoxHalf}, card);
  for (int side = 0; side < 4; ++side) {
    const float yaw = 90.f * side;
    // Matrices apply from right to left: the wall is first moved out to the edge and then swung
    // round the box's centre. In the other order all four would stand in the same place.
    b.Box(At({0, 0, 0}, {0, yaw, 0}) * At({0, kBoxHeight * 0.5f, kBoxHalf - kBoxWall}),
          {kBoxHalf, kBoxHeight * 0.5f, kBoxWall}, card);
  }
}

Mesh BoxOpen() {
  MeshBuilder b;
  BoxShell(b);
  // Dividers make the four slots.
  b.Box(At({0, kBoxHeight * 0.4f, 0}), {kBoxHalf - kBoxWall, kBoxHeight * 0.4f, 0.012f},
        Solid(Baked(kCardboardDark)));
  b.Box(At({0, kBoxHeight * 0.4f, 0}), {0.012f, kBoxHeight * 0.4f, kBoxHalf - kBoxWall},
        Solid(Baked(kCardboardDark)));
  // Flaps folded out.
  for (int side = 0; side < 4; ++side) {
    // The rightmost move puts the flap's inner edge on the origin, so the tilt turns it about that
    // edge like a hinge. It is then moved to the rim and swung to its side. Without the 0.15 shift
    // it would turn about its middle and cut into the wall.
    b.Box(At({0, 0, 0}, {0, 90.f * side, 0}) * At({0, kBoxHeight, kBoxHalf}, {-40, 0, 0}) * At({0, 0, 0.15f}),
          {kBoxHalf * 0.96f, 0.012f, 0.15f}, Solid(Baked(kCardboard)));
  }
  return b.Build();
}

Mesh BoxClosed() {
  MeshBuilder b;
  // Adding 0.02 to both centre and half height keeps the bottom at 0 and raises the lid to 0.38,
  // which is kBoxHeight + 0.04, the base height of the tape and label.
  b.RoundedBox(At({0, kBoxHeight * 0.5f + 0.02f, 0}), {kBoxHalf, kBoxHeight * 0.5f + 0.02f, kBoxHalf}, 0.03f,
               Solid(Baked(kCardboard)));
  b.Box(At({0, kBoxHeight + 0.04f, 0}), {0.08f, 0.006f, kBoxHalf + 0.004f}, Solid(Baked(kTape)));
  b.Box(At({0, kBoxHeight * 0.5f + 0.04f, kBoxHalf + 0.002f}), {0.08f, kBoxHeight * 0.5f, 0.004f},
        Solid(Baked(kTape)));
  // The shop's label: a white tag with an orange dot.
  b.Box(At({0.2f, kBoxHeight + 0.041f, 0.18f}), {0.1f, 0.004f, 0.07f}, Solid(Baked(0xFFFFFF)));
  // Lies at 0.387, just above the label's top at 0.385, so the two surfaces do not flicker against
  // each other.
  b.Disc(At({0.2f, kBoxHeight + 0.047f, 0.18f}), 0.04f, Solid(Baked(kOrange)), 10);
  return b.Build();
}

// A wooden crate with fruit heaped inside (A).
Mesh FruitCrate() {
  MeshBuilder b;
  const float hx = 0.38f, hz = 0.28f, h = 0.38f;
  const Painter wood = Solid(Baked(0xD8A266));
  const Painter dark = Solid(Baked(0xB07A45));
  b.Box(At({0, 0.03f, 0}), {hx, 0.03f, hz}, dark);
  for (int i = 0; i < 3; ++i) {
    // Slats centred at 0.08, 0.2 and 0.32 are 0.09 high, which leaves gaps of 0.03 between them.
    const float y = 0.08f + i * 0.12f;
    b.Box(At({0, y, hz}), {hx, 0.045f, 0.02f}, wood);
    b.Box(At({0, y, -hz}), {hx, 0.045f, 0.02f}, wood);
    b.Box(At({hx, y, 0}), {0.02f, 0.045f, hz}, wood);
    b.Box(At({-hx, y, 0}), {0.02f, 0.045f, hz}, wood);
  }
  for (float sx : {-1.f, 1.f}) {
    for (float sz : {-1.f, 1.f}) b.Box(At({sx * hx, h * 0.5f, sz * hz}), {0.035f, h * 0.5f, 0.035f}, dark);
  }
  // Six fruits in a lower layer and two on top, in the hollows. They are plain spheres in accent
  // A, so one mesh serves for oranges and strawberries alike.
  const glm::vec3 fruit[] = {{-0.2f, 0.3f, -0.1f}, {0.f, 0.31f, -0.12f}, {0.2f, 0.3f, -0.1f},
                             {-0.2f, 0.3f, 0.12f}, {0.f, 0.32f, 0.1f},   {0.2f, 0.3f, 0.12f},
                             {-0.1f, 0.4f, 0.f},   {0.1f, 0.41f, 0.f}};
  for (const glm::vec3& p : fruit) b.Sphere(At(p), 0.12f, Solid(Accent(0)), 6, 10);
  return b.Build();
}

// Leftovers on a tray: a tipped cup with its straw, crumpled paper, a banana
// peel and an apple core. Messy and colourful, so it reads as rubbish.
Mesh Garbage() {
  MeshBuilder b;
  b.RoundedSlab(At({0, 0, 0}), 0.32f, 0.24f, 0.04f, 0.08f, Solid(Baked(0xFF8A5B)), 4, 0.015f);
  b.RoundedSlab(At({0, 0.04f, 0}), 0.27f, 0.19f, 0.006f, 0.06f, Solid(Baked(0xFFB38F)), 4);
  // The cup on its side, lid off.
  const glm::mat4 cup = At({0.1f, 0.14f, -0.04f}, {0, 35, 90});
  b.Lathe(
      cup * At({0, -0.14f, 0}), {{0.07f, 0.f}, {0.09f, 0.26f}},
      [](const glm::vec3& p, const glm::vec3&) {
        // The absolute values keep the argument of fmod from going negative, so the stripes repeat
        // evenly on both sides of zero.
        return std::fmod(std::abs(p.x) + std::abs(p.z), 0.12f) < 0.05f ? Baked(kStrawRed) : Baked(0xFFFFFF);
      },
      12, true, false);
  b.Cylinder(At({-0.02f, 0.065f, 0.1f}, {0, -30, 80}), 0.014f, 0.014f, 0.26f, Solid(Baked(0x3FB8E8)), 6);
  // Crumpled paper.
  b.Sphere(
      At({-0.15f, 0.12f, -0.04f}, {30, 60, 20}, {1.f, 0.85f, 0.95f}), 0.085f,
      [](const glm::vec3& p, const glm::vec3&) {
        // The product of two sines changes sign in patches rather than lines, which gives
        // irregular grey creases on white.
        return std::sin(p.x * 90.f + p.y * 40.f) * std::sin(p.z * 80.f) > 0.1f ? Baked(0xD9DEE6)
                                                                               : Baked(0xFFFFFF);
      },
      5, 8);
  // A banana peel: three yellow strips fanned out.
  for (int k = 0; k < 3; ++k) {
    // Yaws of 40, 90 and 140 degrees fan the strips out. The pitch lays each capsule down, and the
    // 0.45 scale then flattens it.
    b.Capsule(At({-0.12f, 0.055f, 0.1f}, {90, 40.f + 50.f * k, 0}, {1.f, 1.f, 0.45f}), 0.028f, 0.16f,
              Solid(Baked(0xFFD93D)), 6);
  }
  // An apple core.
  b.Sphere(At({0.2f, 0.09f, 0.12f}, {0, 0, 0}, {0.8f, 1.2f, 0.8f}), 0.04f, Solid(Baked(0xFFF1C9)), 4, 8);
  b.Sphere(At({0.2f, 0.14f, 0.12f}, {0, 0, 0}, {1.f, 0.5f, 1.f}), 0.045f, Solid(Baked(kCherry)), 4, 8);
  return b.Build();
}

// A bundle of bank notes with a paper band.
Mesh Money() {
  MeshBuilder b;
  const float hx = 0.3f, hz = 0.15f, h = 0.07f;
  // Cash piles hold hundreds of these: few triangles each.
  b.RoundedSlab(At({0, 0, 0}), hx, hz, h, 0.03f, Solid(Baked(kNoteDark)), 1);
  b.Box(At({0, h + 0.002f, 0}), {hx - 0.035f, 0.002f, hz - 0.035f}, Solid(Baked(kNoteGreen)));
  // The discs lie above the green panel's top at h + 0.004, each 0.001 or less over the layer
  // beneath, so that they stay in a fixed order.
  b.Disc(At({0, h + 0.0045f, 0}), 0.07f, Solid(Baked(kNoteLight)), 10);
  b.Disc(At({0, h + 0.0055f, 0}), 0.04f, Solid(Baked(kNoteDark)), 8);
  b.Box(At({0, h * 0.5f, 0}), {0.05f, h * 0.5f + 0.004f, hz + 0.004f}, Solid(Baked(0xFFF3C4)));
  return b.Build();
}
}  // namespace

void AddGoodsModels(ModelLibrary& lib) {
  lib.AddSimple("Orange", Orange()).shadowHalf = {0.2f, 0.2f};
  lib.AddSimple("Strawberry", Strawberry()).shadowHalf = {0.18f, 0.18f};

  // The mesh is registered once and its id shared by three models, which differ only in their
  // look. A change to Cup() therefore alters all three.
  const MeshId cup = lib.AddMesh("Cup", Cup());
  const std::pair<const char*, Look> cups[] = {
      {"OrangeCup", MakeLook(kOrangeJuice, kStrawRed)},
      {"StrawberryCup", MakeLook(kStrawberryJuice, 0x3FB8E8)},
      {"EmptyCup", MakeLook(kEmptyCup, 0xC9D3DC)},
  };
  for (const auto& [name, look] : cups) {
    ModelDef& m = lib.AddModel(name);
    m.partsByVariant = {{Part{cup, glm::mat4(1.f)}}};
    m.looks = {look};
    m.shadowHalf = {0.17f, 0.17f};
  }

  ModelDef& ice = lib.AddSimple("IceCream", IceCream());
  ice.looks = {MakeLook(kScoopPink, kScoopVanilla), MakeLook(kScoopChoco, kScoopMint),
               MakeLook(kScoopVanilla, kScoopPink)};
  ice.shadowHalf = {0.16f, 0.16f};

  const MeshId open = lib.AddMesh("BoxOpen", BoxOpen());
  const MeshId closed = lib.AddMesh("BoxClosed", BoxClosed());
  ModelDef& box = lib.AddModel("Box");
  // The outer list is indexed by variant: 0 shows the open box, 1 the closed one. Each holds a
  // single part, placed without any transform.
  box.partsByVariant = {{Part{open, glm::mat4(1.f)}}, {Part{closed, glm::mat4(1.f)}}};
  // Neither box mesh uses accents, so one default look is enough.
  box.looks = {Look{}};
  box.shadowHalf = {kBoxHalf + 0.04f, kBoxHalf + 0.04f};
  box.shadowRoundness = 0.3f;
  box.motion = Motion::kBox;

  ModelDef& crate = lib.AddSimple("FruitCrate", FruitCrate());
  // The order sets what a look index means: 0 is a crate of oranges, 1 of strawberries.
  crate.looks = {MakeLook(kOrange), MakeLook(kStrawberry)};
  crate.shadowRoundness = 0.25f;

  ModelDef& garbage = lib.AddSimple("Garbage", Garbage());
  garbage.shadowRoundness = 0.4f;
  ModelDef& money = lib.AddSimple("Money", Money());
  money.shadowRoundness = 0.3f;
}

}  // namespace freshstand::render
