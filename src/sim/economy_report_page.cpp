// The economy report's page: a summary line, three charts on one time axis
// (the wallet, the income per minute stacked by source, the tutorial's
// progress with the unlocks on it), the workers' idle time and the list of
// steps and unlocks. Inline SVG and CSS only.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "sim/economy_report.hpp"

namespace freshstand {
namespace {

constexpr const char* kIdleColour = "#c8332b";
constexpr const char* kBusyColour = "#5bb85b";

constexpr double kWidth = 780, kHeight = 230, kLeft = 60, kRight = 28, kTop = 24, kBottom = 30;
// The plot area is what the margins leave: 780 - 60 - 28 = 692 wide and 230 - 24 - 30 = 176 high.
constexpr double kPlotW = kWidth - kLeft - kRight, kPlotH = kHeight - kTop - kBottom;

// Map names, worker paths and pad names come from game data and must pass through here before they
// go into the page. Working one character at a time keeps the '&' of an entity just written from
// being escaped again.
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

// Game time as minutes and seconds ("4:08").
std::string Clock(double seconds) {
  // Rounding comes before the split, so 59.6 s becomes 60 and reads "1:00", not "0:60".
  const long whole = std::lround(std::max(0.0, seconds));
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%ld:%02ld", whole / 60, whole % 60);
  return buffer;
}

// "1 pad", "3 pads".
std::string Count(std::size_t n, const char* thing) {
  return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
}

// 1, 2 or 5 times a power of ten (at least 1): the step that cuts `range`
// into at most `parts` parts.
double NiceStep(double range, int parts) {
  // For a range of 230 in 5 parts, raw is 46 and power 10; 10 and 20 are too small, so the step is
  // 50. For a range of 37, raw is 7.4 and even 5 is too small, which leaves the starting value of
  // 10. The floor of 1e-9 keeps log10 defined when the range is 0.
  const double raw = std::max(range, 1e-9) / parts;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  double step = 10 * power;
  for (double m : {1.0, 2.0, 5.0}) {
    if (m * power >= raw) {
      step = m * power;
      break;
    }
  }
  // Axis labels are rounded to whole numbers, so a step below 1 would repeat them.
  return std::max(1.0, step);
}

// The scales of one chart: `span` seconds across, 0 to `yMax` up.
struct Axes {
  double span;
  double yMax;
  double yStep;
  Axes(double spanSeconds, double top) : span(spanSeconds), yStep(NiceStep(top, 5)) {
    // The top is rounded up to a whole number of steps: 230 with a step of 50 ends at 250. The
    // small margin keeps an exact multiple from gaining one more step, and at least one step is
    // kept so that Y does not divide by zero.
    yMax = yStep * std::max(1.0, std::ceil(top / yStep - 1e-9));
  }
  double X(double t) const { return kLeft + kPlotW * t / span; }
  // SVG counts y downwards, so the value is turned over: 0 lands at 200, the bottom of the plot,
  // and yMax at 24, its top.
  double Y(double v) const { return kTop + kPlotH * (1.0 - v / yMax); }
};

// Opens a chart: its tinted plot area, the value grid with its labels and
// unit, and the minutes along the bottom.
void OpenChart(std::ostringstream& h, const char* id, const char* tint, const Axes& a, const char* unit) {
  h << "<svg id=\"" << id << "\" width=\"" << kWidth << "\" height=\"" << kHeight
    << "\" xmlns=\"http://www.w3.org/2000/svg\">\n<rect x=\"" << kLeft << "\" y=\"" << kTop << "\" width=\""
    << kPlotW << "\" height=\"" << kPlotH << "\" fill=\"" << tint << "\"/>\n<text x=\"4\" y=\"12\">" << unit
    << "</text>\n";
  for (double v = 0; v <= a.yMax + 1e-9; v += a.yStep) {
    const double y = a.Y(v);
    // The line at 0 is left out, as it would run along the plot's edge; its label is still
    // written.
    if (v > 0) {
      h << "<line x1=\"" << kLeft << "\" x2=\"" << kLeft + kPlotW << "\" y1=\"" << Num(y) << "\" y2=\""
        << Num(y) << "\" stroke=\"#dde3ec\"/>\n";
    }
    h << "<text x=\"" << kLeft - 6 << "\" y=\"" << Num(y + 4) << "\" text-anchor=\"end\">" << std::lround(v)
      << "</text>\n";
  }
  const double minutes = a.span / 60.0;
  // A span of 12 minutes in at most 8 parts gives 1.5, so the labels come every 2 minutes.
  const double every = NiceStep(minutes, 8);
  for (double m = 0; m <= minutes + 1e-9; m += every) {
    const double x = a.X(m * 60.0);
    h << "<line x1=\"" << Num(x) << "\" x2=\"" << Num(x) << "\" y1=\"" << kTop + kPlotH << "\" y2=\""
      << kTop + kPlotH + 4 << "\" stroke=\"#8a99ab\"/>\n<text x=\"" << Num(x) << "\" y=\"" << kHeight - 10
      << "\" text-anchor=\"middle\">" << std::lround(m) << " min</text>\n";
  }
}

// Closes a chart with its frame drawn over what is in it.
void CloseChart(std::ostringstream& h, const char* frame) {
  h << "<rect x=\"" << kLeft << "\" y=\"" << kTop << "\" width=\"" << kPlotW << "\" height=\"" << kPlotH
    << "\" fill=\"none\" stroke=\"" << frame << "\" stroke-width=\"2\"/>\n</svg>\n";
}

}  // namespace

// Builds the page in one pass over the stored samples and changes none of them. The span is
// rounded up, so 250 s of play gives an axis of 300 s. Before the first sample the span is one
// minute and the charts are empty.
std::string EconomyReport::Html() const {
  // One time axis for every chart, in whole minutes.
  const double span = 60.0 * std::max(1.0, std::ceil(lastTime_ / 60.0 - 1e-9));

  std::map<std::string, int> earned;
  // One pass collects the totals per source for the legend, the grand total for the summary and
  // the largest minute, which sets the height of the income chart.
  int totalEarned = 0, maxMinute = 1;
  for (const auto& [minute, sources] : income_) {
    int sum = 0;
    for (const auto& [s, v] : sources) {
      earned[s] += v;
      sum += v;
    }
    totalEarned += sum;
    maxMinute = std::max(maxMinute, sum);
  }
  // The first sample stores a cash point, so this is the wallet at the start of the watch.
  const int firstCash = cash_.empty() ? 0 : cash_.front().second;
  const int lastCash = lastCoins_;
  const int lastStep = steps_.empty() ? 0 : steps_.back().step;

  std::ostringstream h;
  h << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Freshstand economy report"
    << (mapName_.empty() ? "" : ": " + Escape(mapName_))
    << "</title>\n<style>body{font:14px sans-serif;margin:24px;color:#233;max-width:820px}"
       "h1{font-size:22px;margin-bottom:4px}h2{font-size:16px;margin:26px 0 4px}p{margin:4px 0}"
       ".legend{font-size:13px}.legend "
       "span{margin-right:10px;white-space:nowrap}.key{display:inline-block;width:12px;height:12px;"
       "margin-right:4px;vertical-align:-1px}table{border-collapse:collapse}td,th{padding:2px 10px;"
       "text-align:left;border-bottom:1px solid #dde}td.n{text-align:right}"
       "ol.moments{columns:3;list-style:none;padding:0;margin:4px 0;font-size:13px}"
       "ol.moments li{padding:1px 0}ol.moments b{display:inline-block;width:44px;font-weight:normal;"
       "color:#678}ol.moments .unlock{color:"
    << kUnlockColour << "}svg text{font:11px sans-serif;fill:#456}</style></head><body>\n";

  // Spending is not measured but worked out: 50 at the start, 200 earned and 30 at the end give
  // 220 spent. It is held at 0 or above.
  h << "<h1>Economy report" << (mapName_.empty() ? "" : ": " + Escape(mapName_)) << "</h1>\n<p>"
    << Clock(lastTime_) << " of play (" << Num(lastTime_ / 60.0) << " simulated minutes). Cash " << firstCash
    << " at the start, " << lastCash << " at the end; " << totalEarned << " earned, "
    << std::max(0, firstCash + totalEarned - lastCash) << " spent. Tutorial step " << lastStep << " reached, "
    << Count(unlocks_.size(), "pad") << " unlocked, " << Count(present_.size(), "worker") << ".</p>\n";

  // The wallet.
  int maxCash = std::max(10, lastCoins_);
  // The wallet at the last sample is already in maxCash, because that value may not be among the
  // stored points and the line is drawn up to it.
  for (const auto& [t, c] : cash_) maxCash = std::max(maxCash, c);
  const Axes cashAxes(span, maxCash);
  h << "<h2>Cash in the wallet</h2>\n";
  OpenChart(h, "cash", kCashPlot, cashAxes, "cash");
  h << "<polyline class=\"cash\" fill=\"none\" stroke=\"" << kCashColour << "\" stroke-width=\"2\" points=\"";
  for (const auto& [t, c] : cash_) h << Num(cashAxes.X(t)) << ',' << Num(cashAxes.Y(std::max(0, c))) << ' ';
  // The wallet at the last sample, which may fall between two points.
  if (!cash_.empty() && lastTime_ > cash_.back().first)
    h << Num(cashAxes.X(lastTime_)) << ',' << Num(cashAxes.Y(std::max(0, lastCoins_)));
  h << "\"/>\n";
  CloseChart(h, kCashFrame);

  // Income per minute, stacked by source.
  h << "<h2>Income per minute by source</h2>\n<p class=\"legend\">";
  for (std::size_t i = 0; i < std::size(kSources); ++i) {
    // The legend lists each source, also those that earned nothing, so the colours keep their
    // meaning from run to run.
    const auto it = earned.find(kSources[i]);
    h << "<span><span class=\"key\" style=\"background:" << kSourceColours[i] << "\"></span>" << kSources[i]
      << " " << (it == earned.end() ? 0 : it->second) << "</span>";
  }
  h << "</p>\n";
  const Axes incomeAxes(span, maxMinute);
  // The width of one minute: on a span of 10 minutes it is 692 / 10 = 69.2. Each bar starts 1 in
  // and is 2 narrower, which leaves a gap between neighbours; on long runs the width stops at 1.
  const double barW = incomeAxes.X(60.0) - incomeAxes.X(0.0);
  OpenChart(h, "income", kIncomePlot, incomeAxes, "cash per minute");
  for (const auto& [minute, sources] : income_) {
    // `base` is the top edge of the stack so far and moves up as y shrinks. With yMax at 250, an
    // income of 50 is 35.2 high and takes base from 200 to 164.8, where the next source begins.
    // Going through kSources gives the same stacking order in each minute.
    double base = incomeAxes.Y(0);
    for (std::size_t i = 0; i < std::size(kSources); ++i) {
      const auto it = sources.find(kSources[i]);
      if (it == sources.end() || it->second <= 0) continue;
      const double height = kPlotH * it->second / incomeAxes.yMax;
      base -= height;
      h << "<rect class=\"bar\" x=\"" << Num(incomeAxes.X(minute * 60.0) + 1) << "\" y=\"" << Num(base)
        << "\" width=\"" << Num(std::max(1.0, barW - 2)) << "\" height=\"" << Num(height) << "\" fill=\""
        << kSourceColours[i] << "\"><title>minute " << minute + 1 << ": " << it->second << " from "
        << kSources[i] << "</title></rect>\n";
    }
  }
  CloseChart(h, kIncomeFrame);

  // The tutorial's progress, with a dot where each pad was unlocked.
  h << "<h2>Tutorial progress and unlocks</h2>\n<p class=\"legend\"><span><span class=\"key\" "
       "style=\"background:"
    << kStepColour << ";height:3px;vertical-align:3px\"></span>tutorial step</span><span><span class=\"key\" "
    << "style=\"background:" << kUnlockColour << ";border-radius:6px\"></span>pad unlocked</span></p>\n";
  // One step of headroom, so the last step does not run along the frame.
  const Axes stepAxes(span, std::max(1, lastStep + 1));
  OpenChart(h, "progress", kProgressPlot, stepAxes, "tutorial step");
  // Gives the step in force at time t, or 0 before the first one. It relies on steps_ being in
  // time order, which holds because Sample only appends. A step and an unlock from the same sample
  // share one time, so the dot sits on the new step.
  const auto stepAt = [this](double t) {
    int step = 0;
    for (const Moment& s : steps_) {
      if (s.time > t + 1e-9) break;
      step = s.step;
    }
    return step;
  };
  if (!steps_.empty()) {
    h << "<polyline class=\"steps\" fill=\"none\" stroke=\"" << kStepColour
      << "\" stroke-width=\"2.5\" points=\"";
    // The line is drawn as stairs: each later step adds a point at the old height and one at the
    // new height, both at the same time. Step 0 at 0 s and step 1 at 40 s give (0, 0), (40, 0),
    // (40, 1). The value -1 means there is no earlier height yet.
    int previous = -1;
    for (const Moment& s : steps_) {
      const int step = s.step;
      if (previous >= 0) h << Num(stepAxes.X(s.time)) << ',' << Num(stepAxes.Y(previous)) << ' ';
      h << Num(stepAxes.X(s.time)) << ',' << Num(stepAxes.Y(step)) << ' ';
      previous = step;
    }
    // Carries the last step level to the time of the last sample.
    h << Num(stepAxes.X(lastTime_)) << ',' << Num(stepAxes.Y(previous)) << "\"/>\n";
  }
  for (const Moment& u : unlocks_) {
    h << "<circle class=\"unlock\" cx=\"" << Num(stepAxes.X(u.time)) << "\" cy=\""
      << Num(stepAxes.Y(stepAt(u.time))) << "\" r=\"4.5\" fill=\"" << kUnlockColour << "\"><title>"
      << Escape(u.what) << " at " << Clock(u.time) << "</title></circle>\n";
  }
  CloseChart(h, kProgressFrame);

  h << "<h2>Idle time of each worker</h2>\n";
  if (present_.empty()) {
    h << "<p>No workers were hired in this run.</p>\n";
  } else {
    h << "<table><tr><th>worker</th><th>on the map</th><th>idle</th><th>idle share (<span style=\"color:"
      << kIdleColour << "\">idle</span> / <span style=\"color:" << kBusyColour
      << "\">working</span>)</th></tr>\n";
    for (const auto& [path, seconds] : present_) {
      // A worker that was not seen idle has no entry in idle_, which counts as 0.
      const double idle = idle_.count(path) ? idle_.at(path) : 0;
      // A worker seen only at the first sample has 0 seconds, so the division is guarded. For 30 s
      // idle out of 120 s the share is 0.25: 55 of the bar's 220 and "25 %".
      const double share = seconds > 0 ? idle / seconds : 0;
      h << "<tr><td>" << Escape(path) << "</td><td class=\"n\">" << Clock(seconds) << "</td><td class=\"n\">"
        << Clock(idle) << "</td><td><svg width=\"220\" height=\"12\" xmlns=\"http://www.w3.org/2000/svg\">"
        << "<rect width=\"220\" height=\"12\" fill=\"" << kBusyColour << "\"/><rect width=\""
        << Num(220 * share) << "\" height=\"12\" fill=\"" << kIdleColour << "\"/></svg> "
        << std::lround(100 * share) << " %</td></tr>\n";
    }
    h << "</table>\n";
  }

  h << "<h2>Steps and unlocks in order</h2>\n<ol class=\"moments\">\n";
  // The pointers refer to elements of steps_ and unlocks_, which stay put because this method
  // changes neither list.
  std::vector<const Moment*> all;
  for (const Moment& s : steps_) all.push_back(&s);
  for (const Moment& u : unlocks_) all.push_back(&u);
  // Steps are added first and the sort is stable, so at equal times a step comes before the
  // unlocks of the same sample.
  std::stable_sort(all.begin(), all.end(),
                   [](const Moment* a, const Moment* b) { return a->time < b->time; });
  for (const Moment* m : all) {
    // Sample gives unlocks no step, so they keep the default of -1, while tutorial moments carry
    // their number.
    const bool unlock = m->step < 0;
    h << "<li" << (unlock ? " class=\"unlock\"" : "") << "><b>" << Clock(m->time) << "</b>"
      << (unlock ? "&#9679; " : "") << Escape(m->what) << "</li>\n";
  }
  h << "</ol>\n</body></html>\n";
  return h.str();
}

}  // namespace freshstand
