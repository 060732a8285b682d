#pragma once
// Registers the sound types for map data: the SoundType enum, the Sound and
// SoundSettings records, SoundManager (its Settings) and SettingManager (its
// buttons and panel).

namespace freshstand {

class TypeRegistry;

void RegisterSoundTypes(TypeRegistry& registry);

}  // namespace freshstand
