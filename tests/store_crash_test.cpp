// The store after a crash: every state a save can be cut in leaves a loadable
// copy holding at least the last acknowledged flush.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/log/log.hpp"
#include "platform/store/pref_store.hpp"
#include "temp_folder.hpp"

namespace freshstand {
namespace {

namespace fs = std::filesystem;

class PrefStoreCrashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEnabled(true);
    Log::SetSink([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Error) errors.emplace_back(line);
    });
  }
  void TearDown() override {
    Log::SetSink({});
    Log::SetEnabled(false);
  }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(folder / name, std::ios::binary) << bytes;
  }

  testing::TempFolder folder{"crash"};
  std::vector<std::string> errors;
};

std::string Save(std::int64_t coins) { return PrefStore::Serialize({{"Coins", coins}}); }

// The files a flush from 2 to 3 coins can leave behind, at each point it can be cut.
TEST_F(PrefStoreCrashTest, EveryCutInTheFlushSequenceLeavesALoadableCopy) {
  const std::string older = Save(1), current = Save(2), next = Save(3);
  struct Case {
    const char* moment;
    const char* main;  // nullptr: the file is absent
    const char* temp;
    const char* backup;
    std::int64_t coins;
  };
  const std::string half = next.substr(0, next.size() / 2);
  const std::vector<Case> cases = {
      {"while writing the tmp file", current.c_str(), half.c_str(), older.c_str(), 2},
      {"after the tmp file is synced", current.c_str(), next.c_str(), older.c_str(), 2},
      {"between the two renames", nullptr, next.c_str(), current.c_str(), 3},
      {"between the renames, tmp unsynced", nullptr, half.c_str(), current.c_str(), 2},
      {"after the last rename", next.c_str(), nullptr, current.c_str(), 3},
      {"first save, between the renames", nullptr, next.c_str(), nullptr, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moment);
    fs::remove_all(folder);
    fs::create_directories(folder);
    if (c.main) Write("prefs.json", c.main);
    if (c.temp) Write("prefs.json.tmp", c.temp);
    if (c.backup) Write("prefs.json.bak", c.backup);
    {
      PrefStore store(folder);
      EXPECT_EQ(store.GetInt("Coins"), c.coins);
      store.SetInt("Coins", 4);
      EXPECT_TRUE(store.Flush());
    }
    EXPECT_EQ(PrefStore(folder).GetInt("Coins"), 4);
    EXPECT_TRUE(errors.empty()) << errors.front();
  }
}

// --- Killing a process that writes and flushes --------------------------------

// Keys the child keeps rewriting; every snapshot holds the latest step of each.
constexpr int kRing = 300;
constexpr int kWritesPerFlush = 20;
// Sent after the child's last flush and the unflushed writes that follow it.
constexpr std::int64_t kQuietMarker = -1;

void Send(int fd, std::int64_t value) {
  if (::write(fd, &value, sizeof value) != sizeof value) ::_exit(4);
}

// Runs in the forked child: writes steps forever, flushing every
// kWritesPerFlush writes and reporting each flushed step. After `flushLimit`
// flushes (when >= 0) it stops flushing, writes on and sends kQuietMarker.
[[noreturn]] void WriteUntilKilled(const fs::path& folder, int fd, int flushLimit) {
  PrefStore store(folder);
  std::int64_t step = store.GetInt("Step");
  for (int i = 0; i < kRing; ++i)
    store.SetString("ShelfName" + std::to_string(i), "Lemon crate " + std::to_string(i));
  int flushes = 0;
  while (true) {
    ++step;
    store.SetInt("Step", step);
    store.SetInt("CounterDataJuice" + std::to_string(step % kRing) + "Beach", step);
    store.SetFloat("Progress" + std::to_string(step % kRing), static_cast<double>(step) / 7);
    if (step % kWritesPerFlush != 0) continue;
    if (flushLimit < 0 || flushes < flushLimit) {
      if (!store.Flush()) ::_exit(3);
      ++flushes;
      Send(fd, step);
    } else if (flushes == flushLimit) {
      ++flushes;
      Send(fd, kQuietMarker);
    }
  }
}

struct Child {
  pid_t pid = -1;
  int fd = -1;  // reading end of the child's reports
};

Child StartWriter(const fs::path& folder, int flushLimit) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    WriteUntilKilled(folder, fds[1], flushLimit);
  }
  ::close(fds[1]);
  return {pid, fds[0]};
}

bool ReadReport(int fd, std::int64_t& value) { return ::read(fd, &value, sizeof value) == sizeof value; }

// Kills the child and returns the last step it reported as flushed.
std::int64_t Kill(const Child& child, std::int64_t lastReport) {
  ::kill(child.pid, SIGKILL);
  int status = 0;
  ::waitpid(child.pid, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status)) << "the writer exited by itself with " << WEXITSTATUS(status);
  for (std::int64_t value; ReadReport(child.fd, value);) {
    if (value != kQuietMarker) lastReport = value;
  }
  ::close(child.fd);
  return lastReport;
}

// The store is one whole snapshot at some step no older than `acknowledged`.
void ExpectSnapshotAtLeast(const fs::path& folder, std::int64_t acknowledged, bool exact) {
  PrefStore store(folder);
  const std::int64_t step = store.GetInt("Step");
  if (exact) {
    EXPECT_EQ(step, acknowledged);
  } else {
    EXPECT_GE(step, acknowledged);
  }
  for (std::int64_t s = std::max<std::int64_t>(1, step - kRing + 1); s <= step; ++s) {
    ASSERT_EQ(store.GetInt("CounterDataJuice" + std::to_string(s % kRing) + "Beach"), s)
        << "at step " << step;
    ASSERT_EQ(store.GetFloat("Progress" + std::to_string(s % kRing)), static_cast<double>(s) / 7);
  }
  if (step > 0) {
    EXPECT_EQ(store.GetString("ShelfName" + std::to_string(kRing - 1)), "Lemon crate 299");
  }
}

TEST_F(PrefStoreCrashTest, KilledAtRandomMomentsKeepsEveryAcknowledgedFlush) {
  // Fixed seed: the same delays each run. The checks hold for any moment of
  // the kill, so the scheduler's timing cannot make the test fail.
  constexpr int kRounds = 40;
  constexpr int kMaxDelayMicros = 40000;
  std::mt19937 random(7);
  std::int64_t acknowledged = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const Child child = StartWriter(folder, -1);
    ASSERT_GT(child.pid, 0);
    std::int64_t first = 0;
    ASSERT_TRUE(ReadReport(child.fd, first)) << "the writer died before its first flush";
    std::this_thread::sleep_for(std::chrono::microseconds(random() % kMaxDelayMicros));
    acknowledged = Kill(child, first);
    // Each round continues from what the last one left, crash after crash.
    ExpectSnapshotAtLeast(folder, acknowledged, false);
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(PrefStoreCrashTest, KilledAfterAKnownFlushHoldsExactlyThatFlush) {
  constexpr int kFlushes = 5;
  const Child child = StartWriter(folder, kFlushes);
  ASSERT_GT(child.pid, 0);
  std::int64_t report = 0, lastFlushed = 0;
  while (ReadReport(child.fd, report) && report != kQuietMarker) lastFlushed = report;
  ASSERT_EQ(report, kQuietMarker) << "the writer died early";
  EXPECT_EQ(lastFlushed, kFlushes * kWritesPerFlush);
  Kill(child, lastFlushed);
  ExpectSnapshotAtLeast(folder, lastFlushed, true);
  EXPECT_EQ(PrefStore(folder).loadProblem(), "");
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace freshstand
