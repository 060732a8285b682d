// Audio without a device: the mixer's decibel parameters and group gains,
// sources that play, loop, stop and restart on the world's real-time clock,
// and the built-in clips the game asks for by name.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "platform/audio/audio_source.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/audio/clip_synth.hpp"
#include "platform/log/log.hpp"
#include "platform/world/world.hpp"

namespace freshstand {
namespace {

// The expected values lie on a straight line, 80 times the setting minus 80: 0.75 gives -20 and
// 0.25 gives -60. A setting of -1 gives no value at all, which is different from 0 dB.
TEST(AudioMixer, SettingsBecomeDecibelsAndMinusOneLeavesTheParameter) {
  struct Case {
    float value;
    std::optional<float> decibels;
  };
  const std::vector<Case> cases = {
      {1.f, 0.f}, {0.f, -80.f}, {0.5f, -40.f}, {0.25f, -60.f}, {-1.f, std::nullopt}};
  for (const Case& c : cases) {
    EXPECT_EQ(MixerDecibels(c.value), c.decibels) << c.value;
  }
  // The way the sound manager applies its four volumes.
  AudioMixer mixer;
  // Starts music at a value other than the default, so that the skipped write can be told from a
  // reset to 0.
  ASSERT_TRUE(mixer.SetFloat("music", -12.f));
  for (const auto& [parameter, value] : {std::pair{"volume", 0.75f}, {"sfx", 0.5f}, {"music", -1.f}}) {
    if (const auto db = MixerDecibels(value)) mixer.SetFloat(parameter, *db);
  }
  EXPECT_EQ(mixer.GetFloat("volume"), -20.f);
  EXPECT_EQ(mixer.GetFloat("sfx"), -40.f);
  EXPECT_EQ(mixer.GetFloat("music"), -12.f);  // left alone
  // Nothing wrote ui, so this is the parameter's starting level.
  EXPECT_EQ(mixer.GetFloat("ui"), 0.f);
}

// Parameter names are lower case and group names are not, and a group search answers with the full
// path below Master. An unknown parameter reads as no value and an unknown group as an empty list.
TEST(AudioMixer, GroupsAndParameters) {
  AudioMixer mixer;
  EXPECT_FALSE(mixer.SetFloat("Volume", 0.f));  // names are exact
  EXPECT_EQ(mixer.GetFloat("bass"), std::nullopt);
  EXPECT_EQ(mixer.FindMatchingGroups("SFX"), std::vector<std::string>{"Master/SFX"});
  EXPECT_EQ(mixer.FindMatchingGroups("Music"), std::vector<std::string>{"Master/Music"});
  EXPECT_TRUE(mixer.FindMatchingGroups("Voice").empty());

  mixer.SetFloat("sfx", -80.f);
  mixer.SetFloat("volume", -6.f);
  EXPECT_EQ(mixer.GroupGain("SFX"), 0.f);                // −80 dB is silence
  // Gain is 10 to the power of dB / 20, so -6 dB gives about 0.501. An empty group name yields the
  // master's gain alone.
  EXPECT_NEAR(mixer.GroupGain("Music"), 0.501f, 1e-3f);  // the master's −6 dB reaches every group
  EXPECT_NEAR(mixer.GroupGain(""), 0.501f, 1e-3f);
  // A value above the limit is accepted but stored as the limit.
  mixer.SetFloat("ui", 200.f);
  EXPECT_EQ(mixer.GetFloat("ui"), AudioMixer::kLoudestDecibels);
}

// A world with a one-second test clip and a source on it.
class AudioSourceTest : public ::testing::Test {
 protected:
  // 1000 samples at 1000 per second make exactly one second, so positions in the tests can be read
  // as fractions of the clip. The samples are all zero because only timing is tested. The frame of
  // length 0 starts the source without moving its clock.
  AudioSourceTest() {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "Beep";
    clip->sampleRate = 1000;
    clip->samples.assign(1000, 0.f);
    AudioSystem::Of(world).clips().Add(clip);
    source = &world.CreateEntity("Speaker").AddComponent<AudioSource>();
    source->clip = "Beep";
    world.Frame(0);  // started
  }
  void Run(double seconds) {
    // Advances in frames of 0.05 s. Rounding keeps a quotient such as 10.999 from losing a frame;
    // a time that is no multiple of 0.05 is rounded, so 0.12 runs two frames.
    for (int i = 0; i < static_cast<int>(std::lround(seconds / 0.05)); ++i) world.Frame(0.05);
  }
  World world;
  AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PlaysToTheEndOfItsClip) {
  EXPECT_FALSE(source->isPlaying());
  EXPECT_DOUBLE_EQ(source->clipLength(), 1.0);
  source->Play();
  Run(0.5);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.5, 1e-9);
  // Together with the first half second this makes 1.05 s, one frame past the end of the clip.
  Run(0.55);
  EXPECT_FALSE(source->isPlaying());
}

// At pitch 2 the position moves twice as fast: 0.3 s reaches 0.6, and another 0.25 s would reach
// 1.1, past the end.
TEST_F(AudioSourceTest, RealTimeAndPitchDriveIt) {
  world.time().timeScale = 0;  // a paused game still plays its sounds
  source->pitch = 2;
  source->Play();
  Run(0.3);
  EXPECT_NEAR(source->time(), 0.6, 1e-9);
  Run(0.25);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, LoopsUntilStopped) {
  source->loop = true;
  source->Play();
  // Two full passes and a quarter of the third, so the position wraps to 0.25.
  Run(2.25);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.25, 1e-6);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  // Frames after a stop must not move the position, which stays at the start.
  Run(0.1);
  EXPECT_EQ(source->time(), 0);
}

