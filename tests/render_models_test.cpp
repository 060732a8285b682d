// The procedural model library: every name the game uses exists, meshes wind
// their triangles outwards (the renderer culls back faces), and looks resolve
// for any variant.
#include <gtest/gtest.h>

#include "platform/visual/model_anchors.hpp"
#include "render/models/model_library.hpp"

namespace freshstand::render {
namespace {

// Checks the mesh data and lookups of one ModelLibrary that the tests here share: names must
// resolve, triangles must agree with their normals, models must give a torso or parts for odd
// variant numbers too, and anchor points must lie within mesh bounds. Library() builds the object
// on its first call and hands out the same const one afterwards, so the tests need no order among
// themselves. A model's parts hold mesh ids that index meshes(), which is how the anchor test gets
// from a name to its bounds.
const ModelLibrary& Library() {
  static const ModelLibrary library;
  return library;
}

TEST(RenderModels, EveryModelTheGameNamesExists) {
  for (const char* name : {"Player",
                           "Worker",
                           "Customer",
                           "Couple",
                           "DeliveryBoy",
                           "JuiceMachine",
                           "IceCreamMachine",
                           "WashingMachine",
                           "OrangeTree",
                           "StrawberryTree",
                           "Orange",
                           "Strawberry",
                           "FruitCrate",
                           "OrangeCup",
                           "StrawberryCup",
                           "EmptyCup",
                           "IceCream",
                           "Box",
                           "Garbage",
                           "Money",
                           "Table",
                           "Chair",
                           "Counter",
                           "TrashBin",
                           "Door",
                           "Car",
                           "Drone",
                           "PricePad",
                           "Wall",
                           "FloorTile",
                           "PackageTable",
                           "CashRegister",
                           "Shelf",
                           "Road",
                           "Grass",
                           "Carpet",
                           "Plant",
                           "Bush",
                           "Fence",
                           "Lamp",
                           "Flowers",
                           "Arrow"}) {
    EXPECT_NE(Library().Find(name), nullptr) << name;
  }
  // An unknown name must give null, which also shows that the checks in the loop are able to fail.
  EXPECT_EQ(Library().Find("Banana"), nullptr);
}

TEST(RenderModels, TrianglesFaceTheWayTheirNormalsPoint) {
  // A triangle wound against its normals vanishes under back-face culling. Tiny
  // triangles (at poles and seams) have no reliable direction and are skipped.
  constexpr float kMinArea = 1e-6f;
  // The index doubles as the mesh's id, which MeshName turns into a readable name on failure.
  for (std::size_t m = 0; m < Library().meshes().size(); ++m) {
    const Mesh& mesh = Library().meshes()[m];
    int wrong = 0, counted = 0;
    // Testing i + 2 against the size, rather than i against size() - 2, avoids unsigned
    // wrap-around on an empty mesh; an incomplete triple at the end is left out.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
      const Vertex& a = mesh.vertices[mesh.indices[i]];
      const Vertex& b = mesh.vertices[mesh.indices[i + 1]];
      const Vertex& c = mesh.vertices[mesh.indices[i + 2]];
      // The cross product's direction follows the winding, and its length is twice the triangle's
      // area: corners (0,0,0), (1,0,0), (0,1,0) give (0,0,1), length 1 for an area of 0.5. So
      // kMinArea is compared with twice the area.
      const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
      if (glm::length(face) < kMinArea) continue;
      glm::vec3 n(0.f);
      for (const Vertex* v : {&a, &b, &c}) n += glm::vec3(v->normal[0], v->normal[1], v->normal[2]);
      ++counted;
      // Only the sign counts, so the summed normals need no normalising. A dot product of exactly
      // zero passes.
      if (glm::dot(face, n) < 0.f) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << Library().MeshName(static_cast<MeshId>(m)) << ": " << wrong << " of " << counted;
  }
}

TEST(RenderModels, EveryVariantHasALookAndParts) {
  for (const ModelDef& def : Library().models()) {
    // Negative and large numbers must resolve as well as small ones.
    for (int variant : {-7, 0, 1, 2, 3, 100}) {
      if (def.character) {
        EXPECT_NE(def.Style(variant).torso, kNoMesh) << def.name << " variant " << variant;
      } else {
        EXPECT_FALSE(def.Parts(variant).empty()) << def.name << " variant " << variant;
      }
    }
  }
}

TEST(RenderModels, FruitPlacesSitOnTheTreesAndBoxSlotsInsideTheBox) {
  for (const char* tree : {"OrangeTree", "StrawberryTree"}) {
    const ModelDef* def = Library().Find(tree);
    ASSERT_NE(def, nullptr);
    // The first part's mesh supplies the bounds. front() needs a non-empty list, so this relies on
    // variant 0 having parts.
    const Mesh& mesh = Library().meshes()[def->Parts(0).front().mesh];
    const auto places = anchors::FruitPlaces(tree);
    EXPECT_EQ(places.size(), 8u) << tree;
    for (const glm::vec3& p : places) {
      // Compared per axis with the mesh's bounding box; a place exactly on one of its faces
      // passes.
      EXPECT_TRUE(glm::all(glm::greaterThanEqual(p, mesh.boundsMin)) &&
                  glm::all(glm::lessThanEqual(p, mesh.boundsMax)))
          << tree << " place (" << p.x << ", " << p.y << ", " << p.z << ") is off the tree";
    }
  }
  EXPECT_TRUE(anchors::FruitPlaces("Table").empty());
  const ModelDef* box = Library().Find("Box");
  ASSERT_NE(box, nullptr);
  const Mesh& open = Library().meshes()[box->Parts(0).front().mesh];
  for (int slot = 0; slot < 4; ++slot) {
    const glm::vec3 p = anchors::BoxSlot(slot);
    // Comparing the absolute value with the maximum covers both sides as long as the mesh is
    // symmetric about x = 0 and z = 0.
    EXPECT_LT(std::abs(p.x), open.boundsMax.x) << slot;
    EXPECT_LT(std::abs(p.z), open.boundsMax.z) << slot;
  }
  // Slot 5 must match slot 1, as wrapping over four slots gives: 5 mod 4 = 1.
  EXPECT_EQ(anchors::BoxSlot(5), anchors::BoxSlot(1));
}

}  // namespace
}  // namespace freshstand::render
