/*
 * Lets through only the player's entries while the map's flag is not 1, and leaves both the
 * advance and the writing of that flag to the tutorial manager.
 */
#include "ui/guidance/guidance_reach_trigger.hpp"

#include "core/global_data.hpp"
#include "platform/world/entity.hpp"
#include "ui/guidance/game_flow_manager.hpp"

namespace freshstand {

bool GuidanceReachTrigger::Reached() const { return GlobalData::ReadInt(GlobalData::OnMap(flagName)) == 1; }

void GuidanceReachTrigger::OnTriggerEnter(Entity& other) {
  if (!other.CompareTag(kPlayerTag) || Reached()) return;
  GameFlowManager* flow = GameFlowManager::Instance.get();
  // Without a manager the flag is not written, so a later entry can still count.
  if (!flow) return;
  flow->MakeGameFlow({.flagKey = GlobalData::OnMap(flagName)});
}

}  // namespace freshstand
