// Maps as data: binding JSON to registered fields, references, templates, and
// one-line errors that leave the world untouched.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "maps_probe_types.hpp"
#include "platform/maps/map_loader.hpp"
#include "platform/world/world.hpp"

namespace freshstand {
namespace {

namespace fs = std::filesystem;
const fs::path kMapsData = fs::path(FRESHSTAND_TEST_DATA_DIR) / "maps";
constexpr float kEpsilon = 1e-5f;

// Binary mode hands the loader the file's exact bytes, which matters for error columns and fuzz
// inputs. A file that cannot be opened gives an empty string.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

using namespace maps_probe;

class MapTest : public ::testing::Test {
 protected:
  // Each test gets its own registry, so types added by one test do not reach the next, but the
  // wake log is shared by the process and has to be emptied.
  MapTest() {
    RegisterTestTypes(types);
    AwakeLog().clear();
  }

  LoadResult LoadFixture() {
    return LoadMapFromString(ReadFile(kMapsData / "fixture.json"), "maps/fixture.json", world, types,
                             kMapsData);
  }
  Entity& At(std::string_view path) {
    Entity* e = world.FindPath(path);
    EXPECT_NE(e, nullptr) << path;
    return *e;
  }

  TypeRegistry types;  // outlives the world and every map parsed with it
  World world;
};

TEST_F(MapTest, BuildsNestedEntitiesWithEveryFieldType) {
  const LoadResult result = LoadFixture();
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.map->name(), "FixtureMap");
  // Shop, CoinA, CoinB and Crate; children are not listed as roots.
  ASSERT_EQ(result.roots.size(), 4u);
  EXPECT_EQ(result.roots[3]->name(), "Crate");

  Entity& counter = At("Shop/Counter1");
  EXPECT_EQ(counter.tag(), "Counter");
  EXPECT_EQ(counter.transform().localPosition(), glm::vec3(1, 2, 3));
  EXPECT_EQ(counter.transform().localScale(), glm::vec3(2.f));
  // Rotations are compared by where they send the forward axis, because q and -q are the same
  // rotation but unequal as numbers.
  const glm::vec3 facing = counter.transform().localRotation() * glm::vec3(0, 0, 1);  // 90 degrees of yaw
  EXPECT_NEAR(glm::distance(facing, glm::vec3(1, 0, 0)), 0.f, kEpsilon);
  EXPECT_EQ(At("Shop/Counter1/GeneratePoint").transform().localPosition(), glm::vec3(0, 1, 0));

  const Probe& p = *counter.GetComponent<Probe>();
  EXPECT_TRUE(p.flag);
  EXPECT_EQ(p.count, -7);
  // 9000000000 does not fit 32 bits, and a float would round it, since floats of that size are
  // 1024 apart.
  EXPECT_EQ(p.big, 9000000000);
  EXPECT_FLOAT_EQ(p.speed, 1.5f);
  EXPECT_DOUBLE_EQ(p.precise, 0.125);
  EXPECT_EQ(p.label, "Juice");
  EXPECT_EQ(p.size, glm::vec2(4, 5));
  EXPECT_EQ(p.offset, glm::vec3(1, -2, 3.5f));
  EXPECT_NEAR(glm::distance(p.turn * glm::vec3(0, 0, 1), glm::vec3(0, 0, -1)), 0.f, kEpsilon);
  // The expected `tint` channels are bytes over 255, so 128 gives about 0.502 and needs the
  // tolerance; `colour` holds 0.25 and 0.5, which a float stores exactly.
  EXPECT_NEAR(p.tint.x, 1.f, kEpsilon);
  EXPECT_NEAR(p.tint.y, 128.f / 255.f, kEpsilon);
  EXPECT_NEAR(p.tint.z, 0.f, kEpsilon);
  EXPECT_NEAR(p.tint.w, 64.f / 255.f, kEpsilon);
  EXPECT_EQ(p.colour, glm::vec4(0.25f, 0.5f, 1.f, 1.f));
  EXPECT_EQ(p.fruit, Fruit::Strawberry);  // by name
  EXPECT_EQ(p.other, Fruit::Mango);       // by number
  EXPECT_EQ(p.ease, Ease::InOutBack);
  EXPECT_THAT(p.counts, ::testing::ElementsAre(1, 2, 3));
  EXPECT_THAT(p.fruits, ::testing::ElementsAre(Fruit::Orange, Fruit::Strawberry));

