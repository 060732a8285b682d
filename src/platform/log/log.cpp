/*
 * Filters messages by a global switch and a minimum level, then passes them to the sink or to
 * stderr. The two filters are atomics read without a lock, while gSinkMutex guards the sink and
 * stays held during output, so messages from several threads come out one at a time.
 */
#include "platform/log/log.hpp"

#include <atomic>
#include <cstdio>
#include <mutex>

#include "platform/log/printable.hpp"

namespace freshstand {
namespace {

std::atomic<bool> gEnabled{false};
std::atomic<int> gMinimum{static_cast<int>(LogLevel::Debug)};
std::mutex gSinkMutex;
Log::Sink gSink;

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

}  // namespace

void Log::SetEnabled(bool enabled) { gEnabled = enabled; }
bool Log::Enabled() { return gEnabled; }
void Log::SetMinimumLevel(LogLevel level) { gMinimum = static_cast<int>(level); }

void Log::SetSink(Sink sink) {
  std::lock_guard lock(gSinkMutex);
  gSink = std::move(sink);
}

void Log::Write(LogLevel level, std::string_view message) {
  const bool always = level == LogLevel::Error;
  if (!always && (!gEnabled || static_cast<int>(level) < gMinimum)) return;
  std::lock_guard lock(gSinkMutex);
  // The sink gets the message unescaped and runs under the mutex, which is not recursive, so it
  // must not log or call SetSink itself.
  if (gSink) {
    gSink(level, message);
    return;
  }
  // Messages repeat file names and file contents; nothing raw reaches the terminal.
  const std::string line = Printable(message);
  std::fprintf(stderr, "freshstand: %s: %s\n", LevelName(level), line.c_str());
}

}  // namespace freshstand
