/*
 * Initialises scripts in list order and gives up on the rest of the list at the first one that
 * throws a std::exception, after logging which one it was.
 */
#include "core/startup/bootstrap.hpp"

#include <exception>
#include <string>

#include "platform/log/log.hpp"
#include "platform/world/entity.hpp"

namespace freshstand::Ravelin::Scripts::Systems {

void Bootstrap::Initialize(const List& list) {
  for (const Handle<Quenholt::Initializable>& entry : list) {
    Quenholt::Initializable* script = entry.get();
    // An entry whose object is gone is skipped without ending the run.
    if (!script) continue;
    try {
      script->Initialize();
    } catch (const std::exception& e) {
      Log::Error("Bootstrap: " + script->entity().Path() + ": " + std::string(script->TypeName()) +
                 ".Initialize failed (" + e.what() + "); the rest of its list is not initialised");
      return;
    }
  }
}

}  // namespace freshstand::Ravelin::Scripts::Systems