  Entity& manager = At("Shop/Manager");
  // Manager is inactive, yet its components exist and their references are bound: binding does not
  // wait for an entity to become active.
  EXPECT_FALSE(manager.activeSelf());
  const auto linkers = manager.GetComponents<Linker>();
  ASSERT_EQ(linkers.size(), 2u);  // a list of components allows two of a type
  const Linker& l = *linkers[0];
  EXPECT_EQ(l.target.get(), &At("Shop/Counter1/GeneratePoint"));
  EXPECT_EQ(l.probe.get(), &p);
  EXPECT_EQ(l.coin.name(), "Coin");
  EXPECT_EQ(l.slot.count, 2);
  EXPECT_EQ(l.slot.parent.get(), &At("Shop/Manager/Slot"));
  EXPECT_THAT(l.slot.offsets, ::testing::ElementsAre(0.5f, 1.f));
  ASSERT_EQ(l.slots.size(), 2u);
  EXPECT_EQ(l.slots[0].count, 3);
  EXPECT_FALSE(l.slots[0].parent);
  EXPECT_EQ(l.slots[1].parent.get(), &At("Shop"));
  ASSERT_EQ(l.points.size(), 4u);
  EXPECT_EQ(l.points[0].get(), &At("Shop"));
  EXPECT_EQ(l.points[1].get(), &manager);
  // An entry without an entity gives an empty handle but still takes its place in the list, so the
  // size stays 4.
  EXPECT_FALSE(l.points[2]);
  EXPECT_FALSE(l.points[3]);
  EXPECT_FALSE(linkers[1]->enabled());
  EXPECT_EQ(linkers[1]->coin.name(), "Crate");  // from the shared template file
}

TEST_F(MapTest, TemplateCopiesPointAtTheirOwnChildren) {
  LoadResult result = LoadFixture();
  ASSERT_TRUE(result.ok) << result.error;

  Entity& a = At("CoinA");
  Entity& b = At("CoinB");
  EXPECT_EQ(a.tag(), "Money");
  EXPECT_EQ(a.transform().localPosition(), glm::vec3(5, 0, 0));
  EXPECT_EQ(a.GetComponent<Linker>()->target.get(), &At("CoinA/Visual"));
  // A path to the template's own root lands on the copy itself.
  EXPECT_EQ(a.GetComponent<Linker>()->slot.parent.get(), &a);
  // Overrides: a field of the template's component, an added component, an added child.
  const Linker& bl = *b.GetComponent<Linker>();
  EXPECT_EQ(bl.target.get(), &At("CoinB/Visual"));
  ASSERT_EQ(bl.points.size(), 1u);
  EXPECT_EQ(bl.points[0].get(), &At("CoinB/Visual"));
  EXPECT_EQ(b.GetComponent<Probe>()->count, 2);
  EXPECT_NE(world.FindPath("CoinB/Extra"), nullptr);
  EXPECT_FALSE(b.activeSelf());
  // A template of one file containing a template of another.
  EXPECT_EQ(At("Crate/Lid").GetComponent<Linker>()->target.get(), &At("Crate/Lid/Visual"));

  // At run time, from a reference that outlives the loaded map's own handle.
  const TemplateRef coin = At("Shop/Manager").GetComponent<Linker>()->coin;
  // The order matters: `coin` is copied first, then the test lets go of its map, and copies are
  // made after that. With `result` still filled, the map would be held by it and the checks below
  // would not show that the reference is enough.
  result = LoadResult{};
  Entity& pool = world.CreateEntity("Pool");
  Entity& first = Instantiate(coin, &pool, world);
  Entity& second = Instantiate(coin, &pool, world);
  ASSERT_EQ(pool.children().size(), 2u);
  for (Entity* copy : {&first, &second}) {
    const Linker& linker = *copy->GetComponent<Linker>();
    EXPECT_EQ(copy->parent(), &pool);
    EXPECT_EQ(linker.target.get(), copy->FindChild("Visual"));
    EXPECT_TRUE(linker.sawTarget);  // awakened after its references were bound
  }
  EXPECT_NE(first.FindChild("Visual"), second.FindChild("Visual"));
}

TEST_F(MapTest, AwakeSeesEveryFieldAndReferenceInCreationOrder) {
  // A's Linker is created before B exists; its Awake must still see B bound and configured.
  const std::string text = R"({"format": "freshstand-map", "version": 1, "name": "Order", "entities": [
      {"name": "A", "components": {"Linker": {"probe": "B", "target": "B/Child"}}},
      {"name": "B", "components": {"Probe": {"count": 4}}, "children": [{"name": "Child"}]},
      {"name": "Asleep", "active": false, "components": {"Linker": {"probe": "B"}}}]})";
  const LoadResult result = LoadMapFromString(text, "order.json", world, types);
  ASSERT_TRUE(result.ok) << result.error;
  // The load creates and binds the entities before it wakes them, so A finds B's count set
  // although B wakes later. Asleep logs nothing until it is activated.
  EXPECT_THAT(AwakeLog(), ::testing::ElementsAre("A Linker", "B Probe count=4"));
  const Linker& a = *At("A").GetComponent<Linker>();
  EXPECT_TRUE(a.sawTarget);
  // 4 rather than 0 shows that B's fields were set before A woke; -1 would mean the handle was
  // still empty.
  EXPECT_EQ(a.sawProbeCount, 4);

  At("Asleep").SetActive(true);  // an inactive entity's components wake when it does
  EXPECT_EQ(AwakeLog().back(), "Asleep Linker");
  EXPECT_EQ(At("Asleep").GetComponent<Linker>()->sawProbeCount, 4);
}

