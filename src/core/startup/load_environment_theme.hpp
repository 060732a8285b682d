#pragma once
// Switches a map's decoration to the colour theme chosen by remote
// configuration (the stored "OrangeMapTheme"), once when the map starts.
// Each decoration object is an ObjectsClass: its theme variants as entities,
// variant 0 the default look. Theme 0 changes nothing; theme i hides variant 0
// and shows variant i of the first environment and of every table, machine,
// counter, chair, door, management desk and trash bin. An object without
// variant i keeps its default look. Not undone while the map runs.

#include <string_view>
#include <vector>

#include "platform/world/component.hpp"
#include "platform/world/entity.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

// The theme variants of one decoration object.
struct ObjectsClass {
  std::vector<Handle<Entity>> _Objects;
};

class LoadEnvironmentTheme : public Component {
 public:
  std::string_view TypeName() const override { return "LoadEnvironmentTheme"; }

  std::vector<ObjectsClass> Environments;
  std::vector<ObjectsClass> Tables;
  std::vector<ObjectsClass> Machines;
  std::vector<ObjectsClass> Counters;
  std::vector<ObjectsClass> Chairs;
  std::vector<ObjectsClass> Managements;
  std::vector<ObjectsClass> Doors;
  std::vector<ObjectsClass> Trashes;

  void Start() override { LoadTheme(); }

  // Applies the stored theme.
  void LoadTheme();
  void ActiveAgainstTheme(int index);

 private:
  // Whether the object has variant `index`; switches it when it has.
  static bool Switch(const ObjectsClass& object, int index);
};

}  // namespace freshstand
