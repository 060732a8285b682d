// The sound manager: sounds by name gated by the stored switches, restarts
// and single plays, the mixer's decibels from the settings, group routing,
// sounds from map data, and sounds added at run time.
#include "core/sound/sound_manager.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/global_data.hpp"
#include "core/sound/sound_extensions.hpp"
#include "core/sound/sound_types.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/maps/map_loader.hpp"
#include "services_rig.hpp"

namespace freshstand {
namespace {

using testing::LogCapture;
using testing::ServicesRig;

// A map's sound manager with every built-in sound, awake, started and past its first physics step.
SoundManager& BuiltInManager(World& world, SoundSettings settings = SoundSettings::BuiltIn()) {
  // Settings are assigned while the batch is open, so the manager has its whole sound list by the
  // time EndBatch lets it wake and build its sources.
  world.BeginBatch();
  SoundManager& manager = world.CreateEntity("Sounds").AddComponent<SoundManager>();
  manager.Settings = std::move(settings);
  world.EndBatch();
  world.Frame(Time::kFixedDeltaTime);  // started, volumes applied
  return manager;
}

// The sound switch gates both effects and interface sounds, while the music switch gates the tune
// alone. With sound=0 and music=1, "ButtonClick" stays silent and "BG" plays; with the two
// swapped, "BG" is silent and "CashCollect" plays.
TEST(SoundManager, TheStoredSwitchesDecideWhatPlays) {
  struct Case {
    int sound;
    int music;
    const char* name;
    bool plays;
  };
  const std::vector<Case> cases = {
      {1, 1, "Pick", true},         {0, 1, "Pick", false},       {0, 1, "ButtonClick", false},
      {0, 1, "BG", true},           {1, 0, "BG", false},         {1, 0, "CashCollect", true},
      {0, 0, "Unlock Item", false}, {1, 0, "Unlock Item", true},
  };
  for (const Case& c : cases) {
    // A rig per case keeps switches and playing sources from leaking into the next one. It has to
    // exist before the GlobalData setters, which are not told which store to write to.
    ServicesRig rig;
    GlobalData::SetSound(c.sound);
    GlobalData::SetMusic(c.music);
    SoundManager& manager = BuiltInManager(rig.world);
    manager.Play(c.name);
    EXPECT_EQ(manager.IsPlaying(c.name), c.plays) << c.name << " sound=" << c.sound << " music=" << c.music;
    // Without this stop, a sound left over from Play would satisfy the IsPlaying check below even
    // if PlayOnce did nothing.
    manager.Stop(c.name);
    manager.PlayOnce(c.name);
    EXPECT_EQ(manager.IsPlaying(c.name), c.plays) << "PlayOnce " << c.name;
  }
}

TEST(SoundManager, PlayRestartsAnEffectButNotTheMusicAndPlayOnceNeverRestarts) {
  ServicesRig rig;
  GlobalData::SetSound(1);
  GlobalData::SetMusic(1);
  SoundManager& manager = BuiltInManager(rig.world);
  AudioSource& cash = *manager.SourceOf("CashCollect");
  manager.Play("CashCollect");
  rig.world.Frame(0.05);
  const std::uint64_t firstPlay = cash.playId();
  // The clip has to be under way here, since a position of 0 after the next Play proves a restart
  // only if it was above 0 before.
  ASSERT_GT(cash.time(), 0.0);
  manager.Play("CashCollect");
  EXPECT_EQ(cash.time(), 0.0);
  EXPECT_NE(cash.playId(), firstPlay);

  rig.world.Frame(0.05);
  // No frame runs between this reading and the next, so the two can be compared exactly; a restart
  // would put the position back to 0.
  const double into = cash.time();
  manager.PlayOnce("CashCollect");
  EXPECT_EQ(cash.time(), into);

  AudioSource& music = *manager.SourceOf("BG");
  manager.Play("BG");
  rig.world.Frame(0.05);
  const double musicInto = music.time();
  manager.Play("BG");  // the tune carries on
  EXPECT_EQ(music.time(), musicInto);
  EXPECT_TRUE(music.loop);
}

// The overload taking a position skips the gate: with both switches at 0, an effect and the music
// still start. It also moves the sound's own source entity to the given point, which is where the
// test reads the position back.
TEST(SoundManager, PlayAtAPositionIgnoresTheSwitches) {
  ServicesRig rig;
  GlobalData::SetSound(0);
  GlobalData::SetMusic(0);
  SoundManager& manager = BuiltInManager(rig.world);
  manager.Play("Pick", glm::vec3(3, 0, 2));
  ASSERT_TRUE(manager.IsPlaying("Pick"));
  const glm::vec3 at = manager.SourceOf("Pick")->entity().transform().position();
  EXPECT_FLOAT_EQ(at.x, 3.f);
  EXPECT_FLOAT_EQ(at.z, 2.f);
  manager.Play("BG", glm::vec3(0));
  EXPECT_TRUE(manager.IsPlaying("BG"));
}

TEST(SoundManager, AMissingNameWarnsAndDoesNothingElse) {
  ServicesRig rig;
  GlobalData::SetSound(1);
  SoundManager& manager = BuiltInManager(rig.world);
  LogCapture log;
  manager.Play("Whistle");
  manager.PlayOnce("Whistle");
  manager.Stop("Whistle");
  manager.Unregister("Whistle");
  // Four calls give three warnings, so one of them passes over an unknown name in silence. The
  // line total rules out other messages, and the unchanged sound count shows that nothing was
  // added or removed.
  EXPECT_EQ(log.Count("Sound: Whistle not found!"), 3);
  EXPECT_EQ(log.lines.size(), 3u);
  EXPECT_EQ(manager.Settings.Count(), SoundSettings::BuiltIn().Count());
}

// Volume maps in a straight line onto −80 to 0 dB, as 80 × volume − 80: 0.5 gives −40, 0.25 gives
// −60, 0.75 gives −20 and 0 gives −80. A logarithmic curve would put 0.5 at about −6 dB instead.
TEST(SoundManager, TheSettingsVolumesBecomeMixerDecibelsAfterThePhysicsStep) {
  struct Case {
    float master, sfx, ui, music;
    float dbMaster, dbSfx, dbUi, dbMusic;
  };
  // −1 leaves a parameter where it was; the music starts at −12 dB in every case.
  const std::vector<Case> cases = {
      {1, 1, 1, 1, 0, 0, 0, 0},
      {0.5f, 0, 0.25f, -1, -40, -80, -60, -12},
      {-1, 0.75f, 1, 0, -12, -20, 0, -80},
  };
  for (const Case& c : cases) {
    ServicesRig rig;
    AudioMixer& mixer = AudioSystem::Of(rig.world).mixer();
    // None of the volumes in the table maps to −12 dB (that would take 0.85), so a −12 read
    // afterwards means the parameter was left alone.
    for (const char* p : {"volume", "sfx", "ui", "music"}) mixer.SetFloat(p, -12.f);
    SoundSettings settings = SoundSettings::BuiltIn();
    settings.masterVolume = c.master;
    settings.sfxVolume = c.sfx;
    settings.uiVolume = c.ui;
    settings.musicVolume = c.music;
    rig.world.BeginBatch();
    // BuiltInManager does not fit here because it runs the physics step itself, and the next check
    // needs the moment before it.
    rig.world.CreateEntity("Sounds").AddComponent<SoundManager>().Settings = settings;
    rig.world.EndBatch();
    EXPECT_EQ(mixer.GetFloat("sfx"), -12.f) << "not before the physics step";
    rig.world.Frame(Time::kFixedDeltaTime);
    EXPECT_EQ(mixer.GetFloat("volume"), c.dbMaster);
    EXPECT_EQ(mixer.GetFloat("sfx"), c.dbSfx);
    EXPECT_EQ(mixer.GetFloat("ui"), c.dbUi);
    EXPECT_EQ(mixer.GetFloat("music"), c.dbMusic);
  }
}

// A master volume of 0.75 gives −20 dB; muting drops it to the −80 floor and unmuting brings −20
// back. Both calls reach the mixer at once, with no frame in between.
TEST(SoundManager, MuteSilencesTheMasterAndUnmuteRestoresItsVolume) {
  ServicesRig rig;
  SoundSettings settings = SoundSettings::BuiltIn();
  settings.masterVolume = 0.75f;
  SoundManager& manager = BuiltInManager(rig.world, settings);
  AudioMixer& mixer = AudioSystem::Of(rig.world).mixer();
  EXPECT_EQ(mixer.GetFloat("volume"), -20.f);
  manager.SetMute(true);
  EXPECT_TRUE(manager.Settings.isMute());
  EXPECT_EQ(mixer.GetFloat("volume"), -80.f);
  // At the floor the gain is expected to be exactly 0, not the 0.0001 that −80 dB converts to, so
  // effects under a muted master are fully silent.
  EXPECT_EQ(mixer.GroupGain("SFX"), 0.f);
  manager.SetMute(false);
  EXPECT_EQ(mixer.GetFloat("volume"), -20.f);
}

TEST(SoundManager, EachSoundGetsAChildSourceRoutedToItsGroup) {
  ServicesRig rig;
  SoundManager& manager = BuiltInManager(rig.world);
  struct Case {
    const char* name;
    SoundType type;
    const char* group;
  };
  for (const Case& c :
       {Case{"BG", SoundType::Music, "Master/Music"}, Case{"ButtonClick", SoundType::UI, "Master/UI"},
        Case{"Pick", SoundType::SFX, "Master/SFX"}}) {
    AudioSource* source = manager.SourceOf(c.name);
    ASSERT_NE(source, nullptr) << c.name;
    EXPECT_EQ(source->entity().name(), c.name);
    EXPECT_EQ(source->entity().parent(), &manager.entity());
    EXPECT_EQ(source->clip, c.name);
    EXPECT_EQ(source->outputGroup, c.group);
    EXPECT_EQ(manager.SourceOutputAudioMixerGroup(c.type), c.group);
  }
  EXPECT_FALSE(manager.IsPlaying("BG"));  // nothing plays at start unless asked to
}

// A map that configures its sounds: types, clips, a random pick, play at start, volumes.
constexpr const char* kSoundMap = R"({
  "format": "freshstand-map", "version": 1, "name": "SoundMap",
  "entities": [ { "name": "Audio", "components": { "SoundManager": { "Settings": {
    "masterVolume": 0.5, "sfxVolume": 0.25, "uiVolume": -1, "musicVolume": 1,
    "Sounds": [
      { "name": "BG", "type": "Music", "audioClip": "BG", "loop": true, "volume": 0.5 },
      { "name": "Horn", "type": "SFX", "playRandomClip": true, "audioClips": ["DroneHorn", "TrafficSound"] },
      { "name": "Chime", "type": "UI", "audioClip": "UnlockItem", "playOnAwake": true, "pitch": 1.5 },
      { "name": "Loud", "audioClip": "Pick", "volume": 2.5 } ] } } } } ]
})";

