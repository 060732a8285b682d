// Feeds arbitrary bytes to the map loader as a map file. Whatever the input,
// loading must end in a built map or in one error line with an empty world;
// a built map must survive instantiating each template and running a frame.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/maps/map_loader.hpp"
#include "platform/world/world.hpp"

namespace {

using namespace freshstand;

enum class Fruit { Orange = 0, Strawberry = 1, Mango = 5 };

struct Slot {
  int count = 0;
  Handle<Entity> parent;
  std::vector<float> offsets;
};

// Field names and types match the components of tests/maps_test.cpp, so that
// saved inputs replay there the same way.
class Probe : public Component {
 public:
  bool flag = false;
  int count = 0;
  std::int64_t big = 0;
  float speed = 0;
  double precise = 0;
  std::string label;
  glm::vec2 size{0.f};
  glm::vec3 offset{0.f};
  glm::quat turn{1.f, 0.f, 0.f, 0.f};
  glm::vec4 tint{0.f};
  glm::vec4 colour{0.f};
  Fruit fruit = Fruit::Orange;
  Fruit other = Fruit::Orange;
  Ease ease = Ease::Linear;
  std::vector<int> counts;
  std::vector<Fruit> fruits;
};

class Linker : public Component {
 public:
  Handle<Entity> target;
  Handle<Probe> probe;
  TemplateRef coin;
  Slot slot;
  std::vector<Slot> slots;
  std::vector<Handle<Entity>> points;
  // Touches what it was given, as game code would.
  void Awake() override {
    if (target) target->name();
    if (probe) (void)probe->count;
  }
};

TypeRegistry& FuzzTypes() {
  static TypeRegistry& r = *[] {
    auto* types = new TypeRegistry;
    types->Enum<Fruit>(
        "Fruit", {{"Orange", Fruit::Orange}, {"Strawberry", Fruit::Strawberry}, {"Mango", Fruit::Mango}});
    types->Record<Slot>("Slot")
        .Field("count", &Slot::count)
        .Field("parent", &Slot::parent)
        .Field("offsets", &Slot::offsets);
    types->Component<Probe>("Probe")
        .Field("flag", &Probe::flag)
        .Field("count", &Probe::count)
        .Field("big", &Probe::big)
        .Field("speed", &Probe::speed)
        .Field("precise", &Probe::precise)
        .Field("label", &Probe::label)
        .Field("size", &Probe::size)
        .Field("offset", &Probe::offset)
        .Field("turn", &Probe::turn)
        .Field("tint", &Probe::tint)
        .Field("colour", &Probe::colour)
        .Field("fruit", &Probe::fruit)
        .Field("other", &Probe::other)
        .Field("ease", &Probe::ease)
        .Field("counts", &Probe::counts)
        .Field("fruits", &Probe::fruits);
    types->Component<Linker>("Linker")
        .Field("target", &Linker::target)
        .Field("probe", &Linker::probe)
        .Field("coin", &Linker::coin)
        .Field("slot", &Linker::slot)
        .Field("slots", &Linker::slots)
        .Field("points", &Linker::points);
    return types;
  }();
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  World world;
  // "uses" entries point into a folder that does not exist: the fuzzer reads no files.
  const LoadResult result =
      LoadMapFromString(text, "fuzz.json", world, FuzzTypes(), "/nonexistent/fuzz-uses");
  if (!result.ok) {
    if (result.error.empty() || result.error.find('\n') != std::string::npos) std::abort();
    if (world.entityCount() != 0) std::abort();
    return 0;
  }
  for (const auto& t : result.map->templates()) result.map->Instantiate(t.name, nullptr, world);
  world.Frame(1.0 / 60);
  return 0;
}
