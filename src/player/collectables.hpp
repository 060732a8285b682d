#pragma once
// A loose pickup lying in the world. When the player walks into its trigger
// volume it raises the loose-pickup capacity once in its life and, while the
// player has room, joins the player's carry stack (Stack_Controller::AddStack).

#include <glm/gtc/quaternion.hpp>
#include <string_view>

#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class Stack_Controller;

enum class Gold { RawGold = 0, PureGold = 1, Artifacts = 2 };

// What kind of pickup it is; the game reads neither field.
struct CollectableBase {
  Gold type = Gold::RawGold;
  int cashPrice = 0;
};

class Collectables : public Component {
 public:
  static constexpr std::string_view kPlayerTag = "Player";

  std::string_view TypeName() const override { return "Collectables"; }

  CollectableBase collectableType;
  bool pickUp = false;  // sits in a holder and is released first
  bool addMax = false;  // has already raised the capacity
  bool inStack = false;
  Handle<Stack_Controller> player;           // the carry stack it joined
  glm::quat initialRot{1.f, 0.f, 0.f, 0.f};  // its first child's local rotation when created

  void Awake() override;
  void OnTriggerEnter(Entity& other) override;
};

}  // namespace freshstand
