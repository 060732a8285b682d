#pragma once
// Base of the component kit's components that are set up in a fixed order by
// a Bootstrap instead of by their own Awake/Start.

#include <string_view>

#include "platform/world/component.hpp"

namespace freshstand::Quenholt {

class Initializable : public Component {
 public:
  std::string_view TypeName() const override { return "Initializable"; }
  virtual void Initialize() {}
};

}  // namespace freshstand::Quenholt