TEST_F(AudioSourceTest, PlayRestartsButPlayIfNotPlayingDoesNot) {
  source->Play();
  Run(0.4);
  // The id tells one start from the next: it stays the same when PlayIfNotPlaying finds the source
  // busy and changes when Play starts it over.
  const auto id = source->playId();
  source->PlayIfNotPlaying();
  EXPECT_NEAR(source->time(), 0.4, 1e-9);
  EXPECT_EQ(source->playId(), id);
  source->Play();
  EXPECT_EQ(source->time(), 0);
  EXPECT_NE(source->playId(), id);  // the output hears a restart
  Run(1.1);
  source->PlayIfNotPlaying();  // finished, so it plays again
  EXPECT_TRUE(source->isPlaying());
}

// No frame runs between the calls, so stopping and starting must happen within SetActive itself.
// The sound begins again at 0 and does not resume.
TEST_F(AudioSourceTest, DisablingStopsAndPlayOnAwakeStartsAgain) {
  source->playOnAwake = true;
  source->Play();
  source->entity().SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  source->entity().SetActive(true);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->time(), 0);
}

TEST_F(AudioSourceTest, AnUnknownClipWarnsAndPlaysNothing) {
  std::vector<std::string> lines;
  Log::SetEnabled(true);
  Log::SetSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
  source->clip = "Nope";
  source->Play();
  // The sink holds a reference to the local list, so it has to be removed before the test returns.
  // The log is shared by the whole process, which is why it is switched off again as well.
  Log::SetSink({});
  Log::SetEnabled(false);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->clipLength(), 0);
  // Exactly one warning is expected, naming both the entity and the clip so that the faulty source
  // can be found.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Speaker"), std::string::npos);
  EXPECT_NE(lines[0].find("\"Nope\""), std::string::npos);
}

TEST(AudioClips, EveryNameTheGameAsksForIsBuiltIn) {
  const ClipLibrary& clips = BuiltInClips();
  // UnlockItem and Unlock Item are separate names and both must be found.
  for (const char* name : {"Pick", "CashCollect", "CashInvest", "UnlockItem", "Unlock Item", "Trash",
                           "ButtonClick", "TrafficSound", "DroneHorn", "BG"}) {
    const auto clip = clips.Find(name);
    ASSERT_TRUE(clip) << name;
    EXPECT_GT(clip->length(), 0.03) << name;
    float peak = 0;
    for (float s : clip->samples) {
      // Checked before the maximum is taken, because std::max would keep the old peak when
      // compared with a NaN and hide it.
      ASSERT_TRUE(std::isfinite(s)) << name;
      peak = std::max(peak, std::abs(s));
    }
    EXPECT_GT(peak, 0.1f) << name << " is silent";
    EXPECT_LE(peak, 1.f) << name << " clips";
  }
  // The tune is a loop of a few bars; effects are short.
  EXPECT_GT(clips.Find("BG")->length(), 8.0);
  EXPECT_LT(clips.Find("Pick")->length(), 0.5);
}

}  // namespace
}  // namespace freshstand
