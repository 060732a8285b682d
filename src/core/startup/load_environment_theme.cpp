/*
 * Applies one theme index to the decoration lists. Each object goes to Switch, and those that
 * refuse are only counted, so a map with gaps gives one warning with totals instead of one line
 * per object.
 */
#include "core/startup/load_environment_theme.hpp"

#include <string>

#include "core/global_data.hpp"
#include "platform/log/log.hpp"

namespace freshstand {

void LoadEnvironmentTheme::LoadTheme() { ActiveAgainstTheme(GlobalData::OrangeMapTheme()); }

void LoadEnvironmentTheme::ActiveAgainstTheme(int index) {
  if (index == 0) return;
  int objects = 0;
  int missing = 0;
  const auto apply = [&](const ObjectsClass& object) {
    ++objects;
    if (!Switch(object, index)) ++missing;
  };
  if (!Environments.empty()) apply(Environments[0]);
  for (const std::vector<ObjectsClass>* group :
       {&Tables, &Machines, &Counters, &Chairs, &Doors, &Managements, &Trashes}) {
    for (const ObjectsClass& object : *group) apply(object);
  }
  if (missing > 0) {
    Log::Warning("LoadEnvironmentTheme: " + entity().Path() + ": theme " + std::to_string(index) + ": " +
                 std::to_string(missing) + " of " + std::to_string(objects) +
                 " decoration objects have no such variant and keep their default look");
  }
}

bool LoadEnvironmentTheme::Switch(const ObjectsClass& object, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= object._Objects.size()) return false;
  Entity* themed = object._Objects[static_cast<std::size_t>(index)].get();
  if (!themed) return false;
  // The default look is hidden only after the themed entity is known to exist, so an object whose
  // variant is missing or destroyed does not vanish from the map.
  if (Entity* standard = object._Objects[0].get()) standard->SetActive(false);
  themed->SetActive(true);
  return true;
}

}  // namespace freshstand
