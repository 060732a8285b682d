// The line of walk-in customers: creation, places, looks, orders, "No Seat"
// and coming back after leaving.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "customer_rig.hpp"

namespace freshstand {
namespace {

using Helper::CurrentStep;
using Helper::CustomerType;
using testing::CustomerRig;

// Dereferences without a check, so it is meant for customers that carry a NavAgent, as the ones in
// the line do.
NavAgent& AgentOf(const CustomerMovement& c) { return *c.entity().GetComponent<NavAgent>(); }

TEST(CustomerQueue, FiveCustomersComeTwoSecondsApartAndLineUpOneApart) {
  CustomerRig rig;
  rig.customers.MaxCounter = 5;
  rig.Run(0.02);
  ASSERT_EQ(rig.customers.AIList.size(), 1u) << "the first comes at once";
  // Each pass brackets the 2 s interval from both sides. For the second customer the list still
  // holds one at 1.92 s and must hold two at 2.02 s.
  for (int n = 2; n <= 5; ++n) {
    rig.Run(1.9);
    EXPECT_EQ(rig.customers.AIList.size(), static_cast<std::size_t>(n - 1)) << "not before 2 s";
    rig.Run(0.1);
    EXPECT_EQ(rig.customers.AIList.size(), static_cast<std::size_t>(n));
  }
  // Ten seconds would be enough for five more arrivals, so an unchanged list proves the limit. It
  // also lets the last ones finish walking.
  rig.Run(10.0);
  EXPECT_EQ(rig.customers.AIList.size(), 5u) << "no more than MaxCounter";
  EXPECT_EQ(rig.customers.counter, 5);
  EXPECT_EQ(rig.customers.CustomerQueue.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    // Places run back from the head along negative z, one unit per customer: index 0 stands at z
    // 0, index 2 at z -2.
    const glm::vec3 place{0.f, 0.f, -static_cast<float>(i)};
    EXPECT_NEAR(glm::distance(AgentOf(rig.Customer(i)).destination(), place), 0.f, 0.05f) << i;
    // The destination has to be exact, but the standing position gets a wider tolerance, since an
    // agent may stop a little short of its goal.
    EXPECT_LT(glm::distance(rig.Customer(i).entity().transform().position(), place), 0.5f)
        << i << " stands there";
    EXPECT_EQ(rig.Customer(i).CustomerID, static_cast<int>(i));
  }
  EXPECT_EQ(rig.Customer(0).CustomerCurrentStep, CurrentStep::OnCounter) << "the head orders";
  EXPECT_EQ(rig.Customer(0).OrderAmount, 1);
  EXPECT_EQ(rig.Customer(0).OrderText->text, "1");
  // The bubble is the parent of the text, so it is the parent's active state that shows or hides
  // the order.
  EXPECT_TRUE(rig.Customer(0).OrderText->entity().parent()->activeSelf()) << "the order bubble shows";
  for (std::size_t i = 1; i < 5; ++i) {
    EXPECT_EQ(rig.Customer(i).CustomerCurrentStep, CurrentStep::OnEnter) << i << " waits further back";
    // Reaching one's own place in the line is not the same as reaching the counter: these
    // customers have stopped and idle, yet have no order.
    EXPECT_TRUE(rig.Customer(i).isReached) << i;
    EXPECT_EQ(rig.Customer(i).OrderAmount, 0) << i << " orders nothing yet";
    EXPECT_EQ(rig.Customer(i).CurrentState, Helper::AIState::Idle) << i;
  }
}

// A saved tutorial step and whether customers may differ in look at that step.
struct LooksCase {
  const char* name;
  int step;
  bool varied;
};

class CustomerLooks : public ::testing::TestWithParam<LooksCase> {};

TEST_P(CustomerLooks, VaryOnlyAfterStepEleven) {
  CustomerRig rig;
  // The step is stored before the first run, so it already applies when the first customer's
  // template is picked.
  GlobalData::SetCurrentStepNumber(testing::kCustomerMap, GetParam().step);
  // The template names end up as the entity names, which is how the test recognises a look
  // afterwards.
  rig.customers.CustomerTemplates = {CustomerRig::CustomerTemplate("First", CustomerType::Normal),
                                     CustomerRig::CustomerTemplate("Second", CustomerType::Normal),
                                     CustomerRig::CustomerTemplate("Third", CustomerType::Vip)};
  rig.customers.MaxCounter = 12;
  // With one arrival at once and the others 2 s apart, the twelfth comes at about 22 s, inside
  // this run.
  rig.Run(24.0);
  ASSERT_EQ(rig.customers.AIList.size(), 12u);
  std::set<std::string> names;
  for (const Handle<Entity>& c : rig.customers.AIList) names.insert(c->name());
  // Picks are random, so twelve customers are only required to show more than one name. Up to step
  // 11 the first template in the list is the sole one used.
  if (GetParam().varied) {
    EXPECT_GT(names.size(), 1u);
  } else {
    EXPECT_EQ(names, std::set<std::string>{"First"});
  }
}

INSTANTIATE_TEST_SUITE_P(Steps, CustomerLooks,
                         ::testing::Values(LooksCase{"AtStart", 0, false},
                                           LooksCase{"AtStepEleven", 11, false},
                                           LooksCase{"AtStepTwelve", 12, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The range of order sizes for a customer type. A high of 0 marks a type that draws no order and
// must leave the stored amounts alone.
struct OrderCase {
  const char* name;
  CustomerType type;
  int low, high;  // both included
};

class CustomerOrders : public ::testing::TestWithParam<OrderCase> {};

TEST_P(CustomerOrders, DrawWithinTheirType) {
  CustomerRig rig;
  Entity& e = rig.world.CreateEntity("Orderer");
  auto& customer = e.AddComponent<CustomerMovement>();
  customer.CustomerType = GetParam().type;
  // Seven lies outside the ranges tested, 1, 2 to 4 and 9 to 14, so an untouched amount cannot be
  // mistaken for a drawn one.
  customer.OrderAmount = 7;
  customer.TempOrderAmount = 7;
  std::set<int> seen;
  // The widest range has six sizes, so with an even draw 300 tries make it practically impossible
  // to miss one.
  for (int i = 0; i < 300; ++i) {
    const int order = customer.PlaceOrder();
    seen.insert(order);
    if (GetParam().high == 0) {
      EXPECT_EQ(customer.OrderAmount, 7) << "left unchanged";
    } else {
      EXPECT_EQ(customer.OrderAmount, order);
      EXPECT_EQ(customer.TempOrderAmount, order);
    }
  }
  // Both ends count: 9 to 14 gives 14 - 9 + 1 = 6 sizes. For the delivery boy it gives 1, the
  // returned 0.
  const int values = GetParam().high - GetParam().low + 1;
  EXPECT_EQ(static_cast<int>(seen.size()), values) << "every size comes up";
  // The set is sorted, so its first and last elements are the smallest and largest orders drawn.
  EXPECT_EQ(*seen.begin(), GetParam().low);
  EXPECT_EQ(*seen.rbegin(), GetParam().high);
}

INSTANTIATE_TEST_SUITE_P(Types, CustomerOrders,
                         ::testing::Values(OrderCase{"Normal", CustomerType::Normal, 1, 1},
                                           OrderCase{"Vip", CustomerType::Vip, 2, 4},
                                           OrderCase{"Couple", CustomerType::Couple, 9, 14},
                                           OrderCase{"DeliveryBoy", CustomerType::DeliveryBoy, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CustomerQueue, ACustomerStoppedFarFromItsGoalWaitsWithoutOrdering) {
  CustomerRig rig;
  rig.customers.MaxCounter = 1;
  rig.Run(0.02);
  CustomerMovement& c = rig.Customer(0);
  c.WalkTo({0.f, 0.f, -3.f});  // a place further back in the line, Goal still the head
  rig.Run(8.0);
  // The walk is over, but ordering also depends on being close to Goal. Three units away the
  // customer idles with its bubble hidden and its step still OnEnter.
  EXPECT_TRUE(c.isReached);
  EXPECT_EQ(c.CustomerCurrentStep, CurrentStep::OnEnter);
  EXPECT_EQ(c.OrderAmount, 0);
  EXPECT_FALSE(c.OrderText->entity().parent()->activeSelf());
  EXPECT_EQ(c.CurrentState, Helper::AIState::Idle);
  EXPECT_FALSE(c.animator->GetBool("Run"));

  // A new walk starts the arrival check again, and this time the stop is at Goal, so the order
  // follows.
  c.WalkTo({0.f, 0.f, 0.f});  // the line moves up to the head
  ASSERT_TRUE(rig.RunUntil([&] { return c.CustomerCurrentStep == CurrentStep::OnCounter; }, 8.0));
  EXPECT_EQ(c.OrderAmount, 1);
}

TEST(CustomerQueue, AnOrderServedWithNoSeatFreeShowsNoSeatAndKeepsTheLine) {
  CustomerRig rig;
  rig.customers.MaxCounter = 2;
  // One item covers the first customer's order of 1 and leaves the counter empty, so what happens
  // later cannot come from new stock.
  rig.Stock(1);
  rig.Run(0.02);
  rig.StepOnPad();
  ASSERT_TRUE(
      rig.RunUntil([&] { return rig.customers.AIList.size() == 2 && rig.Customer(1).isReached; }, 20.0));
  // OrderAmount holds the size of the order and TempOrderAmount what is still owed; zero means
  // served.
  ASSERT_TRUE(rig.RunUntil([&] { return rig.Customer(0).TempOrderAmount == 0; }, 5.0));
  rig.Run(2.0);
  CustomerMovement& first = rig.Customer(0);
  EXPECT_EQ(first.NoSeatText->text, "No Seat");
  EXPECT_TRUE(first.NoSeatText->entity().parent()->activeSelf());
  EXPECT_TRUE(first.AngryEmoji->activeSelf());
  EXPECT_FALSE(first.OrderText->entity().parent()->activeSelf());
  // A served customer without a seat stays in the queue, and so the second one keeps its place at
  // z -1 instead of moving up.
  EXPECT_EQ(rig.customers.GetPeekCustomer(), &first.entity()) << "still at the head";
  EXPECT_EQ(first.CustomerCurrentStep, CurrentStep::OnCounter);
  EXPECT_NEAR(AgentOf(rig.Customer(1)).destination().z, -1.f, 0.05f) << "the line does not move";

  // A table frees up: the next poke seats the customer although the counter is empty now.
  rig.AddTable({-6.f, 0.f, -4.f}, 1);
  // Two tables are needed to free one seat for the line, because the last in the list is reserved;
  // the customer must therefore get Tables[0].
  rig.AddTable({6.f, 0.f, -4.f}, 1);  // the last table is the special one
  rig.Run(0.02);
  // Seating is tried again when the sale points are poked. With nothing left to sell, this must
  // work from the paid-up order alone.
  PokeSalePoints();
  rig.Run(0.02);
  EXPECT_EQ(rig.customers.GetPeekCustomer(), &rig.Customer(1).entity());
  EXPECT_FALSE(first.AngryEmoji->activeSelf());
  EXPECT_FALSE(first.NoSeatText->entity().parent()->activeSelf());
  EXPECT_EQ(first.Table.get(), &rig.tables.Tables[0]->entity());
  EXPECT_NEAR(AgentOf(rig.Customer(1)).destination().z, 0.f, 0.05f) << "the next one steps up";
}

// The player served the head, then left the till to clean: the table that
// frees up seats the waiting customer without anybody at the till.
TEST(CustomerQueue, AServedCustomerWaitingForASeatIsSeatedWhileNobodyIsAtTheTill) {
  CustomerRig rig;
  rig.customers.MaxCounter = 2;
  rig.Stock(1);
  rig.Run(0.02);
  rig.StepOnPad();
  ASSERT_TRUE(
      rig.RunUntil([&] { return rig.customers.AIList.size() == 2 && rig.Customer(1).isReached; }, 20.0));
  ASSERT_TRUE(rig.RunUntil([&] { return rig.Customer(0).TempOrderAmount == 0; }, 5.0));
  rig.Run(2.0);
  CustomerMovement& first = rig.Customer(0);
  ASSERT_EQ(first.NoSeatText->text, "No Seat");
  // This is the difference from the test before: nobody stands on the pad when the tables appear,
  // so seating must not depend on the till being manned.
  rig.StepOffPad();
  rig.Run(0.5);

  rig.AddTable({-6.f, 0.f, -4.f}, 1);
  rig.AddTable({6.f, 0.f, -4.f}, 1);  // the last table is the special one
  rig.Run(0.02);
  PokeSalePoints();
  rig.Run(0.02);
  EXPECT_EQ(rig.customers.GetPeekCustomer(), &rig.Customer(1).entity()) << "the head went to its seat";
  EXPECT_FALSE(first.NoSeatText->entity().parent()->activeSelf());
  EXPECT_EQ(first.Table.get(), &rig.tables.Tables[0]->entity());
}

TEST(CustomerQueue, ALeavingCustomerIsBackAtTheEndOfTheLineFiveSecondsLater) {
  CustomerRig rig;
  rig.customers.MaxCounter = 3;
  // Three customers come at about 0, 2 and 4 s, so the line is complete by now.
  rig.Run(6.0);
  ASSERT_EQ(rig.customers.CustomerQueue.size(), 3u);
  // The head is served and sent to a table that is not there: it walks home instead.
  CustomerMovement& leaving = rig.Customer(0);
  // Does by hand what serving does: take the customer out of the queue, then change step, goal and
  // destination together. The arrival at the spawn point is judged by these values.
  rig.customers.CustomerQueue.pop_front();
  leaving.CustomerCurrentStep = CurrentStep::OnTable;
  leaving.Goal = &rig.spawn;
  leaving.WalkTo(rig.spawn.transform().position());
  // A customer that gets home is switched off, not destroyed, so the reference stays valid and the
  // same entity returns later.
  ASSERT_TRUE(rig.RunUntil([&] { return !leaving.entity().activeSelf(); }, 20.0));
  EXPECT_EQ(rig.customers.counter, 2);
  EXPECT_EQ(leaving.CustomerCurrentStep, CurrentStep::OnExit);

  // Brackets the 5 s pause: still away after 4.9 s, back after 5.1 s.
  rig.Run(4.9);
  EXPECT_FALSE(leaving.entity().activeSelf()) << "not before 5 s";
  rig.Run(0.2);
  ASSERT_TRUE(leaving.entity().activeSelf());
  EXPECT_EQ(rig.customers.counter, 3);
  EXPECT_EQ(leaving.CustomerCurrentStep, CurrentStep::OnEnter);
  EXPECT_EQ(leaving.Goal.get(), &rig.head);
  // It rejoins behind the two who stayed, so its place is two units behind the head, at z -2.
  EXPECT_EQ(rig.customers.CustomerQueue.back().get(), &leaving.entity());
  EXPECT_NEAR(AgentOf(leaving).destination().z, -2.f, 0.05f) << "Target minus the two in line";
  EXPECT_FALSE(leaving.ArrivalRoutineRunning()) << "the arrival check waits 0.5 s";
  // Steps past the 0.5 s delay, after which the arrival check must be running for the new walk.
  rig.Run(0.6);
  EXPECT_TRUE(leaving.ArrivalRoutineRunning());
}

}  // namespace
}  // namespace freshstand
