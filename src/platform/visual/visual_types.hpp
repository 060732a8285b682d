#pragma once
// Map registration of the visual components: Model, Camera, CameraFollow,
// WorldLabel, Billboard, ParticleEffect and AnimatorPreset, with their fields
// under the names the classes use.

namespace freshstand {

class TypeRegistry;

void RegisterVisualTypes(TypeRegistry& registry);

}  // namespace freshstand