TEST(SoundManager, SoundsAndVolumesComeFromMapData) {
  TypeRegistry types;
  RegisterSoundTypes(types);
  ServicesRig rig;
  LogCapture log;
  const LoadResult loaded = LoadMapFromString(kSoundMap, "sound.json", rig.world, types);
  ASSERT_TRUE(loaded) << loaded.error;
  SoundManager* manager = rig.world.FindComponent<SoundManager>();
  ASSERT_NE(manager, nullptr);
  ASSERT_EQ(manager->Settings.Count(), 4);
  EXPECT_TRUE(manager->SourceOf("BG")->loop);
  EXPECT_FLOAT_EQ(manager->SourceOf("BG")->volume, 0.5f);
  // The pick between the two clips is random, so either is accepted; what matters is that the
  // source already holds one of them after loading.
  const std::string horn = manager->SourceOf("Horn")->clip;
  EXPECT_TRUE(horn == "DroneHorn" || horn == "TrafficSound") << horn;
  EXPECT_TRUE(manager->IsPlaying("Chime"));  // at once, whatever the switches
  EXPECT_FLOAT_EQ(manager->SourceOf("Chime")->pitch, 1.5f);
  EXPECT_EQ(manager->SourceOf("Chime")->outputGroup, "Master/UI");
  // 2.5 lies above the range and is brought down to 1. The warning names the sound by its
  // zero-based place in the list, here 3.
  EXPECT_FLOAT_EQ(manager->SourceOf("Loud")->volume, 1.f);
  EXPECT_EQ(log.Count("Sounds[3] \"Loud\": volume 2.5"), 1) << "a volume out of range is named once";

  // In this step 0.5 becomes −40 dB and 0.25 becomes −60 dB. The uiVolume of −1 leaves its
  // parameter at the 0 dB it already had.
  rig.world.Frame(Time::kFixedDeltaTime);
  const AudioMixer& mixer = AudioSystem::Of(rig.world).mixer();
  EXPECT_EQ(mixer.GetFloat("volume"), -40.f);
  EXPECT_EQ(mixer.GetFloat("sfx"), -60.f);
  EXPECT_EQ(mixer.GetFloat("ui"), 0.f);
}

