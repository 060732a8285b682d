#include "unlocks/register_unlock_types.hpp"

#include "platform/maps/type_registry.hpp"
#include "unlocks/machine_upgrade.hpp"

namespace freshstand {

void RegisterUnlockTypes(TypeRegistry& r) {
  r.Component<MachineUpgrade>("MachineUpgrade")
      .Field("PriceText", &MachineUpgrade::PriceText)
      .Field("BackgroundForFiller", &MachineUpgrade::BackgroundForFiller)
      .Field("machine", &MachineUpgrade::machine);
}

}  // namespace freshstand
