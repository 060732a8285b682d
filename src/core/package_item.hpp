#pragma once
// The looks of a two-variant item (element 0 orange or plain, element 1
// strawberry), or the slot visuals of a package box, shown as items go in.

#include <string_view>
#include <vector>

#include "platform/world/component.hpp"
#include "platform/world/entity.hpp"

namespace freshstand {

class PackageItem : public Component {
 public:
  std::string_view TypeName() const override { return "PackageItem"; }

  std::vector<Handle<Entity>> items;
  bool isComplete = false;
};

}  // namespace freshstand
