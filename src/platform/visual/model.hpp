#pragma once
// What an entity looks like: the name of a procedural model from the renderer's
// library, drawn at the entity's transform. Headless code sets these fields;
// only the renderer reads them.
//
// Model names: characters "Player", "Worker", "Customer", "Couple",
// "DeliveryBoy"; stations "JuiceMachine", "IceCreamMachine", "WashingMachine",
// "OrangeTree", "StrawberryTree", "PackageTable", "CashRegister"; goods
// "Orange", "Strawberry", "FruitCrate", "OrangeCup", "StrawberryCup",
// "EmptyCup", "IceCream", "Box", "Garbage", "Money"; furniture "Table",
// "Chair", "Counter", "Shelf", "TrashBin", "Door"; vehicles "Car", "Drone";
// floor "PricePad", "Wall", "FloorTile", "Road", "Grass", "Carpet";
// decorations "Plant", "Bush", "Fence", "Lamp", "Flowers", "Umbrella",
// "Arrow". An unknown name draws a small magenta cube so that it is noticed.

#include <cstddef>
#include <glm/glm.hpp>
#include <string>
#include <string_view>

#include "platform/visual/active_list.hpp"
#include "platform/world/component.hpp"

namespace freshstand {

class Model final : public Component, public Listed<Model> {
 public:
  std::string_view TypeName() const override { return "Model"; }

  std::string mesh;
  // The look: the colour theme of furniture and stations (0 default, 1, 2),
  // the outfit of characters, and for "Box" 0 open, 1 closed.
  int variant = 0;
  glm::vec4 tint{1.f, 1.f, 1.f, 1.f};  // multiplies every colour of the model
  bool visible = true;
  bool castShadow = true;
  // Progress shown by the model: the bar of a "PricePad", the open part of a "Door".
  float fill = 0.f;
  // Repeated scenery: the model is drawn `repeat.x` times along its local x and
  // `repeat.y` times along its local z, `spacing` apart, starting at the
  // entity. With `alternateVariant` of 0 or more, every other copy (a
  // checkerboard) uses that variant instead, so a tiled floor is one entity.
  glm::vec2 repeat{1.f, 1.f};
  glm::vec2 spacing{1.f, 1.f};
  int alternateVariant = -1;

  // The number of copies drawn along x and z (at least 1 each).
  glm::ivec2 Copies() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace freshstand
