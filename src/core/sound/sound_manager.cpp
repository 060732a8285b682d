/*
 * Builds one live audio source per configured sound and then drives those sources by name. Awake
 * registers the manager, settles the mixer, makes the sources and leaves the mixer levels to a
 * routine that waits for a fixed step. Later calls look the name up in Settings and follow the
 * handle that MakeSource or Register stored in the entry. That handle can be empty, so each call
 * checks the source before using it.
 */
#include "core/sound/sound_manager.hpp"

#include <utility>

#include "core/global_data.hpp"
#include "platform/log/log.hpp"
#include "platform/world/entity.hpp"
#include "platform/world/world.hpp"

namespace freshstand {

namespace {

// The mixer's exposed parameters for the four settings volumes.
constexpr std::string_view kMasterParameter = "volume";
constexpr std::string_view kSfxParameter = "sfx";
constexpr std::string_view kUiParameter = "ui";
constexpr std::string_view kMusicParameter = "music";

bool IsMusic(std::string_view name) { return name == SoundManager::kMusicName; }

// The stored switch that governs a sound.
bool SwitchOn(std::string_view name) {
  // The stored number must be exactly 1; any other value counts as off.
  return (IsMusic(name) ? GlobalData::Music() : GlobalData::Sound()) == 1;
}

// A setting without a decibel value writes nothing, so the parameter keeps its present level. A
// setting of 0.5 becomes 0.5 × 80 − 80 = −40 dB.
void SetParameter(AudioMixer& mixer, std::string_view parameter, float value) {
  if (const std::optional<float> decibels = MixerDecibels(value)) mixer.SetFloat(parameter, *decibels);
}

}  // namespace

std::optional<std::string> MixerGroupOf(const AudioMixer* mixer, SoundType type) {
  if (!mixer) return std::nullopt;
  const char* subPath = type == SoundType::UI ? "UI" : type == SoundType::Music ? "Music" : "SFX";
  const std::vector<std::string> groups = mixer->FindMatchingGroups(subPath);
  if (groups.empty()) return std::nullopt;
  return groups.front();
}

// The registered manager is used only if it belongs to this world. Otherwise the slot is pointed
// at the manager found or made here, so a later call for the same world returns at the first test.
SoundManager& SoundManager::Instance(World& world) {
  if (SoundManager* registered = instance.get(); registered && &registered->world() == &world)
    return *registered;
  if (SoundManager* found = world.FindComponent<SoundManager>()) {
    instance = found;
    return *found;
  }
  // None in the map: one with every sound the game asks for, woken with its list in place.
  world.BeginBatch();
  Entity& holder = world.CreateEntity("SoundManager");
  SoundManager& made = holder.AddComponent<SoundManager>();
  made.Settings = SoundSettings::BuiltIn();
  world.EndBatch();
  instance = &made;
  return made;
}

void SoundManager::Awake() {
  if (SoundManager* registered = instance.get(); !registered || &registered->world() != &world())
    instance = this;
  // Must come before the loop: MakeSource asks this mixer for each sound's group, and without a
  // mixer no group is found.
  if (!Settings.audioMixer) Settings.audioMixer = &AudioSystem::Of(world());
  for (std::size_t i = 0; i < Settings.Sounds.size(); ++i)
    MakeSource(Settings.Sounds[i], static_cast<int>(i));
  StartRoutine(ApplyVolumesAfterPhysicsStep());
}

Routine SoundManager::ApplyVolumesAfterPhysicsStep() {
  co_await WaitForFixedStep{};
  ApplyVolumes();
}

void SoundManager::MakeSource(Sound& sound, int index) {
  const std::string where =
      "SoundManager " + entity().Path() + ": Sounds[" + std::to_string(index) + "] \"" + sound.name + "\": ";
  // Compares the stored number with what the accessor returns. A difference is only logged; the
  // source below gets the accessor's value, and the stored one stays unchanged.
  if (sound.m_volume != sound.volume()) {
    Log::Warning(where + "volume " + std::to_string(sound.m_volume) + " is outside 0..1; using " +
                 std::to_string(sound.volume()));
  }
  if (sound.m_pitch != sound.pitch()) {
    Log::Warning(where + "pitch " + std::to_string(sound.m_pitch) + " is outside 0.1..3; using " +
                 std::to_string(sound.pitch()));
  }
  std::string clip = sound.audioClip;
  // The random pick happens once, when the source is made, so repeated plays use the same clip. An
  // empty clip list falls back to audioClip.
  if (sound.playRandomClip && !sound.audioClips.empty()) {
    clip = sound.audioClips[static_cast<std::size_t>(
        world().random().Range(0, static_cast<int>(sound.audioClips.size())))];
  }
  if (!AudioSystem::Of(world()).clips().Find(clip)) {
    Log::Warning(where + "no clip named \"" + clip + "\"; it will stay silent");
  }

  // Each sound gets a child entity of its own, so the positioned Play can move one source without
  // moving the others.
  Entity& holder = world().CreateEntity(sound.name, &entity());
  AudioSource& source = holder.AddComponent<AudioSource>();
  source.clip = std::move(clip);
  source.volume = sound.volume();
  source.pitch = sound.pitch();
  source.loop = sound.loop;
  source.outputGroup = SourceOutputAudioMixerGroup(sound.type).value_or("");
  sound.source = &source;
  if (sound.playOnAwake) source.Play();
}

void SoundManager::ApplyVolumes() {
  AudioMixer* mixer = Settings.mixer();
  if (!mixer) return;
  SetParameter(*mixer, kMasterParameter, Settings.masterVolume);
  SetParameter(*mixer, kSfxParameter, Settings.sfxVolume);
  SetParameter(*mixer, kUiParameter, Settings.uiVolume);
  SetParameter(*mixer, kMusicParameter, Settings.musicVolume);
  // Must follow the master write above, which it overrides. The other three levels are written
  // even while muted, so unmuting has to restore only the master.
  if (Settings.isMute()) mixer->SetFloat(kMasterParameter, AudioMixer::kSilentDecibels);
}

void SoundManager::SetMute(bool value) {
  Settings.SetMute(value);
  AudioMixer* mixer = Settings.mixer();
  if (!mixer) return;
  if (value) {
    mixer->SetFloat(kMasterParameter, AudioMixer::kSilentDecibels);
  } else {
    SetParameter(*mixer, kMasterParameter, Settings.masterVolume);
  }
}

std::optional<std::string> SoundManager::SourceOutputAudioMixerGroup(SoundType type) const {
  return MixerGroupOf(Settings.mixer(), type);
}

// The pointer leads into the settings vector, so don't keep it across a call that adds or removes
// sounds.
Sound* SoundManager::FindOrWarn(std::string_view nameOfSound) {
  Sound* sound = Settings.Find(nameOfSound);
  if (!sound) Log::Warning("Sound: " + std::string(nameOfSound) + " not found!");
  return sound;
}

void SoundManager::Play(const std::string& nameOfSound) {
  Sound* sound = FindOrWarn(nameOfSound);
  AudioSource* source = sound ? sound->source.get() : nullptr;
  // The lookup has already run, so an unknown name is logged even while its switch is off.
  if (!source || !SwitchOn(nameOfSound)) return;
  if (IsMusic(nameOfSound)) {
    source->PlayIfNotPlaying();
  } else {
    source->Play();
  }
}

void SoundManager::PlayOnce(const std::string& nameOfSound) {
  Sound* sound = FindOrWarn(nameOfSound);
  AudioSource* source = sound ? sound->source.get() : nullptr;
  if (source && SwitchOn(nameOfSound)) source->PlayIfNotPlaying();
}

void SoundManager::Play(const std::string& nameOfSound, glm::vec3 position) {
  Sound* sound = FindOrWarn(nameOfSound);
  AudioSource* source = sound ? sound->source.get() : nullptr;
  if (!source) return;
  // The source's entity is moved and not put back, so a later Play without a position sounds from
  // this place.
  source->entity().transform().SetPosition(position);
  source->Play();
}

void SoundManager::Stop(const std::string& nameOfSound) {
  Sound* sound = FindOrWarn(nameOfSound);
  AudioSource* source = sound ? sound->source.get() : nullptr;
  if (source && source->isPlaying()) source->Stop();
}

void SoundManager::Register(Sound sound) {
  // Runs before the move because MakeSource writes the source handle into this object. Count() is
  // the index the entry is about to get: with three sounds listed, it is 3.
  MakeSource(sound, Settings.Count());
  Settings.Add(std::move(sound));
}

void SoundManager::Register(const std::string& soundName, AudioSource& source, SoundType type) {
  Sound sound;
  sound.name = soundName;
  sound.type = type;
  sound.audioClip = source.clip;
  sound.playOnAwake = source.playOnAwake;
  sound.loop = source.loop;
  sound.source = &source;
  source.outputGroup = SourceOutputAudioMixerGroup(type).value_or("");
  Settings.Add(std::move(sound));
}

void SoundManager::Unregister(const std::string& soundName) { Settings.Remove(soundName); }

// Returns null both for an unknown name and for an entry whose source is gone, and logs neither.
AudioSource* SoundManager::SourceOf(std::string_view nameOfSound) const {
  for (const Sound& s : Settings) {
    if (s.name == nameOfSound) return s.source.get();
  }
  return nullptr;
}

bool SoundManager::IsPlaying(std::string_view nameOfSound) const {
  const AudioSource* source = SourceOf(nameOfSound);
  return source && source->isPlaying();
}

}  // namespace freshstand
