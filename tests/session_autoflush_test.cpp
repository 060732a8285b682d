// The session's periodic flush of the store goes by the real clock: a headless
// run simulating hours in seconds writes the file no more often than play would.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "map_runtime_scenes.hpp"
#include "sim/game_session.hpp"
#include "temp_folder.hpp"

namespace freshstand {
namespace {

class SessionAutoFlushTest : public ::testing::Test {
 protected:
  SessionAutoFlushTest() {
    SessionConfig config;
    config.dataDir = data.path();
    config.mapsDir = FRESHSTAND_MAPS_DIR;
    config.realClock = [this] { return wallSeconds; };
    std::string error;
    session = GameSession::Open(config, error);
    EXPECT_TRUE(session) << error;
    if (session) {
      EXPECT_TRUE(session->Start(std::string(FRESHSTAND_MAPS_DIR) + "/practice.json", error)) << error;
    }
  }
  ~SessionAutoFlushTest() override { session.reset(); }
  // The stored value as the file on disk has it (a fresh store reads it).
  bool OnDisk(const char* key) const { return PrefStore(data.path()).HasKey(key); }

  testing::TempFolder data{"autoflush"};
  double wallSeconds = 100.0;
  std::unique_ptr<GameSession> session;
};

TEST_F(SessionAutoFlushTest, UnsavedWritesReachTheFileAfterSecondsOfRealTimeNotOfGameTime) {
  ASSERT_TRUE(session);
  session->store().SetInt("Probe", 1);

  session->RunFor(10 * PrefStore::kAutoFlushSeconds);  // game time races ahead, the wall clock stands
  EXPECT_TRUE(session->store().dirty());
  EXPECT_FALSE(OnDisk("Probe"));

  wallSeconds += PrefStore::kAutoFlushSeconds * 0.9;
  session->Frame(1.0 / 60.0);
  EXPECT_TRUE(session->store().dirty()) << "flushed before its time";

  wallSeconds += PrefStore::kAutoFlushSeconds * 0.2;
  session->Frame(1.0 / 60.0);
  EXPECT_FALSE(session->store().dirty());
  EXPECT_TRUE(OnDisk("Probe"));
}

TEST_F(SessionAutoFlushTest, PauseAndQuitStillFlushAtOnce) {
  ASSERT_TRUE(session);
  session->store().SetInt("Paused", 1);
  session->Pause(true);
  EXPECT_TRUE(OnDisk("Paused"));
  session->Pause(false);
  session->store().SetInt("Quit", 1);
  session->Quit();
  EXPECT_TRUE(OnDisk("Quit"));
}

}  // namespace
}  // namespace freshstand
