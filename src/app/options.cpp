/*
 * Turns the command line into an Options value in two stages. CLI11 first stores flags and paths
 * straight into the options but keeps the numeric values as text; Finish then converts that text
 * under one set of strict rules, checks ranges and rejects flags that do not go together. Each
 * failure becomes one line that ReportError prints, and the exit code it returns tells the caller
 * to stop.
 */
#include "app/options.hpp"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/log/printable.hpp"

namespace freshstand {
namespace {

// Values are echoed in messages up to this many bytes.
constexpr std::size_t kMaxEchoed = 40;

// The cut is made on the raw bytes before escaping, so it cannot split an escape sequence. A value
// of 41 bytes shows its first 40 and then the dots.
std::string Echo(std::string_view value) {
  if (value.size() <= kMaxEchoed) return Printable(value);
  return Printable(value.substr(0, kMaxEchoed)) + "...";
}

// The number a whole text spells; from_chars takes no spaces, no '+' and no hex.
template <typename T>
bool ReadWhole(std::string_view text, T& out) {
  // Parsing has to stop exactly at the end of the text: for a whole number, "12x" stops at the x
  // and "2.5" at the point, so both are refused. A value too large for T comes back as an error
  // code.
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && !text.empty();
}

// from_chars also reads "inf" and "nan" as doubles, hence the extra test.
bool ReadFinite(std::string_view text, double& out) { return ReadWhole(text, out) && std::isfinite(out); }

// Prints a range limit the way a person would type it. Whole values take the integer branch
// because to_chars picks the shortest form and would turn 100000 into 1e+05; the 1e15 bound keeps
// the cast within long long. Fractions such as 0.01 go through to_chars.
std::string Number(double value) {
  if (value == std::floor(value) && std::abs(value) < 1e15)
    return std::to_string(static_cast<long long>(value));
  char buffer[32];
  const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, ec == std::errc() ? ptr : buffer);
}

// A number flag: its text as given, the range a run can use, where it goes.
struct NumberFlag {
  const char* name;
  std::string text;
  // Both ends are allowed values.
  double min, max;
  bool whole;
};

std::string Expected(const NumberFlag& f) {
  return std::string(f.name) + ": expected a " + (f.whole ? "whole number" : "number") + " from " +
         Number(f.min) + " to " + Number(f.max);
}

// Fills `out` even when it returns false, so callers use the value only after true. For example,
// --frames 0 parses but lies below the minimum, and the error reads "--frames: expected a whole
// number from 1 to 100000, got 0".
bool ReadNumber(const NumberFlag& f, double& out, std::string& error) {
  bool ok = false;
  if (f.whole) {
    long long n = 0;
    ok = ReadWhole(std::string_view(f.text), n);
    out = static_cast<double>(n);
  } else {
    ok = ReadFinite(f.text, out);
  }
  if (ok && out >= f.min && out <= f.max) return true;
  error = Expected(f) + ", got " + Echo(f.text);
  return false;
}

// --window WxH: two whole numbers of screen points joined by an 'x'.
bool ReadWindowSize(const std::string& text, Options& o, std::string& error) {
  // Splits at the first x: 720x1280 gives 720 and 1280. In 720x1280x2 the second part is "1280x2",
  // which does not read as a whole number, and in 720x it is empty; both are refused.
  const std::size_t x = text.find_first_of("xX");
  long long w = 0, h = 0;
  const auto side = [](long long n) { return n >= kMinWindowSide && n <= kMaxWindowSide; };
  // The missing x is tested first because the substr calls need a real position. The sides are
  // checked as long long, so the later casts to int lose nothing.
  if (x == std::string::npos || !ReadWhole(std::string_view(text).substr(0, x), w) ||
      !ReadWhole(std::string_view(text).substr(x + 1), h) || !side(w) || !side(h)) {
    error = "--window: expected WxH with each side a whole number from " + std::to_string(kMinWindowSide) +
            " to " + std::to_string(kMaxWindowSide) + " (720x1280), got " + Echo(text);
    return false;
  }
  o.window = glm::ivec2(static_cast<int>(w), static_cast<int>(h));
  return true;
}

// The number flags as given; Finish checks and converts them.
struct NumberTexts {
  std::string seconds, speed, seed, frames, window, size, focus, statsEvery;
};

// Checks and converts what CLI11 collected as text; false with one line.
bool Finish(CLI::App& app, const NumberTexts& t, Options& o, std::string& error) {
  // The names bind by position, so they must keep the field order of NumberTexts. All are strings,
  // and a swapped pair would still compile.
  const auto& [seconds, speed, seed, frames, window, size, focus, statsEvery] = t;
  // Counting occurrences tells a flag given with an empty value from one not given at all. CLI11
  // throws for a name it does not know, so the names used here must match those registered in
  // ParseOptions.
  const auto given = [&](const char* flag) { return app.get_option(flag)->count() > 0; };
  // An empty string in the options stands for "not given", so without this check --report "" would
  // quietly write no report.
  for (const char* flag : {"--map", "--input", "--data-dir", "--maps-dir", "--screenshot", "--dump-state",
                           "--record-input", "--report"}) {
    if (given(flag) && app.get_option(flag)->as<std::string>().empty()) {
      error = std::string(flag) + ": the value is empty";
      return false;
    }
  }
  double value = 0;
  if (given("--seconds")) {
    if (!ReadNumber({"--seconds", seconds, 0, 86400, false}, value, error)) return false;
    o.seconds = value;
  }
  if (given("--speed")) {
    if (!ReadNumber({"--speed", speed, 0.01, 100, false}, value, error)) return false;
    o.speed = value;
  }
  if (given("--stats-every")) {
    if (!ReadNumber({"--stats-every", statsEvery, 1, 86400, false}, value, error)) return false;
    o.statsEvery = value;
  }
  if (given("--frames")) {
    if (!ReadNumber({"--frames", frames, 1, 100000, true}, value, error)) return false;
    o.frames = static_cast<int>(value);
  }
  if (given("--window") && !ReadWindowSize(window, o, error)) return false;
  // The seed is read straight into 64 bits, not through ReadNumber, whose double cannot hold every
  // whole number above 2^53. A minus sign is refused because the type is unsigned.
  if (given("--seed") && !ReadWhole(std::string_view(seed), o.seed)) {
    error = "--seed: expected a whole number from 0 to " +
            std::to_string(std::numeric_limits<std::uint64_t>::max()) + " (an unsigned 64-bit seed), got " +
            Echo(seed);
    return false;
  }
  if (given("--size")) {
    if (!ReadNumber({"--size", size, 2, 40, false}, value, error)) return false;
    o.viewSize = static_cast<float>(value);
  }
  if (given("--focus")) {
    // "3,-4.5" gives x 3 and z -4.5. With "1,2,3" the second part is "2,3", which fails as a
    // number.
    const std::size_t comma = focus.find(',');
    double x = 0, z = 0;
    // The error text below spells this limit out by hand; change both together.
    const double limit = 1000;
    if (comma == std::string::npos || !ReadFinite(std::string_view(focus).substr(0, comma), x) ||
        !ReadFinite(std::string_view(focus).substr(comma + 1), z) || std::abs(x) > limit ||
        std::abs(z) > limit) {
      error = "--focus: expected X,Z with each from -1000 to 1000, got " + Echo(focus);
      return false;
    }
    // The floor's z goes into the vector's second component.
    o.focus = glm::vec2(static_cast<float>(x), static_cast<float>(z));
  }
  // Rules between flags come last, once each value has passed on its own.
  if (o.headless && !o.screenshot.empty()) {
    error = "--screenshot: draws in a window, so it cannot be combined with --headless";
    return false;
  }
  for (const char* flag : {"--size", "--focus"}) {
    if (given(flag) && !o.showroom()) {
      error = std::string(flag) + ": only the showroom's free camera takes it (--map showroom)";
      return false;
    }
  }
  return true;
}

}  // namespace

