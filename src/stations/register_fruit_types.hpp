#pragma once

namespace freshstand {

class TypeRegistry;

// The fruit stations (trees, washing machines, the crate pick-up point) and
// the station registry's lists of them.
void RegisterFruitStationTypes(TypeRegistry& registry);

}  // namespace freshstand
