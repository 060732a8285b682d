// Floor-plane physics: trigger contacts and who hears them, shapes, pushes out
// of static solids, and contacts ending by deactivation and destruction.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/world/world.hpp"

namespace freshstand {
namespace {

using Log = std::vector<std::string>;
// Distances in the cases follow from this length: a body covers velocity times 0.02 per step, so 1
// m/s gives 2 cm a step and 50 steps make one second. Changing it would shift the step counts and
// end positions that the tests expect.
constexpr double kStep = 0.02;  // one frame of this length runs exactly one physics step

// Records "Self Callback Other#Tag" for every trigger callback.
class TriggerProbe : public Component {
 public:
  // The probe keeps a reference, not a copy, so the log has to live longer than every entity that
  // carries a probe.
  explicit TriggerProbe(Log& log) : log_(log) {}
  void OnTriggerEnter(Entity& other) override {
    // The note is taken before the hook runs, so the log shows the Enter ahead of whatever the
    // hook itself causes, even when the hook destroys one of the two entities.
    Note("Enter", other);
    if (onEnter) onEnter(other);
  }
  void OnTriggerStay(Entity& other) override { Note("Stay", other); }
  void OnTriggerExit(Entity& other) override { Note("Exit", other); }
  void FixedUpdate() override {
    if (onFixedUpdate) onFixedUpdate();
  }

  // Both hooks start empty and are tested before each call, because calling an empty std::function
  // throws. A test sets them to act from inside a physics callback or a fixed step.
  std::function<void(Entity&)> onEnter;
  std::function<void()> onFixedUpdate;

 private:
  void Note(const char* what, Entity& other) {
    // The line is built from copies of the names and tags, so it stays readable after either
    // entity is gone. A counter named Counter meeting a player tagged Player gives "Counter Enter
    // Player#Player".
    log_.push_back(entity().name() + " " + what + " " + other.name() + "#" + other.tag());
  }
  Log& log_;
};

// An aggregate filled by position: Circle, Box and several case tables rely on this member order,
// so a new member belongs at the end. Yaw and scale go to the entity's transform, the other
// members to the collider.
struct ShapeSpec {
  ShapeKind kind = ShapeKind::Circle;
  float radius = 0.5f;
  // Full side lengths along local X and Z, not half sizes: {2, 2} centred on the origin reaches
  // from -1 to 1 on both axes.
  glm::vec2 size{1.f};
  float yawDegrees = 0.f;
  glm::vec3 scale{1.f};
  glm::vec3 center{0.f};
};

// Writes rotation and scale to the entity as well as adding a collider. A second shape on the same
// entity therefore replaces the yaw and scale that the first one was given; the tests that put two
// shapes on one entity leave both at their defaults. The position is left alone.
Collider& AddShape(Entity& e, const ShapeSpec& spec, bool trigger) {
  e.transform().SetLocalEulerAngles({0.f, spec.yawDegrees, 0.f});
  e.transform().SetLocalScale(spec.scale);
  Collider& c = e.AddComponent<Collider>();
  c.shape = spec.kind;
  c.radius = spec.radius;
  c.size = spec.size;
  c.center = spec.center;
  c.isTrigger = trigger;
  return c;
}

ShapeSpec Circle(float radius) { return {ShapeKind::Circle, radius}; }
ShapeSpec Box(glm::vec2 size, float yawDegrees = 0.f) { return {ShapeKind::Box, 0.f, size, yawDegrees}; }

// A tiny shop: a station's volume and a character, the scene most cases need.
struct Shop {
  // The position is set after the entity has its parent. Everything made here carries a probe, so
  // its callbacks land in the shared log; entities that should stay silent are created straight
  // from the world instead.
  Entity& Spawn(const std::string& name, const std::string& tag, glm::vec3 at, Entity* parent = nullptr) {
    Entity& e = world.CreateEntity(name, parent);
    e.SetTag(tag);
    e.transform().SetPosition(at);
    e.AddComponent<TriggerProbe>(log);
    return e;
  }
  // A station's volume: a static 2 m square trigger at the origin.
  Entity& Counter(Entity* parent = nullptr) {
    Entity& e = Spawn("Counter", "Station", {0, 0, 0}, parent);
    AddShape(e, Box({2, 2}), true);
    return e;
  }
  // A character inside the counter's volume; kinematic so that only the test moves it.
  Entity& Player(glm::vec3 at = {0.5f, 0, 0}, Entity* parent = nullptr) {
    Entity& e = Spawn("Player", "Player", at, parent);
    AddShape(e, Circle(0.4f), false);
    // The body is what lets this solid circle pair with a static volume: without a Rigidbody on
    // either side there is no contact at all.
    e.AddComponent<Rigidbody>().isKinematic = true;
    return e;
  }
  // Callbacks from all n steps pile up in the log in the order they came, until Take empties it.
  void Steps(int n = 1) {
    for (int i = 0; i < n; ++i) world.Frame(kStep);
  }
  // Hands over the log and leaves it empty, so each expectation covers just what happened since
  // the previous Take. A forgotten Take makes the next comparison see old lines.
  Log Take() { return std::exchange(log, {}); }

