#pragma once
// A map's sound settings (map data of its SoundManager): the four mixer
// volumes as 0..1 settings (each becomes value × 80 − 80 dB; −1 leaves a
// parameter as it is), the master mute, and the ordered list of sounds, which
// the settings behave as (count, index, insert, remove, contains, copy,
// enumerate).

#include <string_view>
#include <vector>

#include "core/sound/sound.hpp"
#include "platform/audio/audio_mixer.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

struct SoundSettings {
  // The mixer's owner; the sound manager takes the world's when it is empty.
  Handle<AudioSystem> audioMixer;
  float masterVolume = 1.f;
  float sfxVolume = 1.f;
  float uiVolume = 1.f;
  float musicVolume = 1.f;
  bool mute = false;
  std::vector<Sound> Sounds;

  bool isMute() const { return mute; }
  void SetMute(bool value) { mute = value; }
  AudioMixer* mixer() const { return audioMixer ? &audioMixer->mixer() : nullptr; }

  // ---- the list of sounds
  int Count() const { return static_cast<int>(Sounds.size()); }
  Sound& operator[](int index) { return Sounds.at(static_cast<std::size_t>(index)); }
  const Sound& operator[](int index) const { return Sounds.at(static_cast<std::size_t>(index)); }
  void Add(Sound sound) { Sounds.push_back(std::move(sound)); }
  // At `index` (0..Count()); out of range appends.
  void Insert(int index, Sound sound);
  // Removes the first sound of that name; false when there is none.
  bool Remove(std::string_view name);
  void RemoveAt(int index);
  void Clear() { Sounds.clear(); }
  bool Contains(std::string_view name) const { return IndexOf(name) >= 0; }
  // The first sound of that name, or -1.
  int IndexOf(std::string_view name) const;
  Sound* Find(std::string_view name);
  void CopyTo(std::vector<Sound>& out) const { out.insert(out.end(), Sounds.begin(), Sounds.end()); }
  auto begin() { return Sounds.begin(); }
  auto end() { return Sounds.end(); }
  auto begin() const { return Sounds.begin(); }
  auto end() const { return Sounds.end(); }

  // Every sound the game asks for, on its built-in clip: "BG" (looping music),
  // "ButtonClick" (interface) and the effects.
  static SoundSettings BuiltIn();
};

}  // namespace freshstand
