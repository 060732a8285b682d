#pragma once

namespace freshstand {

class TypeRegistry;

// The staff: the worker and the fields a map sets on it.
void RegisterStaffTypes(TypeRegistry& registry);

}  // namespace freshstand
