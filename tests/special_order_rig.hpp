/*
 * Builds the world that special-order tests start from, on top of the customer rig. Construction
 * wires a HUD with single and couple widget sets, hides its panels and main buttons, and sets the
 * cash to 0. A test then calls SeatCouple or PlaceDeliveryBoy to put an order in place, and uses
 * the trigger helpers to bring the player to it or away. Both builders also record what they make
 * in the customer manager, and SeatCouple fills the rig's pointers to the table, its tips and the
 * couple.
 */
#pragma once
// The customer rig with what the special orders add: the special-order HUD
// (both panel sets), the wallet, and helpers that seat a couple at a special
// table or place a delivery boy, as the customer manager's shows leave them.

#include <string>

#include "core/coins_manager.hpp"
#include "customer_rig.hpp"
#include "customers/delivery_boy.hpp"
#include "customers/special_table.hpp"
#include "platform/hud/hud_widgets.hpp"
#include "ui/special_order_hud.hpp"

namespace freshstand::testing {

struct SpecialOrderRig : CustomerRig {
  SpecialOrderRig() {
    hud.SpeicalOrderPanel = &Child("Panel");
    hud.TimerText = &Child("Timer").AddComponent<HudText>();
    hud.OrderText = &Child("Order").AddComponent<HudText>();
    hud.CashInOrderText = &Child("Cash").AddComponent<HudText>();
    hud.ProgressBar = &Child("Bar").AddComponent<HudImage>();
    hud.GetButton = &Child("Get").AddComponent<HudButton>();
    hud.MainSpecialButton = &Child("Main").AddComponent<HudButton>();
    hud.MainTimerText = &Child("MainTimer").AddComponent<HudText>();
    hud.SpeicalOrderPanelCouple = &Child("CouplePanel");
    hud.OrderTextCouple = &Child("CoupleOrder").AddComponent<HudText>();
    hud.CashInOrderTextCouple = &Child("CoupleCash").AddComponent<HudText>();
    hud.ProgressBarCouple = &Child("CoupleBar").AddComponent<HudImage>();
    hud.GetButtonCouple = &Child("CoupleGet").AddComponent<HudButton>();
    hud.MainSpecialButtonCouple = &Child("CoupleMain").AddComponent<HudButton>();
    for (Entity* hidden : {hud.SpeicalOrderPanel.get(), hud.SpeicalOrderPanelCouple.get(),
                           &hud.MainSpecialButton->entity(), &hud.MainSpecialButtonCouple->entity()}) {
      hidden->SetActive(false);
    }
    GlobalData::SetCash(0);
  }

  // A couple seated at a two-chair special table with an order of `items`,
  // its SpecialTable prepared.
  SpecialTable& SeatCouple(int items) {
    TableParts parts = AddTable({4.f, 0.f, 4.f}, 2);
    couplesTable = &parts.table;
    couplesTips = &parts.tips;
    man = CustomerTemplate("Man", Helper::CustomerType::Couple).Instantiate(world, nullptr);
    woman = CustomerTemplate("Woman", Helper::CustomerType::Couple).Instantiate(world, nullptr);
    customers.Man = man;
    customers.Women = woman;
    // The link is made both ways: each member knows the table, and the table lists its customers
    // with the man first.
    for (Entity* member : {man, woman}) {
      auto* m = member->GetComponent<CustomerMovement>();
      m->Table = &parts.table.entity();
      parts.table.Customers.emplace_back(member);
    }
    parts.table.isEmpty = false;
    parts.table.isSpecialBooking = true;
    // The order is placed on the man alone, with both amounts starting equal. It is set before
    // OnStart below, so the special table starts with the seating and the order complete.
    Man().OrderAmount = items;
    Man().TempOrderAmount = items;
    SpecialTable& order = parts.table.entity().AddComponent<SpecialTable>();
    order.OnStart();
    return order;
  }

  // A delivery boy for `items` items of Item within `seconds`, standing at `at`.
  DeliveryBoy& PlaceDeliveryBoy(int items, float seconds, glm::vec3 at = {5.f, 0.f, -5.f}) {
    Entity& e = world.CreateEntity("DeliveryBoy");
    e.transform().SetPosition(at);
    e.AddComponent<Rigidbody>().isKinematic = true;
    NavAgent& agent = e.AddComponent<NavAgent>();
    agent.speed = 6.f;
    agent.stoppingDistance = 0.3f;
    // With the agent disabled the boy stays at the given point until something enables it.
    agent.SetEnabled(false);
    e.AddComponent<Animator>();
    DeliveryBoy& boy = e.AddComponent<DeliveryBoy>();
    boy.MaxOrderItem = items;
    boy.MaxOrderTime = seconds;
    boy.ItemPosition = &world.CreateEntity("Hands", &e);
    boy.stackData[0].parent = boy.ItemPosition;
    boy.stackData[0].offsetY = 0.3f;
    boy.TimerPanel = &world.CreateEntity("TimerPanel", &e);
    // The timer label is a child of the panel, so hiding the panel hides it too.
    boy.TimerText = &world.CreateEntity("Timer", boy.TimerPanel.get()).AddComponent<WorldLabel>();
    boy.OrderStatusText = &world.CreateEntity("Status", &e).AddComponent<WorldLabel>();
    boy.AngryEmoji = &world.CreateEntity("Angry", &e);
    boy.AngryEmoji->SetActive(false);
    boy.HappyEmoji = &world.CreateEntity("Happy", &e);
    boy.HappyEmoji->SetActive(false);
    customers.initBoy = &e;
    return boy;
  }

  // Valid only after SeatCouple, since the pointer is null until then.
  CustomerMovement& Man() const { return *man->GetComponent<CustomerMovement>(); }
  // Sends the trigger event directly, so the player need not be moved or a physics step run.
  void Enter(Entity& holder) { world.SendTriggerEnter(holder, player.player); }
  void Leave(Entity& holder) { world.SendTriggerExit(holder, player.player); }
  int Carried() const { return player.carry.stackCount; }

  Entity& Child(const std::string& name) { return world.CreateEntity(name, &hudEntity); }

  // Declaration order matters: each component needs the entity above it, and all of these exist
  // before the constructor body calls Child, which parents to hudEntity.
  Entity& walletEntity = world.CreateEntity("Wallet");
  _CoinsManager& wallet = walletEntity.AddComponent<_CoinsManager>();
  Entity& hudEntity = world.CreateEntity("SpecialOrders");
  SpecialOrderHud& hud = hudEntity.AddComponent<SpecialOrderHud>();
  Table* couplesTable = nullptr;
  CashGenerator* couplesTips = nullptr;
  Entity* man = nullptr;
  Entity* woman = nullptr;
};

}  // namespace freshstand::testing
