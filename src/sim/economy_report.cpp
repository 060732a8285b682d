#include "sim/economy_report.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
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
  if (key.rfind("Area", 0) != 0 || key.size() <= 4 + mapName.size()) return {};
  if (key.compare(key.size() - mapName.size(), mapName.size(), mapName) != 0) return {};
  const std::string pad = key.substr(4, key.size() - 4 - mapName.size());
  if (pad.rfind("Price", 0) == 0 || pad.rfind("FirstVist", 0) == 0) return {};
  return pad;
}

std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string Num(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", v);
  return buffer;
}

constexpr const char* kSourceColours[] = {"#e07a1f", "#3a8fd6", "#5bb85b", "#d6b43a", "#9b6bd1"};
constexpr double kWidth = 760, kHeight = 220, kLeft = 56, kBottom = 28, kTop = 12;

}  // namespace

std::string EconomyReport::SourceOf(const std::string& pilePath) {
  if (pilePath.find("DoorCash") != std::string::npos) return "starting cash";
  if (pilePath.find("DriveThru") != std::string::npos) return "drive-thru";
  if (pilePath.find("Till") != std::string::npos || pilePath.find("Sale") != std::string::npos) return "till";
  if (pilePath.find("Table") != std::string::npos || pilePath.find("Dining") != std::string::npos)
    return "tables";
  return "other";
}

void EconomyReport::Frame(World& world, const PrefStore& store, const std::string& mapName) {
  const double now = world.time().time;
  if (started_ && now + 1e-9 < next_) return;
  next_ = now + kSampleSeconds;
  Sample(world, store, mapName);
}

void EconomyReport::Sample(World& world, const PrefStore& store, const std::string& mapName) {
  const double now = world.time().time;
  const double elapsed = started_ ? now - lastTime_ : 0;
  lastTime_ = now;
  const int coins = GlobalData::Cash();

  // Which piles gave notes since the last sample.
  std::map<std::string, int> notes;
  for (const CashGenerator* pile : world.FindComponents<CashGenerator>()) {
    notes[pile->entity().Path()] += pile->NotesOnPile();
  }
  const int rise = started_ ? coins - lastCoins_ : 0;
  if (rise > 0) {
    std::map<std::string, int> given;
    int total = 0;
    for (const auto& [path, count] : notes) {
      const auto before = notes_.find(path);
      if (before != notes_.end() && before->second > count) {
        given[SourceOf(path)] += before->second - count;
        total += before->second - count;
      }
    }
    std::map<std::string, int>& minute = income_[static_cast<int>(now / 60.0)];
    if (total == 0) {
      minute["other"] += rise;
    } else {
      int left = rise;
      for (auto it = given.begin(); it != given.end(); ++it) {
        const int share = std::next(it) == given.end() ? left : rise * it->second / total;
        minute[it->first] += share;
        left -= share;
      }
    }
  }
  notes_ = std::move(notes);
  lastCoins_ = coins;

  if (cash_.empty() || now - cash_.back().first >= kCashPointSeconds - 1e-9) cash_.emplace_back(now, coins);

  if (const GameFlowManager* flow = GameFlowManager::Instance.get();
      flow && flow->CurrentFlowStep != lastStep_) {
    lastStep_ = flow->CurrentFlowStep;
    steps_.push_back({now, "step " + std::to_string(lastStep_)});
  }
  for (const auto& [key, value] : store.values()) {
    const std::string pad = UnlockedPad(key, mapName);
    if (pad.empty()) continue;
    const long* flag = std::get_if<long>(&value);
    const bool open = flag && *flag == 1;
    bool& was = unlocked_[pad];
    if (open && !was) unlocks_.push_back({now, pad});
    was = open;
  }
  for (const Worker* worker : world.FindComponents<Worker>()) {
    const std::string path = worker->entity().Path();
    present_[path] += elapsed;
    if (!worker->isWorking) idle_[path] += elapsed;
  }
  started_ = true;
}

nlohmann::json EconomyReport::Json() const {
  nlohmann::json out;
  out["seconds"] = lastTime_;
  out["cash"] = nlohmann::json::array();
  for (const auto& [t, c] : cash_) out["cash"].push_back({{"t", t}, {"cash", c}});
  out["incomePerMinute"] = nlohmann::json::array();
  for (const auto& [minute, sources] : income_) {
    nlohmann::json m = {{"minute", minute}};
    for (const char* s : kSources) m[s] = sources.count(s) ? sources.at(s) : 0;
    out["incomePerMinute"].push_back(m);
  }
  out["steps"] = nlohmann::json::array();
  for (const Moment& m : steps_)
    out["steps"].push_back({{"t", m.time}, {"step", std::stoi(m.what.substr(5))}});
  out["unlocks"] = nlohmann::json::array();
  for (const Moment& m : unlocks_) out["unlocks"].push_back({{"t", m.time}, {"pad", m.what}});
  out["workers"] = nlohmann::json::array();
  for (const auto& [path, seconds] : present_) {
    const double idle = idle_.count(path) ? idle_.at(path) : 0;
    out["workers"].push_back({{"worker", path}, {"seconds", seconds}, {"idleSeconds", idle}});
  }
  return out;
}

