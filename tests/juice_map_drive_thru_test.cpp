// The juice map's drive-thru as the map builds it: bought on its pad at step
// 22, or opened from a stored state (the window bought, the tutorial past
// it), the lane fills with its four
// vehicles at their spots, the head orders at the window from the staffed
// till, and boxes on the window's counter are sold, paid onto the window's
// pile and driven off up the lane; the vehicle comes back to the end of it.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "core/pickup_items.hpp"
#include "customers/car_movement.hpp"
#include "customers/cash_pile.hpp"
#include "customers/counter.hpp"
#include "customers/drive_thru_manager.hpp"
#include "customers/drive_thru_sale_point.hpp"
#include "customers/sale_points.hpp"
#include "platform/visual/world_label.hpp"
#include "sim/game_session.hpp"
#include "temp_folder.hpp"

namespace freshstand {
namespace {

using Helper::CurrentStep;

constexpr double kFrame = 1.0 / 30.0;

// A session on the juice map from a store with `values` in it.
std::unique_ptr<GameSession> OpenJuiceMap(const testing::TempFolder& data,
                                          std::initializer_list<std::pair<const char*, int>> values) {
  SessionConfig config;
  config.dataDir = data.path();
  config.mapsDir = FRESHSTAND_MAPS_DIR;
  std::string error;
  std::unique_ptr<GameSession> session = GameSession::Open(config, error);
  EXPECT_TRUE(session) << error;
  if (!session) return session;
  for (const auto& [key, value] : values) session->store().SetInt(key, value);
  EXPECT_TRUE(session->Start("1", error)) << error;
  return session;
}

TEST(JuiceDriveThruOpening, TheWindowPadOpensTheDriveThruWithItsCarsAndAdvancesTheTutorial) {
  testing::TempFolder data{"juice-drive-thru-open"};
  std::unique_ptr<GameSession> session =
      OpenJuiceMap(data, {{"currentStepNumberJuiceMap", 22}, {"DoorCoinsJuiceMap", 1}, {"Cash", 400}});
  ASSERT_TRUE(session);
  SessionContext::Scope scope(session->context());
  World& world = session->world();
  Entity& pad = *world.FindPath("DriveThru/WindowPad");
  Entity& windowEntity = *world.FindPath("DriveThru/Window");
  ASSERT_TRUE(world.RunUntil([&] { return pad.activeSelf(); }, 5.0, kFrame)) << "step 22 shows the pad";
  EXPECT_FALSE(windowEntity.activeSelf());

  world.FindPath("Player")->transform().SetPosition(pad.transform().position());
  ASSERT_TRUE(
      world.RunUntil([&] { return session->store().GetInt("AreaWindowPadJuiceMap") == 1; }, 15.0, kFrame));
  EXPECT_EQ(session->store().GetInt("Cash"), 150);
  EXPECT_TRUE(windowEntity.activeSelf());
  // Headless there is no camera to swing: the tutorial moves on at once.
  ASSERT_TRUE(world.RunUntil([&] { return session->store().GetInt("currentStepNumberJuiceMap") == 23; }, 10.0,
                             kFrame));
  session->RunFor(6.5, kFrame);
  const DriveThruManager* lane = DriveThruManager::instance.get();
  ASSERT_TRUE(lane);
  EXPECT_EQ(lane->AIList.size(), 4u) << "the window brought its cars, 2 s apart";
  EXPECT_EQ(session->store().GetInt("CashierAtDriveThruCounterJuiceMap"), 1);
}

class JuiceDriveThru : public ::testing::Test {
 protected:
  JuiceDriveThru()
      : session(OpenJuiceMap(
            data,
            {{"currentStepNumberJuiceMap", 28}, {"AreaWindowPadJuiceMap", 1}, {"DoorCoinsJuiceMap", 1}})) {}
  ~JuiceDriveThru() override { session.reset(); }

