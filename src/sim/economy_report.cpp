/*
 * Builds a history of the running economy by comparing snapshots, then writes it out. Frame
 * decides when a sample is due; Sample takes the running totals, subtracts those remembered from
 * the sample before and files the differences by minute and source. The first sample only sets the
 * baselines for income and worker time, so cash earned before it is not counted. Json and Write
 * take no sample of their own and show the state as of the last one.
 */
#include "sim/economy_report.hpp"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "core/global_data.hpp"
#include "customers/cash_pile.hpp"
#include "platform/store/pref_store.hpp"
#include "platform/world/world.hpp"
#include "staff/worker.hpp"
#include "ui/guidance/game_flow_manager.hpp"

namespace freshstand {
namespace {

// A stored area flag of the map ("Area" + pad + map = 1), not its price or first-visit note.
std::string UnlockedPad(const std::string& key, const std::string& mapName) {
  // For map "Juice", "AreaTill2Juice" gives "Till2", while "AreaPriceTill2Juice" gives an empty
  // string, which the caller skips. The length test rules out an empty pad name and keeps the
  // subtractions below from wrapping.
  if (key.rfind("Area", 0) != 0 || key.size() <= 4 + mapName.size()) return {};
  if (key.compare(key.size() - mapName.size(), mapName.size(), mapName) != 0) return {};
  const std::string pad = key.substr(4, key.size() - 4 - mapName.size());
  if (pad.rfind("Price", 0) == 0 || pad.rfind("FirstVist", 0) == 0) return {};
  return pad;
}

// The series of a lump sum the credit ledger counted.
const char* SeriesOf(CreditLedger::Source source) {
  // These names must match entries of kSources: Json and the page's bars look income up by them,
  // and a name not listed there would not appear.
  switch (source) {
    case CreditLedger::Source::SpecialOrder: return "special orders";
    case CreditLedger::Source::OfflineReward: return "offline reward";
    case CreditLedger::Source::Count: break;
  }
  return "other";
}

}  // namespace

std::string EconomyReport::SourceOf(const std::string& pilePath) {
  // The order of the tests matters: a path with "SpecialTable" also contains "Table" and would
  // count as "tables" if that test came first.
  if (pilePath.find("DoorCash") != std::string::npos) return "starting cash";
  // The special table seats only the couple: its tips are their meal.
  if (pilePath.find("SpecialTable") != std::string::npos) return "special orders";
  if (pilePath.find("DriveThru") != std::string::npos) return "drive-thru";
  if (pilePath.find("Till") != std::string::npos || pilePath.find("Sale") != std::string::npos) return "till";
  if (pilePath.find("Table") != std::string::npos || pilePath.find("Dining") != std::string::npos)
    return "tables";
  return "other";
}

void EconomyReport::Frame(World& world, const PrefStore& store, const std::string& mapName) {
  const double now = world.time().time;
  if (started_ && now + 1e-9 < next_) return;
  // The next time is counted from this frame, not from the time that was due: a sample at 0.26 s
  // makes the next one due at 0.51 s. A long frame therefore gives one sample, not a burst.
  next_ = now + kSampleSeconds;
  Sample(world, store, mapName);
}

void EconomyReport::Sample(World& world, const PrefStore& store, const std::string& mapName) {
  const double now = world.time().time;
  mapName_ = mapName;
  const double elapsed = started_ ? now - lastTime_ : 0;
  lastTime_ = now;
  const int coins = GlobalData::Cash();

  // What each pile paid since the last sample, and the lump sums credited
  // at once, each to its own series; what is left of the wallet's rise is "other".
  std::map<std::string, int> paid;
  for (const CashGenerator* pile : world.FindComponents<CashGenerator>()) {
    // Piles that share a path are added together, since the path is the key of the baseline.
    paid[pile->entity().Path()] += pile->collectedCash;
  }
  std::map<std::string, int> earned;
  int explained = 0;
  for (const auto& [path, total] : paid) {
    // A pile not seen before starts at 0, so its whole total counts. With 40 before, a total of 55
    // gives 15 and a total of 10 gives 10.
    int& before = collected_[path];
    // A pile made again (the map loaded again) counts from 0.
    const int since = total >= before ? total - before : total;
    if (started_ && since > 0) {
      earned[SourceOf(path)] += since;
      explained += since;
    }
    before = total;
  }
  const CreditLedger& ledger = CreditLedger::Current();
  for (std::size_t i = 0; i < CreditLedger::kSources; ++i) {
    // A ledger total that went down adds no income; the copy after the loop makes it the new
    // baseline.
    const std::int64_t sum = ledger.credited[i] - lastCredited_[i];
    if (started_ && sum > 0) {
      earned[SeriesOf(static_cast<CreditLedger::Source>(i))] += static_cast<int>(sum);
      explained += static_cast<int>(sum);
    }
  }
  lastCredited_ = ledger.credited;
  // Spending within the sample lowers the rise, so only a rise beyond what
  // the piles and the ledger explain is "other".
  const int rest = started_ ? coins - lastCoins_ - explained : 0;
  // A wallet going from 100 to 130 with 20 explained leaves 10 for "other". Had 15 also been
  // spent, the rest would be -5 and nothing is added.
  if (rest > 0) earned["other"] += rest;
  if (!earned.empty()) {
    // Minutes count from 0, so 119.9 s falls in minute 1. A minute without income gets no entry.
    std::map<std::string, int>& minute = income_[static_cast<int>(now / 60.0)];
    for (const auto& [series, sum] : earned) minute[series] += sum;
  }
  lastCoins_ = coins;

  if (cash_.empty() || now - cash_.back().first >= kCashPointSeconds - 1e-9) cash_.emplace_back(now, coins);

  if (const GameFlowManager* flow = GameFlowManager::Instance.get();
      flow && flow->CurrentFlowStep != lastStep_) {
    // lastStep_ begins at -1, so step 0 is itself recorded as a moment.
    lastStep_ = flow->CurrentFlowStep;
    steps_.push_back({now, "step " + std::to_string(lastStep_), lastStep_});
  }
  for (const auto& [key, value] : store.values()) {
    const std::string pad = UnlockedPad(key, mapName);
    if (pad.empty()) continue;
    const long* flag = std::get_if<long>(&value);
    const bool open = flag && *flag == 1;
    // A pad is closed until seen open, so one already open at the first sample is listed as
    // unlocked at that time. Only the change from closed to open adds a moment.
    bool& was = unlocked_[pad];
    if (open && !was) unlocks_.push_back({now, pad});
    was = open;
  }
  for (const Worker* worker : world.FindComponents<Worker>()) {
    const std::string path = worker->entity().Path();
    present_[path] += elapsed;
    // The state at the moment of sampling stands for the whole time since the last sample.
    if (!worker->isWorking) idle_[path] += elapsed;
  }
  started_ = true;
}

nlohmann::json EconomyReport::Json() const {
  nlohmann::json out;
  out["map"] = mapName_;
  out["seconds"] = lastTime_;
  out["cash"] = nlohmann::json::array();
  for (const auto& [t, c] : cash_) out["cash"].push_back({{"t", t}, {"cash", c}});
  out["incomePerMinute"] = nlohmann::json::array();
  for (const auto& [minute, sources] : income_) {
    nlohmann::json m = {{"minute", minute}};
    // Each minute lists all sources, with 0 where nothing came in, so the rows have the same
    // fields.
    for (const char* s : kSources) m[s] = sources.count(s) ? sources.at(s) : 0;
    out["incomePerMinute"].push_back(m);
  }
  out["steps"] = nlohmann::json::array();
  for (const Moment& m : steps_) out["steps"].push_back({{"t", m.time}, {"step", m.step}});
  out["unlocks"] = nlohmann::json::array();
  for (const Moment& m : unlocks_) out["unlocks"].push_back({{"t", m.time}, {"pad", m.what}});
  out["workers"] = nlohmann::json::array();
  for (const auto& [path, seconds] : present_) {
    const double idle = idle_.count(path) ? idle_.at(path) : 0;
    out["workers"].push_back({{"worker", path}, {"seconds", seconds}, {"idleSeconds", idle}});
  }
  return out;
}

bool EconomyReport::Write(const std::filesystem::path& dir, std::string& error) const {
  std::error_code ec;
  // A folder that already exists is not an error.
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    error = dir.string() + ": cannot make the report folder (" + ec.message() + ")";
    return false;
  }
  for (const auto& [name, text] :
       {std::pair{"report.json", Json().dump(1) + "\n"}, std::pair{"report.html", Html()}}) {
    const std::filesystem::path path = dir / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
      error = path.string() + ": cannot write the report";
      return false;
    }
  }
  return true;
}

}  // namespace freshstand
