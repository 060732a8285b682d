// Dining tables: seats, the meal and its tips, the mess, and cleaning.
#include <gtest/gtest.h>

#include <string>

#include "customer_rig.hpp"

namespace freshstand {
namespace {

using Helper::CurrentStep;
using Helper::ItemType;
using testing::CustomerRig;

// A customer as it arrives at its seat: carrying `order` drinks.
CustomerMovement& SeatedCustomer(CustomerRig& rig, Table& table, int chair, int order) {
  // The guest skips the line and the till: it is built directly in the state it would have after
  // being served, so the table tests do not depend on the walk or the sale.
  Entity& e = *CustomerRig::CustomerTemplate("Guest" + std::to_string(chair), Helper::CustomerType::Vip)
                   .Instantiate(rig.world, &rig.spawn);
  auto& c = *e.GetComponent<CustomerMovement>();
  // `chair` indexes the table's chairs unchecked, so it must be below the number of chairs.
  e.transform().SetPosition(table.Chairs[static_cast<std::size_t>(chair)].Chair->transform().position());
  c.OrderAmount = order;
  // Nothing is left to be served: the whole order is in the guest's hands, while OrderAmount still
  // holds what is to be eaten.
  c.TempOrderAmount = 0;
  c.CustomerCurrentStep = CurrentStep::OnTable;
  c.Table = &table.entity();
  c.isReached = true;  // seated: the arrival check waits for the walk home
  c.UpdateCustomer();
  for (int i = 0; i < order; ++i) {
    Entity& drink =
        *testing::KindTemplate("Drink", ItemType::Item).Instantiate(rig.world, c.Data[0].parent.get());
    // The stack's list and its count are separate fields, so both are raised for each drink; an
    // order of 3 ends with three items and a count of 3.
    c.Data[0].items.emplace_back(&drink);
    c.Data[0].count += 1;
  }
  rig.tables.PlaceItemStackOnTable(c, table.entity());
  // Called for each guest that sits down, but the meal begins with the call that finds the last
  // chair taken, as the two-chair test below shows.
  table.TableProcessStart();
  return c;
}

// Every chair of `table` handed out, as the line does.
void FillChairs(Table& table) {
  // The call in the condition does the work, so the body is empty. A two-chair table answers twice
  // with a seat, and the third call ends the loop.
  while (table.AssignTable()) {
  }
}

TEST(Tables, SeatsGoInTableOrderAndNeverToTheLastTable) {
  // Seats are given in the order the tables were added: two from the first and one from the
  // second. The fourth request comes back empty, although the special table still has both chairs
  // free.
  CustomerRig rig;
  Table& first = rig.AddTable({-6.f, 0.f, -5.f}, 2).table;
  Table& second = rig.AddTable({0.f, 0.f, -8.f}, 1).table;
  Table& special = rig.AddTable({6.f, 0.f, -5.f}, 2).table;
  rig.Run(0.02);
  EXPECT_EQ(rig.tables.ReturnTableDestination().get(), first.Chairs[0].Chair.get());
  EXPECT_TRUE(first.isEmpty);
  EXPECT_EQ(rig.tables.ReturnTableDestination().get(), first.Chairs[1].Chair.get());
  EXPECT_FALSE(first.isEmpty) << "full once its last chair is out";
  EXPECT_EQ(rig.tables.ReturnTableDestination().get(), second.Chairs[0].Chair.get());
  EXPECT_FALSE(rig.tables.ReturnTableDestination()) << "the special table is kept for the couple";
  EXPECT_TRUE(special.isEmpty);
  // The first table is still full and the special one is held back, so the second is the one table
  // that could answer, and being inactive rules it out.
  second.entity().SetActive(false);
  second.PutEmptyFlagOnTable();
  EXPECT_FALSE(rig.tables.ReturnTableDestination()) << "an inactive table gives no seat";
}

TEST(Tables, ATwoChairTableWaitsForItsSecondCustomer) {
  CustomerRig rig;
  Table& table = rig.AddTable({-6.f, 0.f, -5.f}, 2).table;
  // The last table added is the special one, so a second table is added to keep the tested one
  // ordinary.
  rig.AddTable({6.f, 0.f, -5.f}, 1);
  rig.Run(0.02);
  // Both chairs are handed out before anyone sits. The wait below is therefore for a guest still
  // to arrive, not for a chair still on offer.
  FillChairs(table);
  CustomerMovement& first = SeatedCustomer(rig, table, 0, 1);
  // One item takes about a second to eat, so an order unchanged after 5 s shows that the meal has
  // not begun.
  rig.Run(5.0);
  EXPECT_FALSE(table.CustomerOnTableRoutine) << "one of two chairs taken: nobody eats";
  EXPECT_EQ(first.OrderAmount, 1);
  EXPECT_EQ(table.TableItemsStack[0].items.size(), 1u) << "the goods are on the table";
  EXPECT_FALSE(first.HappyEmoji->activeSelf());

  CustomerMovement& second = SeatedCustomer(rig, table, 1, 1);
  EXPECT_TRUE(table.CustomerOnTableRoutine);
  // The second order is still whole when the first is finished: guests at one table eat one after
  // the other, not side by side.
  rig.Run(3.1);
  EXPECT_EQ(first.OrderAmount, 0) << "the first eats first";
  EXPECT_EQ(second.OrderAmount, 1);
  // The wait watches the first guest alone. If it left as soon as its own food was gone, the
  // second would still have an order and the check after this would fail.
  EXPECT_TRUE(rig.RunUntil([&] { return first.CustomerCurrentStep == CurrentStep::OnExit; }, 30.0))
      << "both go home together";
  EXPECT_EQ(second.OrderAmount, 0);
}

TEST(Tables, ThreeItemsEatenGiveFifteenUnitsAndThreeGarbageThenTheCustomerLeaves) {
  CustomerRig rig;
  // Elapsed time from sitting down: 0.5 s goods laid out, 1.1 s one item eaten (5 units), 3.1 s
  // three eaten (15), 5.1 s guest gone and mess left, 6.2 s cleaner called for.
  auto [table, tips] = rig.AddTable({-6.f, 0.f, -5.f}, 1);
  rig.AddTable({6.f, 0.f, -5.f}, 1);
  rig.Run(0.02);
  FillChairs(table);
  CustomerMovement& guest = SeatedCustomer(rig, table, 0, 3);
  // The amount of garbage is fixed when the guest sits, one bag for each item ordered, before
  // anything is eaten.
  EXPECT_EQ(table.MaximumGarbage, 3);
  rig.Run(0.5);
  EXPECT_EQ(table.TableItemsStack[0].items.size(), 3u) << "handed over 0.1 s apart";
  EXPECT_FLOAT_EQ(guest.animator->GetFloat("Carry"), 0.f);
  EXPECT_TRUE(guest.HappyEmoji->activeSelf());
  rig.Run(0.6);
  EXPECT_EQ(tips.totalCash, 5.f) << "the first item after 1 s";
  rig.Run(2.0);
  EXPECT_EQ(tips.totalCash, 15.f);
  EXPECT_FALSE(table.Garbage) << "still eating";
  rig.Run(2.0);  // the last item's second and the closing second: 5 s at the table
  EXPECT_EQ(guest.OrderAmount, 0);
  EXPECT_TRUE(table.Garbage) << "the mess is left";
  EXPECT_TRUE(table.Customers.empty());
  EXPECT_EQ(guest.Goal.get(), &rig.spawn);
  EXPECT_FALSE(guest.HappyEmoji->activeSelf());
  // Garbage and NeedCleaner are separate states: the mess lies there first, and the table asks for
  // cleaning a second later.
  EXPECT_FALSE(table.NeedCleaner);
  rig.Run(1.1);
  EXPECT_TRUE(table.NeedCleaner) << "1 s after the customers leave";
  EXPECT_EQ(table.MaximumGarbage, 3);
  EXPECT_EQ(GlobalData::SaleItemTutorial(), 1);
  EXPECT_TRUE(table.TableItemsStack[0].items.empty());
}

struct CleanCase {
  const char* name;
  ItemType carried;
  // With a count of 0 the hands are empty and the type does not matter: Item with 0 cleans, Item
  // with 1 does not.
  int carriedCount;
  bool cleans;
};

class TableCleaning : public ::testing::TestWithParam<CleanCase> {};

TEST_P(TableCleaning, OnlyEmptyHandsOrGarbageCleanAMessyTable) {
  CustomerRig rig;
  Table& table = rig.AddTable({-6.f, 0.f, -5.f}, 1).table;
  rig.AddTable({6.f, 0.f, -5.f}, 1);
  // Room for the fullest case, 2 bags already carried plus 3 from the table, so the stack limit
  // cannot stop the cleaning.
  rig.player.carry.CheckMaxStack = 10;
  rig.Run(0.02);
  FillChairs(table);
  SeatedCustomer(rig, table, 0, 3);
  // The mess comes from a real meal. Three items bring the call for a cleaner after roughly 6 s,
  // well inside the limit.
  ASSERT_TRUE(rig.RunUntil([&] { return table.NeedCleaner; }, 10.0));
  rig.Carry(GetParam().carried, GetParam().carriedCount);
  const int before = rig.player.carry.stackCount;

  // One stay event is enough: it starts a routine that goes on taking bags over the following
  // frames.
  rig.world.SendTriggerStay(table.entity(), rig.player.player);
  rig.Run(0.5);
  if (!GetParam().cleans) {
    EXPECT_FALSE(table.CollectGarbageRoutine);
    EXPECT_EQ(table.MaximumGarbage, 3);
    EXPECT_EQ(rig.player.carry.stackCount, before);
    return;
  }
  EXPECT_EQ(table.MaximumGarbage, 0);
  EXPECT_EQ(rig.player.carry.stackCount, before + 3) << "three bags on the back";
  EXPECT_EQ(rig.tables.GarbageData[0].items.size(), 17u) << "taken from the pool of 20";
  EXPECT_FALSE(table.Garbage) << "the table is clean";
  // The table and its chair become free with the cleaning, not when the guest leaves.
  EXPECT_TRUE(table.isEmpty);
  EXPECT_TRUE(table.Chairs[0].isEmpty);
  EXPECT_FALSE(table.NeedCleaner);
  EXPECT_EQ(GlobalData::CollectGarbageTutorial(), 1);
}

INSTANTIATE_TEST_SUITE_P(Hands, TableCleaning,
                         ::testing::Values(CleanCase{"Empty", ItemType::Item, 0, true},
                                           CleanCase{"CarryingGarbage", ItemType::Garbage, 2, true},
                                           CleanCase{"CarryingDrinks", ItemType::Item, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Tables, LeavingMidCleaningKeepsTheRestForTheNextCleaner) {
  CustomerRig rig;
  Table& table = rig.AddTable({-6.f, 0.f, -5.f}, 1).table;
  rig.AddTable({6.f, 0.f, -5.f}, 1);
  rig.player.carry.CheckMaxStack = 10;
  rig.Run(0.02);
  FillChairs(table);
  SeatedCustomer(rig, table, 0, 4);
  ASSERT_TRUE(rig.RunUntil([&] { return table.NeedCleaner; }, 12.0));
  rig.world.SendTriggerStay(table.entity(), rig.player.player);
  // Long enough for at least one bag and too short for all four. The checks accept 1 to 3 left, so
  // they do not depend on the exact frame of each pickup.
  rig.Run(0.06);
  rig.world.SendTriggerExit(table.entity(), rig.player.player);
  rig.Run(0.5);
  EXPECT_FALSE(table.CollectGarbageRoutine);
  EXPECT_GT(table.MaximumGarbage, 0);
  EXPECT_LT(table.MaximumGarbage, 4);
  EXPECT_TRUE(table.Garbage) << "still dirty";
  EXPECT_FALSE(table.isEmpty);
  const int left = table.MaximumGarbage;
  rig.world.SendTriggerStay(table.entity(), rig.player.player);
  rig.Run(0.5);
  // Bags from the first visit stay on the player's back: if 3 were left, 1 + 3 makes 4.
  EXPECT_EQ(rig.player.carry.stackCount, 4) << left << " more, four in all";
  EXPECT_FALSE(table.Garbage);
}

TEST(Tables, AWorkerSentToTheTableCleansItAndGoesToTheTrash) {
  CustomerRig rig;
  Table& table = rig.AddTable({-6.f, 0.f, -5.f}, 1).table;
  rig.AddTable({6.f, 0.f, -5.f}, 1);
  Entity& e = rig.world.CreateEntity("Worker");
  e.SetTag("Worker");
  auto& worker = e.AddComponent<test::RecordingWorker>();
  worker.Data.parent = &e;
  worker.State = Helper::WorkerState::OnTable;
  // The worker is bound to this table by hand, through its state and the table's id, so no
  // dispatching is involved.
  worker.TableNumber = table.TableID;
  rig.Run(0.02);
  FillChairs(table);
  SeatedCustomer(rig, table, 0, 2);
  ASSERT_TRUE(rig.RunUntil([&] { return table.NeedCleaner; }, 10.0));
  // Marks a worker as already assigned; the cleaning has to set the flag back to true, which is
  // checked below.
  table.isNotWorker = false;
  // A worker starts the cleaning by entering the trigger, where the player's tests use the stay
  // event.
  rig.world.SendTriggerEnter(table.entity(), e);
  rig.Run(0.5);
  EXPECT_EQ(worker.Data.items.size(), 2u);
  EXPECT_FALSE(table.Garbage);
  EXPECT_TRUE(table.isNotWorker);
  EXPECT_EQ(worker.LastMove(), "MoveTowardTrash");
  EXPECT_EQ(GlobalData::CollectGarbageTutorial(), 0) << "only the player's cleaning teaches";
}

}  // namespace
}  // namespace freshstand
