// The drive-thru: vehicles made and queued on the lane, their orders, the
// window's sale with its cash and the goods' fate, leaving and coming back.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "drive_thru_rig.hpp"

namespace freshstand {
namespace {

using Helper::CurrentStep;
using Helper::CustomerType;
using Helper::VehicleType;
using testing::DriveThruRig;

// Meant for destinations, which are set exactly. Positions of vehicles that have driven somewhere
// are compared with wider limits.
bool Near(glm::vec3 a, glm::vec3 b) { return glm::distance(a, b) < 0.01f; }

TEST(DriveThruLane, MaxCounterThreeMakesFourVehiclesTwoSecondsApartOnePerLanePoint) {
  DriveThruRig rig;
  rig.lane.MaxCounter = 3;
  // Entry k is the time after the frame in which the list grew to k + 1 vehicles, so it is exact
  // to one frame. That is why the gaps below are allowed to be 0.03 seconds off.
  std::vector<double> madeAt;
  // Four vehicles need about 6 seconds and a fifth would come at about 8, so 14 seconds are enough
  // to show that it does not.
  while (rig.world.time().time < 14.0) {
    rig.Run(testing::kLaneFrame);
    while (madeAt.size() < rig.lane.AIList.size()) madeAt.push_back(rig.world.time().time);
  }
  ASSERT_EQ(madeAt.size(), 4u) << "MaxCounter + 1, then no more";
  EXPECT_LT(madeAt[0], 0.05) << "the first comes at once";
  for (std::size_t k = 1; k < 4; ++k) EXPECT_NEAR(madeAt[k] - madeAt[k - 1], 2.0, 0.03) << "vehicle " << k;
  EXPECT_EQ(rig.lane.counter, 4);
  EXPECT_EQ(rig.lane.CarQueue.size(), 4u);
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_TRUE(Near(rig.Vehicle(k).DriveDestination(), rig.PointAt(k))) << "vehicle " << k;
    EXPECT_EQ(rig.Vehicle(k).CustomerID, static_cast<int>(k));
    // The goal is the window for queued vehicles too. Only the drive destination tells their
    // places in the lane apart.
    EXPECT_EQ(rig.Vehicle(k).Goal.get(), &rig.window);
  }
}

TEST(DriveThruLane, OnlyTheVehicleAtTheWindowOrdersTheOthersWaitInLine) {
  DriveThruRig rig;
  // Gives three vehicles, one at the window and two waiting behind it.
  rig.lane.MaxCounter = 2;
  rig.Run(12.0);
  EXPECT_EQ(rig.Vehicle(0).CustomerCurrentStep, CurrentStep::OnCounter);
  EXPECT_TRUE(rig.Vehicle(0).OrderText->entity().parent()->activeSelf()) << "the order bubble";
  EXPECT_EQ(rig.Vehicle(0).OrderText->text, "1");
  for (std::size_t k = 1; k < 3; ++k) {
    EXPECT_EQ(rig.Vehicle(k).CustomerCurrentStep, CurrentStep::OnEnter) << "vehicle " << k;
    EXPECT_TRUE(rig.Vehicle(k).isReached) << "standing at its place in the lane";
    // A vehicle stops near its point, not exactly on it, hence the wide limit.
    EXPECT_LT(glm::distance(rig.Vehicle(k).entity().transform().position(), rig.PointAt(k)), 0.6f);
  }
}

// ---------------------------------------------------------------- orders

struct OrderCase {
  const char* name;
  CustomerType type;
  int least;
  int most;
};

class DriveThruOrder : public ::testing::TestWithParam<OrderCase> {};

// Draws 200 times and checks both ends of the range and the number of different amounts. If the
// three Vip amounts are equally likely, the chance of missing one is about 3 * (2/3)^200,
// practically zero, so the test does not fail by bad luck.
TEST_P(DriveThruOrder, DrawsWithinItsRange) {
  const OrderCase& c = GetParam();
  DriveThruRig rig;
  Entity& e = *testing::VehicleTemplate("V", VehicleType::Car, c.type).Instantiate(rig.world, nullptr);
  auto& vehicle = *e.GetComponent<CarMovement>();
  // A value no draw can return, so an untouched field can be told from one that was set to 0.
  vehicle.OrderAmount = vehicle.TempOrderAmount = -7;  // kept by a type that orders nothing
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) {
    const int amount = vehicle.PlaceOrder();
    seen.insert(amount);
    if (c.most > 0) {
      EXPECT_EQ(vehicle.OrderAmount, amount);
      EXPECT_EQ(vehicle.TempOrderAmount, amount);
    }
  }
  // A std::set is sorted, so its first element is the smallest amount drawn and its last the
  // largest.
  EXPECT_EQ(*seen.begin(), c.least);
  EXPECT_EQ(*seen.rbegin(), c.most);
  // With both ends checked, the size proves there are no gaps: 2 to 4 must give 4 - 2 + 1 = 3
  // different amounts.
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.most - c.least + 1))
      << "every amount in between comes up";
  // A type that orders nothing gets 0 back from PlaceOrder, and its stored amount is left alone.
  if (c.most == 0) {
    EXPECT_EQ(vehicle.TempOrderAmount, -7);
  }
}

