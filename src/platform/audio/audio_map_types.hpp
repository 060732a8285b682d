#pragma once
// Map registration of AudioSource and its fields (clip, volume, pitch, loop,
// playOnAwake, mute, outputGroup).

namespace freshstand {

class TypeRegistry;

void RegisterAudioTypes(TypeRegistry& registry);

}  // namespace freshstand
