#pragma once
// The component kit's screen pieces that map files configure: its elements
// and progress bars, counters and buy buttons, panels and buttons.

namespace freshstand {

class TypeRegistry;

void RegisterKitUiTypes(TypeRegistry& registry);

}  // namespace freshstand