std::string EconomyReport::Html() const {
  const double span = std::max(60.0, lastTime_);
  int maxCash = 10;
  for (const auto& [t, c] : cash_) maxCash = std::max(maxCash, c);
  const double plotW = kWidth - kLeft - 12, plotH = kHeight - kTop - kBottom;
  const auto x = [&](double t) { return kLeft + plotW * t / span; };
  std::ostringstream h;
  h << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Freshstand economy "
       "report</title>\n"
       "<style>body{font:14px sans-serif;margin:24px;color:#233;max-width:820px}h1{font-size:22px}"
       "h2{font-size:16px;margin-top:28px}table{border-collapse:collapse}td,th{padding:2px "
       "10px;text-align:left;"
       "border-bottom:1px solid #dde}svg text{font:11px sans-serif;fill:#456}</style></head><body>\n";
  h << "<h1>Economy report</h1><p>" << Num(lastTime_ / 60.0) << " simulated minutes, " << steps_.size()
    << " tutorial steps reached, " << unlocks_.size() << " pads unlocked.</p>\n";

  // Cash over time, with the steps as ticks along the bottom.
  h << "<h2>Cash over time</h2>\n<svg id=\"cash\" width=\"" << kWidth << "\" height=\"" << kHeight
    << "\" xmlns=\"http://www.w3.org/2000/svg\">\n<rect x=\"" << kLeft << "\" y=\"" << kTop << "\" width=\""
    << plotW << "\" height=\"" << plotH << "\" fill=\"#f6f8fb\"/>\n";
  for (int i = 0; i <= 4; ++i) {
    const double y = kTop + plotH * (1 - i / 4.0);
    h << "<text x=\"" << kLeft - 6 << "\" y=\"" << Num(y + 4) << "\" text-anchor=\"end\">" << maxCash * i / 4
      << "</text>\n";
  }
  for (int m = 0; m <= static_cast<int>(span / 60); m += std::max(1, static_cast<int>(span / 60 / 10))) {
    h << "<text x=\"" << Num(x(m * 60.0)) << "\" y=\"" << kHeight - 8 << "\" text-anchor=\"middle\">" << m
      << " min</text>\n";
  }
  for (const Moment& s : steps_) {
    h << "<line x1=\"" << Num(x(s.time)) << "\" x2=\"" << Num(x(s.time)) << "\" y1=\"" << kTop + plotH - 6
      << "\" y2=\"" << kTop + plotH << "\" stroke=\"#c33\"><title>" << Escape(s.what) << " at " << Num(s.time)
      << " s</title></line>\n";
  }
  h << "<polyline class=\"cash\" fill=\"none\" stroke=\"#1f6fd0\" stroke-width=\"2\" points=\"";
  for (const auto& [t, c] : cash_)
    h << Num(x(t)) << ',' << Num(kTop + plotH * (1.0 - double(c) / maxCash)) << ' ';
  h << "\"/>\n</svg>\n";

  // Income per minute, stacked by source.
  int maxMinute = 1;
  for (const auto& [minute, sources] : income_) {
    int sum = 0;
    for (const auto& [s, v] : sources) sum += v;
    maxMinute = std::max(maxMinute, sum);
  }
  const int minutes = static_cast<int>(span / 60) + 1;
  const double barW = plotW / minutes;
  h << "<h2>Income per minute by source</h2>\n<p>";
  for (std::size_t i = 0; i < std::size(kSources); ++i) {
    h << "<span style=\"color:" << kSourceColours[i] << "\">&#9632;</span> " << kSources[i] << " &nbsp; ";
  }
  h << "</p>\n<svg id=\"income\" width=\"" << kWidth << "\" height=\"" << kHeight
    << "\" xmlns=\"http://www.w3.org/2000/svg\">\n<rect x=\"" << kLeft << "\" y=\"" << kTop << "\" width=\""
    << plotW << "\" height=\"" << plotH << "\" fill=\"#f6f8fb\"/>\n<text x=\"" << kLeft - 6 << "\" y=\""
    << kTop + 4 << "\" text-anchor=\"end\">" << maxMinute << "</text>\n";
  for (const auto& [minute, sources] : income_) {
    double base = kTop + plotH;
    for (std::size_t i = 0; i < std::size(kSources); ++i) {
      const auto it = sources.find(kSources[i]);
      if (it == sources.end() || it->second <= 0) continue;
      const double hgt = plotH * it->second / maxMinute;
      base -= hgt;
      h << "<rect class=\"bar\" x=\"" << Num(kLeft + barW * minute + 1) << "\" y=\"" << Num(base)
        << "\" width=\"" << Num(std::max(1.0, barW - 2)) << "\" height=\"" << Num(hgt) << "\" fill=\""
        << kSourceColours[i] << "\"><title>minute " << minute << ": " << it->second << " from " << kSources[i]
        << "</title></rect>\n";
    }
  }
  h << "</svg>\n";

  h << "<h2>Tutorial steps and unlocks</h2>\n<table><tr><th>time</th><th>what</th></tr>\n";
  std::vector<Moment> all = steps_;
  for (const Moment& u : unlocks_) all.push_back({u.time, "unlocked " + u.what});
  std::stable_sort(all.begin(), all.end(), [](const Moment& a, const Moment& b) { return a.time < b.time; });
  for (const Moment& m : all)
    h << "<tr><td>" << Num(m.time) << " s</td><td>" << Escape(m.what) << "</td></tr>\n";
  h << "</table>\n<h2>Idle time of each worker</h2>\n";
  if (present_.empty()) h << "<p>No workers were hired in this run.</p>\n";
  for (const auto& [path, seconds] : present_) {
    const double idle = idle_.count(path) ? idle_.at(path) : 0;
    const double share = seconds > 0 ? idle / seconds : 0;
    h << "<div>" << Escape(path) << ": idle " << Num(idle) << " s of " << Num(seconds)
      << " s<br><svg width=\"300\" height=\"14\" xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"300\" "
         "height=\"14\" fill=\"#5bb85b\"/><rect width=\""
      << Num(300 * share) << "\" height=\"14\" fill=\"#c33\"/></svg></div>\n";
  }
  h << "</body></html>\n";
  return h.str();
}

bool EconomyReport::Write(const std::filesystem::path& dir, std::string& error) const {
  std::error_code ec;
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
