// Building frames on the CPU: instances grouped by (mesh, material), what is
// left out, and how animator values reach the drawn parts. No GPU needed.
#include <gtest/gtest.h>

#include <set>

#include "platform/animation/animator.hpp"
#include "platform/visual/camera.hpp"
#include "platform/visual/model.hpp"
#include "platform/visual/world_label.hpp"
#include "platform/world/world.hpp"
#include "render/atlas/atlas.hpp"
#include "render/models/model_library.hpp"
#include "render/scene/frame_builder.hpp"

namespace freshstand::render {
namespace {

// One library and atlas for every test: building them is the slow part.
const ModelLibrary& Library() {
  // Built on the first call and then shared, so tests must only read it; the const reference holds
  // them to that.
  static const ModelLibrary library;
  return library;
}
// Frames of models need no sprites.
const Atlas& Sprites() {
  static const Atlas atlas;
  return atlas;
}

// Each test gets a fresh world, builder and frame. Within one test the builder and frame live on
// across calls to Build, so pointers into the frame's batches have to be fetched again after each
// one.
class RenderFrame : public ::testing::Test {
 protected:
  World world;
  FrameBuilder builder{Library(), Sprites()};
  FrameData frame;

  void SetUp() override {
    Entity& cam = world.CreateEntity("Camera");
    // FrameBuilder finds its view through this camera; a test that wants no view destroys it by
    // its entity name, "Camera".
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 40, -34});
    Camera& c = cam.AddComponent<Camera>();
    c.size = 30;
  }
  // The entity takes the mesh's name, and `at` is relative to `parent` when one is given. The
  // returned component lets a test adjust the look before it calls Build.
  Model& Place(const std::string& mesh, glm::vec3 at, Entity* parent = nullptr) {
    Entity& e = world.CreateEntity(mesh, parent);
    e.transform().SetLocalPosition(at);
    Model& m = e.AddComponent<Model>();
    m.mesh = mesh;
    return m;
  }
  void Build() { builder.Build(world, {1280, 720}, frame); }
  // A set folds repeats together, so a pair split over two batches shows up as fewer pairs than
  // batches.
  std::set<std::pair<MeshId, Material>> Pairs() const {
    std::set<std::pair<MeshId, Material>> pairs;
    for (const Batch& b : frame.batches) pairs.insert({b.mesh, b.material});
    return pairs;
  }
  // Gives the first batch of that mesh, or null when it is not drawn. A mesh with both opaque and
  // transparent instances has two batches, and only the earlier one is returned.
  const Batch* BatchOf(const std::string& meshName) const {
    for (const Batch& b : frame.batches) {
      if (Library().MeshName(b.mesh) == meshName) return &b;
    }
    return nullptr;
  }
};

TEST_F(RenderFrame, TwoThousandInstancesOfTwentyMeshesMakeOneBatchPerMeshAndMaterial) {
  const std::vector<std::string> names = {"Orange", "Strawberry", "FruitCrate", "IceCream", "Garbage",
                                          "Money",  "Table",      "Chair",      "Counter",  "TrashBin",
                                          "Plant",  "Bush",       "Fence",      "Lamp",     "Flowers",
                                          "Shelf",  "Car",        "Drone",      "Arrow",    "CashRegister"};
  // A grid of 50 columns by 40 rows, one unit apart: i = 0 stands at (-25, -20) and i = 1999 at
  // (24, 19). It has to fit the view, because the counts below expect all 2000 to be drawn.
  for (int i = 0; i < 2000; ++i) {
    Model& m = Place(names[i % names.size()],
                     {static_cast<float>(i % 50) - 25.f, 0.f, static_cast<float>(i / 50) - 20.f});
    m.variant = i % 3;                         // looks are instance colours: no new batches
    // 7 shares no factor with the 20 names, so the faded instances are spread over every mesh:
    // each name has 100 instances, 14 or 15 of them faded.
    if (i % 7 == 0) m.tint = {1, 1, 1, 0.5f};  // fading ones go to the transparent pass
  }
  Build();
  EXPECT_EQ(frame.stats.models, 2000);
  EXPECT_EQ(frame.stats.instances, 2000);
  const auto pairs = Pairs();
  EXPECT_EQ(frame.batches.size(), pairs.size()) << "one batch per (mesh, material)";
  // At most an opaque and a transparent batch for each name, so 40 for the 20 names.
  EXPECT_LE(frame.batches.size(), 2 * names.size());
  // Batches tile the instance list, opaque ones first.
  std::uint32_t next = 0;
  bool transparentSeen = false;
  for (const Batch& b : frame.batches) {
    // Each batch must start where the one before it ended. With the final check that `next` equals
    // the instance count, this rules out gaps and overlaps.
    EXPECT_EQ(b.first, next);
    next += b.count;
    if (b.material == Material::kTransparent) transparentSeen = true;
    EXPECT_FALSE(transparentSeen && b.material == Material::kOpaque)
        << "opaque batch after a transparent one";
  }
  EXPECT_EQ(next, frame.instances.size());
}

