/*
 * Copies the preset's fields into the entity's Animator during Awake, speed first and the states
 * to play last; nothing reads them afterwards, so later changes to them don't reach the Animator.
 */
#include "platform/visual/animator_preset.hpp"

#include "platform/animation/animator.hpp"
#include "platform/world/entity.hpp"

namespace freshstand {

void AnimatorPreset::Awake() {
  Animator* animator = entity().GetComponent<Animator>();
  if (!animator) animator = &entity().AddComponent<Animator>();
  animator->speed = speed;
  for (const std::string& name : on) animator->SetBool(name, true);
  for (const AnimatorValue& v : values) animator->SetFloat(v.name, v.value);
  for (const std::string& name : triggers) animator->SetTrigger(name);
  for (const std::string& state : play) animator->Play(state);
}

}  // namespace freshstand
