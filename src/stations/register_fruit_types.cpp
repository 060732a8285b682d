/*
 * Ties names to the members of the fruit station classes, so that the type registry can reach them
 * by name. Each class gets a component name, and each member listed gets a field name.
 */
#include "stations/register_fruit_types.hpp"

#include "core/map/store_manager.hpp"
#include "platform/maps/type_registry.hpp"
#include "platform/visual/world_label.hpp"
#include "stations/fruit_crate_collection.hpp"
#include "stations/fruit_washing_machine.hpp"
#include "stations/tree.hpp"

namespace freshstand {

void RegisterFruitStationTypes(TypeRegistry& r) {
  r.Component<Tree>("Tree")
      .Field("_ItemType", &Tree::_ItemType)
      .Field("_FruitType", &Tree::_FruitType)
      .Field("MaxItemsOnTree", &Tree::MaxItemsOnTree)
      .Field("CurrentItemsOnTree", &Tree::CurrentItemsOnTree)
      .Field("stackData", &Tree::stackData)
      .Field("StartPosition", &Tree::StartPosition)
      .Field("TimeToProduceItem", &Tree::TimeToProduceItem)
      .Field("isNotWorker", &Tree::isNotWorker);
  r.Component<FruitWashingMachine>("FruitWashingMachine")
      .Field("AcceptType", &FruitWashingMachine::AcceptType)
      .Field("MaxItems", &FruitWashingMachine::MaxItems)
      .Field("CollectionStatusText", &FruitWashingMachine::CollectionStatusText)
      .Field("CollectPoint", &FruitWashingMachine::CollectPoint)
      .Field("stackData", &FruitWashingMachine::stackData)
      .Field("InitCratePoint", &FruitWashingMachine::InitCratePoint)
      .Field("CrateAnimateEndPoint", &FruitWashingMachine::CrateAnimateEndPoint)
      .Field("CratePlacementPoint", &FruitWashingMachine::CratePlacementPoint)
      .Field("Board", &FruitWashingMachine::Board)
      .Field("isNotWorker", &FruitWashingMachine::isNotWorker);
  // The quoted name is what the registry knows the field by. It is spelled like the member, but
  // renaming the member does not require changing the string.
  r.Component<FruitCrateCollection>("FruitCrateCollection")
      .Field("WashingMahine", &FruitCrateCollection::WashingMahine)
      .Field("Board", &FruitCrateCollection::Board);
  // StoreManager itself is registered in register_station_types.cpp; only its two lists of fruit
  // stations are added here, where their classes are known.
  r.MoreFields<StoreManager>()
      .Field("Trees", &StoreManager::Trees)
      .Field("FruitWashingMachines", &StoreManager::FruitWashingMachines);
}

}  // namespace freshstand
