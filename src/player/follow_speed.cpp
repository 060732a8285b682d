#include "player/follow_speed.hpp"

namespace freshstand::FollowSpeed {

namespace {
// Stations: the rate drops every three items, down to the rate of a full back.
constexpr int kFewItems = 3;
constexpr int kSomeItems = 6;
constexpr int kManyItems = 9;
constexpr float kFewItemsSpeed = 9.f;
constexpr float kSomeItemsSpeed = 7.f;
constexpr float kManyItemsSpeed = 5.f;
constexpr float kFullBackSpeed = 3.5f;

// A package is one bulky box: one rate for all counts.
constexpr float kPackageSpeed = 7.5f;

// Garbage is light and comes in long runs: the rate drops only for big piles.
constexpr int kGarbageSmallPile = 8;   // below this: the small-pile rate
constexpr int kGarbageLargePile = 24;  // above this: the large-pile rate
constexpr float kGarbageSmallSpeed = 7.f;
constexpr float kGarbageMediumSpeed = 5.f;
constexpr float kGarbageLargeSpeed = 2.5f;
}  // namespace

float ForStations(int stackCount) {
  if (stackCount < kFewItems) return kFewItemsSpeed;
  if (stackCount < kSomeItems) return kSomeItemsSpeed;
  if (stackCount < kManyItems) return kManyItemsSpeed;
  return kFullBackSpeed;
}

float ForPackagePickup() { return kPackageSpeed; }

float ForGarbageCollection(int itemsOnStack) {
  if (itemsOnStack < kGarbageSmallPile) return kGarbageSmallSpeed;
  if (itemsOnStack <= kGarbageLargePile) return kGarbageMediumSpeed;
  return kGarbageLargeSpeed;
}

}  // namespace freshstand::FollowSpeed
