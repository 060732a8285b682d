#pragma once
// Every sound of a map, played by name. When it wakes, the sound manager
// makes one child entity with an audio source per configured sound, routed to
// the mixer group of its type ("SFX", "UI", "Music"), and after the next
// physics step writes the four volumes of its settings to the mixer.
//
// Whether a sound plays is decided per call from the stored switches: "BG"
// (the music) by "Music", every other sound by "Sound":
//
//   Play("Pick")       plays from the start, even while playing, when "Sound" is 1
//   Play("BG")         starts the music when "Music" is 1 and it is not playing
//   PlayOnce("Pick")   as Play, but never restarts a sound that is playing
//   Play("Pick", at)   plays regardless of the switches, from `at`
//
// A name that is not in the list logs "Sound: <name> not found!" and does
// nothing else. One per map: Instance(world) gives the registered one, else
// the map's, else makes one with the built-in sound list.

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "core/instance_slot.hpp"
#include "core/sound/sound_settings.hpp"
#include "platform/routine/routine.hpp"
#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class World;

class SoundManager : public Component {
 public:
  std::string_view TypeName() const override { return "SoundManager"; }
  // The music's name: the one sound the "Music" switch governs.
  static constexpr std::string_view kMusicName = "BG";

  inline static InstanceSlot<SoundManager> instance;
  static SoundManager& Instance(World& world);

  SoundSettings Settings;

  void Awake() override;

  void Play(const std::string& nameOfSound);
  void PlayOnce(const std::string& nameOfSound);
  void Play(const std::string& nameOfSound, glm::vec3 position);
  void Stop(const std::string& nameOfSound);
  // Mutes the master: "volume" goes to −80 dB, or back to masterVolume × 80 − 80.
  void SetMute(bool value);

  // Adds a sound at run time, making its source as at start.
  void Register(Sound sound);
  // Adds an existing source as a sound: its clip, play-at-start and loop, volume 1, pitch 1.
  void Register(const std::string& soundName, AudioSource& source, SoundType type);
  // Removes the named sound from the list (nothing when absent).
  void Unregister(const std::string& soundName);

  // The mixer group path of a type; nullopt without a mixer or a matching group.
  std::optional<std::string> SourceOutputAudioMixerGroup(SoundType type) const;
  // Writes the four volumes (and the mute) to the mixer.
  void ApplyVolumes();

  bool IsPlaying(std::string_view nameOfSound) const;
  AudioSource* SourceOf(std::string_view nameOfSound) const;

 private:
  Sound* FindOrWarn(std::string_view nameOfSound);
  void MakeSource(Sound& sound, int index);
  Routine ApplyVolumesAfterPhysicsStep();
};

// The mixer group path of a sound type in `mixer`: UI → "UI", Music → "Music",
// anything else → "SFX"; nullopt without a mixer or a matching group.
std::optional<std::string> MixerGroupOf(const AudioMixer* mixer, SoundType type);

}  // namespace freshstand
