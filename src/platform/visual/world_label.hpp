#pragma once
// Texts and sprites placed in the world: price labels, "MAX" markers, order
// bubbles, mood emoji. Both are drawn over the scene at the entity's position
// plus `offset`, facing the camera unless `flat` lays them on the floor.

#include <glm/glm.hpp>
#include <string>
#include <string_view>

#include "platform/visual/active_list.hpp"
#include "platform/world/component.hpp"

namespace freshstand {

class WorldLabel final : public Component, public Listed<WorldLabel> {
 public:
  std::string_view TypeName() const override { return "WorldLabel"; }

  std::string text;
  glm::vec4 color{1.f, 1.f, 1.f, 1.f};
  glm::vec4 outlineColor{0.16f, 0.18f, 0.26f, 1.f};  // alpha 0: no outline
  float size = 0.6f;                                 // height of a capital letter, in world units
  glm::vec3 offset{0.f};                             // from the entity's position, in world units
  bool visible = true;
  // Lies in the entity's horizontal plane (a price printed on a pad) and is
  // hidden behind what stands on it; otherwise it faces the camera, on top.
  bool flat = false;

  void OnEnable() override;
  void OnDisable() override;
};

// Sprite names: "Bubble" (a speech bubble), "Circle", "Ring", "Star", "Heart",
// "Happy", "Angry", "Sad", "Sleep", "Arrow", "Cash", "Check", "Cross", "Lock",
// "Orange", "Strawberry", "Juice", "IceCream", "Box", "Sparkle", "Confetti".
class Billboard final : public Component, public Listed<Billboard> {
 public:
  std::string_view TypeName() const override { return "Billboard"; }

  std::string sprite = "Bubble";
  glm::vec4 color{1.f, 1.f, 1.f, 1.f};  // multiplies the sprite's own colours
  float size = 1.f;                     // height in world units
  glm::vec3 offset{0.f};
  bool visible = true;
  bool flat = false;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace freshstand
