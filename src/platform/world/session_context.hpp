#pragma once
// The shared state of one game session: every registry, binding and hub that
// code without a reference to its world reaches through a static name
// (`InstanceManager::instance`, `GlobalData::Cash()`, `GlobalEvents::...`).
//
// The state is kept in parts, one object per type, made on first use and
// freed with the context. Static accessors find the context that is current
// on this thread: the one a Scope installed, else the thread's own default.
// A world keeps the context that was current when it was made and installs
// it whenever it calls into components (a frame, waking, enabling, disabling,
// destroying, pause and quit, trigger callbacks), so components always see
// their own session, and two sessions on two threads never meet.

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace freshstand {

class SessionContext {
 public:
  SessionContext() = default;
  ~SessionContext();
  SessionContext(const SessionContext&) = delete;
  SessionContext& operator=(const SessionContext&) = delete;

  // The context in force on this thread: the innermost Scope's, else the
  // thread's default (which lives as long as the thread).
  static SessionContext& Current();

  // Makes `context` current on this thread until the scope ends.
  class Scope {
   public:
    explicit Scope(SessionContext& context);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    SessionContext* previous_;
  };

  // This context's part of type T, made (default constructed) on first use.
  // Any thread that has the context current may ask; the part is made once.
  template <class T>
  T& Part() {
    std::atomic<PartBase*>& slot = parts_[PartIndex<T>()];
    PartBase* part = slot.load(std::memory_order_acquire);
    if (!part) part = Make(slot, [] { return std::unique_ptr<PartBase>(new Holder<T>()); });
    return static_cast<Holder<T>*>(part)->value;
  }

  // Part types a process may use; far more than the game has.
  static constexpr std::size_t kMaxPartTypes = 64;

 private:
  struct PartBase {
    virtual ~PartBase() = default;
  };
  template <class T>
  struct Holder final : PartBase {
    T value;
  };
  using Maker = std::unique_ptr<PartBase> (*)();
  PartBase* Make(std::atomic<PartBase*>& slot, Maker make);
  static std::size_t NextPartIndex();
  template <class T>
  static std::size_t PartIndex() {
    static const std::size_t index = NextPartIndex();
    return index;
  }

  std::array<std::atomic<PartBase*>, kMaxPartTypes> parts_{};  // owned
  std::vector<std::size_t> madeOrder_;
  std::mutex making_;
};

}  // namespace freshstand
