// The couple's order at the special table and the delivery boy's timed batch:
// what the player can deliver, when the order is complete, and how the reward
// and the meal pay.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/credit_ledger.hpp"
#include "core/global_data.hpp"
#include "special_order_rig.hpp"

namespace freshstand {
namespace {

using Helper::ItemType;
using testing::SpecialOrderRig;

// ---------------------------------------------------------------- the couple

struct CoupleDeliveryCase {
  const char* name;
  int order;
  int carried;
  bool garbageOnTop;  // a garbage bag on the player's back above the drinks
  int delivered;      // after standing at the table long enough
};

class CoupleDelivery : public ::testing::TestWithParam<CoupleDeliveryCase> {};

// Runs one delivery from pick-up to panel and checks that the table, the man's label, the HUD and
// the player's stack agree on the same count.
TEST_P(CoupleDelivery, TakesExactlyTheOrderOfItsKind) {
  const CoupleDeliveryCase& c = GetParam();
  SpecialOrderRig rig;
  // Leaves room for the largest load in the cases, 15 drinks, so that a shortfall comes from the
  // order and not from the player's limit.
  rig.player.carry.CheckMaxStack = 40;
  SpecialTable& order = rig.SeatCouple(c.order);
  rig.Carry(ItemType::Item, c.carried);
  // Added after the drinks, so the bag lies on top of them. The table looks at the top of the
  // stack and takes nothing while something else covers the drinks.
  if (c.garbageOnTop) rig.Carry(ItemType::Garbage, 1);
  rig.Run(0.02);
  rig.Enter(rig.couplesTable->entity());
  rig.Run(2.0);

  EXPECT_EQ(order.Delivered(), c.delivered);
  // With 15 carried for an order of 12, 3 remain. With the bag on top nothing is delivered, so 12
  // + 1 - 0 = 13 remain.
  EXPECT_EQ(rig.Carried(), c.carried + (c.garbageOnTop ? 1 : 0) - c.delivered)
      << "the rest stays with the player";
  // One condition decides the filled flag, the reward panel and the Get button, so these three
  // must never disagree.
  const bool complete = c.delivered == c.order;
  EXPECT_EQ(order.isOrderFill, complete);
  EXPECT_EQ(rig.hud.RewardPanelShown(SpecialOrderKind::Couple), complete);
  EXPECT_EQ(rig.hud.GetPressable(SpecialOrderKind::Couple), complete);
  EXPECT_EQ(rig.Man().TempOrderAmount, c.order - c.delivered) << "his order label counts down";
  // Zero is wrapped in a green tag, other counts are plain, as in "11 / 12 ". The trailing space
  // belongs to the label.
  EXPECT_EQ(rig.hud.OrderTextCouple->text,
            c.delivered == 0 ? "<color=green>0</color> / " + std::to_string(c.order) + " "
                             : std::to_string(c.delivered) + " / " + std::to_string(c.order) + " ");
  if (complete) {
    // The man's step changes as soon as the order is complete, although he stays seated until the
    // meal is over.
    EXPECT_EQ(rig.Man().CustomerCurrentStep, Helper::CurrentStep::OnExit);
    EXPECT_FLOAT_EQ(rig.hud.ProgressBarCouple->fillAmount(), 1.f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Orders, CoupleDelivery,
    ::testing::Values(CoupleDeliveryCase{"TwelveOfFifteenCompleteAnOrderOfTwelve", 12, 15, false, 12},
                      CoupleDeliveryCase{"ExactlyTheOrder", 12, 12, false, 12},
                      CoupleDeliveryCase{"ElevenLeaveItOpen", 12, 11, false, 11},
                      CoupleDeliveryCase{"GarbageOnTopBlocksEverything", 12, 12, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CoupleOrder, LeavingTheTableKeepsTheDeliveredCount) {
  SpecialOrderRig rig;
  rig.player.carry.CheckMaxStack = 40;
  SpecialTable& order = rig.SeatCouple(12);
  rig.Carry(ItemType::Item, 14);
  rig.Run(0.02);
  rig.Enter(rig.couplesTable->entity());
  // Long enough for some drinks and too short for all twelve. How many arrive depends on the pace
  // of delivery, so the test checks bounds and not a number.
  rig.Run(0.2);
  rig.Leave(rig.couplesTable->entity());
  const int first = order.Delivered();
  ASSERT_GT(first, 0);
  ASSERT_LT(first, 12);
  rig.Run(1.0);
  EXPECT_EQ(order.Delivered(), first) << "nothing arrives while the player is away";
  EXPECT_EQ(rig.Carried(), 14 - first);

  rig.Enter(rig.couplesTable->entity());
  rig.Run(2.0);
  EXPECT_EQ(order.Delivered(), 12) << "coming back continues the same order";
  // Two of the 14 are left over, which shows that the second stay did not start the order again
  // from zero.
  EXPECT_EQ(rig.Carried(), 2);
}

TEST(CoupleOrder, TheRewardIsCreditedOnceAndTheMealPaysFivePerItem) {
  SpecialOrderRig rig;
  rig.player.carry.CheckMaxStack = 40;
  SpecialTable& order = rig.SeatCouple(12);
  rig.Carry(ItemType::Item, 12);
  rig.Run(0.02);
  rig.Enter(rig.couplesTable->entity());
  rig.Run(1.0);
  ASSERT_TRUE(order.isOrderFill);
  // The reward varies from order to order within 300 to 399, so the label and the balance are
  // compared with the amount held by the order.
  EXPECT_GE(order.coinCash, 300);
  EXPECT_LE(order.coinCash, 399);
  EXPECT_EQ(rig.hud.CashInOrderTextCouple->text, "$" + std::to_string(order.coinCash));

  // Time alone must change nothing: until Get is pressed neither the reward nor the meal starts.
  rig.Run(3.0);
  EXPECT_EQ(GlobalData::Cash(), 0) << "the reward waits for Get";
  EXPECT_FALSE(rig.couplesTable->CustomerOnTableRoutine) << "and so does the meal";

  // The ledger keeps running totals, so the amount before the click is subtracted to isolate this
  // reward.
  const std::int64_t named = CreditLedger::Current().Credited(CreditLedger::Source::SpecialOrder);
  rig.hud.GetButtonCouple->Click();
  // The second call goes past the button straight to the handler, so the handler itself has to
  // refuse a second payment.
  rig.hud.CollectCashCouple();  // pressed again from the reopened panel
  EXPECT_EQ(GlobalData::Cash(), order.coinCash) << "credited once";
  EXPECT_EQ(CreditLedger::Current().Credited(CreditLedger::Source::SpecialOrder) - named, order.coinCash)
      << "named a special order";
  EXPECT_FALSE(rig.hud.RewardPanelShown(SpecialOrderKind::Couple));

  // The man eats his 12 items (1 s each, 2 s around them), then the woman (no order, 2 s).
  rig.Run(18.0);
  // The 12 items take 12 s with 2 s around them and the woman 2 s more, 16 s in all, so 18 s is
  // enough. At 5 per item the pile holds 60.
  EXPECT_FLOAT_EQ(rig.couplesTips->totalCash, 60.f) << "5 cash units per item onto the tip pile";
  EXPECT_EQ(order.Delivered(), 0) << "every item eaten";
  EXPECT_FALSE(order.enabled()) << "the order is over until the next couple";
  EXPECT_EQ(rig.couplesTable->MaximumGarbage, 12) << "the meal leaves a mess of its size";
  EXPECT_FALSE(rig.couplesTable->Customers.size()) << "both sent home";
}

TEST(CouplesOrder, TheReducedHolderStartsTheMealAtOnceWithoutAReward) {
  SpecialOrderRig rig;
  rig.player.carry.CheckMaxStack = 40;
  rig.SeatCouple(9);
  Entity& table = rig.couplesTable->entity();
  // The table's regular order is switched off first, or two holders would compete for the same
  // drinks.
  table.GetComponent<SpecialTable>()->SetEnabled(false);
  Couples& order = table.AddComponent<Couples>();
  // Called by hand so that the order size is taken over at once from the couple already seated;
  // the next check reads it before a frame has run.
  order.OnStart();
  EXPECT_EQ(order.MaxOrderItem, 9);
  rig.Carry(ItemType::Item, 9);
  rig.Run(0.02);
  rig.Enter(table);
  rig.Run(1.0);

  EXPECT_EQ(order.Delivered(), 9);
  EXPECT_TRUE(order.isOrderFill);
  // Without a reward there is no Get to wait for, so completing the order is itself the signal for
  // the meal.
  EXPECT_TRUE(rig.couplesTable->CustomerOnTableRoutine) << "the meal starts with the last item";
  EXPECT_EQ(rig.Man().CustomerCurrentStep, Helper::CurrentStep::OnExit);
  EXPECT_FALSE(rig.hud.RewardPanelShown(SpecialOrderKind::Couple)) << "no reward offered";
  EXPECT_EQ(GlobalData::Cash(), 0);
  // Nine items at 1 s each plus 2 s around them make 11 s, which fits in this run and puts 9 x 5 =
  // 45 on the pile.
  rig.Run(12.0);
  EXPECT_FLOAT_EQ(rig.couplesTips->totalCash, 45.f) << "the meal eats the delivered items";
}

TEST(CoupleArrival, ACoupleWithoutAFreeSeatIsSentBackAndTheBookingDropped) {
  SpecialOrderRig rig;
  testing::TableParts special = rig.AddTable({4.f, 0.f, 4.f}, 2);
  rig.customers.ManTemplate = SpecialOrderRig::CustomerTemplate("Man", Helper::CustomerType::Couple);
  rig.customers.WomanTemplate = SpecialOrderRig::CustomerTemplate("Woman", Helper::CustomerType::Couple);
  rig.Run(0.02);
  special.table.isSpecialBooking = true;  // booked ahead ...
  // Booking and reserved chair are set directly, then the chair is marked as taken, which gives a
  // booking that can no longer be honoured.
  rig.customers.ManSeat = special.table.Chairs[0].Chair;
  special.table.Chairs[0].isEmpty = false;  // ... but its seat went meanwhile
  // Called directly instead of waiting for the timer. It must find no seat and then clear both
  // sides of the booking, the manager's chair and the table's flag, or the table would stay
  // blocked for later couples.
  rig.customers.InitCouple();
  EXPECT_FALSE(rig.customers.Man) << "nobody is led in";
  EXPECT_FALSE(rig.customers.ManSeat);
  EXPECT_FALSE(special.table.isSpecialBooking) << "the table is free again";
  EXPECT_TRUE(special.table.Customers.empty());
}

// ---------------------------------------------------------------- the delivery boy

struct CountdownCase {
  const char* name;
  float secondsLeft;
  const char* text;
};

class DeliveryBoyCountdown : public ::testing::TestWithParam<CountdownCase> {};

TEST_P(DeliveryBoyCountdown, CutsTheMinutesAndRoundsTheSeconds) {
  // CountdownText needs nothing but the remaining seconds, so it is tested without a rig.
  EXPECT_EQ(DeliveryBoy::CountdownText(GetParam().secondsLeft), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Texts, DeliveryBoyCountdown,
                         ::testing::Values(CountdownCase{"AlmostThreeMinutes", 179.7f, "2 min 60 sec"},
                                           CountdownCase{"TwoAndAHalf", 150.f, "2 min 30 sec"},
                                           CountdownCase{"UnderAMinute", 59.4f, "0 min 59 sec"},
                                           CountdownCase{"Over", 0.f, "0 min 0 sec"},
                                           CountdownCase{"PastTheEnd", -0.3f, "0 min 0 sec"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DeliveryBoy, TheLastItemStopsTheCountdownAndTheRewardWaitsForGet) {
  SpecialOrderRig rig;
  rig.player.carry.CheckMaxStack = 40;
  DeliveryBoy& boy = rig.PlaceDeliveryBoy(25, 180.f);
  // Two more than he wants, so the test also sees that he stops at 25.
  rig.Carry(ItemType::Item, 27);
  rig.Run(0.1);
  EXPECT_TRUE(rig.hud.MainButtonShown(SpecialOrderKind::DeliveryBoy));
  EXPECT_FALSE(rig.hud.GetPressable(SpecialOrderKind::DeliveryBoy));
  rig.Enter(boy.entity());
  ASSERT_TRUE(rig.RunUntil([&] { return boy.isOrderFill; }, 5.0));
  EXPECT_EQ(boy.Delivered(), 25);
  EXPECT_EQ(rig.Carried(), 2);
  // The time left at completion is kept, to be compared after a further 10 s in which a running
  // countdown would have dropped visibly.
  const float stopped = boy.tempTimeForOrder;
  EXPECT_TRUE(rig.hud.RewardPanelShown(SpecialOrderKind::DeliveryBoy));
  EXPECT_TRUE(rig.hud.GetPressable(SpecialOrderKind::DeliveryBoy));
  EXPECT_EQ(boy.OrderStatusText->text, "<color=red>25</color> / 25 ");

  rig.Run(10.0);
  EXPECT_FLOAT_EQ(boy.tempTimeForOrder, stopped) << "the countdown stopped";
  EXPECT_EQ(GlobalData::Cash(), 0) << "no reward before Get";
  EXPECT_FALSE(boy.Leaving());
  EXPECT_TRUE(boy.HappyEmoji->activeSelf());

  const std::int64_t named = CreditLedger::Current().Credited(CreditLedger::Source::SpecialOrder);
  rig.hud.GetButton->Click();
  // Repeats the press through the handler. The balance must still show a single reward.
  rig.hud.CollectCash();
  EXPECT_EQ(GlobalData::Cash(), boy.coinCash) << "credited once";
  EXPECT_EQ(CreditLedger::Current().Credited(CreditLedger::Source::SpecialOrder) - named, boy.coinCash)
      << "named a special order";
  EXPECT_GE(boy.coinCash, 300);
  EXPECT_LE(boy.coinCash, 399);
  // Taking the reward is what sends him off; until then he stood there with the order complete.
  EXPECT_TRUE(boy.Leaving());
  EXPECT_FALSE(boy.TimerPanel->activeSelf());
  EXPECT_FALSE(rig.hud.GetPressable(SpecialOrderKind::DeliveryBoy));

  // The handle is taken before he walks off and turns false when he is destroyed, after which boy
  // must not be touched.
  const Handle<Entity> gone = &boy.entity();
  ASSERT_TRUE(rig.RunUntil([&] { return !gone; }, 20.0)) << "destroyed at the customers' spawn point";
  // The manager's own handle is empty too, so nothing is left that points to him.
  EXPECT_FALSE(rig.customers.initBoy);
  EXPECT_FALSE(rig.hud.MainButtonShown(SpecialOrderKind::DeliveryBoy));
}

TEST(DeliveryBoy, TimedOutWithOneItemShortHeLeavesAngryAndNothingIsPaid) {
  SpecialOrderRig rig;
  rig.player.carry.CheckMaxStack = 40;
  // Three seconds is enough for 24 drinks to be handed over but leaves the order one short when
  // time runs out.
  DeliveryBoy& boy = rig.PlaceDeliveryBoy(25, 3.f);
  rig.Carry(ItemType::Item, 24);
  rig.Run(0.02);
  rig.Enter(boy.entity());
  rig.Run(2.0);
  ASSERT_EQ(boy.Delivered(), 24);
  EXPECT_FALSE(boy.isOrderFill);
  // About 3.5 s have now passed against the 3 s allowed, so the countdown has ended.
  rig.Run(1.5);

  EXPECT_TRUE(boy.Leaving());
  EXPECT_TRUE(boy.AngryEmoji->activeSelf());
  EXPECT_FALSE(boy.HappyEmoji->activeSelf());
  EXPECT_FALSE(rig.hud.MainButtonShown(SpecialOrderKind::DeliveryBoy));
  // The missing drink is offered after he has turned to go; it must not complete the order late.
  rig.Carry(ItemType::Item, 1);
  rig.Enter(boy.entity());
  rig.Run(0.5);
  EXPECT_EQ(boy.Delivered(), 24) << "he takes nothing more once he leaves";
  // With no completed order the Get handler has nothing to pay, even when called directly.
  rig.hud.CollectCash();
  EXPECT_EQ(GlobalData::Cash(), 0) << "nothing is paid";
  // Delivered drinks hang under his ItemPosition, so they move with him and do not return to the
  // player.
  EXPECT_EQ(boy.ItemPosition->children().size(), 24u) << "the items leave with him";
}

TEST(DeliveryBoy, ItemsOfAnotherKindBlockTheDelivery) {
  SpecialOrderRig rig;
  rig.player.carry.CheckMaxStack = 40;
  DeliveryBoy& boy = rig.PlaceDeliveryBoy(25, 180.f);
  rig.Carry(ItemType::Item, 3);
  // The garbage is loaded last and lies on top, so the three drinks beneath it cannot be reached
  // and all four items stay with the player.
  rig.Carry(ItemType::Garbage, 1);
  rig.Run(0.02);
  rig.Enter(boy.entity());
  rig.Run(1.0);
  EXPECT_EQ(boy.Delivered(), 0);
  EXPECT_EQ(rig.Carried(), 4);
}

}  // namespace
}  // namespace freshstand
