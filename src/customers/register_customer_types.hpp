#pragma once

namespace freshstand {

class TypeRegistry;

// The counters, for the map format.
void RegisterCustomerTypes(TypeRegistry& registry);

}  // namespace freshstand
