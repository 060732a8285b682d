// Characters: chibi figures with big heads, built from separate parts (torso,
// head, arms, legs, hair or hats, extras) so that every character of every
// kind shares the same few meshes; outfits are accent colours (A shirt,
// B trousers, C hair or hat, D skin).

#include "render/mesh/mesh_builder.hpp"
#include "render/models/character_rig.hpp"
#include "render/models/model_library.hpp"
#include "render/models/palette.hpp"

namespace freshstand::render {

namespace {
using namespace colours;

Mesh Torso() {
  MeshBuilder b;
  // A soft bean: shirt above the belt line, trousers below.
  b.RoundedBox(
      At({0, 0.38f, 0}), {0.31f, 0.38f, 0.23f}, 0.2f,
      [](const glm::vec3& p, const glm::vec3&) { return p.y < 0.14f ? Accent(1) : Accent(0); }, 4);
  // Collar and two buttons: a touch of detail that reads from far away.
  b.Torus(At({0, 0.74f, 0.0f}, {0, 0, 0}, {1.f, 0.6f, 0.85f}), 0.17f, 0.05f, Solid(Accent(0, 0.82f)), 16, 6);
  b.Sphere(At({0, 0.52f, 0.225f}), 0.03f, Solid(Baked(0xFFFFFF)), 4, 8);
  b.Sphere(At({0, 0.38f, 0.232f}), 0.03f, Solid(Baked(0xFFFFFF)), 4, 8);
  return b.Build();
}

Mesh Head() {
  MeshBuilder b;
  const float r = rig::kHeadRadius, c = rig::kHeadCentre;
  b.Sphere(At({0, c, 0}), r, Solid(Accent(3)), 10, 18);
  // Ears.
  b.Sphere(At({r * 0.95f, c - 0.02f, -0.02f}, {0, 0, 0}, {0.5f, 1.f, 0.8f}), 0.11f, Solid(Accent(3, 0.94f)),
           5, 8);
  b.Sphere(At({-r * 0.95f, c - 0.02f, -0.02f}, {0, 0, 0}, {0.5f, 1.f, 0.8f}), 0.11f, Solid(Accent(3, 0.94f)),
           5, 8);
  // Eyes with a white glint, cheeks and a little smile.
  for (float s : {-1.f, 1.f}) {
    b.Sphere(At({s * 0.15f, c + 0.06f, r * 0.89f}, {-10, 0, 0}, {0.8f, 1.f, 0.5f}), 0.085f,
             Solid(Baked(kEye)), 6, 10);
    b.Sphere(At({s * 0.15f + 0.028f, c + 0.1f, r * 0.89f + 0.035f}), 0.026f, Solid(Glow(0xFFFFFF)), 3, 6);
    b.Sphere(At({s * 0.25f, c - 0.06f, r * 0.82f}, {0, 0, 0}, {1.f, 0.6f, 0.4f}), 0.07f, Solid(Baked(kBlush)),
             4, 8);
  }
  b.Torus(
      At({0, c - 0.07f, r * 0.94f}, {-75, 0, 0}, {1.f, 1.f, 0.5f}), 0.055f, 0.016f,
      [](const glm::vec3& p, const glm::vec3&) {
        return p.y < rig::kHeadCentre - 0.07f ? Baked(0xB8434E) : Accent(3);
      },
      12, 4);
  return b.Build();
}

Mesh Arm() {
  MeshBuilder b;
  // Hangs down from the shoulder joint: sleeve, then skin, then a round hand.
  b.Capsule(
      At({0, -0.5f, 0}), 0.095f, 0.56f,
      [](const glm::vec3& p, const glm::vec3&) { return p.y > -0.2f ? Accent(0) : Accent(3); }, 10);
  b.Sphere(At({0, -0.5f, 0.01f}), 0.115f, Solid(Accent(3)), 6, 10);
  return b.Build();
}

Mesh Leg() {
  MeshBuilder b;
  b.Capsule(At({0, -0.56f, 0}), 0.125f, 0.6f, Solid(Accent(1)), 10);
  // A chunky sneaker with a white sole.
  b.RoundedBox(At({0, -rig::kLegLength + 0.075f, 0.05f}), {0.12f, 0.075f, 0.17f}, 0.06f,
               [](const glm::vec3& p, const glm::vec3&) {
                 return p.y < -rig::kLegLength + 0.035f ? Baked(kSole) : Baked(kShoe);
               });
  return b.Build();
}

// Hair and hats sit on the neck joint like the head.
Mesh HairShort() {
  MeshBuilder b;
  const float c = rig::kHeadCentre;
  b.Sphere(At({0, c + 0.03f, -0.03f}, {-18, 0, 0}), rig::kHeadRadius + 0.035f, Solid(Accent(2)), 8, 20, 8.f,
           90.f);
  // A fringe swept to one side.
  b.Sphere(At({0.08f, c + 0.25f, 0.25f}, {20, 0, -25}, {1.3f, 0.45f, 0.7f}), 0.2f, Solid(Accent(2)), 6, 10);
  return b.Build();
}

Mesh HairLong() {
  MeshBuilder b;
  const float c = rig::kHeadCentre;
  b.Sphere(At({0, c + 0.02f, -0.02f}, {-12, 0, 0}), rig::kHeadRadius + 0.04f, Solid(Accent(2)), 8, 20, 0.f,
           90.f);
  b.RoundedBox(At({0, c - 0.2f, -0.2f}), {0.38f, 0.32f, 0.16f}, 0.15f, Solid(Accent(2)));
  // A bun on top.
  b.Sphere(At({0, c + 0.44f, -0.1f}), 0.15f, Solid(Accent(2, 0.92f)), 6, 10);
  b.Torus(At({0, c + 0.34f, -0.08f}, {-15, 0, 0}), 0.09f, 0.035f, Solid(Baked(kStrawRed)), 12, 6);
  return b.Build();
}

Mesh Cap() {
  MeshBuilder b;
  const float c = rig::kHeadCentre;
  const glm::mat4 tilt = At({0, c, 0}, {-22, 0, 0});
  b.Sphere(tilt * At({0, 0.02f, -0.02f}), rig::kHeadRadius + 0.04f, Solid(Accent(2)), 7, 20, 22.f, 90.f);
  b.RoundedSlab(tilt * At({0, 0.19f, 0.36f}, {-18, 0, 0}), 0.26f, 0.13f, 0.035f, 0.12f,
                Solid(Accent(2, 0.85f)));
  b.Sphere(tilt * At({0, 0.46f, -0.02f}), 0.05f, Solid(Accent(2, 0.8f)), 4, 8);
  // The shop's orange on the front.
  b.Sphere(tilt * At({0, 0.3f, 0.31f}, {-40, 0, 0}, {1.f, 1.f, 0.4f}), 0.09f, Solid(Baked(kOrange)), 6, 10);
  return b.Build();
}

Mesh Helmet() {
  MeshBuilder b;
  const float c = rig::kHeadCentre;
  b.Sphere(At({0, c + 0.04f, -0.01f}), rig::kHeadRadius + 0.07f, Solid(Accent(2)), 8, 20, 5.f, 90.f);
  b.Torus(At({0, c + 0.06f, 0}, {0, 0, 0}, {1.f, 0.5f, 1.f}), rig::kHeadRadius + 0.06f, 0.035f,
          Solid(Baked(0xFFFFFF)), 20, 6);
  // A white racing stripe over the top.
  b.Sphere(At({0, c + 0.05f, -0.01f}, {0, 0, 0}, {0.25f, 1.f, 1.f}), rig::kHeadRadius + 0.08f,
           Solid(Baked(0xFFFFFF)), 8, 10, 30.f, 90.f);
  return b.Build();
}

Mesh Skirt() {
  MeshBuilder b;
  b.Lathe(At({0, 0, 0}), {{0.3f, 0.22f}, {0.38f, 0.05f}, {0.46f, -0.16f}}, Solid(Accent(1)), 18, false, true);
  return b.Build();
}

Mesh Backpack() {
  MeshBuilder b;
  b.RoundedBox(At({0, 0.46f, -0.38f}), {0.27f, 0.3f, 0.17f}, 0.1f, Solid(Accent(2)));
  b.RoundedBox(At({0, 0.36f, -0.54f}), {0.18f, 0.12f, 0.04f}, 0.03f, Solid(Accent(2, 0.8f)));
  b.Disc(At({0, 0.58f, -0.555f}, {-90, 0, 0}), 0.09f, Solid(Baked(0xFFFFFF)));
  b.Disc(At({0, 0.58f, -0.56f}, {-90, 0, 0}), 0.055f, Solid(Baked(kOrange)));
  // Straps over the shoulders.
  for (float s : {-1.f, 1.f}) {
    b.Box(At({s * 0.18f, 0.62f, 0.0f}), {0.04f, 0.03f, 0.22f}, Solid(Accent(2, 0.75f)));
  }
  return b.Build();
}

Mesh Segway() {
  MeshBuilder b;
  b.RoundedBox(At({0, 0.13f, 0}), {0.32f, 0.05f, 0.22f}, 0.04f, Solid(Baked(0x3A3D46)));
  b.RoundedBox(At({0, 0.185f, 0}), {0.27f, 0.012f, 0.17f}, 0.01f, Solid(Baked(0x5FD1F5)));
  for (float s : {-1.f, 1.f}) {
    b.Cylinder(At({s * 0.37f, 0.13f, 0}, {0, 0, 90}), 0.13f, 0.13f, 0.09f, Solid(Baked(kRubber)), 14);
    b.Cylinder(At({s * 0.37f + s * 0.005f, 0.13f, 0}, {0, 0, 90}), 0.06f, 0.06f, 0.1f, Solid(Baked(kSteel)),
               10);
  }
  b.Cylinder(At({0, 0.15f, 0.17f}, {-8, 0, 0}), 0.035f, 0.035f, 0.95f, Solid(Baked(kSteelDark)), 8);
  b.Capsule(At({-0.22f, 1.08f, 0.3f}, {0, 0, 90}), 0.045f, 0.44f, Solid(Baked(kRubber)), 8);
  return b.Build();
}

struct Outfit {
  std::uint32_t shirt, trousers, hair, skin;
};

Look LookOf(const Outfit& o) { return MakeLook(o.shirt, o.trousers, o.hair, o.skin); }
}  // namespace

void AddCharacterModels(ModelLibrary& lib) {
  const MeshId torso = lib.AddMesh("CharacterTorso", Torso());
  const MeshId head = lib.AddMesh("CharacterHead", Head());
  const MeshId arm = lib.AddMesh("CharacterArm", Arm());
  const MeshId leg = lib.AddMesh("CharacterLeg", Leg());
  const MeshId hairShort = lib.AddMesh("HairShort", HairShort());
  const MeshId hairLong = lib.AddMesh("HairLong", HairLong());
  const MeshId cap = lib.AddMesh("Cap", Cap());
  const MeshId helmet = lib.AddMesh("Helmet", Helmet());
  const MeshId skirt = lib.AddMesh("Skirt", Skirt());
  const MeshId backpack = lib.AddMesh("Backpack", Backpack());
  lib.AddMesh("Segway", Segway());

  auto style = [&](MeshId hair, MeshId extra, float scale = 1.f) {
    return CharacterStyle{torso, head, arm, leg, hair, extra, scale};
  };
  auto character = [&](const char* name, std::vector<CharacterStyle> styles, std::vector<Outfit> outfits) {
    ModelDef& m = lib.AddModel(name);
    m.character = true;
    m.styles = std::move(styles);
    for (const Outfit& o : outfits) m.looks.push_back(LookOf(o));
    m.shadowHalf = {0.42f, 0.36f};
  };

  // The player: sunny yellow shirt, denim, a red cap. Variant 1 is the café outfit.
  character("Player", {style(cap, kNoMesh, 1.05f)},
            {{0xFFCC33, 0x3A6FD8, 0xF2445A, kSkinLight}, {0xFF7A3D, 0x4A4E69, 0xFFFFFF, kSkinLight}});
  // Workers: the shop's teal polo and cap.
  character("Worker", {style(cap, kNoMesh)},
            {{0x2EC4B6, 0x3D4A6B, 0x2EC4B6, kSkinMedium},
             {0x2EC4B6, 0x3D4A6B, 0x2EC4B6, kSkinTan},
             {0x2EC4B6, 0x3D4A6B, 0x2EC4B6, kSkinLight}});
  // Customers: a cheerful crowd of shirts, hair styles and skin tones.
  character("Customer",
            {style(hairShort, kNoMesh), style(hairLong, kNoMesh), style(hairShort, kNoMesh, 0.95f),
             style(hairLong, skirt, 0.95f)},
            {{0xFF6B6B, 0x4A5A8A, 0x4A2E1F, kSkinLight},
             {0x8E7CF0, 0x2F3E5C, 0xE8B04A, kSkinMedium},
             {0x4ECDC4, 0x6B4E3D, 0x2B1D14, kSkinDeep},
             {0xFFD93D, 0xFF7AA8, 0x7A3B1E, kSkinTan},
             {0x6BCB77, 0x3F4A62, 0xD9822B, kSkinLight},
             {0xFF9F43, 0x3A4D8F, 0x1E1A1A, kSkinMedium},
             {0x54A0FF, 0x5A5F73, 0xF5D76E, kSkinLight},
             {0xF368E0, 0x8E6BE8, 0x3B2416, kSkinDeep}});
  // The couple: variant 0 the man in a navy suit, 1 the woman in a rose dress.
  character("Couple", {style(hairShort, kNoMesh, 1.02f), style(hairLong, skirt, 0.97f)},
            {{0x34495E, 0x2C3E50, 0x2B1D14, kSkinMedium}, {0xFF5C8A, 0xFF5C8A, 0x8B4513, kSkinLight}});
  // The delivery boy: red jacket, helmet and a big insulated backpack.
  character("DeliveryBoy", {style(helmet, backpack)}, {{0xE63946, 0x2F3E5C, 0xFFB703, kSkinTan}});
}

}  // namespace freshstand::render