  Log log;  // outlives the world, whose teardown still reports
  World world{1};
};

// What one step reports when the player starts to overlap the counter. The order is part of the
// expectation: the volume hears first, then the body.
const Log kEnter = {"Counter Enter Player#Player", "Player Enter Counter#Station"};

// Inheriting the shop gives every test its own world and log, with the helpers in direct reach.
// Tests that loop over cases and need a clean scene for each build a local Shop instead.
class PhysicsTest : public ::testing::Test, protected Shop {};

TEST_F(PhysicsTest, EnterStayExitReachBothSidesVolumeFirst) {
  Counter();
  // The counter ends at x = 1 and the player's radius is 0.4, so they overlap while the player's x
  // is below 1.4. At 5 it is well clear.
  Entity& player = Player({5, 0, 0});
  Steps();
  EXPECT_EQ(Take(), Log{});

  player.transform().SetPosition({0.5f, 0, 0});
  Steps();
  EXPECT_EQ(Take(), kEnter);
  Steps(2);
  EXPECT_EQ(Take(), (Log{"Counter Stay Player#Player", "Player Stay Counter#Station",
                         "Counter Stay Player#Player", "Player Stay Counter#Station"}));

  // Straight into the till's volume next door: leaving is heard before arriving.
  Entity& till = Spawn("Till", "Station", {4, 0, 0});
  // The till covers x from 3 to 5, clear of the counter. Moving the player from 0.5 to 4 therefore
  // ends one contact and starts another within a single step, which is what fixes the order of
  // Exit and Enter.
  AddShape(till, Circle(1), true);
  player.transform().SetPosition({4, 0, 0});
  Steps();
  EXPECT_EQ(Take(), (Log{"Counter Exit Player#Player", "Player Exit Counter#Station",
                         "Till Enter Player#Player", "Player Enter Till#Station"}));

  player.transform().SetPosition({9, 0, 0});
  Steps();
  EXPECT_EQ(Take(), (Log{"Till Exit Player#Player", "Player Exit Till#Station"}));
  Steps();
  EXPECT_EQ(Take(), Log{});
}

// The other contact tests mostly place a body by hand; here the physics step itself carries the
// cart from -3 to 3, 60 steps of 0.1 m. The reach of 1.5 is the counter's half size 1 plus the
// cart's radius 0.5.
TEST_F(PhysicsTest, MovingBodyCrossesAVolumeOnItsOwnVelocity) {
  Counter();
  Entity& cart = Spawn("Cart", "Untagged", {-3, 0, 0});
  AddShape(cart, Circle(0.5f), false);
  cart.AddComponent<Rigidbody>().velocity = {5, 0, 0};  // 0.1 m per step
  // Overlap while -1.5 < x < 1.5: 29 or 30 steps of the 60, the edges being
  // within rounding of a step.
  std::vector<std::string> kinds;
  for (int i = 0; i < 60; ++i) {
    Steps();
    for (const std::string& line : Take()) {
      // Keeps the counter's side only, since the cart logs a matching line for each callback.
      // "Counter " is 8 characters long, so the text from index 8 to the next space is the kind:
      // "Counter Stay Cart#Untagged" gives "Stay".
      if (line.rfind("Counter ", 0) == 0) kinds.push_back(line.substr(8, line.find(' ', 8) - 8));
    }
  }
  // An overlap of 29 steps gives one Enter, 28 Stays and one Exit, 30 lines in all, so the bound
  // leaves a line to spare. It also stops the test before front and back are read from an empty
  // vector.
  ASSERT_GE(kinds.size(), 29u);
  EXPECT_EQ(kinds.front(), "Enter");
  EXPECT_EQ(kinds.back(), "Exit");
  // With Enter first and Exit last, everything between must be a Stay. A contact that dropped out
  // and came back halfway would add an Exit and an Enter and break the count.
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "Stay"), std::ptrdiff_t(kinds.size() - 2));
  EXPECT_NEAR(cart.transform().position().x, 3.f, 1e-3f);
}