TEST_F(RenderFrame, CharactersShareTheirPartMeshesWhateverTheirNumber) {
  Place("Player", {0, 0, 0});
  Build();
  // The baseline for the comparison below: 99 more characters may add instances freely, but hardly
  // any batches.
  const std::size_t onePlayer = frame.batches.size();
  EXPECT_GE(frame.stats.instances, 6) << "torso, head, two arms, two legs at least";
  for (int i = 1; i < 100; ++i) {
    // Odd i gives a customer and even i a worker, in rows of ten, 2 units apart: i = 99 stands at
    // (18, 0, 18).
    Model& m = Place(i % 2 ? "Customer" : "Worker",
                     {static_cast<float>(i % 10) * 2.f, 0, static_cast<float>(i / 10) * 2.f});
    m.variant = i;
  }
  Build();
  EXPECT_EQ(frame.stats.models, 100);
  EXPECT_LE(frame.batches.size(), onePlayer + 3)
      << "only the hair and hat meshes of other styles add batches";
}

TEST_F(RenderFrame, LeavesOutWhatIsHiddenInactiveDisabledOrOffScreen) {
  Place("Orange", {0, 0, 0});
  Place("Table", {2, 0, 0}).visible = false;
  Model& disabled = Place("Chair", {4, 0, 0});
  disabled.SetEnabled(false);
  Model& inactive = Place("Counter", {6, 0, 0});
  inactive.entity().SetActive(false);
  Entity& parent = world.CreateEntity("Hidden parent");
  parent.SetActive(false);
  // Its own active flag stays on; only the inactive parent hides it.
  Place("Money", {0, 0, 0}, &parent);
  Place("Lamp", {500, 0, 0});                     // far outside the view
  Place("Fence", {0, 0, 0}).tint = {1, 1, 1, 0};  // fully faded
  Build();
  ASSERT_EQ(frame.stats.models, 1);
  EXPECT_NE(BatchOf("Orange"), nullptr);

  // The same builder must notice the change, so the active state cannot be remembered from the
  // earlier Build.
  inactive.entity().SetActive(true);
  Build();
  EXPECT_EQ(frame.stats.models, 2) << "shown again once active";

  Place("NoSuchModel", {1, 0, 1});
  Build();
  EXPECT_NE(BatchOf("Missing"), nullptr) << "an unknown name is drawn as a marker, not skipped";
}

TEST_F(RenderFrame, WithoutACameraNothingIsDrawn) {
  world.Destroy(*world.FindRoot("Camera"));
  Place("Orange", {0, 0, 0});
  Build();
  EXPECT_FALSE(frame.hasCamera);
  EXPECT_TRUE(frame.batches.empty());
}

// The transform of the first instance of a mesh.
glm::mat4 FirstOf(const FrameData& f, MeshId mesh) {
  for (const Batch& b : f.batches) {
    if (b.mesh == mesh) return f.instances[b.first].model;
  }
  // An all-zero matrix stands for a mesh that is not in the frame.
  return glm::mat4(0.f);
}

