#pragma once
// Who is on the map and what each is doing, for the state dump: every hired
// worker's task, pose and load; every walk-in customer, car and special
// visitor with its step and order; every special order with what has been
// delivered. Readable on its own, so that a golden run that plays
// differently says which person changed.

#include <nlohmann/json.hpp>

namespace freshstand {

class World;

nlohmann::json PeopleSummary(const World& world);

}  // namespace freshstand
