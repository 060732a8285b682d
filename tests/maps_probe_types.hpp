/*
 * Gives the map loader a wide range of field kinds to fill, and records what components see when
 * they wake. RegisterTestTypes ties the names used in map files to the members, and after a load
 * the tests read those members directly. Awake adds a line per component to one shared log, which
 * shows the wake order and whether a count was set by then. The log lasts for the whole process,
 * so a test that checks it must clear it before loading.
 */
#pragma once
// Component and record types that exercise every kind of map field. Shared by
// the map tests and the map fuzzer, so that inputs saved by the fuzzer replay
// in the tests exactly as they ran.

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "platform/maps/template_ref.hpp"
#include "platform/maps/type_registry.hpp"
#include "platform/tween/ease.hpp"
#include "platform/world/component.hpp"
#include "platform/world/entity.hpp"

namespace freshstand::maps_probe {

inline std::vector<std::string>& AwakeLog() {
  static std::vector<std::string> log;
  return log;
}

// The values have a gap, so a number in a map has to match a listed one: 5 gives Mango, while 7 is
// refused.
enum class Fruit { Orange = 0, Strawberry = 1, Mango = 5 };

struct Slot {
  int count = 0;
  Handle<Entity> parent;
  std::vector<float> offsets;
};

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
  // glm takes w first, so this is the identity rotation.
  glm::quat turn{1.f, 0.f, 0.f, 0.f};
  glm::vec4 tint{0.f};
  glm::vec4 colour{0.f};
  Fruit fruit = Fruit::Orange;
  Fruit other = Fruit::Orange;
  Ease ease = Ease::Linear;
  std::vector<int> counts;
  std::vector<Fruit> fruits;

  void Awake() override { AwakeLog().push_back(entity().Path() + " Probe count=" + std::to_string(count)); }
};

class Linker : public Component {
 public:
  Handle<Entity> target;
  Handle<Probe> probe;
  TemplateRef coin;
  Slot slot;
  std::vector<Slot> slots;
  std::vector<Handle<Entity>> points;

  // What Awake found.
  bool sawTarget = false;
  // -1 marks that Awake has not run or found no probe, since 0 is a valid count.
  int sawProbeCount = -1;
  void Awake() override {
    sawTarget = static_cast<bool>(target);
    if (probe) sawProbeCount = probe->count;
    AwakeLog().push_back(entity().Path() + " Linker");
  }
};

// A map key without a matching Field name is an error. Linker's sawTarget and sawProbeCount are
// not registered, so a map cannot set them.
inline void RegisterTestTypes(TypeRegistry& r) {
  r.Enum<Fruit>("Fruit",
                {{"Orange", Fruit::Orange}, {"Strawberry", Fruit::Strawberry}, {"Mango", Fruit::Mango}});
  r.Record<Slot>("Slot")
      .Field("count", &Slot::count)
      .Field("parent", &Slot::parent)
      .Field("offsets", &Slot::offsets);
  r.Component<Probe>("Probe")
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
  r.Component<Linker>("Linker")
      .Field("target", &Linker::target)
      .Field("probe", &Linker::probe)
      .Field("coin", &Linker::coin)
      .Field("slot", &Linker::slot)
      .Field("slots", &Linker::slots)
      .Field("points", &Linker::points);
}

}  // namespace freshstand::maps_probe