// An unknown type such as "Voice" fails the whole load. The error gives the file, the entity and
// the path down to the bad field, and the world is left without a SoundManager rather than with a
// half-configured one.
TEST(SoundManager, ABadSoundInMapDataIsOneLineAndBuildsNothing) {
  TypeRegistry types;
  RegisterSoundTypes(types);
  ServicesRig rig;
  const std::string text = R"({ "format": "freshstand-map", "version": 1, "name": "M", "entities": [
    { "name": "Audio", "components": { "SoundManager": { "Settings": { "Sounds": [ { "name": "BG", "type": "Voice" } ] } } } } ] })";
  const LoadResult loaded = LoadMapFromString(text, "sound.json", rig.world, types);
  ASSERT_FALSE(loaded);
  EXPECT_EQ(loaded.error.find('\n'), std::string::npos);
  EXPECT_NE(loaded.error.find("sound.json: Audio: SoundManager.Settings.Sounds[0].type"), std::string::npos)
      << loaded.error;
  EXPECT_NE(loaded.error.find("Voice"), std::string::npos);
  EXPECT_EQ(rig.world.FindComponent<SoundManager>(), nullptr);
}

TEST(SoundManager, SoundsAddedAndRemovedAtRunTime) {
  ServicesRig rig;
  GlobalData::SetSound(1);
  // Starting from an empty list makes the positions predictable: "Ding" takes 0 and "Traffic" 1,
  // then removing "Ding" moves "Traffic" to 0.
  SoundManager& manager = BuiltInManager(rig.world, SoundSettings{});
  Sound ding;
  ding.name = "Ding";
  ding.type = SoundType::UI;
  ding.audioClip = "ButtonClick";
  manager.Register(ding);
  manager.Play("Ding");
  EXPECT_TRUE(manager.IsPlaying("Ding"));
  EXPECT_EQ(manager.SourceOf("Ding")->outputGroup, "Master/UI");

  // An existing source becomes a sound with its clip, start flag and loop, at volume 1.
  AudioSource& speaker = rig.world.CreateEntity("Speaker").AddComponent<AudioSource>();
  speaker.clip = "TrafficSound";
  speaker.loop = true;
  speaker.volume = 0.3f;
  manager.Register("Traffic", speaker, SoundType::SFX);
  const Sound* traffic = manager.Settings.Find("Traffic");
  ASSERT_NE(traffic, nullptr);
  EXPECT_EQ(traffic->audioClip, "TrafficSound");
  EXPECT_TRUE(traffic->loop);
  EXPECT_FLOAT_EQ(traffic->volume(), 1.f);
  // Registering reroutes the caller's own source, and the Play that follows starts that same
  // source instead of a separate one.
  EXPECT_EQ(speaker.outputGroup, "Master/SFX");
  manager.Play("Traffic");
  EXPECT_TRUE(speaker.isPlaying());

  manager.Unregister("Ding");
  EXPECT_FALSE(manager.Settings.Contains("Ding"));
  EXPECT_EQ(manager.Settings.IndexOf("Traffic"), 0);
}

