/*
 * Plays one-off clips from audio sources on new child entities. PlayOnShot builds on PlayClipAt,
 * which builds on CreateAudioSource; it alone adds a OneShotSound, which counts time and destroys
 * the entity, while sources from the other two stay until something else removes them.
 */
#include "core/sound/sound_extensions.hpp"

#include "core/sound/sound_manager.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/world/world.hpp"

namespace freshstand {

namespace {

// Removes its entity once its source has played the clip to the end (real time, as sources play).
class OneShotSound final : public Component {
 public:
  std::string_view TypeName() const override { return "OneShotSound"; }
  double lifetime = 0;

  void Update() override {
    elapsed_ += world().time().unscaledDeltaTime;
    if (elapsed_ >= lifetime) world().Destroy(entity());
  }

 private:
  double elapsed_ = 0;
};

}  // namespace

namespace SoundExtensions {

AudioSource& CreateAudioSource(Entity& parent, const std::string& name, std::optional<SoundType> type,
                               const std::string& clip) {
  World& world = parent.world();
  AudioSource& source = world.CreateEntity(name, &parent).AddComponent<AudioSource>();
  // A type for which no mixer group is found leaves the group name empty.
  if (type) source.outputGroup = MixerGroupOf(&AudioSystem::Of(world).mixer(), *type).value_or("");
  if (!clip.empty()) source.clip = clip;
  return source;
}

AudioSource& PlayClipAt(Entity& parent, const std::string& clip, std::optional<SoundType> type) {
  AudioSource& source = CreateAudioSource(parent, clip, type, clip);
  source.Play();
  return source;
}

AudioSource& PlayOnShot(Entity& parent, const std::string& clip, std::optional<SoundType> type) {
  AudioSource& source = PlayClipAt(parent, clip, type);
  // Pitch changes the playing time: a 3 second clip at pitch 1.5 lasts 2 seconds. Callers must not
  // keep the returned reference beyond that.
  source.entity().AddComponent<OneShotSound>().lifetime = source.clipLength() / source.effectivePitch();
  return source;
}

}  // namespace SoundExtensions

}  // namespace freshstand
