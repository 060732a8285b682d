#include "platform/visual/model_anchors.hpp"

namespace freshstand::anchors {

namespace {
// On the canopy's surface, all round the tree, where an orange hangs (its origin is its bottom).
constexpr glm::vec3 kOrangePlaces[] = {
    {0.f, 2.35f, 0.69f},   {0.69f, 2.35f, 0.f},    {0.f, 2.35f, -0.69f},    {-0.69f, 2.35f, 0.f},
    {0.75f, 1.76f, 0.75f}, {0.56f, 1.81f, -0.56f}, {-0.56f, 1.81f, -0.56f}, {-0.72f, 1.77f, 0.72f},
};
// On the bush, over the planter.
constexpr glm::vec3 kStrawberryPlaces[] = {
    {0.f, 0.49f, 0.33f},     {0.48f, 0.57f, 0.28f}, {0.33f, 0.51f, -0.19f}, {0.f, 0.56f, -0.52f},
    {-0.33f, 0.51f, -0.19f}, {-0.5f, 0.58f, 0.29f}, {0.12f, 0.79f, 0.21f},  {-0.11f, 0.74f, -0.19f},
};
constexpr glm::vec3 kBoxSlots[] = {
    {-0.19f, 0.03f, -0.19f}, {0.19f, 0.03f, -0.19f}, {-0.19f, 0.03f, 0.19f}, {0.19f, 0.03f, 0.19f}};
}  // namespace

std::span<const glm::vec3> FruitPlaces(std::string_view treeModel) {
  if (treeModel == "OrangeTree") return kOrangePlaces;
  if (treeModel == "StrawberryTree") return kStrawberryPlaces;
  return {};
}

glm::vec3 BoxSlot(int slot) { return kBoxSlots[((slot % 4) + 4) % 4]; }

}  // namespace freshstand::anchors
