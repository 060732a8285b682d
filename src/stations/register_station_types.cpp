/*
 * Registers the production stations and StoreManager by name with the type registry, each field
 * name bound to a class member. StoreManager is built up in pieces: one helper registers the
 * component, and the trash and packaging helpers add the fields that belong to their stations.
 * RegisterStationTypes runs the helpers in an order that puts the component first.
 */
#include "stations/register_station_types.hpp"

#include "core/map/store_manager.hpp"
#include "customers/counter.hpp"
#include "customers/table_manager.hpp"
#include "platform/maps/type_registry.hpp"
#include "stations/collect_fruit_crate.hpp"
#include "stations/machine.hpp"
#include "stations/package_pickup.hpp"
#include "stations/package_table.hpp"
#include "stations/trash.hpp"

namespace freshstand {

namespace {

void RegisterMachine(TypeRegistry& r) {
  r.Record<MachineObjectData>("MachineObjectData").Field("Data", &MachineObjectData::Data);
  r.Record<MachineMaterial>("MachineMaterial")
      .Field("mainTextureOffset", &MachineMaterial::mainTextureOffset);
  r.Component<Machine>("Machine")
      .Field("isProductNeed", &Machine::isProductNeed)
      .Field("MachineData", &Machine::MachineData)
      .Field("stackData", &Machine::stackData)
      .Field("stackDataFruitCrate", &Machine::stackDataFruitCrate)
      .Field("TimeToProduceItem", &Machine::TimeToProduceItem)
      .Field("GeneratePosition", &Machine::GeneratePosition)
      .Field("MaxObject", &Machine::MaxObject)
      .Field("MachineAnimator", &Machine::MachineAnimator)
      .Field("MachineSound", &Machine::MachineSound)
      .Field("MachineMat", &Machine::MachineMat)
      .Field("AllAnimators", &Machine::AllAnimators)
      .Field("AnimationAgainstType", &Machine::AnimationAgainstType)
      .Field("UpgradeEffects", &Machine::UpgradeEffects)
      .Field("CurrentItemType", &Machine::CurrentItemType);
  r.Component<CollectFruitCrate>("CollectFruitCrate")
      .Field("CurrentMachine", &CollectFruitCrate::CurrentMachine)
      .Field("AcceptType", &CollectFruitCrate::AcceptType)
      .Field("CollectPoint", &CollectFruitCrate::CollectPoint);
}

// Registered here, where its station classes are known; the fields of
// stations still to come join as their classes arrive.
void RegisterStoreManager(TypeRegistry& r) {
  r.Component<StoreManager>("StoreManager")
      .Field("Counter", &StoreManager::Counter)
      .Field("PackageCounter", &StoreManager::PackageCounter)
      .Field("DriveThruCounter", &StoreManager::DriveThruCounter)
      .Field("Machines", &StoreManager::Machines)
      .Field("CollectFruitCratePoint", &StoreManager::CollectFruitCratePoint);
}

void RegisterPackaging(TypeRegistry& r) {
  // Only the stack is bound; the running flags and isStackHasCapacity are run-time state and get
  // no field name.
  r.Component<PackagePickup>("PackagePickup").Field("stackData", &PackagePickup::stackData);
  // Box, currentBoxCounter, LastObj and the flags are left out, because they are set while packing
  // runs. TimeToSalePerItem comes from the base class; the PackageTable constructor gives it 3
  // seconds before a value can be written through its field name.
  r.Component<PackageTable>("PackageTable")
      .Field("IngredientsStack", &PackageTable::IngredientsStack)
      .Field("PickupStack", &PackageTable::PickupStack)
      .Field("BoxGeneratePosition", &PackageTable::BoxGeneratePosition)
      .Field("BoxPlaced", &PackageTable::BoxPlaced)
      .Field("PackageWorkerAnimator", &PackageTable::PackageWorkerAnimator)
      .Field("TimeToSalePerItem", &PackageTable::TimeToSalePerItem)
      .Field("SalePerItem", &PackageTable::SalePerItem);
  r.MoreFields<StoreManager>().Field("PackageBox", &StoreManager::PackageBox);
}

void RegisterTrash(TypeRegistry& r) {
  r.Component<Trash>("Trash").Field("DestroyPoint", &Trash::DestroyPoint);
  // The tables' manager is a customers' class; the registry is registered here, above both.
  r.MoreFields<StoreManager>()
      .Field("Tables", &StoreManager::Tables)
      .Field("TrashBox", &StoreManager::TrashBox);
}

}  // namespace

void RegisterStationTypes(TypeRegistry& r) {
  RegisterMachine(r);
  // RegisterTrash and RegisterPackaging extend StoreManager through MoreFields, so its component
  // is registered ahead of them.
  RegisterStoreManager(r);
  RegisterTrash(r);
  RegisterPackaging(r);
}

}  // namespace freshstand
