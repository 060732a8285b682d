/*
 * Keeps an animator's named values and a play count per state in two flat lists. Setters go
 * through FindOrAdd and getters through Find, so reading an unknown name never creates it. Bools
 * and triggers are stored by SetInteger, and every write refreshes both the float and the integer
 * form of a value.
 */
#include "platform/animation/animator.hpp"

#include <climits>

namespace freshstand {

const Animator::Parameter* Animator::Find(std::string_view name) const {
  for (const Parameter& p : parameters_) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

Animator::Parameter& Animator::FindOrAdd(std::string_view name) {
  for (Parameter& p : parameters_) {
    if (p.name == name) return p;
  }
  // Growing the vector may move its elements, so a pointer or reference from an earlier look-up
  // must not be kept across this call.
  return parameters_.emplace_back(Parameter{std::string(name)});
}

void Animator::SetBool(std::string_view name, bool value) { SetInteger(name, value ? 1 : 0); }

bool Animator::GetBool(std::string_view name) const {
  const Parameter* p = Find(name);
  // Tests the float form because the integer one loses fractions: after SetFloat with 0.5 the
  // integer is 0, yet this is true.
  return p && p->number != 0.f;
}

void Animator::SetFloat(std::string_view name, float value) {
  Parameter& p = FindOrAdd(name);
  p.number = value;
  // Truncated towards zero; out of range (or NaN) it reads as 0 rather than overflowing.
  p.integer = value > float(INT_MIN) && value < float(INT_MAX) ? int(value) : 0;
}

float Animator::GetFloat(std::string_view name) const {
  const Parameter* p = Find(name);
  return p ? p->number : 0.f;
}

void Animator::SetInteger(std::string_view name, int value) {
  Parameter& p = FindOrAdd(name);
  p.integer = value;
  // Floats are exact only up to 2^24: 16777217 reads back as 16777216 here, while the integer form
  // keeps it.
  p.number = float(value);
}

int Animator::GetInteger(std::string_view name) const {
  const Parameter* p = Find(name);
  return p ? p->integer : 0;
}

void Animator::SetTrigger(std::string_view name) { SetInteger(name, 1); }

void Animator::ResetTrigger(std::string_view name) {
  // Resetting one never set has nothing to clear and adds nothing.
  if (Find(name)) SetInteger(name, 0);
}

bool Animator::IsTriggerSet(std::string_view name) const { return GetBool(name); }

bool Animator::ConsumeTrigger(std::string_view name) {
  if (!GetBool(name)) return false;
  SetInteger(name, 0);
  return true;
}

void Animator::Play(std::string_view state) {
  currentState_.assign(state);
  for (StatePlays& s : plays_) {
    if (s.name == state) {
      ++s.count;
      return;
    }
  }
  // A first play counts as 1, so PlayCount's 0 is left to mean never played.
  plays_.push_back({std::string(state), 1});
}

int Animator::PlayCount(std::string_view state) const {
  for (const StatePlays& s : plays_) {
    if (s.name == state) return s.count;
  }
  return 0;
}

}  // namespace freshstand
