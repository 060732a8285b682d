// The special visitors on the juice map, from a shop where the tutorial has
// reached its last step and the special table is open: the delivery boy's
// arrival and show, his angry exit, then the couple's show over the carpet,
// their order delivered at the special table, the reward and their meal.
#include <gtest/gtest.h>

#include <string>

#include "core/global_data.hpp"
#include "core/map/data_handler.hpp"
#include "customers/cash_pile.hpp"
#include "customers/customer_manager.hpp"
#include "customers/customer_movement.hpp"
#include "customers/delivery_boy.hpp"
#include "customers/special_table.hpp"
#include "customers/table.hpp"
#include "map_runtime_scenes.hpp"
#include "platform/visual/camera.hpp"
#include "platform/visual/camera_follow.hpp"
#include "platform/visual/world_label.hpp"
#include "player/stack_controller.hpp"
#include "ui/guidance/game_flow_manager.hpp"
#include "ui/special_order_hud.hpp"

namespace freshstand {
namespace {

using testing::MapRuntime;

// The saved step and the preference keys below are all stored under this map name, so the state
// written before the load belongs to one map.
constexpr const char* kMap = "JuiceMap";

// Writes the progress straight into the preferences instead of playing up to it. Both tests call
// this after building the MapRuntime and before Load, so the map already finds the step and the
// open areas when it starts.
void OpenTheWholeShop() {
  GlobalData::SetCurrentStepNumber(kMap, 30);
  for (const char* pad : {"MainDoorPad", "OrangeTreePad", "WasherPad", "JuicePad", "Table2Pad", "Table3Pad",
                          "Table4Pad", "Table5Pad", "SpecialTablePad"}) {
    // A pad's key is "Area" plus the pad's name, joined with the map name; 1 marks it as open.
    // "MainDoorPad", for instance, is stored under "AreaMainDoorPad" for this map.
    GlobalData::Store().SetInt(GlobalData::Join(std::string("Area") + pad, kMap), 1);
  }
  // The one-time prompts of a shop this far stay out of the way.
  GlobalData::Store().SetInt(GlobalData::Join("AppRating", kMap), 1);
  GlobalData::Store().SetInt(GlobalData::Join("FirstAd", kMap), 1);
}

// Tells whether the camera is following, which the shows suspend. A missing camera or CameraFollow
// also gives false, so a false result counts as a show only together with the later check that
// following is back.
bool Following(World& world) {
  Camera* camera = Camera::Main(world);
  auto* follow = camera ? camera->entity().GetComponent<CameraFollow>() : nullptr;
  return follow && follow->enabled();
}

TEST(JuiceMapVisitors, TheDeliveryBoyThenTheCoupleComeWithTheirShows) {
  MapRuntime rt(std::filesystem::path(FRESHSTAND_MAPS_DIR) / "maps.json");
  OpenTheWholeShop();
  // Load can fail without having recorded a problem, so the message checks for an empty list
  // before it calls front().
  ASSERT_TRUE(rt.Load(1)) << (rt.problems.empty() ? "" : rt.problems.front());
  rt.Frames(1);
  CustomerManager* customers = CustomerManager::instance.get();
  ASSERT_NE(customers, nullptr);
  SpecialOrderHud* hud = SpecialOrderHud::instance.get();
  ASSERT_NE(hud, nullptr);

  // The delivery boy: 15 s in, a 3.25 s camera show, then he waits at his spot.
  rt.RunFor(15.2);
  Entity* boyEntity = customers->initBoy.get();
  ASSERT_NE(boyEntity, nullptr) << "he comes 15 s after the map opens";
  DeliveryBoy* boy = boyEntity->GetComponent<DeliveryBoy>();
  ASSERT_NE(boy, nullptr);
  EXPECT_FALSE(Following(rt.world)) << "the camera shows him";
  EXPECT_TRUE(hud->MainButtonShown(SpecialOrderKind::DeliveryBoy));
  // Brings the clock to about 18.4 s. The show began at 15 s and lasts 3.25 s, so it ended at
  // 18.25 s and the camera must be following again.
  rt.RunFor(3.2);
  EXPECT_TRUE(Following(rt.world)) << "and is given back 3.25 s later";
  const glm::vec3 spot = rt.world.FindPath("Visitors/DeliveryBoySpot")->transform().position();
  EXPECT_LT(glm::distance(boyEntity->transform().position(), spot), 0.2f) << "he waits at his spot";
  // Compares just the minutes, because the seconds depend on the frame in which his countdown
  // began.
  EXPECT_EQ(boy->TimerText->text.substr(0, 5), "2 min");

  // Nobody brings his batch: he leaves angry and is gone at the customers' spawn point.
  boy->tempTimeForOrder = 0.05f;
  // A handle turns false when its entity is destroyed. The raw pointers boyEntity and boy cannot
  // tell that and must not be used after the wait below.
  const Handle<Entity> gone = boyEntity;
  // Outlasts the 0.05 s left on his countdown, so the order times out within this run.
  rt.RunFor(0.1);
  EXPECT_TRUE(boy->Leaving());
  ASSERT_TRUE(rt.world.RunUntil([&] { return !gone; }, 30.0, MapRuntime::kFrame))
      << "he reaches the spawn point";
  EXPECT_EQ(customers->counterDelivery, 1) << "the couple's turn";

  // The couple: booked ahead, shown over the carpet, seated at the special table.
  customers->TimeToActiveCouple = 0.5f;
  // The shortened wait of 0.5 s fits well inside the 2 s limit. The man's handle becoming valid
  // marks the moment from which the couple's show is timed.
  ASSERT_TRUE(rt.world.RunUntil([&] { return static_cast<bool>(customers->Man); }, 2.0, MapRuntime::kFrame));
  Entity* table = rt.world.FindPath("Dining/SpecialTable");
  ASSERT_NE(table, nullptr);
  rt.RunFor(2.9);
  EXPECT_FALSE(Following(rt.world)) << "the couple's show runs";
  for (const char* piece : {"Visitors/Carpet/Street", "Visitors/Carpet/Hall", "Visitors/Carpet/Table"}) {
    EXPECT_TRUE(rt.world.FindPath(piece)->activeSelf()) << piece << " is rolled out";
  }
  EXPECT_TRUE(rt.world.FindPath("Visitors/Confetti/Door")->activeSelf());
  // Together with the 2.9 s above this makes 13.4 s since the man appeared, about 3 s past the end
  // of the show at 10.25 s. By then the couple must be seated as well.
  rt.RunFor(10.5);
  EXPECT_TRUE(Following(rt.world)) << "10.25 s after the couple came";
  auto* order = table->GetComponent<SpecialTable>();
  ASSERT_NE(order, nullptr) << "seated: the table takes their order";
  EXPECT_TRUE(order->enabled());
  EXPECT_FALSE(rt.world.FindPath("Visitors/Confetti/Door")->activeSelf()) << "the confetti stops";
  CustomerMovement* man = customers->Man->GetComponent<CustomerMovement>();
  // This copy drives the rest of the test: how many drinks the player carries, how long the meal
  // is given and how much the tips must grow.
  const int wanted = man->OrderAmount;
  EXPECT_GE(wanted, 9);
  EXPECT_LE(wanted, 14);
  EXPECT_EQ(order->MaxOrderItem, wanted);
  const Table* seats = table->GetComponent<Table>();
  // Seats are fixed by index: the man belongs on chair 0 and the woman on chair 1. The narrow
  // tolerance means really seated, not just standing near.
  EXPECT_LT(
      glm::distance(man->entity().transform().position(), seats->Chairs[0].Chair->transform().position()),
      0.05f);
  EXPECT_LT(
      glm::distance(customers->Women->transform().position(), seats->Chairs[1].Chair->transform().position()),
      0.05f);
  EXPECT_TRUE(GameFlowManager::Instance->Arrow->activeSelf()) << "the arrow points the player to the table";

  // The player brings the order and takes the reward; the couple eats and leaves.
  Stack_Controller* carry = Stack_Controller::instance.get();
  // Raised above the largest couple's order, 14, so that whatever was drawn fits on the player's
  // back.
  carry->CheckMaxStack = 20;
  const ObjectTemplate juice = DataHandler::Instance->GetObjectAgainstType(Helper::ItemType::Item);
  // The stack is filled by hand, so the item list, the count of its slot and the overall
  // stackCount have to grow together. If they drift apart, the stack no longer describes what is
  // carried.
  for (int i = 0; i < wanted; ++i) {
    Entity* item = juice.Instantiate(rt.world, nullptr);
    carry->stackData[0].items.emplace_back(item);
    carry->stackData[0].count += 1;
    carry->stackCount += 1;
  }
  // The player is put next to the table instead of walking there; standing close is enough for the
  // delivery to start.
  carry->entity().transform().SetPosition(table->transform().position() + glm::vec3(0.f, 0.f, -1.5f));
  ASSERT_TRUE(rt.world.RunUntil([&] { return order->isOrderFill; }, 5.0, MapRuntime::kFrame));
  EXPECT_EQ(carry->stackCount, 0);
  EXPECT_TRUE(hud->RewardPanelShown(SpecialOrderKind::Couple));
  // The balance is read before the click and compared as a difference, so it does not matter what
  // the shop already held.
  const int cash = GlobalData::Cash();
  hud->GetButtonCouple->Click();
  rt.Frames(2);
  EXPECT_EQ(GlobalData::Cash(), cash + order->coinCash);

  CashGenerator* tips =
      rt.world.FindPath("Dining/SpecialTable/SpecialTableTips")->GetComponent<CashGenerator>();
  const float tipsBefore = tips->totalCash;
  const Handle<Entity> him = &man->entity();
  // Eating takes a second per item plus about 4 s around it for both guests. An order of 12 needs
  // some 16 s and gets 17 s here.
  rt.RunFor(static_cast<double>(wanted) + 5.0);
  // Tips go onto the table's own pile at 5 per item, not into the balance: an order of 12 adds 60.
  EXPECT_FLOAT_EQ(tips->totalCash - tipsBefore, 5.f * static_cast<float>(wanted));
  EXPECT_FALSE(order->enabled());
  ASSERT_TRUE(rt.world.RunUntil([&] { return !him; }, 10.0, MapRuntime::kFrame)) << "the couple goes";
  EXPECT_FALSE(rt.world.FindPath("Visitors/Carpet/Street")->activeSelf()) << "and the carpet with them";
  EXPECT_FALSE(customers->ManSeat) << "no booking is held for them any more";
  EXPECT_FALSE(table->GetComponent<Table>()->isSpecialBooking);
  // The message is evaluated only if the expectation fails, which means the list has an entry, so
  // front() is valid here.
  EXPECT_TRUE(rt.problems.empty()) << rt.problems.front();
}

TEST(JuiceMapVisitors, TheDeliveryBoyTakesHisBatchAndPaysOnGet) {
  MapRuntime rt(std::filesystem::path(FRESHSTAND_MAPS_DIR) / "maps.json");
  OpenTheWholeShop();
  ASSERT_TRUE(rt.Load(1));
  rt.Frames(1);
  CustomerManager* customers = CustomerManager::instance.get();
  ASSERT_NE(customers, nullptr);
  // Shortens the wait before he comes. Arrival at 0.1 s plus 3.25 s of show ends at 3.35 s, inside
  // the 4 s run that follows.
  customers->TimeToActiveDeliveryBoy = 0.1f;
  rt.RunFor(4.0);  // his show
  ASSERT_TRUE(customers->initBoy);
  DeliveryBoy* boy = customers->initBoy->GetComponent<DeliveryBoy>();

  Stack_Controller* carry = Stack_Controller::instance.get();
  carry->CheckMaxStack = 30;
  const ObjectTemplate juice = DataHandler::Instance->GetObjectAgainstType(Helper::ItemType::Item);
  // Loads exactly his batch, keeping the list, the slot's count and the total in step as the stack
  // requires.
  for (int i = 0; i < boy->MaxOrderItem; ++i) {
    carry->stackData[0].items.emplace_back(juice.Instantiate(rt.world, nullptr));
    carry->stackData[0].count += 1;
    carry->stackCount += 1;
  }
  carry->entity().transform().SetPosition(boy->entity().transform().position() + glm::vec3(0.f, 0.f, 1.f));
  ASSERT_TRUE(rt.world.RunUntil([&] { return boy->isOrderFill; }, 5.0, MapRuntime::kFrame));
  SpecialOrderHud* hud = SpecialOrderHud::instance.get();
  EXPECT_TRUE(hud->RewardPanelShown(SpecialOrderKind::DeliveryBoy));
  // The finished count is wrapped in a red tag, and the trailing space is part of the label.
  EXPECT_EQ(hud->OrderText->text, "<color=red>25</color> / 25 ");
  const int cash = GlobalData::Cash();
  hud->GetButton->Click();
  rt.Frames(2);
  EXPECT_EQ(GlobalData::Cash(), cash + boy->coinCash) << "the reward, on Get";
  EXPECT_TRUE(boy->Leaving());
  // Taken while he still exists, because the wait below ends with his destruction and boy is then
  // no longer usable.
  const Handle<Entity> gone = &boy->entity();
  ASSERT_TRUE(rt.world.RunUntil([&] { return !gone; }, 30.0, MapRuntime::kFrame)) << "off home, happy";
  EXPECT_FALSE(hud->MainButtonShown(SpecialOrderKind::DeliveryBoy));
  EXPECT_TRUE(rt.problems.empty()) << rt.problems.front();
}

}  // namespace
}  // namespace freshstand