MeshId MeshNamed(const std::string& name) {
  // A mesh's id is its index in the library's list, hence the casts.
  for (std::size_t i = 0; i < Library().meshes().size(); ++i) {
    if (Library().MeshName(static_cast<MeshId>(i)) == name) return static_cast<MeshId>(i);
  }
  return kNoMesh;
}

TEST_F(RenderFrame, AnimatorValuesDriveTheDrawnPose) {
  Model& player = Place("Player", {0, 0, 0});
  Animator& animator = player.entity().AddComponent<Animator>();
  const MeshId leg = MeshNamed("CharacterLeg");
  auto legAfter = [&](double seconds) {
    // The condition is never true, so the world runs for the full `seconds`. Time adds up over
    // calls: 0.2 and then 0.13 sample the pose at about 0.2 and 0.33 s.
    world.RunUntil([] { return false; }, seconds);
    Build();
    return FirstOf(frame, leg);
  };
  const glm::mat4 idleA = legAfter(0.2), idleB = legAfter(0.13);
  EXPECT_EQ(idleA, idleB) << "standing still, the legs do not swing";

  animator.SetBool("Run", true);
  const glm::mat4 runA = legAfter(0.5), runB = legAfter(0.11);
  EXPECT_NE(runA, runB) << "running, the legs swing";

  EXPECT_EQ(BatchOf("Segway"), nullptr);
  animator.SetBool("Segway", true);
  // Called only to advance the world and rebuild the frame; the returned leg is not needed.
  legAfter(0.1);
  EXPECT_NE(BatchOf("Segway"), nullptr) << "riding, the segway is drawn under the feet";
}

TEST_F(RenderFrame, CharactersSharingACyclePhaseWalkInStep) {
  // The couple walk side by side; two customers that share nothing do not.
  auto legs = [&](float phaseA, float phaseB) {
    // A world of its own for each call, so the two phase settings are compared from the same
    // starting state.
    World w;
    Entity& cam = w.CreateEntity("Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 40, -34});
    cam.AddComponent<Camera>().size = 30;
    std::vector<Entity*> walkers;
    for (float x : {-2.f, 2.f}) {
      Entity& e = w.CreateEntity("Walker");
      e.transform().SetPosition({x, 0, 0});
      e.AddComponent<Model>().mesh = "Couple";
      Animator& a = e.AddComponent<Animator>();
      a.SetBool("Run", true);
      a.SetFloat("CyclePhase", x < 0 ? phaseA : phaseB);
      walkers.push_back(&e);
    }
    w.RunUntil([] { return false; }, 0.4);
    FrameBuilder b{Library(), Sprites()};
    FrameData f;
    b.Build(w, {1280, 720}, f);
    // Each leg relative to its walker's root: equal for two walkers in step.
    std::vector<glm::mat4> local;
    const MeshId leg = MeshNamed("CharacterLeg");
    for (const Batch& batch : f.batches) {
      if (batch.mesh != leg) continue;
      for (std::uint32_t i = batch.first; i < batch.first + batch.count; ++i) {
        glm::mat4 m = f.instances[i].model;
        // Column 3 is the translation, and the sign of x tells whose leg it is, since the walkers
        // stand at -2 and 2. A leg at x = -1.9 and one at x = 2.1 both become 0.1.
        m[3] -= glm::vec4(m[3].x < 0.f ? -2.f : 2.f, 0.f, 0.f, 0.f);
        local.push_back(m);
      }
    }
    return local;
  };
  auto inStep = [](const std::vector<glm::mat4>& l) {
    // Two walkers with two legs each; a missing leg counts as out of step rather than passing
    // unnoticed.
    if (l.size() != 4) return false;
    int matched = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      for (std::size_t j = 0; j < 4; ++j) {
        // Compares the x axis, the y axis and the position within a small tolerance. Pairs are
        // ordered, so twins count twice, as (i, j) and (j, i), and two pairs of twins reach the 4
        // required below.
        if (i != j && glm::all(glm::lessThan(glm::abs(l[i][0] - l[j][0]), glm::vec4(1e-4f))) &&
            glm::all(glm::lessThan(glm::abs(l[i][1] - l[j][1]), glm::vec4(1e-4f))) &&
            glm::all(glm::lessThan(glm::abs(l[i][3] - l[j][3]), glm::vec4(1e-4f)))) {
          ++matched;
        }
      }
    }
    return matched >= 4;  // each leg has its twin on the other walker
  };
  EXPECT_TRUE(inStep(legs(1.f, 1.f)));
  EXPECT_FALSE(inStep(legs(1.f, 2.5f)));
}