// A game's own value type written as a template name, and a handle to a base class.
struct Spawn {
  std::string what;
};
class Machine : public Component {};
class Juicer : public Machine {};
class Holder : public Component {
 public:
  Spawn spawn;
  Handle<Machine> machine;
};

TEST_F(MapTest, GameTypesAdaptedFromSupportedOnesAndHandlesToBaseClasses) {
  // A Spawn in a map is read as a TemplateRef and passed through this function, so "Coin" ends up
  // as the text "copy of Coin".
  types.Adapt<Spawn, TemplateRef>([](const TemplateRef& ref) { return Spawn{"copy of " + ref.name()}; });
  // Gives the base class the name that the error line below reports; the entity itself carries the
  // derived Juicer.
  types.Abstract<Machine>("Machine");
  types.Component<Juicer>("Juicer");
  types.Component<Holder>("Holder").Field("spawn", &Holder::spawn).Field("machine", &Holder::machine);
  // Builds the same map with a varying path for `machine`: Press carries a Juicer and binds, while
  // H carries just a Holder and is refused.
  const auto map = [](std::string_view machine) {
    return std::string(
               R"({"format": "freshstand-map", "version": 1, "name": "Adapt", "templates": {"Coin": {}},
        "entities": [{"name": "Press", "components": {"Juicer": {}}},
                     {"name": "H", "components": {"Holder": {"spawn": "Coin", "machine": ")") +
           std::string(machine) + R"("}}}]})";
  };
  const LoadResult result = LoadMapFromString(map("Press"), "adapt.json", world, types);
  ASSERT_TRUE(result.ok) << result.error;
  const Holder& holder = *At("H").GetComponent<Holder>();
  EXPECT_EQ(holder.spawn.what, "copy of Coin");
  EXPECT_EQ(holder.machine.get(), At("Press").GetComponent<Juicer>());

  // A separate world keeps the first load's entities out of the way, so the path H can mean just
  // the entity of this load.
  World other;
  EXPECT_EQ(LoadMapFromString(map("H"), "adapt.json", other, types).error,
            "adapt.json: H: Holder.machine: \"H\" has no Machine component");
}

// `error` is what follows the map's name in the message; the test puts the name in front and
// compares the whole text.
struct BrokenCase {
  const char* file;
  const char* error;
};

