#pragma once
// A station whose pace an upgrade node sets: the seconds it needs per item.
// The customer till sets its own field; the drive-thru window's till and the
// package table derive from the kind below that names them and register as
// its `Instance` when they wake, so their upgrade nodes reach them without
// knowing their classes.

#include "core/instance_slot.hpp"
#include "platform/world/component.hpp"

namespace freshstand {

class PacedStation : public Component {
 public:
  static constexpr float kDefaultTimeToSalePerItem = 1.5f;

  float TimeToSalePerItem = kDefaultTimeToSalePerItem;
};

// The drive-thru window's till.
class DriveThruPacedStation : public PacedStation {
 public:
  inline static InstanceSlot<DriveThruPacedStation> Instance;
};

// The package table.
class PackageTablePacedStation : public PacedStation {
 public:
  inline static InstanceSlot<PackageTablePacedStation> Instance;
};

}  // namespace freshstand