// A collider's world shape is worked out again only when something it depends
// on changed: each way of moving a static volume onto a standing body must
// still start the contact, and moving it away must end it.
TEST_F(PhysicsTest, AVolumeMovedOntoAStandingBodyReportsTheContact) {
  struct Case {
    const char* what;
    std::function<void(Entity& counter, Entity& holder)> moveOnto;  // the player stands at (5, 0, 0)
  };
  const std::vector<Case> cases = {
      {"its own position",
       [](Entity& c, Entity&) {
         c.transform().SetPosition({5, 0, 0});
       }},
      {"its parent's position",
       [](Entity&, Entity& h) {
         // The counter sits at the holder's own position, so moving the holder to x = 5 carries
         // the volume along without touching the counter's local transform.
         h.transform().SetPosition({5, 0, 0});
       }},
      {"its parent's turn about a far pivot",
       [this](Entity& c, Entity& h) {
         // The holder goes to 2.5 and the counter to -2.5 relative to it, which leaves the volume
         // at world x = 0, still apart from the player.
         h.transform().SetPosition({2.5f, 0, 0});
         c.transform().SetLocalPosition({-2.5f, 0, 0});
         // A step with the new arrangement lets physics see the volume at the origin first, so
         // that the turn below is the one change left to notice. Half a turn about x = 2.5 then
         // swings the counter from 0 to 5.
         Steps();
         h.transform().SetLocalEulerAngles({0, 180, 0});
       }},
      {"its parent's scale",
       [](Entity&, Entity& h) {
         // The volume's half size grows from 1 to 12 while its centre stays put, so it comes to
         // cover the player at x = 5.
         h.transform().SetLocalScale({12, 1, 12});
       }},
      {"a new parent",
       [this](Entity& c, Entity&) {
         Entity& cart = world.CreateEntity("Cart");
         cart.transform().SetPosition({5, 0, 0});
         // With false the counter keeps its local offset, here zero, and so jumps to the cart at x
         // = 5. Keeping its world position would leave it at the origin and no contact would
         // start.
         c.SetParent(&cart, false);
       }},
      {"its size",
       [](Entity& c, Entity&) {
         // The half size becomes 6, so the volume reaches x = 6 and takes in the player at 5 with
         // no transform changed.
         c.GetComponent<Collider>()->size = {12, 12};
       }},
      {"its centre",
       [](Entity& c, Entity&) {
         c.GetComponent<Collider>()->center = {5, 0, 0};
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Entity& holder = world.CreateEntity("Holder");
    Entity& counter = Counter(&holder);
    Player({5, 0, 0});
    Steps(2);
    // Two steps have already passed with the pair apart, so the shapes have been worked out once
    // before the change; a stale shape would show up as a missing Enter below.
    EXPECT_EQ(Take(), Log{}) << "apart to begin with";
    k.moveOnto(counter, holder);
    Steps();
    EXPECT_EQ(Take(), kEnter);
    // Away again by moving whatever the volume now hangs from.
    Entity* root = &counter;
    while (root->parent()) root = root->parent();
    // The root may be the holder or, in the case with a new parent, the cart. A shift of 30 along
    // Z clears even the largest volume, which reaches 12 from its centre, plus the player's radius
    // of 0.4.
    root->transform().SetPosition(root->transform().position() + glm::vec3(0, 0, 30));
    Steps();
    EXPECT_EQ(Take(), (Log{"Counter Exit Player#Player", "Player Exit Counter#Station"}));
    // Goes through a copy of the root list, because destroying an entity takes it out of the
    // world's own list. This leaves the shared world empty for the next case, and the Take after
    // it drops anything logged on the way.
    for (Entity* r : std::vector<Entity*>(world.roots())) world.Destroy(*r);
    Take();
  }
}

TEST(PhysicsShapes, OverlapFollowsShapeYawScaleAndOffset) {
  struct Case {
    const char* what;
    ShapeSpec volume;
    ShapeSpec body;
    glm::vec3 bodyAt;
    bool overlap;
  };
  // Scale 2 on X and 0.5 on Z gives radius 2. The body at x = 1.8 is then inside; with the smaller
  // factor the reach would be 0.5 + 0.1.
  const ShapeSpec stretchedCircle{ShapeKind::Circle, 1, {}, 0, {2, 1, 0.5f}};
  // The half size along Z is 1 times 3, so the body at z = 2.8 is inside, while the unscaled box
  // would end at 1.
  const ShapeSpec stretchedBox{ShapeKind::Box, 0, {2, 2}, 0, {1, 1, 3}};
  const ShapeSpec offsetCircle{ShapeKind::Circle, 0.5f, {}, 90, {1, 1, 1}, {2, 0, 0}};  // local X is world -Z
  // Touching counts as apart: radii 1 and 0.5 at distance 1.5 give no contact. A 2 m box turned 45
  // degrees has its corner at 1.414, so a circle of 0.2 reaches it from 1.5 but not from 1.7. The
  // 30 degree yaw points local X along (0.866, -0.5), and (1.5, -0.866) lies 1.73 along it, within
  // the half length 2. A turned 1 m box has its corner 0.707 from its centre, which with the other
  // box's 1 sets the limit at 1.707.
  const std::vector<Case> cases = {
      {"circles overlapping", Circle(1), Circle(0.5f), {1.4f, 0, 0}, true},
      {"circles apart", Circle(1), Circle(0.5f), {1.6f, 0, 0}, false},
      {"circles only touching", Circle(1), Circle(0.5f), {1.5f, 0, 0}, false},
      {"circle at the corner of a box turned 45 deg", Box({2, 2}, 45), Circle(0.2f), {1.5f, 0, 0}, true},
      {"circle beyond that corner", Box({2, 2}, 45), Circle(0.2f), {1.7f, 0, 0}, false},
      {"circle where the unturned corner would be", Box({2, 2}, 45), Circle(0.2f), {0.9f, 0, 0.9f}, false},
      {"long box yawed 30 deg reaches along its X", Box({4, 1}, 30), Circle(0.1f), {1.5f, 0, -0.866f}, true},
      {"nothing along the mirrored direction", Box({4, 1}, 30), Circle(0.1f), {1.5f, 0, 0.866f}, false},
      {"boxes overlapping", Box({2, 2}), Box({1, 1}), {1.4f, 0, 0}, true},
      {"boxes apart", Box({2, 2}), Box({1, 1}), {1.6f, 0, 0}, false},
      {"turned box's corner inside a box", Box({2, 2}), Box({1, 1}, 45), {1.6f, 0, 0}, true},
      {"turned box's corner short of it", Box({2, 2}), Box({1, 1}, 45), {1.8f, 0, 0}, false},
      {"radius scaled by the larger of X and Z", stretchedCircle, Circle(0.1f), {1.8f, 0, 0}, true},
      {"box size scaled per axis", stretchedBox, Circle(0.1f), {0, 0, 2.8f}, true},
      {"offset turns with the yaw", offsetCircle, Circle(0.1f), {0, 0, -2}, true},
      {"offset is not left unturned", offsetCircle, Circle(0.1f), {2, 0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A world for each case, so contacts from one row cannot leak into the count of the next.
    World world;
    Entity& volume = world.CreateEntity("Volume");
    Collider& trigger = AddShape(volume, c.volume, true);
    Entity& body = world.CreateEntity("Body");
    body.transform().SetPosition(c.bodyAt);
    AddShape(body, c.body, false);
    body.AddComponent<Rigidbody>().isKinematic = true;
    world.Frame(kStep);
    EXPECT_EQ(world.physics().Contacts(trigger).size(), c.overlap ? 1u : 0u);
  }
}

TEST_F(PhysicsTest, ContactNeedsATriggerAndABodyOnTwoEntities) {
  // Kinematic stands in for any body here: what the table varies is whether a Rigidbody is
  // present, not how it moves.
  enum class Body { None, Kinematic };
  struct Side {
    bool trigger;
    Body body;
  };
  struct Case {
    const char* what;
    Side a;
    Side b;
    bool contact;
  };
  // A contact needs at least one trigger and at least one Rigidbody in the pair, and they may sit
  // on the same side: a moving volume meets a static solid just as a static volume meets a moving
  // body.
  const std::vector<Case> cases = {
      {"a station's volume over a counter", {true, Body::None}, {false, Body::None}, false},
      {"two static volumes", {true, Body::None}, {true, Body::None}, false},
      {"a static volume and a body", {true, Body::None}, {false, Body::Kinematic}, true},
      {"a static volume and a body's volume", {true, Body::None}, {true, Body::Kinematic}, true},
      {"a body's volume and a counter", {true, Body::Kinematic}, {false, Body::None}, true},
      {"two bodies' volumes", {true, Body::Kinematic}, {true, Body::Kinematic}, true},
      {"a body against a solid", {false, Body::Kinematic}, {false, Body::None}, false},
      {"two bodies' solids", {false, Body::Kinematic}, {false, Body::Kinematic}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shop shop;
    // The circles have radius 1 and stand 0.5 apart, so the shapes overlap in every row and only
    // the trigger and body settings decide the outcome.
    const auto make = [&](const char* name, const Side& side, glm::vec3 at) -> Collider& {
      Entity& e = shop.Spawn(name, "Untagged", at);
      Collider& col = AddShape(e, Circle(1), side.trigger);
      if (side.body == Body::Kinematic) e.AddComponent<Rigidbody>().isKinematic = true;
      return col;
    };
    Collider& a = make("A", c.a, {0, 0, 0});
    make("B", c.b, {0.5f, 0, 0});
    shop.Steps();
    EXPECT_EQ(shop.Take(), c.contact ? (Log{"A Enter B#Untagged", "B Enter A#Untagged"}) : Log{});
    EXPECT_EQ(shop.world.physics().Contacts(a).size(), c.contact ? 1u : 0u);
  }
  // A volume never reports its own entity, nor a body the shapes it carries:
  // a worker's reach does not hold the worker, its crate does not push it.
  Entity& self = Player();
  // A volume on the player's own entity, around its solid circle. It reaches x = 2.5, short of the
  // worker's shapes, which begin at 4, so the two groups cannot disturb each other.
  AddShape(self, Circle(2), true);
  Entity& worker = Spawn("Worker", "Worker", {5, 0, 0});
  AddShape(worker, Circle(0.4f), false);
  // Left non-kinematic on purpose: a kinematic body is not pushed anyway, and then the crate would
  // prove nothing.
  worker.AddComponent<Rigidbody>();
  // The child has no Rigidbody of its own and counts as part of the worker's body. Treated as a
  // static volume it would overlap the worker's circle and report an Enter.
  AddShape(Spawn("Reach", "Untagged", {5, 0, 0.3f}, &worker), Circle(1), true);
  // The crate covers z from 0 to 1 and so cuts into the worker's circle of radius 0.4. As a static
  // solid it would push the worker off its spot, which the exact position check below would catch.
  AddShape(Spawn("Crate", "Untagged", {5, 0, 0.5f}, &worker), Box({1, 1}), false);
  Steps(3);
  EXPECT_EQ(Take(), Log{});
  EXPECT_EQ(worker.transform().position(), glm::vec3(5, 0, 0));
}

TEST_F(PhysicsTest, StaticSolidsPushBodiesOutTheShortestWay) {
  // The last three members have defaults so that a plain row can stop after its end position; a
  // row that needs a later one must spell out those before it.
  struct Case {
    const char* what;
    glm::vec3 start, velocity;
    int steps;
    glm::vec3 end;
    ShapeSpec shape = Circle(0.5f);
    bool kinematic = false;
    bool slantedWall = false;
  };
  // A wall along Z with its face at x = 1.5, another along X with its face at
  // z = 3.5. The slanted wall is a box turned 45 degrees whose face (normal
  // (1, 1) / sqrt 2) cuts 0.2 m into a body at (1, 0): pushed out of it, the
  // body goes into the first wall, and back, until it rests in their corner.
  const glm::vec3 rest{0.f};
  // The first wall holds the body at x = 1, so the 0.2 m along the slanted normal has to come from
  // Z alone. Moving by z counts for z / sqrt 2 along that normal, which gives z = 0.2 * sqrt 2,
  // about 0.283.
  const glm::vec3 wedged{1, 0, 0.2f * std::sqrt(2.f)};     // touching both walls
  const glm::vec3 onCorner{1.5f - std::sqrt(0.5f), 0, 0};  // half a diagonal from the face
  // In the first row one second at 2 m/s would reach x = 2, but the wall's face at 1.5 less the
  // radius 0.5 stops the body at 1, while Z still gains its full metre. The vertical speed of 5
  // changes nothing. A centre at 1.7 lies 0.2 from the near face and 0.8 from the far one, so the
  // body leaves on the near side and ends at 1.
  const std::vector<Case> cases = {
      {"driven into the wall at an angle, it slides along it", {0, 0.25f, 0}, {2, 5, 1}, 50, {1, 0.25f, 1}},
      {"into the corner, it stops against both walls", {0, 0, 0}, {2, 0, 2}, 100, {1, 0, 3}},
      {"placed overlapping and at rest, it is pushed out", {1.3f, 0, 0.5f}, rest, 1, {1, 0, 0.5f}},
      {"its centre inside the wall, it leaves by the nearest face", {1.7f, 0, 0.5f}, rest, 1, {1, 0, 0.5f}},
      {"kinematic, it is never pushed", {1.3f, 0, 0.5f}, rest, 5, {1.3f, 0, 0.5f}, Circle(0.5f), true},
      {"wedged between two walls, it settles", {1, 0, 0}, rest, 2, wedged, Circle(0.5f), false, true},
      {"a square body stops flat against the wall", {0, 0, 0}, {2, 0, 0}, 50, {1, 0, 0}, Box({1, 1})},
      {"a square turned 45 deg stops on its corner", {0, 0, 0}, {2, 0, 0}, 50, onCorner, Box({1, 1}, 45)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    Entity& wallX = w.CreateEntity("WallAlongZ");
    wallX.transform().SetPosition({2, 0, 0});
    AddShape(wallX, Box({1, 20}), false);
    Entity& wallZ = w.CreateEntity("WallAlongX");
    wallZ.transform().SetPosition({0, 0, 4});
    AddShape(wallZ, Box({20, 1}), false);
    if (c.slantedWall) {
      Entity& slanted = w.CreateEntity("Slanted");
      const float back = 1.3f / std::sqrt(2.f);  // half size 1 + radius 0.5 - 0.2 overlap, along the normal
      // Puts the slanted box 1.3 m from (1, 0), straight back along its face's normal.
      slanted.transform().SetPosition({1 - back, 0, -back});
      AddShape(slanted, Box({2, 2}, 45), false);
    }
    Entity& body = w.CreateEntity("Body");
    body.transform().SetPosition(c.start);
    AddShape(body, c.shape, false);
    Rigidbody& rb = body.AddComponent<Rigidbody>();
    rb.velocity = c.velocity;
    rb.isKinematic = c.kinematic;
    for (int i = 0; i < c.steps; ++i) w.Frame(kStep);
    const glm::vec3 at = body.transform().position();
    EXPECT_NEAR(at.x, c.end.x, 1e-3f);
    // Height must stay as placed whatever the velocity's Y says, hence a far tighter tolerance
    // than for the two floor axes.
    EXPECT_NEAR(at.y, c.end.y, 1e-6f);
    EXPECT_NEAR(at.z, c.end.z, 1e-3f);
    EXPECT_EQ(rb.velocity, c.velocity) << "the push leaves the velocity to whoever drives the body";
  }
}

// Each change is made after the wall has already stood through many steps, so a push worked out
// from a remembered position or list of solids would give the wrong end position.
TEST_F(PhysicsTest, ASolidThatMovesComesOrGoesPushesFromWhereItStandsNow) {
  struct Case {
    const char* what;
    glm::vec3 velocity;
    std::function<void(World&, Entity& wall)> change;
    float endX;
  };
  // A body of radius 0.5 at the origin, and a wall 1 m thick under a parent
  // with its face at x = 1.5. Moved to x = 0.8, the wall overlaps the body by
  // 0.2 m, which pushes it to x = -0.2.
  const Case cases[] = {
      {"the wall moved onto the body",
       {0, 0, 0},
       [](World&, Entity& wall) {
         wall.transform().SetPosition({0.8f, 0, 0});
       },
       -0.2f},
      {"the wall's parent moved",
       {0, 0, 0},
       [](World&, Entity& wall) {
         // The wall stands at 2 relative to its parent, so moving the parent to -1.2 brings it to
         // 0.8.
         wall.parent()->transform().SetPosition({-1.2f, 0, 0});
       },
       -0.2f},
      {"the wall made wider",
       {0, 0, 0},
       [](World&, Entity& wall) {
         // A width of 3.4 around the centre x = 2 puts the near face at 2 - 1.7 = 0.3, the same
         // 0.2 m overlap as moving the wall.
         wall.GetComponent<Collider>()->size = {3.4f, 20};
       },
       -0.2f},
      {"a wall added on the body",
       {0, 0, 0},
       [](World& w, Entity&) {
         Entity& added = w.CreateEntity("Added");
         added.transform().SetPosition({0.8f, 0, 0});
         AddShape(added, Box({1, 20}), false);
       },
       -0.2f},
      // Stopped against the wall at x = 1, the body walks on at 1 m/s for 0.2 s.
      {"the wall switched off in front of a moving body",
       {1, 0, 0},
       [](World&, Entity& wall) { wall.GetComponent<Collider>()->SetEnabled(false); },
       1.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    Entity& fixtures = w.CreateEntity("Fixtures");
    Entity& wall = w.CreateEntity("Wall", &fixtures);
    wall.transform().SetPosition({2, 0, 0});
    AddShape(wall, Box({1, 20}), false);
    Entity& body = w.CreateEntity("Body");
    AddShape(body, Circle(0.5f), false);
    body.AddComponent<Rigidbody>().velocity = c.velocity;
    // At 1 m/s these 60 steps would carry the moving body to 1.2, past the stop at x = 1, so it is
    // surely against the wall when the change comes.
    for (int i = 0; i < 60; ++i) w.Frame(kStep);  // the body at rest, or stopped against the wall
    c.change(w, wall);
    // Ten steps are 0.2 s. The resting bodies are pushed out and then stay put; the moving one
    // covers another 0.2 m from x = 1.
    for (int i = 0; i < 10; ++i) w.Frame(kStep);
    EXPECT_NEAR(body.transform().position().x, c.endX, 1e-3f);
  }
}

// A probe whose trigger hooks all come from its base class.
class InheritedProbe : public TriggerProbe {
 public:
  using TriggerProbe::TriggerProbe;
};

TEST_F(PhysicsTest, HooksFromABaseClassHearAndSidesWithoutHooksAreSkipped) {
  Counter();
  // A guest whose only hooks are inherited, and a crate with no hooks at all.
  Entity& guest = world.CreateEntity("Guest");
  guest.SetTag("Customer");
  guest.transform().SetPosition({0.5f, 0, 0});
  AddShape(guest, Circle(0.4f), false);
  guest.AddComponent<Rigidbody>().isKinematic = true;
  // Overrides nothing itself, so hooks found only on a component's own class would leave the guest
  // silent.
  guest.AddComponent<InheritedProbe>(log);
  Entity& crate = world.CreateEntity("Crate");
  crate.SetTag("Crate");
  crate.transform().SetPosition({-0.5f, 0, 0});
  AddShape(crate, Circle(0.3f), false);
  // The crate has a body but no probe: the counter must still hear about it, while no line may
  // start with Crate.
  crate.AddComponent<Rigidbody>().isKinematic = true;
  Steps(2);
  const Log heard = Take();
  // Compared as a multiset because the order in which the counter meets guest and crate is not
  // part of the rule. Repeated or missing lines still fail.
  const std::multiset<std::string> got(heard.begin(), heard.end());
  const std::multiset<std::string> expected = {"Counter Enter Guest#Customer", "Guest Enter Counter#Station",
                                               "Counter Enter Crate#Crate",    "Counter Stay Guest#Customer",
                                               "Guest Stay Counter#Station",   "Counter Stay Crate#Crate"};
  EXPECT_EQ(got, expected);
}

// Each body travels 2 m in 100 steps, so the two meet in the middle and end in swapped places. Any
// push between them would leave them short, and with no trigger involved nothing is logged.
TEST_F(PhysicsTest, BodiesPassThroughEachOther) {
  Entity& a = Spawn("Worker", "Worker", {-1, 0, 0});
  AddShape(a, Circle(0.5f), false);
  a.AddComponent<Rigidbody>().velocity = {1, 0, 0};
  Entity& b = Spawn("Customer", "Customer", {1, 0, 0});
  AddShape(b, Circle(0.5f), false);
  b.AddComponent<Rigidbody>().velocity = {-1, 0, 0};
  Steps(100);
  EXPECT_NEAR(a.transform().position().x, 1.f, 1e-3f);
  EXPECT_NEAR(b.transform().position().x, -1.f, 1e-3f);
  EXPECT_EQ(Take(), Log{});
}

TEST_F(PhysicsTest, LeavingByDeactivationExitsAtTheNextStepAndReturningEntersAfresh) {
  struct Case {
    const char* what;
    // Called with on = false to end the contact and with true to bring it back, so each row must
    // be able to undo its own change.
    std::function<void(Entity& group, Entity& player, Entity& counter, bool on)> toggle;
    Log exit;
  };
  const Log both = {"Counter Exit Player#Player", "Player Exit Counter#Station"};
  // Who hears the Exit depends on who is still active. A deactivated entity gets no callback,
  // whether it was switched off itself or through its group; taking away just the collider or the
  // body leaves its probe listening, so both sides hear.
  const std::vector<Case> cases = {
      {"the player deactivated: only the counter hears it",
       [](Entity&, Entity& p, Entity&, bool on) { p.SetActive(on); },
       {"Counter Exit Player#Player"}},
      {"the player's group deactivated",
       [](Entity& g, Entity&, Entity&, bool on) { g.SetActive(on); },
       {"Counter Exit Player#Player"}},
      {"the player's collider disabled: both still hear it",
       [](Entity&, Entity& p, Entity&, bool on) { p.GetComponent<Collider>()->SetEnabled(on); }, both},
      {"the player's body removed: the pair no longer qualifies",
       [](Entity&, Entity& p, Entity&, bool on) {
         if (on) {
           // The earlier Rigidbody was destroyed, so this is a new one and has to be made
           // kinematic again.
           p.AddComponent<Rigidbody>().isKinematic = true;
         } else {
           // Destroys the component alone; the player with its collider and probe stays.
           p.world().Destroy(*p.GetComponent<Rigidbody>());
         }
       },
       both},
      {"the counter deactivated: only the player hears it",
       [](Entity&, Entity&, Entity& c, bool on) { c.SetActive(on); },
       {"Player Exit Counter#Station"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shop shop;
    Entity& counter = shop.Counter();
    Entity& group = shop.world.CreateEntity("Customers");
    Entity& player = shop.Player({0.5f, 0, 0}, &group);
    shop.Steps();
    EXPECT_EQ(shop.Take(), kEnter);

    c.toggle(group, player, counter, false);
    EXPECT_EQ(shop.Take(), Log{}) << "nothing until the next step";
    shop.Steps();
    EXPECT_EQ(shop.Take(), c.exit);
    shop.Steps();
    EXPECT_EQ(shop.Take(), Log{});

    c.toggle(group, player, counter, true);
    shop.Steps();
    // A return is reported as an Enter, not a Stay: the old contact must have been forgotten when
    // its Exit was sent.
    EXPECT_EQ(shop.Take(), kEnter);
  }
}

TEST_F(PhysicsTest, DestructionInsideAVolumeExitsTheOtherSideAtOnce) {
  struct Case {
    const char* what;
    std::function<void(Entity& player, Entity& counter)> destroy;
    Log heard;
  };
  const std::vector<Case> cases = {
      {"the player destroyed",
       [](Entity& p, Entity&) { p.world().Destroy(p); },
       {"Counter Exit Player#Player"}},
      {"the counter destroyed",
       [](Entity&, Entity& c) { c.world().Destroy(c); },
       {"Player Exit Counter#Station"}},
      {"the player's map unloaded",
       [](Entity& p, Entity&) { p.world().DestroyScene(p.scene()); },
       {"Counter Exit Player#Player"}},
      {"the counter's parent destroyed",
       [](Entity&, Entity& c) { c.world().Destroy(*c.parent()); },
       {"Player Exit Counter#Station"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shop shop;
    // The counter hangs from a parent so that the last case can destroy it from above.
    Entity& counter = shop.Counter(&shop.world.CreateEntity("Shop"));
    // Entities created from here on belong to scene 1, so unloading the player's scene takes the
    // player and leaves the counter standing.
    shop.world.SetActiveScene(1);  // the player comes from another map
    Entity& player = shop.Player();
    shop.Steps();
    shop.Take();
    // A handle rather than a reference, as two of the cases destroy the counter and its collider
    // with it. The handle then tests false and the contact query is skipped.
    const Handle<Collider> volume(counter.GetComponent<Collider>());

    c.destroy(player, counter);  // outside a frame: at once
    EXPECT_EQ(shop.Take(), c.heard);
    EXPECT_EQ(shop.world.physics().contactCount(), 0u);
    if (volume) {
      EXPECT_TRUE(shop.world.physics().Contacts(*volume).empty());
    }
    shop.Steps();
    // The Exit was already delivered by the destruction, so the next step must not send it a
    // second time.
    EXPECT_EQ(shop.Take(), Log{});
  }
}

TEST_F(PhysicsTest, AnEntityDestroyedDuringAFrameKeepsItsContactsQuietUntilItGoes) {
  Counter();
  Entity& player = Player();
  Steps();
  Take();
  // Runs in the fixed update, inside a frame, where Destroy takes effect later rather than at
  // once. The doomed player stays in the volume for the frame's remaining steps.
  player.GetComponent<TriggerProbe>()->onFixedUpdate = [&player] { player.world().Destroy(player); };
  world.Frame(3 * kStep);  // three steps, the first one after the Destroy
  // No Stay for any of the three steps, then a single Exit to the counter when the player really
  // goes. The player, being the one destroyed, hears nothing.
  EXPECT_EQ(Take(), Log{"Counter Exit Player#Player"});
}

TEST_F(PhysicsTest, EnterCallbacksMayDestroyMoveOrAddAnything) {
  using Act = std::function<void(Shop&, Entity & counter, Entity & player)>;
  struct Case {
    const char* what;
    Act onCounterEnter;
    Log first;
    Log second;
  };
  // Changes made inside the callback do not cut the current Enter short: both sides still hear it.
  // A destruction is reported to the survivor within the same frame, while deactivation, movement
  // and new volumes show up at the next step.
  const std::vector<Case> cases = {
      {"the volume destroys itself: the player still hears the Enter, then the Exit as it goes",
       [](Shop& s, Entity& c, Entity&) { s.world.Destroy(c); },
       {"Counter Enter Player#Player", "Player Enter Counter#Station", "Player Exit Counter#Station"},
       {}},
      {"the volume destroys the player",
       [](Shop& s, Entity&, Entity& p) { s.world.Destroy(p); },
       {"Counter Enter Player#Player", "Player Enter Counter#Station", "Counter Exit Player#Player"},
       {}},
      {"the volume deactivates itself: the player hears the Exit at the next step",
       [](Shop&, Entity& c, Entity&) { c.SetActive(false); },
       kEnter,
       {"Player Exit Counter#Station"}},
      {"the volume moves the player away",
       [](Shop&, Entity&, Entity& p) {
         p.transform().SetPosition({9, 0, 0});
       },
       kEnter,
       {"Counter Exit Player#Player", "Player Exit Counter#Station"}},
      {"the volume adds a volume around the player: it reports from the next step",
       [](Shop& s, Entity&, Entity& p) {
         AddShape(s.Spawn("Extra", "Untagged", p.transform().position()), Circle(1), true);
       },
       kEnter,
       {"Extra Enter Player#Player", "Player Enter Extra#Untagged", "Counter Stay Player#Player",
        "Player Stay Counter#Station"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shop shop;
    Entity& counter = shop.Counter();
    Entity& player = shop.Player();
    // The hook captures this iteration's shop and entities by reference, which holds because the
    // shop and its probes end with the iteration.
    counter.GetComponent<TriggerProbe>()->onEnter = [&](Entity&) { c.onCounterEnter(shop, counter, player); };
    shop.Steps();
    EXPECT_EQ(shop.Take(), c.first);
    shop.Steps();
    EXPECT_EQ(shop.Take(), c.second);
  }
}

TEST(PhysicsBroadPhase, FindsWhatCheckingEveryPairFinds) {
  // Volumes across cell borders on both sides of the origin, of assorted shapes
  // and sizes, one hall too big for the grid, and bodies crossing them on
  // assorted headings: the grid must miss nothing and invent nothing.
  World w;
  std::vector<Collider*> volumes;
  std::vector<Collider*> bodies;
  // A field of 144 volumes spaced 3.9 by 3.7 m, starting at -22 on both axes, so that they fall
  // differently against the cell borders. Circles and boxes alternate, with sizes and turns that
  // vary by row and column.
  for (int i = 0; i < 12; ++i) {
    for (int j = 0; j < 12; ++j) {
      Entity& e = w.CreateEntity("Volume");
      e.transform().SetPosition({-22.f + float(i) * 3.9f, 0, -22.f + float(j) * 3.7f});
      const ShapeSpec spec = (i + j) % 2
                                 ? Circle(0.5f + 0.3f * float(i % 4))
                                 : Box({1.f + float(j % 5), 0.5f + float(i % 3)}, 17.f * float(i * j % 7));
      volumes.push_back(&AddShape(e, spec, true));
    }
  }
  // Reaches 40 m from the origin on both axes, so it holds every body throughout: the farthest
  // starts 23.4 m out and moves 1.5 m.
  volumes.push_back(&AddShape(w.CreateEntity("Hall"), Box({80, 80}), true));
  // A body too big for the grid as well: the volumes must find it all the same.
  Entity& stage = w.CreateEntity("Stage");
  stage.transform().SetPosition({10, 0, -5});
  bodies.push_back(&AddShape(stage, Box({36, 30}, 20), false));
  stage.AddComponent<Rigidbody>().isKinematic = true;
  for (int k = 0; k < 40; ++k) {
    Entity& e = w.CreateEntity("Body" + std::to_string(k));
    const float heading = float(k) * 2.4f;
    // Places the bodies on a spiral, 0.6 m farther out for each one, so they are spread around the
    // origin from the centre to the field's edge.
    e.transform().SetPosition({std::cos(heading) * float(k) * 0.6f, 0, std::sin(heading) * float(k) * 0.6f});
    const ShapeSpec spec = k % 3 ? Circle(0.3f + 0.05f * float(k % 5)) : Box({0.6f, 1.2f}, 10.f * float(k));
    bodies.push_back(&AddShape(e, spec, false));
    // At right angles to the line from the origin, at 3 m/s, or 6 cm a step: slow enough that
    // contacts begin and end at many different steps.
    e.AddComponent<Rigidbody>().velocity = {std::sin(heading) * 3.f, 0, -std::cos(heading) * 3.f};
  }
  std::size_t total = 0;
  for (int step = 0; step < 25; ++step) {
    w.Frame(kStep);
    for (Collider* v : volumes) {
      std::set<Entity*> expected;
      for (Collider* b : bodies) {
        // The reference answer: every volume against every body, with the shapes as they stand
        // after the step. It uses the plain overlap test, so a difference points to how pairs were
        // found or when contacts were worked out.
        if (Overlap(v->WorldShape(), b->WorldShape())) expected.insert(&b->entity());
      }
      std::set<Entity*> found;
      for (const Handle<Entity>& h : w.physics().Contacts(*v)) found.insert(h.get());
      ASSERT_EQ(found, expected) << "step " << step << ", volume at " << v->WorldShape().center.x << ", "
                                 << v->WorldShape().center.y;
      total += found.size();
    }
  }
  // Guards against a pass in which both sets are empty. There are 41 bodies, the stage and 40
  // moving ones, so the hall alone gives 25 * 41 = 1025; going above that needs contacts in the
  // smaller volumes too.
  EXPECT_GT(total, 25u * 41u) << "the hall alone holds every body at every step";
}

TEST_F(PhysicsTest, QueriesSeeCollidersWhereTheyStandNow) {
  Entity& counter = Counter();
  Collider& volume = *counter.GetComponent<Collider>();
  Entity& wall = world.CreateEntity("Wall");
  wall.transform().SetPosition({3, 0, 0});
  AddShape(wall, Box({1, 4}), false);
  AddShape(wall, Box({1, 1}), false);  // a second shape: still one entity
  Entity& shelf = world.CreateEntity("Shelf");
  AddShape(shelf, Box({1, 1}), false);
  // It stands at the origin, inside the counter, so only being inactive keeps it out of the
  // results below.
  shelf.SetActive(false);
  Entity& player = Player({0.5f, 0, 0});

  // Before any step: queries read the transforms, contacts are still to come.
  std::vector<Entity*> near;
  // The last argument says whether triggers count. This circle reaches back to x = 0.7, over both
  // the player's edge at 0.9 and the counter's at 1, but with false the counter's volume is left
  // out.
  world.physics().OverlapCircle({1.2f, 0, 0}, 0.5f, near, false);
  EXPECT_EQ(near, (std::vector<Entity*>{&player}));
  near.clear();
  world.physics().OverlapCircle({1.2f, 0, 0}, 0.5f, near, true);
  EXPECT_EQ(near, (std::vector<Entity*>{&counter, &player}));
  near.clear();
  // Reaches x = 2.7 and so cuts into both of the wall's shapes, whose near face is at 2.5. The
  // wall must still be listed once.
  world.physics().OverlapCircle({2.2f, 0, 0.2f}, 0.5f, near, true);
  EXPECT_EQ(near, (std::vector<Entity*>{&wall}));
  EXPECT_TRUE(world.physics().Contacts(volume).empty());

  EXPECT_TRUE(world.physics().IsInside(volume, player));
  EXPECT_TRUE(world.physics().Contains(volume, {-0.9f, 7, 0.9f})) << "height does not matter";
  EXPECT_FALSE(world.physics().Contains(volume, {1.1f, 0, 0}));

  // One entry for each solid shape rather than for each entity, unlike the circle query.
  const std::vector<SolidObstacle> solids = world.physics().SolidObstacles();
  ASSERT_EQ(solids.size(), 2u) << "the wall's two shapes: not the volume, the body or the inactive shelf";
  EXPECT_EQ(solids[0].entity.get(), &wall);
  EXPECT_EQ(solids[0].shape.kind, ShapeKind::Box);
  EXPECT_EQ(solids[0].shape.center, glm::vec2(3, 0));
  EXPECT_EQ(solids[0].shape.halfSize, glm::vec2(0.5f, 2));

  Steps();
  const std::vector<Handle<Entity>> inside = world.physics().Contacts(volume);
  ASSERT_EQ(inside.size(), 1u);
  EXPECT_EQ(inside[0].get(), &player);
  // Contacts can be asked from either side: the body's own collider lists the volume it stands in.
  ASSERT_EQ(world.physics().Contacts(*player.GetComponent<Collider>()).size(), 1u);
  EXPECT_EQ(world.physics().Contacts(*player.GetComponent<Collider>())[0].get(), &counter);

  // After this move the two kinds of query disagree until the next step: IsInside and
  // OverlapCircle read the transform and see the player at 6, while Contacts still holds the last
  // step's result.
  player.transform().SetPosition({6, 0, 0});
  EXPECT_FALSE(world.physics().IsInside(volume, player));
  EXPECT_EQ(world.physics().Contacts(volume).size(), 1u) << "contacts change at the next step";
  near.clear();
  world.physics().OverlapCircle({6, 0, 0}, 0.1f, near, false);
  EXPECT_EQ(near, (std::vector<Entity*>{&player}));
}

}  // namespace
}  // namespace freshstand
