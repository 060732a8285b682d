#pragma once
// The component kit's ordered initialiser: when it wakes it initialises
// `_scriptsToInitializeOnAwake`, when it first runs `_scriptsToInitializeOnStart`,
// each in list order. Empty (or destroyed) entries are skipped; an entry that
// fails stops the rest of its list, with one log line naming it.

#include <string_view>
#include <vector>

#include "core/startup/initializable.hpp"
#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"

namespace freshstand::Ravelin::Scripts::Systems {

class Bootstrap : public Component {
 public:
  using List = std::vector<Handle<Quenholt::Initializable>>;

  std::string_view TypeName() const override { return "Bootstrap"; }

  List _scriptsToInitializeOnAwake;
  List _scriptsToInitializeOnStart;

  void Awake() override { Initialize(_scriptsToInitializeOnAwake); }
  void Start() override { Initialize(_scriptsToInitializeOnStart); }

  static void Initialize(const List& list);
};

}  // namespace freshstand::Ravelin::Scripts::Systems
