#pragma once
// Base of everything a Handle can point at: entities and components.

#include <memory>

namespace freshstand {

class Object;

// Shared between an object and every handle taken from it.
struct Liveness {
  Object* target = nullptr;
};

class Object {
 public:
  Object() : liveness_(std::make_shared<Liveness>(Liveness{this})) {}
  virtual ~Object() { liveness_->target = nullptr; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  std::shared_ptr<const Liveness> liveness() const { return liveness_; }
  bool alive() const { return liveness_->target != nullptr; }

 protected:
  // Handles read empty from here on, before the destructor runs, so that
  // OnDestroy callbacks of other objects already see this one as gone.
  void Invalidate() { liveness_->target = nullptr; }

 private:
  std::shared_ptr<Liveness> liveness_;
};

}  // namespace freshstand