TEST_F(RenderFrame, FindsAnAnimatorAddedAfterTheModelWasFirstDrawn) {
  Model& player = Place("Player", {0, 0, 0});
  Build();
  player.entity().AddComponent<Animator>().SetBool("Segway", true);
  // The builder need not notice the new animator in the very next frame; it has up to 40. World
  // time stands still here, so only repeated builds can bring the change.
  for (int i = 0; i < 40 && !BatchOf("Segway"); ++i) Build();
  EXPECT_NE(BatchOf("Segway"), nullptr);
}

TEST_F(RenderFrame, BoxesCloseAndDoorsOpenFromTheirAnimators) {
  Model& box = Place("Box", {0, 0, 0});
  Animator& boxAnimator = box.entity().AddComponent<Animator>();
  Model& door = Place("Door", {4, 0, 0});
  Animator& doorAnimator = door.entity().AddComponent<Animator>();
  Build();
  EXPECT_NE(BatchOf("BoxOpen"), nullptr);
  const Batch* doorBatch = BatchOf("Door");
  ASSERT_NE(doorBatch, nullptr);
  // For a door, params.x carries how far it is open, from 0 when closed towards 1.
  EXPECT_FLOAT_EQ(frame.instances[doorBatch->first].params.x, 0.f);

  boxAnimator.SetTrigger("CloseBox");
  doorAnimator.SetBool("Open", true);
  world.RunUntil([] { return false; }, 1.0);
  Build();
  EXPECT_EQ(BatchOf("BoxOpen"), nullptr);
  EXPECT_NE(BatchOf("BoxClosed"), nullptr);
  // Build has refilled the frame, so the earlier pointer must not be used any more.
  doorBatch = BatchOf("Door");
  ASSERT_NE(doorBatch, nullptr);
  EXPECT_GT(frame.instances[doorBatch->first].params.x, 0.95f) << "the panels have slid open";
}

TEST_F(RenderFrame, UnlockedObjectsPopInFromNothing) {
  Entity& area = world.CreateEntity("Area");
  Animator& animator = area.AddComponent<Animator>();
  // The animator sits on the parent and the model on its child, so the pop has to reach models
  // below the animated entity.
  Place("Counter", {0, 0, 0}, &area);
  Build();
  const glm::mat4 before = frame.instances.at(0).model;
  animator.SetBool("Create", true);
  world.Frame(1.0 / 60);
  Build();
  // The length of the first column is the scale along x, which a rotation would not change.
  const float popping = glm::length(glm::vec3(frame.instances.at(0).model[0]));
  EXPECT_LT(popping, 0.5f) << "just created, the object is still small";
  world.RunUntil([] { return false; }, 1.0);
  Build();
  EXPECT_EQ(frame.instances.at(0).model, before) << "the pop settles at full size";
}