// Test listings and failures name the file instead of dumping the case's bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.file; }

class MapErrorTest : public MapTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(MapErrorTest, ReportsOneLineAndBuildsNothing) {
  const BrokenCase& c = GetParam();
  const std::string name = std::string("broken/") + c.file;
  const LoadResult result =
      LoadMapFromString(ReadFile(kMapsData / "broken" / c.file), name, world, types, kMapsData / "broken");
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, name + c.error);
  EXPECT_EQ(result.error.find('\n'), std::string::npos);
  // A dangling path can be judged only once the map's entities are known, so this also covers
  // faults found after part of the map was read: no entity remains and none has woken.
  EXPECT_EQ(world.entityCount(), 0u);
  EXPECT_TRUE(AwakeLog().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Broken, MapErrorTest,
    ::testing::Values(
        BrokenCase{"syntax.json", ":6:23: syntax error: unexpected '}'; expected string literal"},
        BrokenCase{"unknown_component.json", ": Shop: Blender: unknown component"},
        BrokenCase{"unknown_field.json", ": Shop/Counter1: Probe.Speed: unknown field"},
        BrokenCase{"wrong_type.json", ": Shop/Counter1: Probe.speed: expected a number, got \"fast\""},
        BrokenCase{"dangling.json", ": Shop/Manager: Linker.target: no entity at \"Shop/Nowhere\""},
        BrokenCase{"unknown_template.json", ": Shop/Stand: unknown template \"Banana\""},
        BrokenCase{"bad_enum_name.json", ": Shop: Probe.fruit: unknown Fruit \"Banana\""},
        BrokenCase{"bad_enum_number.json", ": Shop: Probe.fruits[1]: no Fruit has the value 7"},
        BrokenCase{"no_component.json", ": Shop: Linker.probe: \"Shop\" has no Probe component"},
        BrokenCase{"nested_record.json", ": Shop: Linker.slots[1].count: expected an integer, got \"x\""},
        BrokenCase{"out_of_range.json",
                   ": Shop: Probe.count: expected an integer from -2147483648 to 2147483647, got 3000000000"},
        BrokenCase{"leaves_template.json",
                   ": templates/Coin: Linker.target: \"../Outside\" leads out of template \"Coin\""},
        BrokenCase{"template_cycle.json", ": templates/B: template \"A\" contains itself"},
        BrokenCase{"bad_position.json", ": Shop: position: expected an array of 3 numbers, got an array"},
        BrokenCase{"no_entities.json", ": missing \"entities\""},
        BrokenCase{"future_version.json", ": version: this game reads version 1, got 2"},
        BrokenCase{"missing_use.json",
                   ": uses[0]: broken/templates/nope.json: cannot read the file (no such file)"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) {
      // googletest test names take letters, digits and underscores, so the text is cut at the
      // first dot: syntax.json becomes syntax. Two files that differ just after the dot would
      // clash, since names must be unique.
      const std::string file = info.param.file;
      return file.substr(0, file.find('.'));
    });

TEST(MapFuzzRegressions, LoadWithoutCrashing) {
  const fs::path dir = fs::path(FRESHSTAND_FUZZ_REGRESSIONS_DIR) / "map";
  // The folder may be absent, and directory_iterator would throw on it, so the test is skipped
  // rather than failed.
  if (!fs::is_directory(dir)) GTEST_SKIP() << "no map regressions";
  // One registry serves the whole run and, declared outside the loop, outlives each world.
  TypeRegistry types;
  RegisterTestTypes(types);
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    // A new world per input, so the entity count below speaks for this input alone.
    World world;
    const LoadResult result =
        LoadMapFromString(ReadFile(entry.path()), "fuzz.json", world, types, dir / "none");
    EXPECT_EQ(result.error.find('\n'), std::string::npos) << entry.path();
    // A saved input may load or be refused; either is accepted as long as a refusal leaves the
    // world empty.
    if (!result.ok) {
      EXPECT_EQ(world.entityCount(), 0u) << entry.path();
    }
  }
}

}  // namespace
}  // namespace freshstand
