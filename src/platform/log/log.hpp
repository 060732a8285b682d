#pragma once
// Levelled logging with one global switch. Off by default so that headless
// runs and tests stay quiet; `--verbose` turns it on. Errors always print:
// a damaged file or a bad flag must reach the user even when logging is off.

#include <functional>
#include <string>
#include <string_view>

namespace freshstand {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void SetEnabled(bool enabled);
  static bool Enabled();
  // Lowest level printed while enabled (Debug by default).
  static void SetMinimumLevel(LogLevel level);
  // Replaces the output (stderr by default); an empty sink restores stderr.
  static void SetSink(Sink sink);

  static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
  static void Info(std::string_view message) { Write(LogLevel::Info, message); }
  static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
  static void Error(std::string_view message) { Write(LogLevel::Error, message); }
  static void Write(LogLevel level, std::string_view message);
};

}  // namespace freshstand