int ReportError(std::string_view line) {
  // Printable's temporary string lives until fprintf returns, so the pointer stays valid for the
  // call.
  std::fprintf(stderr, "freshstand: %s\n", Printable(line).c_str());
  return kErrorStatus;
}

// The caller must look at `exitCode` before using the result: when it is set, the options may be
// only partly filled.
Options ParseOptions(int argc, char** argv, std::optional<int>& exitCode) {
  Options o;
  NumberTexts t;
  CLI::App app{"Freshstand: a shop-management game", "freshstand"};
  app.add_flag("--headless", o.headless, "Run without a window");
  app.add_option("--map", o.map,
                 "Start on a map file, on the scene with build index N (0 splash, 1-3 maps), "
                 "or on the model showroom (showroom)")
      ->type_name("FILE|N|showroom");
  // The ranges in these help texts are copies of the limits in Finish, and the default of 60
  // frames is a copy of the one in Options; a change to either needs the matching text changed
  // too.
  app.add_option("--seconds", t.seconds, "Run S seconds of game time (0 to 86400), then quit")
      ->type_name("S");
  app.add_option("--speed", t.speed, "Game seconds per real second in the window (0.01 to 100)")
      ->type_name("X");
  app.add_option("--seed", t.seed, "Seed of the world's random generator (unsigned 64-bit)")->type_name("N");
  app.add_option("--input", o.inputFile, "Scripted joystick, pointer and taps (JSON)")->type_name("FILE");
  app.add_flag("--autoplay", o.autoplay, "The built-in player plays, through the joystick and taps");
  app.add_option("--record-input", o.recordInput,
                 "At the end, write this run's input as a script for --input")
      ->type_name("FILE");
  app.add_option("--report", o.reportDir,
                 "At the end, write an economy report (report.html, report.json) here")
      ->type_name("DIR");
  app.add_flag(
      "--fixed-step", o.fixedStep,
      "In the window, advance the game by whole frames of 1/60 s whatever the clock (repeatable runs)");
  app.add_option("--data-dir", o.dataDir, "Keep progress in this folder")->type_name("DIR");
  app.add_option("--maps-dir", o.mapsDir,
                 "Read the maps from this folder (else $FRESHSTAND_MAPS_DIR, else "
                 "the folder installed or built with the program)")
      ->type_name("DIR");
  app.add_flag("--reset-progress", o.resetProgress, "Forget the saved progress before starting");
  app.add_option("--screenshot", o.screenshot, "Render --frames frames, write a PNG, quit")
      ->type_name("FILE");
  app.add_option("--frames", t.frames, "Frames to render before the screenshot (1 to 100000, default 60)")
      ->type_name("N");
  app.add_option("--window", t.window,
                 "The window's size in screen points, each side 64 to 8192 (default: the last size, "
                 "at first 1280x720); headless runs lay out their screen for it too")
      ->type_name("WxH");
  app.add_flag("--fullscreen", o.fullscreen, "Open the window full screen (F11 switches)");
  app.add_option("--dump-state", o.dumpState, "At the end, write the store and a world summary as JSON")
      ->type_name("FILE");
  app.add_option("--stats-every", t.statsEvery,
                 "Print the game time, entity count and resident memory every S seconds of game time "
                 "(1 to 86400)")
      ->type_name("S");
  app.add_option("--size", t.size, "Showroom: the camera's zoom (2 to 40)")->type_name("S");
  app.add_option("--focus", t.focus, "Showroom: centre the view on the floor point X,Z")->type_name("X,Z");
  app.add_flag("--verbose", o.verbose, "Print the game's log");
  try {
    // Values are stored into `o` and `t` during this call. Text such as --speed abc passes here
    // and is refused by Finish.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::fputs(app.help().c_str(), stdout);
    exitCode = 0;
    return o;
  } catch (const CLI::ParseError& e) {
    exitCode = ReportError(std::string(e.what()) + " (see --help)");
    return o;
  }
  std::string error;
  if (!Finish(app, t, o, error)) {
    exitCode = ReportError(error);
  }
  return o;
}

}  // namespace freshstand
