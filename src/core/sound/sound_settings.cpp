/*
 * Edits and searches the ordered sound list and supplies the default one. Find and Remove both go
 * through IndexOf, so among duplicate names the earliest entry is the one they act on. An index
 * out of range is tolerated: Insert appends and RemoveAt does nothing.
 */
#include "core/sound/sound_settings.hpp"

namespace freshstand {

namespace {
// The tune sits under the effects so that pick-ups and cash stay clear.
constexpr float kMusicVolume = 0.6f;
}  // namespace

void SoundSettings::Insert(int index, Sound sound) {
  if (index < 0 || index > Count()) {
    Sounds.push_back(std::move(sound));
    return;
  }
  Sounds.insert(Sounds.begin() + index, std::move(sound));
}

bool SoundSettings::Remove(std::string_view name) {
  const int index = IndexOf(name);
  if (index < 0) return false;
  RemoveAt(index);
  return true;
}

void SoundSettings::RemoveAt(int index) {
  if (index < 0 || index >= Count()) return;
  Sounds.erase(Sounds.begin() + index);
}

int SoundSettings::IndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < Sounds.size(); ++i) {
    if (Sounds[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

Sound* SoundSettings::Find(std::string_view name) {
  const int index = IndexOf(name);
  // Points into the vector, so adding or removing a sound can invalidate it.
  return index < 0 ? nullptr : &Sounds[static_cast<std::size_t>(index)];
}

SoundSettings SoundSettings::BuiltIn() {
  SoundSettings settings;
  auto add = [&settings](const char* name, SoundType type, bool loop = false, float volume = 1.f) {
    Sound s;
    s.name = name;
    s.audioClip = name;
    s.type = type;
    s.loop = loop;
    s.m_volume = volume;
    settings.Add(std::move(s));
  };
  add("BG", SoundType::Music, true, kMusicVolume);
  add("ButtonClick", SoundType::UI);
  // "UnlockItem" and "Unlock Item" are two separate entries, because names are compared exactly
  // and each name also serves as its clip name.
  for (const char* name : {"CashCollect", "CashInvest", "DroneHorn", "Pick", "TrafficSound", "Trash",
                           "UnlockItem", "Unlock Item"}) {
    add(name, SoundType::SFX);
  }
  return settings;
}

}  // namespace freshstand
