#pragma once
// What a running shop asks of the character next, read from the world the
// way a player reads the screen: what the character carries, which counters
// run low, which tables are dirty, who waits at an unstaffed till, where
// cash lies and which price pads are in reach. The built-in player walks to
// the chore's target and stands there; it never acts on the stations itself.
//
// Most urgent first:
//   1. garbage on the back goes to the bin;
//   2. goods on the back go to a special order that waits for them (the
//      delivery boy's batch), else to the emptiest counter that takes them; fruit
//      and crates go on along the lessons (the washer, the crate drop), or
//      to the bin when no washer has room for the fruit;
//   3. cash piles, when the wallet and the piles together pay the pad the
//      tutorial waits for;
//   4. a dirty table;
//   5. a pad in reach that leaves the next tutorial price in the wallet, the
//      cheapest first;
//   6. an unstaffed till with customers in line and goods on its counter;
//   7. goods ready at a machine or a box pick-up for a counter with room or
//      a special order;
//   8. any cash pile;
//   9. with the machines busy (crates waiting, juice made) the shop needs
//      nothing and the player waits; with them idle it goes along the
//      lessons, which feed them.

#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "platform/world/handle.hpp"

namespace freshstand {

class World;
class Entity;
class Counter;
class Machine;
class FruitWashingMachine;
class PackagePickup;
class Table;
class Trash;
class SalePoint;
class CashParent;
class PayPad;
class DeliveryBoy;

struct ShopChore {
  enum class Kind { Go, Lessons, Wait };
  Kind kind = Kind::Go;
  Entity* target = nullptr;  // where to go, for Go
  std::string_view what;     // for the log
  // A stay that waits on others (customers at a till) is quiet only after longer.
  bool patient = false;
};

struct ShopView {
  glm::vec3 at{0.f};  // the character's floor position
  int cash = 0;
  // The cash a purchase off the tutorial's path must leave in the wallet: the
  // price still due on the next pad the tutorial asks for.
  int reserve = 0;
  // The price left on the pad the tutorial asks for now, when the wallet
  // does not cover it; 0 otherwise.
  int padWaiting = 0;
  // Pads the tutorial asks for, now or later: never bought on the side.
  std::vector<const Entity*> tutorialPads;
};

// The shop's stations, hidden ones included, looked up at every tutorial step
// and now and then rather than at every decision: stations are made with the
// map and only shown as the shop opens.
struct ShopStations {
  static constexpr double kRefreshSeconds = 10.0;

  void Refresh(World& world);

  std::vector<Handle<Counter>> counters;
  std::vector<Handle<Machine>> machines;
  std::vector<Handle<FruitWashingMachine>> washers;
  std::vector<Handle<PackagePickup>> pickups;
  std::vector<Handle<Table>> tables;
  std::vector<Handle<Trash>> bins;
  std::vector<Handle<SalePoint>> tills;
  std::vector<Handle<CashParent>> piles;
  std::vector<Handle<PayPad>> pads;
  std::vector<Handle<DeliveryBoy>> visitors;
  double refreshedAt = -1;
};

// A pad in reach is at most this far from the character.
inline constexpr float kPadReachDistance = 8.f;

ShopChore MostUrgentChore(const ShopStations& shop, const ShopView& view);

// Whether standing on `pad` may pay for it: it is `goal`, or it is off the
// tutorial's path and leaves the reserve in the wallet.
bool MayPayFor(const PayPad& pad, const Entity* goal, const ShopView& view);

// The cash lying on the shop's piles.
int CashOnPiles(const ShopStations& shop);

}  // namespace freshstand
