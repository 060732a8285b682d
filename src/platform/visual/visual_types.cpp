/*
 * Describes the visual classes to the type registry, tying a text name to each class and to those
 * of its members that can be set from data. Every entry follows one pattern: a Component or Record
 * call opens the class, and the chained Field calls pair a string with a pointer to member. No
 * object is created or read here; the function only fills the registry it is given.
 */
#include "platform/visual/visual_types.hpp"

#include "platform/maps/type_registry.hpp"
#include "platform/visual/animator_preset.hpp"
#include "platform/visual/camera.hpp"
#include "platform/visual/camera_follow.hpp"
#include "platform/visual/model.hpp"
#include "platform/visual/particle_effect.hpp"
#include "platform/visual/world_label.hpp"

namespace freshstand {

// The strings are the outward names and the member pointers the C++ side, so the two can drift
// apart: renaming a member stops this function compiling, but a changed string compiles silently
// and no longer matches data written with the old name.
void RegisterVisualTypes(TypeRegistry& r) {
  r.Component<Model>("Model")
      .Field("mesh", &Model::mesh)
      .Field("variant", &Model::variant)
      .Field("tint", &Model::tint)
      .Field("visible", &Model::visible)
      .Field("castShadow", &Model::castShadow)
      .Field("fill", &Model::fill)
      .Field("repeat", &Model::repeat)
      .Field("spacing", &Model::spacing)
      .Field("alternateVariant", &Model::alternateVariant);
  r.Component<Camera>("Camera")
      .Field("orthographic", &Camera::orthographic)
      .Field("size", &Camera::size)
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("pitch", &Camera::pitch)
      .Field("yaw", &Camera::yaw)
      .Field("nearPlane", &Camera::nearPlane)
      .Field("farPlane", &Camera::farPlane)
      .Field("background", &Camera::background)
      .Field("minAspect", &Camera::minAspect)
      .Field("maxAspect", &Camera::maxAspect);
  // A field name only has to be unique within its own chain: "yaw" is listed here and under
  // Camera, each bound to its own class's member.
  r.Component<CameraFollow>("CameraFollow")
      .Field("target", &CameraFollow::target)
      .Field("distance", &CameraFollow::distance)
      .Field("height", &CameraFollow::height)
      .Field("positionDamping", &CameraFollow::positionDamping)
      .Field("rotationDamping", &CameraFollow::rotationDamping)
      .Field("yaw", &CameraFollow::yaw)
      .Field("snapOnStart", &CameraFollow::snapOnStart)
      .Field("boundsMin", &CameraFollow::boundsMin)
      .Field("boundsMax", &CameraFollow::boundsMax);
  r.Component<WorldLabel>("WorldLabel")
      .Field("text", &WorldLabel::text)
      .Field("color", &WorldLabel::color)
      .Field("outlineColor", &WorldLabel::outlineColor)
      .Field("size", &WorldLabel::size)
      .Field("offset", &WorldLabel::offset)
      .Field("visible", &WorldLabel::visible)
      .Field("flat", &WorldLabel::flat);
  r.Component<Billboard>("Billboard")
      .Field("sprite", &Billboard::sprite)
      .Field("color", &Billboard::color)
      .Field("size", &Billboard::size)
      .Field("offset", &Billboard::offset)
      .Field("visible", &Billboard::visible)
      .Field("flat", &Billboard::flat);
  // Only the settings are listed. The live `particles` and the private emission state stay out,
  // since they are produced while the effect runs. The class name has to agree with what
  // TypeName() returns, "ParticleEffect".
  r.Component<ParticleEffect>("ParticleEffect")
      .Field("kind", &ParticleEffect::kind)
      .Field("playOnStart", &ParticleEffect::playOnStart)
      .Field("loop", &ParticleEffect::loop)
      .Field("burst", &ParticleEffect::burst)
      .Field("rate", &ParticleEffect::rate)
      .Field("duration", &ParticleEffect::duration)
      .Field("size", &ParticleEffect::size)
      .Field("speed", &ParticleEffect::speed)
      .Field("radius", &ParticleEffect::radius)
      .Field("lifetime", &ParticleEffect::lifetime)
      .Field("color", &ParticleEffect::color)
      .Field("unscaledTime", &ParticleEffect::unscaledTime);
  // Entered through Record instead of Component, as a name with a value, ahead of the
  // AnimatorPreset entry below.
  r.Record<AnimatorValue>("AnimatorValue")
      .Field("name", &AnimatorValue::name)
      .Field("value", &AnimatorValue::value);
  r.Component<AnimatorPreset>("AnimatorPreset")
      .Field("on", &AnimatorPreset::on)
      .Field("values", &AnimatorPreset::values)
      .Field("triggers", &AnimatorPreset::triggers)
      .Field("play", &AnimatorPreset::play)
      .Field("speed", &AnimatorPreset::speed);
}

}  // namespace freshstand