// The lookup is per world, and a manager is made only where the world has none. Both rigs stay
// alive to the end, so the last check shows that the second world's manager did not replace the
// first one's.
TEST(SoundManager, InstanceGivesTheMapsOneOrMakesOneWithEverySound) {
  ServicesRig rig;
  SoundManager& made = SoundManager::Instance(rig.world);
  EXPECT_EQ(made.entity().name(), "SoundManager");
  EXPECT_EQ(made.Settings.Count(), SoundSettings::BuiltIn().Count());
  EXPECT_NE(made.SourceOf("Unlock Item"), nullptr);
  EXPECT_EQ(&SoundManager::Instance(rig.world), &made);

  ServicesRig other;  // a second world finds its own
  SoundManager& mapOne = BuiltInManager(other.world);
  EXPECT_EQ(&SoundManager::Instance(other.world), &mapOne);
  EXPECT_EQ(&SoundManager::Instance(rig.world), &made);
}

TEST(SoundExtensions, AOneShotRemovesItsSourceWhenTheClipEnds) {
  ServicesRig rig;
  Entity& parent = rig.world.CreateEntity("Stand");
  AudioSource& shot = SoundExtensions::PlayOnShot(parent, "Trash", SoundType::SFX);
  EXPECT_TRUE(shot.isPlaying());
  EXPECT_EQ(shot.outputGroup, "Master/SFX");
  // The length is read now because the source is destroyed during the run below, after which the
  // reference must not be used.
  const double length = shot.clipLength();
  ASSERT_GT(length, 0.0);
  // The handle turns false once its entity is destroyed, so the wait can test for that without
  // touching the dead source. The limit of one second past the clip's length makes a source that
  // stays behind fail the test.
  Handle<Entity> holder(&shot.entity());
  ASSERT_TRUE(rig.world.RunUntil([&] { return !holder; }, length + 1.0));
  EXPECT_GE(rig.world.time().unscaledTime, length);

  AudioSource& a = SoundExtensions::PlayClipAt(parent, "Pick");
  AudioSource& b = SoundExtensions::PlayClipAt(parent, "Pick");
  EXPECT_NE(&a, &b);  // a fresh source each time
  rig.Frames(120);
  EXPECT_EQ(parent.children().size(), 2u);  // those stay
}

}  // namespace
}  // namespace freshstand
