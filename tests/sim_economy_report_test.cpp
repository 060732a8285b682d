// The economy report's income by source: cash collected from a pile goes to
// the pile's series, the lump sums credited at once go to the series their
// crediting code names, and a rise that neither explains is "other".
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "core/coins_manager.hpp"
#include "core/global_data.hpp"
#include "core/global_events.hpp"
#include "customers/cash_pile.hpp"
#include "platform/world/session_context.hpp"
#include "platform/world/world.hpp"
#include "sim/economy_report.hpp"

namespace freshstand {
namespace {

using Helper::CurrencyTypes;
using nlohmann::json;
using Source = CreditLedger::Source;

constexpr const char* kMap = "ReportMap";

// A wallet and one pile of 10 notes worth 5 each at every place the juice map
// keeps one, named as the map names them.
class IncomeBySource : public ::testing::Test {
 public:
  IncomeBySource() {
    world.CreateEntity("Wallet").AddComponent<_CoinsManager>();
    for (const char* path :
         {"Shop/TillCash", "Dining/Table1/Table1Tips", "Dining/SpecialTable/SpecialTableTips",
          "DriveThru/Till/WindowCash", "Entrance/DoorCash"}) {
      collectors.push_back(&AddPile(path, 50));
    }
    Next();
  }

  // A pile of 10 notes worth `cash` at `path` (its parents made new), with its collector.
  CashParent& AddPile(const std::string& path, int cash) {
    Entity* parent = nullptr;
    std::string rest = path;
    for (std::size_t slash; (slash = rest.find('/')) != std::string::npos; rest.erase(0, slash + 1)) {
      parent = &world.CreateEntity(rest.substr(0, slash), parent);
    }
    CashGenerator& pile = world.CreateEntity(rest, parent).AddComponent<CashGenerator>();
    pile.cashParent = &world.CreateEntity("Anchor", &pile.entity());
    pile.objectToPool = {"Note", [](World& w, Entity* p) -> Entity& { return w.CreateEntity("Note", p); }};
    pile.amountToPool = pile.maxStackNum = pile.TotalperformaceCashNumber = 10;
    pile.AddCash(cash);
    CashParent& collector = pile.entity().AddComponent<CashParent>();
    collector.cashGenerator = &pile;
    return collector;
  }

  // Lets a sample pass.
  void Next() {
    world.RunUntil([] { return false; }, EconomyReport::kSampleSeconds, EconomyReport::kSampleSeconds);
    report.Frame(world, store, kMap);
  }
  // Collects `notes` notes of the pile at `path`, as the character standing on it does.
  void Collect(const std::string& path, int notes) {
    for (CashParent* collector : collectors) {
      if (collector->entity().Path() != path) continue;
      for (int i = 0; i < notes; ++i) collector->CollectCoin();
      return;
    }
    FAIL() << "no pile " << path;
  }
  json FirstMinute() const {
    const json income = report.Json()["incomePerMinute"];
    return income.empty() ? json::object() : income[0];
  }

  SessionContext session;
  SessionContext::Scope scope{session};
  PrefStore store;
  GlobalData::Binding binding{store, [] { return std::string(kMap); }};
  World world{3};
  std::vector<CashParent*> collectors;
  EconomyReport report;
};

struct Income {
  const char* name;
  std::function<void(IncomeBySource&)> earn;
  const char* series;
  int amount;
};

void PrintTo(const Income& income, std::ostream* out) { *out << income.name; }

class EachSource : public IncomeBySource, public ::testing::WithParamInterface<Income> {};

TEST_P(EachSource, LandsInItsOwnSeries) {
  const Income& c = GetParam();
  c.earn(*this);
  Next();
  const json minute = FirstMinute();
  for (const char* series : EconomyReport::kSources) {
    EXPECT_EQ(minute.value(series, 0), series == std::string(c.series) ? c.amount : 0) << series;
  }
  EXPECT_EQ(GlobalData::Cash(), c.amount);
}

const Income kIncomes[] = {
    {"TillPile", [](IncomeBySource& r) { r.Collect("Shop/TillCash", 3); }, "till", 15},
    {"TablePile", [](IncomeBySource& r) { r.Collect("Dining/Table1/Table1Tips", 2); }, "tables", 10},
    {"CouplesMeal", [](IncomeBySource& r) { r.Collect("Dining/SpecialTable/SpecialTableTips", 4); },
     "special orders", 20},
    {"DriveThruPile", [](IncomeBySource& r) { r.Collect("DriveThru/Till/WindowCash", 1); }, "drive-thru", 5},
    {"DoorCash", [](IncomeBySource& r) { r.Collect("Entrance/DoorCash", 10); }, "starting cash", 50},
    {"SpecialOrderReward",
     [](IncomeBySource&) {
       GlobalEvents::InvokeCoinsAddition(CurrencyTypes::Cash, 350, Source::SpecialOrder);
     },
     "special orders", 350},
    {"OfflineReward",
     [](IncomeBySource&) {
       GlobalEvents::InvokeCoinsAddition(CurrencyTypes::Cash, 480, Source::OfflineReward);
     },
     "offline reward", 480},
    {"UnnamedCredit", [](IncomeBySource&) { GlobalEvents::InvokeCoinsAddition(CurrencyTypes::Cash, 100); },
     "other", 100},
};

INSTANTIATE_TEST_SUITE_P(Report, EachSource, ::testing::ValuesIn(kIncomes),
                         [](const ::testing::TestParamInfo<Income>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(IncomeBySource, EachPaymentCountsInFullWhateverElseHappensInTheSameSample) {
  GlobalData::SetCash(200);
  Next();
  // A collection, a reward, new notes on the pile being collected, and a pad taking cash, all at once.
  Collect("Shop/TillCash", 2);
  GlobalEvents::InvokeCoinsAddition(CurrencyTypes::Cash, 300, Source::SpecialOrder);
  Collect("Dining/Table1/Table1Tips", 3);
  collectors[1]->cashGenerator->AddCash(15);
  GlobalEvents::InvokeCoinReduction(CurrencyTypes::Cash, 400);
  Next();
  const json minute = FirstMinute();
  EXPECT_EQ(minute.value("till", 0), 10);
  EXPECT_EQ(minute.value("tables", 0), 15);
  EXPECT_EQ(minute.value("special orders", 0), 300);
  EXPECT_EQ(minute.value("other", 0), 200) << "the cash set at the start";
}

TEST_F(IncomeBySource, APileMadeAgainCountsFromNothing) {
  Collect("Shop/TillCash", 4);
  Next();
  // The map loaded again: the same pile, new, with notes worth 1 of its own.
  world.Destroy(*collectors[0]->entity().parent());
  Next();
  CashParent& again = AddPile("Shop/TillCash", 10);
  Next();
  again.CollectCoin();
  Next();
  EXPECT_EQ(FirstMinute().value("till", 0), 20 + 1);
}

}  // namespace
}  // namespace freshstand
