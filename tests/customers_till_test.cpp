// The till: serving the head of the line from the sale counter, with the
// player on the pad or a hired cashier, and the cash it makes.
#include <gtest/gtest.h>

#include "customer_rig.hpp"

namespace freshstand {
namespace {

using Helper::CurrentStep;
using testing::CustomerRig;

// A head customer at the counter with an order of `order`, a stocked counter and a free table.
struct TillRun {
  explicit TillRun(int order, int stock) {
    rig.AddTable({-6.f, 0.f, -5.f}, 1);
    rig.AddTable({6.f, 0.f, -5.f}, 1);  // the special table, never offered
    rig.Stock(stock);
    customer = &rig.HeadAtCounter();
    // Both amounts are set because they run down at different times: TempOrderAmount with each
    // item sold here, OrderAmount later as the guest eats at the table.
    customer->OrderAmount = order;
    customer->TempOrderAmount = order;
  }
  // True for any goal other than the head of the line, so a test that cares about the seat
  // compares the goal with the chair as well.
  bool Dispatched() const { return customer->Goal.get() != &rig.head; }
  CustomerRig rig;
  // Points into the rig's world, so it is valid no longer than `rig`.
  CustomerMovement* customer = nullptr;
};

TEST(Till, ASaleOfThreeTakesFourAndAHalfSecondsAndMakesFifteenUnits) {
  // Items go at about 0, 1.5 and 3 s, and the customer is sent off at 4.5 s, after the last item's
  // own wait. Three items at 5 units make 15, and 5 in stock leave 2.
  TillRun run(3, 5);
  CustomerRig& rig = run.rig;
  rig.StepOnPad();
  EXPECT_TRUE(rig.till.isSaleInProgress);
  EXPECT_EQ(run.customer->TempOrderAmount, 2) << "the first item goes at once";
  EXPECT_EQ(rig.TillUnits(), 5.f);
  EXPECT_EQ(run.customer->OrderText->text, "2");
  rig.Run(1.52);
  EXPECT_EQ(run.customer->TempOrderAmount, 1);
  rig.Run(1.5);
  EXPECT_EQ(run.customer->TempOrderAmount, 0);
  EXPECT_EQ(rig.TillUnits(), 15.f);
  EXPECT_EQ(rig.counter.ItemCount(), 2);
  EXPECT_EQ(run.customer->Data[0].items.size(), 3u);
  EXPECT_FLOAT_EQ(run.customer->animator->GetFloat("Carry"), 1.f);
  rig.Run(1.3);
  EXPECT_FALSE(run.Dispatched()) << "the last item's 1.5 s are not over at 4.34 s";
  rig.Run(0.2);
  EXPECT_TRUE(run.Dispatched()) << "sent to its seat at 4.5 s";
  EXPECT_EQ(run.customer->Goal.get(), rig.tables.Tables[0]->Chairs[0].Chair.get());
  EXPECT_FALSE(rig.till.isSaleInProgress);
  EXPECT_TRUE(rig.customers.CustomerQueue.empty());
}

TEST(Till, LeavingThePadMidOrderStopsAfterTheItemInHandAndComingBackResumesTheSameCustomer) {
  TillRun run(3, 5);
  CustomerRig& rig = run.rig;
  rig.StepOnPad();
  rig.Run(1.6);
  ASSERT_EQ(run.customer->TempOrderAmount, 1);
  rig.StepOffPad();
  EXPECT_FALSE(rig.till.isCashier);
  // Four times the 1.5 s between items, so a sale still running would have finished the order. The
  // two items sold before keep the till at 10 units.
  rig.Run(6.0);
  EXPECT_EQ(run.customer->TempOrderAmount, 1) << "nothing more without a server";
  EXPECT_FALSE(rig.till.isSaleInProgress);
  EXPECT_FALSE(run.Dispatched());
  EXPECT_EQ(rig.TillUnits(), 10.f);

  rig.StepOnPad();
  EXPECT_EQ(run.customer->TempOrderAmount, 0) << "the same customer, its last item";
  rig.Run(1.6);
  EXPECT_TRUE(run.Dispatched());
  EXPECT_EQ(rig.TillUnits(), 15.f);
}

TEST(Till, AHiredCashierServesWithoutThePlayerAndIgnoresThePad) {
  CustomerRig rig;
  // With the cashier hired, isCashier holds although this test never steps on the pad.
  GlobalData::SetIsCashierAtCustomerCounter(true);
  rig.AddTable({-6.f, 0.f, -5.f}, 1);
  rig.AddTable({6.f, 0.f, -5.f}, 1);
  CustomerMovement& customer = rig.HeadAtCounter();
  EXPECT_TRUE(rig.till.isCashier);
  EXPECT_TRUE(rig.cashier.activeSelf()) << "the cashier shows";
  rig.Run(2.0);
  EXPECT_EQ(customer.TempOrderAmount, 1) << "nothing to sell yet";

  rig.Stock(2);
  rig.StepOffPad();  // the player leaving the pad changes nothing
  // Makes the till look at the new goods at once: the sale is expected with no frame run in
  // between.
  PokeSalePoints();
  EXPECT_EQ(customer.TempOrderAmount, 0);
  rig.Run(1.6);
  EXPECT_EQ(customer.Goal.get(), rig.tables.Tables[0]->Chairs[0].Chair.get());
  EXPECT_EQ(rig.counter.ItemCount(), 1);
}

TEST(Till, ACustomerStillWalkingInIsNotServed) {
  CustomerRig rig;
  rig.AddTable({-6.f, 0.f, -5.f}, 1);
  rig.AddTable({6.f, 0.f, -5.f}, 1);
  rig.Stock(3);
  rig.customers.MaxCounter = 1;
  rig.Run(0.5);
  // Player and goods are both in place, so the customer's arrival is the one condition still
  // missing.
  rig.StepOnPad();
  ASSERT_EQ(rig.Customer(0).CustomerCurrentStep, CurrentStep::OnEnter);
  EXPECT_FALSE(rig.till.isSaleInProgress);
  EXPECT_EQ(rig.counter.ItemCount(), 3);
  // Arrived, it orders and is served one second later by the player still on the pad.
  ASSERT_TRUE(
      rig.RunUntil([&] { return rig.Customer(0).CustomerCurrentStep == CurrentStep::OnCounter; }, 20.0));
  // The two runs bracket the one-second delay: nothing sold at 0.9 s, one item gone at 1.1 s.
  rig.Run(0.9);
  EXPECT_EQ(rig.counter.ItemCount(), 3);
  rig.Run(0.2);
  EXPECT_EQ(rig.counter.ItemCount(), 2);
}

TEST(Till, AnEmptyCounterWaitsForGoodsAndShowsItsGuide) {
  TillRun run(2, 1);
  CustomerRig& rig = run.rig;
  // Hidden first, so that finding it active later proves the till switched it on.
  rig.counterGuide.SetActive(false);
  rig.StepOnPad();
  // The single item goes at once; when its 1.5 s are over, the till looks for the second and finds
  // the counter empty.
  rig.Run(1.6);
  EXPECT_EQ(run.customer->TempOrderAmount, 1);
  EXPECT_TRUE(rig.counterGuide.activeSelf()) << "the guide asks for goods";
  EXPECT_FALSE(rig.till.isSaleInProgress);
  // The player has not left the pad, so goods and a poke are enough to resume the order.
  rig.Stock(1);
  PokeSalePoints();
  EXPECT_EQ(run.customer->TempOrderAmount, 0);
}

}  // namespace
}  // namespace freshstand