INSTANTIATE_TEST_SUITE_P(Types, DriveThruOrder,
                         ::testing::Values(OrderCase{"Normal", CustomerType::Normal, 1, 1},
                                           OrderCase{"Vip", CustomerType::Vip, 2, 4},
                                           OrderCase{"DeliveryBoy", CustomerType::DeliveryBoy, 0, 0},
                                           OrderCase{"Couple", CustomerType::Couple, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the window's sale

TEST(DriveThruWindow, IsStaffedFromTheStartAndThePlayersPadChangesNothing) {
  DriveThruRig rig;
  testing::PlayerRig player(rig.world);
  rig.Run(testing::kLaneFrame);
  EXPECT_TRUE(GlobalData::IsCashierAtDriveThruCounter());
  // The flag is saved per map: the map's name is the end of the key.
  EXPECT_EQ(rig.store.GetInt("CashierAtDriveThruCounterJuiceMap"), 1);
  EXPECT_TRUE(rig.till.isCashier);
  EXPECT_TRUE(rig.cashier.activeSelf());
  // Walks onto the pad and off again. The exit is the step that matters, since the cashier must
  // still be there afterwards.
  rig.till.OnTriggerEnter(player.player);
  rig.till.OnTriggerExit(player.player);
  EXPECT_TRUE(rig.till.isCashier) << "leaving the pad does not take the cashier away";
  EXPECT_EQ(DriveThruPacedStation::Instance.get(), &rig.till) << "the upgrade node's way in";
}

struct SaleCase {
  const char* name;
  CustomerType type;
  int order;
};

class DriveThruSale : public ::testing::TestWithParam<SaleCase> {};

// Follows one car through its whole order: the first item handed over, the time its goods stay
// visible, then the end of the sale, when the car gets the exit as its goal and is taken out of
// the queue.
TEST_P(DriveThruSale, EachItemPaysTwentyAndACarsGoodsGoThreeQuartersOfASecondAfterTheHandOver) {
  const SaleCase& c = GetParam();
  DriveThruRig rig;
  // Replaced before the first frame, so the lane makes its first vehicle from this template.
  rig.lane.CarTemplates = {testing::VehicleTemplate("Car", VehicleType::Car, c.type)};
  rig.Stock(6);
  CarMovement& car = rig.HeadAtWindow();
  ASSERT_EQ(car.TempOrderAmount, car.OrderAmount);
  // A Vip draws 2 to 4 at random, so the order is fixed here once the car has placed it. Both
  // fields are set: the full amount and the part still to be served.
  car.OrderAmount = car.TempOrderAmount = c.order;
  ASSERT_TRUE(rig.RunUntil([&] { return car.TempOrderAmount < c.order; }, 1.1))
      << "served 1 s after ordering";
  // Kept as a handle because the item is destroyed further down. The handle then tests false,
  // where a plain pointer would dangle.
  Handle<Entity> first = car.Data[0].items.back();
  EXPECT_EQ(first->parent(), car.Data[0].parent.get()) << "in the car's hold";
  EXPECT_EQ(rig.WindowUnits(), 20.f);
  EXPECT_EQ(car.OrderText->text, std::to_string(c.order - 1));
  EXPECT_FLOAT_EQ(rig.counter.stackData[0].distanceY, 5 * testing::kBoxHeight) << "a box's height comes off";
  // The two runs of 0.7 and 0.1 seconds put the removal at 0.75 seconds between them.
  rig.Run(0.7);
  EXPECT_TRUE(first) << "still in sight at 0.7 s";
  rig.Run(0.1);
  EXPECT_FALSE(first) << "gone at 0.8 s";

  // The time allowed grows with the order: 2 seconds for one item, 6.5 for four.
  ASSERT_TRUE(rig.RunUntil([&] { return car.Goal.get() == &rig.exit; }, 1.5 * c.order + 0.5));
  EXPECT_EQ(car.TempOrderAmount, 0);
  // Four items bring 80, and the six boxes stocked go down to two.
  EXPECT_EQ(rig.WindowUnits(), 20.f * static_cast<float>(c.order));
  EXPECT_EQ(rig.counter.ItemCount(), 6 - c.order);
  EXPECT_FALSE(car.OrderText->entity().parent()->activeSelf()) << "the bubble goes with the order";
  EXPECT_TRUE(rig.lane.CarQueue.empty());
  // The car that left the queue last stays reachable here after CarQueue has let go of it.
  EXPECT_EQ(rig.lane.DequeCar.get(), &car.entity());
  EXPECT_FALSE(rig.till.isSaleInProgress);
}

INSTANTIATE_TEST_SUITE_P(Orders, DriveThruSale,
                         ::testing::Values(SaleCase{"NormalCarOfOne", CustomerType::Normal, 1},
                                           SaleCase{"VipCarOfFour", CustomerType::Vip, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DriveThruWindow, RestoredBoxesStackOneOnAnotherAndTheSaleTakesThemFromTheTop) {
  DriveThruRig rig;
  // The restore needs a template for boxes. It is registered and woken by hand before the first
  // frame, because that is when the counter builds its stored items.
  DataHandler& templates = rig.mapManager.AddComponent<DataHandler>();
  templates.Items = {{Helper::ItemType::ItemPackage, {"Box", [](World& w, Entity* parent) -> Entity& {
                                                        return testing::MakeBox(w, parent);
                                                      }}}};
  templates.Awake();
  // Prefix, counter name, ID 2 and map name, joined without separators, as the counter builds its
  // key.
  rig.store.SetInt("CounterDataDriveThruCounter2JuiceMap", 3);
  rig.Run(testing::kLaneFrame);
  StackData& stock = rig.counter.stackData[0];
  ASSERT_EQ(stock.items.size(), 3u);
  EXPECT_FLOAT_EQ(stock.distanceY, 3 * testing::kBoxHeight);
  // Box 0 lies at height 0, so three boxes reach up to three heights while the top one starts at
  // two.
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(stock.items[static_cast<std::size_t>(i)]->transform().localPosition().y,
                i * testing::kBoxHeight, 1e-4f)
        << "box " << i;
  }
  EXPECT_FALSE(rig.counterGuide.activeSelf());
  ASSERT_TRUE(rig.RunUntil([&] { return rig.counter.ItemCount() == 2; }, 20.0));
  EXPECT_FLOAT_EQ(stock.distanceY, 2 * testing::kBoxHeight) << "the next box lands where the sold one stood";
}

TEST(DriveThruWindow, AnEmptyCounterHoldsTheOrderAndShowsTheGuideUntilBoxesCome) {
  DriveThruRig rig;
  rig.Stock(1);
  CarMovement& car = rig.HeadAtWindow();
  // Three ordered with one box in stock: one is sold, two stay open, and the car has to keep its
  // place at the window.
  car.OrderAmount = car.TempOrderAmount = 3;
  rig.Run(4.0);
  EXPECT_EQ(car.TempOrderAmount, 2);
  EXPECT_TRUE(rig.counterGuide.activeSelf()) << "the window's guide asks for boxes";
  // The sale ends instead of waiting with the flag set, so it can be started again when boxes
  // arrive.
  EXPECT_FALSE(rig.till.isSaleInProgress);
  EXPECT_EQ(car.Goal.get(), &rig.window);

  rig.Stock(2);
  // Stock puts the boxes down without a drop, so the sale points have to be told by hand.
  // Otherwise the halted order would not go on.
  PokeSalePoints();  // what the counter's drop does
  rig.Run(3.1);
  EXPECT_EQ(car.TempOrderAmount, 0);
  EXPECT_EQ(car.Goal.get(), &rig.exit);
  // All three items are paid at 20 each, the one sold before the wait included.
  EXPECT_EQ(rig.WindowUnits(), 60.f);
}

TEST(DriveThruWindow, WithoutAnExitTheServedVehicleStaysAndTheLaneDoesNotMove) {
  DriveThruRig rig;
  // Cleared before the first frame. The served car then takes this empty point as its goal, which
  // is the null checked below.
  rig.lane.ExitPoint = {};
  rig.lane.MaxCounter = 1;
  rig.Stock(2);
  rig.Run(testing::kLaneFrame);
  ASSERT_TRUE(rig.RunUntil(
      [&] {
        // Waits for a fully served head, a finished sale and the second vehicle. Testing the
        // remaining amount alone would be too early, since the sale may still be running and the
        // second car may not have been made.
        const CarMovement& head = rig.Vehicle(0);
        return head.CustomerCurrentStep == CurrentStep::OnCounter && head.TempOrderAmount == 0 &&
               !rig.till.isSaleInProgress && rig.lane.AIList.size() == 2;
      },
      20.0));
  // Gives the lane time to move up, if it were going to.
  rig.Run(3.0);
  EXPECT_EQ(rig.lane.CarQueue.size(), 2u);
  EXPECT_EQ(rig.Vehicle(0).Goal.get(), nullptr) << "its goal changed all the same";
  // The second vehicle still heads for point 1, because the head has not freed point 0.
  EXPECT_TRUE(Near(rig.Vehicle(1).DriveDestination(), rig.PointAt(1)));
}

// ---------------------------------------------------------------- leaving and coming back

TEST(DriveThruLane, AServedCarLeavesAtTheExitAndComesBackToTheEndOfTheLaneFiveSecondsLater) {
  DriveThruRig rig;
  rig.lane.MaxCounter = 1;
  rig.Stock(6);
  rig.Run(testing::kLaneFrame);
  CarMovement& first = rig.Vehicle(0);
  ASSERT_TRUE(rig.RunUntil([&] { return !first.entity().activeSelf(); }, 20.0));
  EXPECT_EQ(first.CustomerCurrentStep, CurrentStep::OnExit);
  // Two vehicles were made, and the one that left no longer counts.
  EXPECT_EQ(rig.lane.counter, 1);
  EXPECT_LT(glm::distance(first.entity().transform().position(), rig.exit.transform().position()), 2.f);
  EXPECT_FLOAT_EQ(first.Data[0].distanceY, 0.f);

  // 4.9 seconds and then 0.2 more put the return at 5 seconds between them.
  rig.Run(4.9);
  EXPECT_FALSE(first.entity().activeSelf());
  // Read just before the return instead of assumed, because the other car may have left or come
  // back in the meantime.
  const int circulating = rig.lane.counter;
  rig.Run(0.2);
  ASSERT_TRUE(first.entity().activeSelf()) << "back after 5 s";
  EXPECT_EQ(first.CustomerCurrentStep, CurrentStep::OnEnter);
  EXPECT_EQ(first.Goal.get(), &rig.window);
  EXPECT_EQ(rig.lane.counter, circulating + 1);
  ASSERT_EQ(rig.lane.CarQueue.back().get(), &first.entity()) << "at the end of the lane";
  // The car joins the queue like a new one: its lane point is the index of the last place, however
  // long the queue is by then.
  EXPECT_TRUE(Near(first.DriveDestination(), rig.PointAt(rig.lane.CarQueue.size() - 1)));
  EXPECT_LT(glm::distance(first.entity().transform().position(), rig.spawn.transform().position()), 1.f);
  EXPECT_EQ(rig.lane.AIList.size(), 2u) << "nothing new is made";
}

TEST(DriveThruLane, TheLaneKeepsServingRoundAfterRound) {
  DriveThruRig rig;
  rig.lane.MaxCounter = 1;
  // Stocked once and not refilled, so six sales are the most this run can have.
  rig.Stock(6);
  rig.Run(40.0);
  EXPECT_EQ(rig.lane.AIList.size(), 2u);
  EXPECT_GE(rig.WindowUnits(), 80.f) << "each car served at least twice";
  // Ties the cash to the stock: every box gone from the counter has paid exactly 20, however many
  // sales fitted into the time.
  EXPECT_EQ(rig.WindowUnits(), 20.f * static_cast<float>(6 - rig.counter.ItemCount()));
}

TEST(DriveThruDrone, FliesUpWithItsGoodsWhichGoWithItAtTheExit) {
  DriveThruRig rig;
  rig.lane.CarTemplates = {testing::VehicleTemplate("Drone", VehicleType::Drone, CustomerType::Vip)};
  rig.Stock(6);
  CarMovement& drone = rig.HeadAtWindow();
  // The body is a separate entity that climbs by itself, so heights are read from it and not from
  // the vehicle.
  Entity& body = *drone.DroneObject;
  drone.OrderAmount = drone.TempOrderAmount = 2;
  ASSERT_TRUE(rig.RunUntil([&] { return drone.Goal.get() == &rig.exit; }, 6.0));
  // Handles taken before the flight, to see later whether the goods were destroyed along with it.
  Handle<Entity> a = drone.Data[0].items[0];
  Handle<Entity> b = drone.Data[0].items[1];
  EXPECT_TRUE(a && b) << "a drone keeps its goods";
  EXPECT_EQ(a->parent(), drone.Data[0].parent.get());
  const float start = body.transform().position().y;
  rig.Run(1.0);
  // From hovering height 1.5, an even climb to 10 in 7 seconds would gain about 1.2 in the first
  // second. The limits are wide enough for a climb that starts slowly.
  const float climbed = body.transform().position().y;
  EXPECT_GT(climbed, start + 0.3f) << "climbing";
  EXPECT_LT(climbed, 9.f) << "towards 10 over 7 s";
  EXPECT_GT(a->transform().position().y, climbed - 0.1f) << "the goods climb with it";
  ASSERT_TRUE(rig.RunUntil([&] { return !drone.entity().activeSelf(); }, 10.0));
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  // The list and the count are kept separately and both have to be emptied, since the same drone
  // comes back for another round.
  EXPECT_TRUE(drone.Data[0].items.empty());
  EXPECT_EQ(drone.Data[0].count, 0);

  ASSERT_TRUE(rig.RunUntil([&] { return drone.entity().activeSelf(); }, 5.5));
  // The climb has to be undone on return, or the drone would start its next round high above the
  // lane.
  EXPECT_NEAR(body.transform().localPosition().y, 1.5f, 1e-4f) << "back to hovering height in the lane";
}

}  // namespace
}  // namespace freshstand