TEST_F(RenderFrame, ARepeatedModelDrawsItsCopiesOnAGridWithAlternatingLooks) {
  Model& floor = Place("FloorTile", {-4, 0, -2});
  // The entity's position is the first copy, not the centre: from (-4, -2) with spacing 2, x takes
  // -4, -2 and 0, and z takes -2 and 0.
  floor.repeat = {3, 2};
  floor.spacing = {2, 2};
  floor.alternateVariant = 1;
  floor.castShadow = false;
  Build();
  ASSERT_EQ(frame.stats.models, 1) << "one entity, one model";
  ASSERT_EQ(frame.instances.size(), 6u) << "a floor tile is one part: 3 x 2 copies";
  std::set<std::pair<float, float>> spots;
  for (const InstanceData& i : frame.instances) spots.insert({i.model[3].x, i.model[3].z});
  const std::set<std::pair<float, float>> expected = {{-4, -2}, {-2, -2}, {0, -2}, {-4, 0}, {-2, 0}, {0, 0}};
  EXPECT_EQ(spots, expected);
  std::set<std::vector<std::uint8_t>> looks;
  for (const InstanceData& i : frame.instances)
    looks.insert({i.accent[0][0], i.accent[0][1], i.accent[0][2]});
  EXPECT_EQ(looks.size(), 2u) << "every other tile uses the alternate variant";

  floor.repeat = {1e9f, -3.f};  // nonsense from a map is clamped, never a stall
  // The limits are applied when the copies are counted: 1e9 becomes 256 and -3 becomes 1.
  EXPECT_EQ(floor.Copies(), glm::ivec2(256, 1));
}

TEST_F(RenderFrame, ACarpetUnrollsAndRollsBackUp) {
  Model& carpet = Place("Carpet", {0, 0, 0});
  Animator& animator = carpet.entity().AddComponent<Animator>();
  auto length = [&] {
    Build();
    const Batch* batch = BatchOf("Carpet");
    // The third column's length is the scale along z, the way the carpet unrolls. The -1 for an
    // undrawn carpet also lies below 0.05, so those checks hold whether a rolled-up carpet is
    // drawn tiny or left out.
    return batch ? glm::length(glm::vec3(frame.instances[batch->first].model[2])) : -1.f;
  };
  EXPECT_FLOAT_EQ(length(), 1.f) << "a carpet never unrolled lies at full length";
  animator.Play("Unroll");
  // No world time has passed since Play, so this measures the very start of the animation.
  EXPECT_LT(length(), 0.05f) << "unrolling starts from nothing";
  world.RunUntil([] { return false; }, 1.0);
  EXPECT_NEAR(length(), 1.f, 1e-3f);
  animator.Play("Roll");
  EXPECT_NEAR(length(), 1.f, 1e-3f) << "rolling up starts from full length";
  world.RunUntil([] { return false; }, 1.0);
  EXPECT_LT(length(), 0.05f) << "rolled back up";
  animator.Play("Unroll");
  EXPECT_LT(length(), 0.05f);
  world.RunUntil([] { return false; }, 1.0);
  EXPECT_NEAR(length(), 1.f, 1e-3f) << "and out again for the next couple";
}

TEST(RenderLabels, ColouredSpansColourTheirGlyphsAndTheTagsDrawNothing) {
  Atlas atlas;
  const std::vector<std::uint8_t> dot(4 * 4 * 4, 255);
  // The shared atlas is const and has no glyphs, so this test fills its own with the four
  // characters that should be visible.
  for (char32_t c : std::u32string(U"3/25")) ASSERT_TRUE(atlas.AddGlyph(c, 4, 4, dot, {0.f, -4.f}, 5.f));
  atlas.SetFontMetrics(4.f, 6.f);
  World world;
  Entity& cam = world.CreateEntity("Camera");
  cam.SetTag("MainCamera");
  cam.transform().SetPosition({0, 10, -10});
  cam.AddComponent<Camera>();
  WorldLabel& label = world.CreateEntity("Status").AddComponent<WorldLabel>();
  label.text = "<color=red>3</color>/25";
  label.color = {1.f, 1.f, 1.f, 1.f};
  FrameBuilder builder{Library(), atlas};
  FrameData frame;
  builder.Build(world, {1280, 720}, frame);
  // The text has 23 characters with its tags, but only "3", "/", "2" and "5" may produce quads.
  ASSERT_EQ(frame.overlayQuads.size(), 4u) << "one quad per glyph";
  EXPECT_EQ(frame.overlayQuads[0].colour, glm::vec4(1.f, 0.f, 0.f, 1.f));
  // After the closing tag the label's own colour returns, for the last three glyphs.
  for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(frame.overlayQuads[i].colour, label.color);
}

}  // namespace
}  // namespace freshstand::render
