/*
 * Binds the text keys of map data to the members of the sound types. Registration runs from the
 * inside out: the enum, the record that holds it, the settings that hold those records, then the
 * components.
 */
#include "core/sound/sound_types.hpp"

#include "core/sound/setting_manager.hpp"
#include "core/sound/sound_manager.hpp"
#include "platform/maps/type_registry.hpp"

namespace freshstand {

void RegisterSoundTypes(TypeRegistry& r) {
  r.Enum<SoundType>("SoundType",
                    {{"SFX", SoundType::SFX}, {"UI", SoundType::UI}, {"Music", SoundType::Music}});
  // The "volume" and "pitch" keys fill the raw members, so an out-of-range number survives loading
  // and is reported by SoundManager::MakeSource. The source handle has no key because it is set at
  // run time.
  r.Record<Sound>("Sound")
      .Field("name", &Sound::name)
      .Field("type", &Sound::type)
      .Field("audioClip", &Sound::audioClip)
      .Field("audioClips", &Sound::audioClips)
      .Field("loop", &Sound::loop)
      .Field("playRandomClip", &Sound::playRandomClip)
      .Field("playOnAwake", &Sound::playOnAwake)
      .Field("volume", &Sound::m_volume)
      .Field("pitch", &Sound::m_pitch);
  // audioMixer has no key here; SoundManager::Awake fills it when it is empty.
  r.Record<SoundSettings>("SoundSettings")
      .Field("masterVolume", &SoundSettings::masterVolume)
      .Field("sfxVolume", &SoundSettings::sfxVolume)
      .Field("uiVolume", &SoundSettings::uiVolume)
      .Field("musicVolume", &SoundSettings::musicVolume)
      .Field("mute", &SoundSettings::mute)
      .Field("Sounds", &SoundSettings::Sounds);
  r.Component<SoundManager>("SoundManager").Field("Settings", &SoundManager::Settings);
  r.Component<SettingManager>("SettingManager")
      .Field("MusicOn", &SettingManager::MusicOn)
      .Field("MusicOff", &SettingManager::MusicOff)
      .Field("SoundOn", &SettingManager::SoundOn)
      .Field("SoundOff", &SettingManager::SoundOff)
      .Field("VibrationOn", &SettingManager::VibrationOn)
      .Field("VibrationOff", &SettingManager::VibrationOff)
      .Field("BackButton", &SettingManager::BackButton)
      .Field("SettingButton", &SettingManager::SettingButton)
      .Field("SettingPanel", &SettingManager::SettingPanel);
}

}  // namespace freshstand
