#pragma once
// An object template: a named entity tree that can be instantiated into a
// world. The map loader builds these from its templates; tests give a lambda.

#include <functional>
#include <string>
#include <utility>

#include "platform/world/world.hpp"

namespace freshstand {

struct ObjectTemplate {
  std::string name;
  // Creates the tree (under `parent` when given) and returns its root.
  std::function<Entity&(World& world, Entity* parent)> instantiate;

  explicit operator bool() const { return static_cast<bool>(instantiate); }
  // The new root, or nullptr when the template is not set.
  Entity* Instantiate(World& world, Entity* parent = nullptr) const {
    return instantiate ? &instantiate(world, parent) : nullptr;
  }
};

}  // namespace freshstand
