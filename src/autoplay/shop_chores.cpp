/*
 * Works out what the built-in player should do next in the shop. ShopStations::Refresh gathers
 * handles to the stations. AutoPlayer then passes those lists, with a view of the wallet, the
 * player's position and the tutorial's prices, to MostUrgentChore, which walks a fixed order of
 * needs and returns the first one that applies. MayPayFor is shared: it filters the pads offered
 * as chores here, and AutoPlayer uses it to find pads the player must not stand on with the
 * pointer up. Nothing here moves the player or changes a station; the only state written is the
 * lists and their time stamp.
 */
#include "autoplay/shop_chores.hpp"

#include <algorithm>

#include "core/stack_data.hpp"
#include "customers/cash_pile.hpp"
#include "customers/counter.hpp"
#include "customers/customer_manager.hpp"
#include "customers/delivery_boy.hpp"
#include "customers/sale_point.hpp"
#include "customers/table.hpp"
#include "platform/world/world.hpp"
#include "player/stack_controller.hpp"
#include "stations/fruit_washing_machine.hpp"
#include "stations/machine.hpp"
#include "stations/package_pickup.hpp"
#include "stations/trash.hpp"
#include "unlocks/pay_pad.hpp"

namespace freshstand {
namespace {

using Helper::ItemType;

float FloorDistance(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

template <class T>
void Collect(World& world, std::vector<Handle<T>>& into) {
  into.clear();
  for (T* found : world.FindComponents<T>(true)) into.emplace_back(found);
}

// The live component of a handle whose entity is shown, else nullptr.
template <class T>
T* Shown(const Handle<T>& handle) {
  T* c = handle.get();
  return c && c->entity().activeInHierarchy() ? c : nullptr;
}

// Counts only items that still exist and are not about to be destroyed, so the result can be lower
// than items.size().
int LiveItems(const StackData& stack) {
  return static_cast<int>(
      std::count_if(stack.items.begin(), stack.items.end(),
                    [](const Handle<Entity>& item) { return item && !item->pendingDestroy(); }));
}

// The kind on top of the back; Total when nothing (or nothing marked) is carried.
ItemType TopKind(const Stack_Controller* carry) {
  // Both guards are needed: stackData[0] is read below, and an empty vector has no first element.
  if (!carry || carry->stackCount <= 0 || carry->stackData.empty()) return ItemType::Total;
  const std::vector<Handle<Entity>>& items = carry->stackData[0].items;
  // The last item in the list is the top one, so the search runs backwards and skips entries that
  // are gone or being destroyed.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (const Entity* item = it->get(); item && !item->pendingDestroy())
      return ItemKindOf(*item).value_or(ItemType::Total);
  }
  return ItemType::Total;
}

bool IsGarbage(ItemType kind) {
  return kind == ItemType::Garbage || kind == ItemType::GarbagePickup || kind == ItemType::EmptyCup;
}

// The nearest of the candidates to `at`.
struct Nearest {
  glm::vec3 at;
  Entity* best = nullptr;
  float distance = 0;
  void Consider(Entity& e) {
    const float d = FloorDistance(e.transform().position(), at);
    // The strict comparison keeps the first candidate on a tie; the test on best lets the first
    // one in, since distance starts at 0.
    if (!best || d < distance) {
      best = &e;
      distance = d;
    }
  }
};

// A counter with a MaxItem of 0 counts as full, which also avoids a division by zero. With 3 live
// items and a MaxItem of 12 the result is 0.25.
float Fill(const Counter& counter) {
  return counter.MaxItem > 0 ? static_cast<float>(LiveItems(counter.stackData[0])) / counter.MaxItem : 1.f;
}

bool HasRoomFor(const Counter& counter) { return LiveItems(counter.stackData[0]) < counter.MaxItem; }

// A delivery boy waiting at his spot for more of `kind` while his time runs.
DeliveryBoy* OrderWanting(const ShopStations& shop, ItemType kind) {
  for (const Handle<DeliveryBoy>& h : shop.visitors) {
    DeliveryBoy* boy = Shown(h);
    if (boy && boy->AcceptType == kind && !boy->isOrderFill && !boy->Leaving() &&
        boy->tempTimeForOrder > 0.f && boy->Delivered() < boy->MaxOrderItem) {
      return boy;
    }
  }
  return nullptr;
}

// A shown counter that takes `kind` and has room, or a special order that waits for it.
bool CounterWants(const ShopStations& shop, ItemType kind) {
  return OrderWanting(shop, kind) ||
         std::any_of(shop.counters.begin(), shop.counters.end(), [kind](const Handle<Counter>& h) {
           const Counter* c = Shown(h);
           return c && c->AcceptType == kind && HasRoomFor(*c);
         });
}

bool CustomersInLine() {
  const CustomerManager* customers = CustomerManager::instance.get();
  if (!customers) return false;
  // Entries can be empty handles, so a queue with a size above zero is not enough; one live
  // customer is.
  return std::any_of(customers->CustomerQueue.begin(), customers->CustomerQueue.end(),
                     [](const Handle<Entity>& c) { return static_cast<bool>(c); });
}

Entity* PileToCollect(const ShopStations& shop, glm::vec3 at) {
  Nearest nearest{at};
  for (const Handle<CashParent>& h : shop.piles) {
    CashParent* parent = Shown(h);
    const CashGenerator* pile = parent ? parent->cashGenerator.get() : nullptr;
    // The goal is the entity holding the CashParent, because AutoPlayer finds the pile through
    // that component when it watches for progress.
    if (pile && pile->NotesOnPile() > 0) nearest.Consider(parent->entity());
  }
  return nearest.best;
}

Entity* NearestBin(const ShopStations& shop, glm::vec3 at) {
  Nearest bin{at};
  for (const Handle<Trash>& h : shop.bins) {
    if (Trash* t = Shown(h)) bin.Consider(t->entity());
  }
  return bin.best;
}

}  // namespace

void ShopStations::Refresh(World& world) {
  Collect(world, counters);
  Collect(world, machines);
  Collect(world, washers);
  Collect(world, pickups);
  Collect(world, tables);
  Collect(world, bins);
  Collect(world, tills);
  Collect(world, piles);
  Collect(world, pads);
  Collect(world, visitors);
  // AutoPlayer compares this stamp with kRefreshSeconds to decide when to gather again. Between
  // two refreshes the lists may name stations since hidden or destroyed, which is why readers go
  // through Shown.
  refreshedAt = world.time().time;
}

// Adds up as float and cuts the fraction once at the end: two piles of 2.5 give 5, not 4.
int CashOnPiles(const ShopStations& shop) {
  float cash = 0;
  for (const Handle<CashParent>& h : shop.piles) {
    const CashParent* parent = Shown(h);
    if (const CashGenerator* pile = parent ? parent->cashGenerator.get() : nullptr) cash += pile->totalCash;
  }
  return static_cast<int>(cash);
}

// The goal's own pad, or one on a direct child of the goal, may be paid whatever it costs. Another
// pad the tutorial asks for is refused, and the rest must leave the reserve untouched. With 500 in
// cash and a reserve of 300, a price of 150 passes (350 left) and one of 250 does not (250 left).
bool MayPayFor(const PayPad& pad, const Entity* goal, const ShopView& view) {
  const Entity* e = &pad.entity();
  if (goal && (e == goal || e->parent() == goal)) return true;
  if (std::find(view.tutorialPads.begin(), view.tutorialPads.end(), e) != view.tutorialPads.end())
    return false;
  return view.cash - pad.PriceLeft() >= view.reserve;
}

// The order of the blocks is the priority, so moving one changes what the player does first.
// Without a stack controller the player counts as carrying nothing and having no room, which rules
// out tables and goods but leaves pads, tills and cash.
ShopChore MostUrgentChore(const ShopStations& shop, const ShopView& view) {
  const Stack_Controller* carry = Stack_Controller::instance.get();
  const bool backHasRoom = carry && carry->HasRoom();
  const ItemType top = TopKind(carry);
  const bool carrying = top != ItemType::Total;

  if (IsGarbage(top)) {
    if (Entity* bin = NearestBin(shop, view.at)) return {.target = bin, .what = "bin"};
  }
  if (carrying) {
    // A special order pays best and waits against a clock.
    if (DeliveryBoy* boy = OrderWanting(shop, top))
      return {.target = &boy->entity(), .what = "special order"};
    // The emptiest counter that takes what is carried, the nearer of two as full.
    Entity* best = nullptr;
    float bestFill = 2.f;
    float bestDistance = 0;
    for (const Handle<Counter>& h : shop.counters) {
      const Counter* c = Shown(h);
      if (!c || c->AcceptType != top || !HasRoomFor(*c)) continue;
      const float fill = Fill(*c);
      const float d = FloorDistance(c->entity().transform().position(), view.at);
      // Fills within 0.001 of each other count as equal, and then distance decides. A counter at
      // 0.25 ten units away beats one at 0.5 three units away; of two at 0.5, the nearer wins.
      if (!best || fill < bestFill - 1e-3f || (fill < bestFill + 1e-3f && d < bestDistance)) {
        best = &c->entity();
        bestFill = fill;
        bestDistance = d;
      }
    }
    if (best) return {.target = best, .what = "counter"};
    // Fruit and crates go on along the lessons; fruit no washer has room for
    // is thrown away, since full hands keep the tables and machines from loading.
    if (top == ItemType::FruitCrate) return {.kind = ShopChore::Kind::Lessons, .what = "crates"};
    // Other goods that no counter has room for leave this block and stay on the back while the
    // checks below run.
    if (top == ItemType::Fruit || top == ItemType::Orange || top == ItemType::Strawberry) {
      const bool washerRoom = std::any_of(shop.washers.begin(), shop.washers.end(), [](const auto& h) {
        const FruitWashingMachine* w = Shown(h);
        return w && w->CurrentItems < w->MaxItems;
      });
      if (washerRoom) return {.kind = ShopChore::Kind::Lessons, .what = "fruit"};
      if (Entity* bin = NearestBin(shop, view.at)) return {.target = bin, .what = "fruit to the bin"};
    }
  }
  // Piles come this early only when they would complete the price. For a pad waiting for 200 with
  // 150 in the wallet, 60 on the piles is enough; with 30 the shop's work goes first.
  if (view.padWaiting > 0 && view.cash + CashOnPiles(shop) >= view.padWaiting) {
    if (Entity* pile = PileToCollect(shop, view.at)) return {.target = pile, .what = "cash for the pad"};
  }
  {
    Nearest table{view.at};
    for (const Handle<Table>& h : shop.tables) {
      if (Table* t = Shown(h); t && t->Garbage) table.Consider(t->entity());
    }
    // A table loads garbage only onto empty hands: goods no counter has room
    // for go to the bin, or the line waits for a seat for good.
    if (table.best && carrying) {
      if (Entity* bin = NearestBin(shop, view.at)) return {.target = bin, .what = "goods to the bin"};
    }
    if (table.best && backHasRoom) return {.target = table.best, .what = "dirty table"};
  }
  {
    PayPad* cheapest = nullptr;
    for (const Handle<PayPad>& h : shop.pads) {
      PayPad* pad = Shown(h);
      // Passing no goal means a pad from the tutorial's list is never picked as a chore;
      // AutoPlayer goes to those by itself.
      if (!pad || pad->PriceLeft() <= 0 || !MayPayFor(*pad, nullptr, view)) continue;
      if (FloorDistance(pad->entity().transform().position(), view.at) > kPadReachDistance) continue;
      if (!cheapest || pad->PriceLeft() < cheapest->PriceLeft()) cheapest = pad;
    }
    if (cheapest) return {.target = &cheapest->entity(), .what = "pad in reach"};
  }
  if (CustomersInLine()) {
    for (const Handle<SalePoint>& h : shop.tills) {
      SalePoint* till = Shown(h);
      const Counter* goods = till ? till->ItemStorage.get() : nullptr;
      // A till needs a waiting customer, stock and no hired cashier. The patient flag makes
      // AutoPlayer allow a longer quiet spell before it leaves, so it does not walk off between
      // two customers.
      if (till && !till->CashierHired() && goods && LiveItems(goods->stackData[0]) > 0)
        return {.target = &till->entity(), .what = "till", .patient = true};
    }
  }
  if (backHasRoom) {
    Nearest source{view.at};
    // A load is only topped up with its own kind. With empty hands, machines and pickups compete
    // in the same nearest search. Goods are fetched only while a counter or special order wants
    // them, or they would fill the hands with nowhere to go.
    if (!carrying || top == ItemType::Item) {
      for (const Handle<Machine>& h : shop.machines) {
        Machine* m = Shown(h);
        if (m && LiveItems(m->stackData[0]) > 0 && CounterWants(shop, ItemType::Item))
          source.Consider(m->entity());
      }
    }
    if (!carrying || top == ItemType::ItemPackage) {
      for (const Handle<PackagePickup>& h : shop.pickups) {
        PackagePickup* p = Shown(h);
        if (p && p->PackageCount() > 0 && CounterWants(shop, ItemType::ItemPackage))
          source.Consider(p->entity());
      }
    }
    if (source.best) return {.target = source.best, .what = "goods"};
  }
  if (Entity* pile = PileToCollect(shop, view.at)) return {.target = pile, .what = "cash"};
  // Crates waiting, products under way or finished items on a machine mean work may soon turn up,
  // so the player stands still. Otherwise it goes back to the tutorial's lessons.
  const bool machinesBusy = std::any_of(shop.machines.begin(), shop.machines.end(), [](const auto& h) {
    const Machine* m = Shown(h);
    return m && (m->CratesWaiting() > 0 || m->currentlyTotalProduct > 0 || LiveItems(m->stackData[0]) > 0);
  });
  if (machinesBusy) return {.kind = ShopChore::Kind::Wait, .what = "nothing to do"};
  return {.kind = ShopChore::Kind::Lessons, .what = "lesson"};
}

}  // namespace freshstand