  template <class T>
  T& Find(const char* path) {
    Entity* e = session->world().FindPath(path);
    T* c = e ? e->GetComponent<T>() : nullptr;
    if (!c) throw std::runtime_error(std::string("no ") + path);
    return *c;
  }
  bool RunUntil(const std::function<bool()>& done, double limit) {
    return session->world().RunUntil(done, limit, kFrame);
  }
  CarMovement& Vehicle(std::size_t i) { return *lane().AIList.at(i)->GetComponent<CarMovement>(); }
  DriveThruManager& lane() { return Find<DriveThruManager>("DriveThru/Window/Cars"); }
  Counter& window() { return Find<Counter>("DriveThru/Window/DriveThruCounter"); }
  float PileUnits() { return Find<CashGenerator>("DriveThru/Window/WindowCash").totalCash; }
  // Boxes on the window's counter, as a worker or the player leaves them.
  void PutBoxes(int n) {
    StackData& top = window().stackData[0];
    for (int i = 0; i < n; ++i) {
      Entity& box = session->world().CreateEntity("Box", top.parent.get());
      box.AddComponent<PickupItems>().ItemType = Helper::ItemType::ItemPackage;
      top.items.emplace_back(&box);
      top.count += 1;
    }
    PokeSalePoints();
  }

  testing::TempFolder data{"juice-drive-thru"};  // made before the session that uses it
  std::unique_ptr<GameSession> session;
};

TEST_F(JuiceDriveThru, FourVehiclesQueueAtTheirSpotsAndTheHeadOrdersAtTheStaffedWindow) {
  ASSERT_TRUE(session);
  SessionContext::Scope scope(session->context());
  session->RunFor(kFrame, kFrame);
  EXPECT_TRUE(Find<DriveThruSalePoint>("DriveThru/Window/Till").isCashier);
  EXPECT_TRUE(session->world().FindPath("DriveThru/Window/Till/Cashier")->activeSelf());
  EXPECT_EQ(session->store().GetInt("CashierAtDriveThruCounterJuiceMap"), 1);

  ASSERT_TRUE(RunUntil([&] { return lane().AIList.size() == 4 && Vehicle(3).isReached; }, 40.0))
      << "the last of four reaches its spot round the verge";
  session->RunFor(2.0, kFrame);
  for (std::size_t k = 0; k < 4; ++k) {
    const glm::vec3 at = Vehicle(k).entity().transform().position();
    EXPECT_LT(glm::distance(at, lane().LanePoint(k)), 1.0f) << "vehicle " << k;
  }
  CarMovement& head = Vehicle(0);
  EXPECT_EQ(head.CustomerCurrentStep, CurrentStep::OnCounter);
  EXPECT_TRUE(head.OrderText->entity().parent()->activeSelf());
  EXPECT_EQ(head.OrderText->text, std::to_string(head.TempOrderAmount));
  EXPECT_GE(head.TempOrderAmount, 1);
}

TEST_F(JuiceDriveThru, BoxesAtTheWindowAreSoldForTwentyEachAndTheServedVehicleComesBackUpTheLane) {
  ASSERT_TRUE(session);
  SessionContext::Scope scope(session->context());
  session->RunFor(kFrame, kFrame);
  ASSERT_TRUE(RunUntil([&] { return Vehicle(0).CustomerCurrentStep == CurrentStep::OnCounter; }, 30.0));
  CarMovement& head = Vehicle(0);
  const int order = head.TempOrderAmount;
  PutBoxes(order);
  ASSERT_TRUE(RunUntil([&] { return head.Goal.get() == lane().ExitPoint.get(); }, 2.0 * order + 1.0));
  EXPECT_EQ(PileUnits(), 20.f * static_cast<float>(order));
  EXPECT_EQ(window().ItemCount(), 0);

  ASSERT_TRUE(RunUntil([&] { return !head.entity().activeSelf(); }, 20.0)) << "it reaches the lane's exit";
  ASSERT_TRUE(RunUntil([&] { return head.entity().activeSelf(); }, 5.5)) << "back 5 s later";
  EXPECT_EQ(lane().CarQueue.back().get(), &head.entity());
  EXPECT_TRUE(RunUntil([&] { return Vehicle(1).CustomerCurrentStep == CurrentStep::OnCounter; }, 15.0))
      << "the next one moved up to the window";
  EXPECT_TRUE(RunUntil([&] { return head.isReached; }, 40.0)) << "the returner finds its place at the end";
  EXPECT_LT(glm::distance(head.entity().transform().position(), head.DriveDestination()), 1.0f);
}

}  // namespace
}  // namespace freshstand
