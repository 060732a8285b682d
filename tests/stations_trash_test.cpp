// The trash bin: the player's pass, a worker's pass, and garbage back in the pool.
#include <gtest/gtest.h>

#include "core/item_ledger.hpp"
#include "customer_rig.hpp"
#include "platform/tween/tween_engine.hpp"
#include "stations/trash.hpp"

namespace freshstand {
namespace {

using Helper::ItemType;
using testing::CustomerRig;

struct TrashRig {
  TrashRig() {
    trash.DestroyPoint = &inside;
    rig.stations.TrashBox = &trash;
    rig.Run(0.02);
  }
  CustomerRig rig;
  Entity& bin = rig.world.CreateEntity("Bin");
  Entity& inside = rig.world.CreateEntity("Inside", &bin);
  Trash& trash = bin.AddComponent<Trash>();
};

// Drinks are never reused: each leaves the world (counted as trashed) instead
// of staying switched off in it.
TEST(Trash, FiveDrinksGoOnePerFrameAndLeaveTheWorldNotPooled) {
  TrashRig t;
  t.rig.Carry(ItemType::Item, 5);
  std::vector<Handle<Entity>> drinks = t.rig.player.carry.stackData[0].items;
  t.rig.world.SendTriggerEnter(t.bin, t.rig.player.player);
  t.rig.world.SendTriggerExit(t.bin, t.rig.player.player);  // walking away at once changes nothing
  std::vector<int> left;
  for (int frame = 0; frame < 12; ++frame) {
    t.rig.Run(0.02);
    left.push_back(t.rig.player.carry.stackCount);
  }
  EXPECT_EQ(left.back(), 0);
  for (std::size_t i = 1; i < left.size(); ++i)
    EXPECT_GE(left[i - 1] - left[i], 0) << "never more than one...";
  for (std::size_t i = 1; i < left.size(); ++i) EXPECT_LE(left[i - 1] - left[i], 1) << "...item per frame";
  for (const Handle<Entity>& drink : drinks) EXPECT_FALSE(drink) << "destroyed";
  EXPECT_EQ(ItemLedger::Current().Ended(ItemType::Item, ItemLedger::End::Trashed), 5);
  EXPECT_EQ(t.rig.tables.GarbageData[0].items.size(), 20u) << "drinks do not join the garbage pool";
  EXPECT_FALSE(t.trash.isPlayerRoutine);
  EXPECT_EQ(GlobalData::TrashGarbageTutorial(), 1);
}

TEST(Trash, OneBagFliesForASecondAndGoesBackToTheGarbagePool) {
  TrashRig t;
  t.rig.Carry(ItemType::Garbage, 1);
  Handle<Entity> bag = t.rig.player.carry.stackData[0].items.back();
  t.rig.world.SendTriggerEnter(t.bin, t.rig.player.player);
  t.rig.Run(0.9);
  EXPECT_EQ(t.rig.player.carry.stackCount, 1) << "still in the air";
  EXPECT_TRUE(t.trash.isPlayerRoutine);
  t.rig.Run(0.2);
  EXPECT_EQ(t.rig.player.carry.stackCount, 0);
  EXPECT_FALSE(bag->activeSelf());
  EXPECT_EQ(t.rig.tables.GarbageData[0].items.size(), 21u);
  EXPECT_EQ(t.rig.tables.GarbageData[0].items.back(), bag);
  t.rig.Run(0.1);
  EXPECT_FALSE(t.trash.isPlayerRoutine) << "the pass ends after 1 s";
}

TEST(Trash, AWorkerIsEmptiedAndDecidesItsNextTaskASecondLater) {
  TrashRig t;
  Entity& e = t.rig.world.CreateEntity("Worker");
  e.SetTag("Worker");
  auto& worker = e.AddComponent<test::RecordingWorker>();
  worker.Data.parent = &e;
  worker.Data.offSetYForGarbage = 0.2f;
  worker.State = Helper::WorkerState::OnTable;
  for (int i = 0; i < 3; ++i) {
    Entity& bag = *testing::KindTemplate("Bag", ItemType::Garbage).Instantiate(t.rig.world, &e);
    worker.Data.items.emplace_back(&bag);
    worker.Data.count += 1;
    worker.Data.distanceY += 0.2f;
  }
  t.rig.world.SendTriggerEnter(t.bin, e);
  EXPECT_TRUE(worker.agentStopped);
  t.rig.Run(0.6);
  EXPECT_TRUE(worker.Data.items.empty());
  EXPECT_EQ(worker.Data.count, 0);
  EXPECT_NEAR(worker.Data.distanceY, 0.f, 1e-5f);
  EXPECT_EQ(worker.State, Helper::WorkerState::Free);
  EXPECT_EQ(t.rig.tables.GarbageData[0].items.size(), 23u);
  EXPECT_TRUE(worker.moves.empty());
  t.rig.Run(1.0);
  EXPECT_EQ(worker.LastMove(), "MakeDecision");
}

TEST(Trash, AWorkerWithNothingIsFreedAtOnce) {
  TrashRig t;
  Entity& e = t.rig.world.CreateEntity("Worker");
  e.SetTag("Worker");
  auto& worker = e.AddComponent<test::RecordingWorker>();
  worker.State = Helper::WorkerState::OnTable;
  t.rig.world.SendTriggerEnter(t.bin, e);
  EXPECT_EQ(worker.State, Helper::WorkerState::Free);
  t.rig.Run(0.9);
  EXPECT_TRUE(worker.moves.empty());
  t.rig.Run(0.2);
  EXPECT_EQ(worker.LastMove(), "MakeDecision");
}

// A worker freed at the bin, then loaded while it still stands in the bin's
// volume (a table beside the bin handed it garbage), never steps in again:
// the bin empties it all the same, once.
TEST(Trash, AWorkerLoadedWhileStandingInTheBinIsEmptiedOnce) {
  TrashRig t;
  Entity& e = t.rig.world.CreateEntity("Worker");
  e.SetTag("Worker");
  auto& worker = e.AddComponent<test::RecordingWorker>();
  worker.Data.parent = &e;
  worker.State = Helper::WorkerState::OnTable;
  t.rig.world.SendTriggerEnter(t.bin, e);
  t.rig.Run(1.2);
  ASSERT_EQ(worker.LastMove(), "MakeDecision");
  for (int i = 0; i < 2; ++i) {
    Entity& bag = *testing::KindTemplate("Bag", ItemType::Garbage).Instantiate(t.rig.world, &e);
    worker.Data.items.emplace_back(&bag);
    worker.Data.count += 1;
  }
  worker.State = Helper::WorkerState::OnTable;
  for (int step = 0; step < 10; ++step) {
    t.rig.world.SendTriggerStay(t.bin, e);
    t.rig.Run(0.05);
  }
  EXPECT_TRUE(worker.Data.items.empty());
  EXPECT_EQ(worker.State, Helper::WorkerState::Free);
  EXPECT_EQ(t.rig.tables.GarbageData[0].items.size(), 22u) << "each bag once";
}

// The table's arc of a bag onto the worker's back can still be running when
// the bin starts on the worker: the arc takes the bag back and ends the throw.
TEST(Trash, ABagPulledBackDuringItsThrowIsThrownAgainAndPooledOnce) {
  TrashRig t;
  Entity& e = t.rig.world.CreateEntity("Worker");
  e.SetTag("Worker");
  auto& worker = e.AddComponent<test::RecordingWorker>();
  worker.Data.parent = &e;
  worker.State = Helper::WorkerState::OnTable;
  Entity& bag = *testing::KindTemplate("Bag", ItemType::Garbage).Instantiate(t.rig.world, &e);
  worker.Data.items.emplace_back(&bag);
  worker.Data.count = 1;
  t.rig.world.SendTriggerEnter(t.bin, e);
  t.rig.Run(0.05);
  ASSERT_EQ(bag.parent(), &t.inside) << "on its way into the bin";
  t.rig.world.tweens().KillTarget(bag);
  bag.SetParent(&e, true);
  t.rig.Run(1.0);
  EXPECT_TRUE(worker.Data.items.empty());
  EXPECT_EQ(worker.State, Helper::WorkerState::Free);
  EXPECT_EQ(t.rig.tables.GarbageData[0].items.size(), 21u) << "the bag once";
}

// The same race on the player's back: a bag still arriving from a table when
// the player steps into the bin is taken back by its arc. The bin throws it
// again rather than wait for that landing for ever, which left the player
// loaded and the bin closed to the player for the rest of the session.
TEST(Trash, ABagPulledBackFromThePlayersThrowIsThrownAgainAndTheBinServesAgain) {
  TrashRig t;
  t.rig.Carry(ItemType::Garbage, 1);
  Entity& bag = *t.rig.player.carry.stackData[0].items.back().get();
  Entity* back = bag.parent();
  t.rig.world.SendTriggerEnter(t.bin, t.rig.player.player);
  t.rig.Run(0.05);
  ASSERT_EQ(bag.parent(), &t.inside) << "on its way into the bin";
  t.rig.world.tweens().KillTarget(bag);
  bag.SetParent(back, true);
  t.rig.Run(2.5);
  EXPECT_EQ(t.rig.player.carry.stackCount, 0);
  EXPECT_FALSE(t.trash.isPlayerRoutine) << "the bin takes the player's next visit";
  EXPECT_EQ(t.rig.tables.GarbageData[0].items.size(), 21u) << "the bag once";
}

}  // namespace
}  // namespace freshstand
