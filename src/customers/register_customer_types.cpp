/*
 * Binds string keys to members of the customer-side components, so that map files can set them.
 * RegisterCustomerTypes is the entry point and passes one registry to five helpers: the queue, the
 * till, the tables, the drive-thru and the direct orders. Each helper opens a builder with
 * Component and chains Field calls, where the string is the key and the pointer to member its
 * target. Renaming a member leaves the key alone, while changing a string breaks the maps that use
 * it. Run-time state such as SalePoint::isSaleInProgress has no key.
 */
#include "customers/register_customer_types.hpp"

#include "customers/car_movement.hpp"
#include "customers/counter.hpp"
#include "customers/customer_manager.hpp"
#include "customers/customer_movement.hpp"
#include "customers/delivery_boy.hpp"
#include "customers/drive_thru_manager.hpp"
#include "customers/drive_thru_sale_point.hpp"
#include "customers/sale_point.hpp"
#include "customers/special_table.hpp"
#include "customers/table.hpp"
#include "customers/table_manager.hpp"
#include "platform/animation/animator.hpp"
#include "platform/maps/type_registry.hpp"
#include "platform/navigation/nav_agent.hpp"
#include "platform/visual/world_label.hpp"

namespace freshstand {

namespace {

void RegisterQueue(TypeRegistry& r) {
  // Data needs a first entry with a parent: SalePoint hands items to Data[0].parent and gives
  // nothing while that is unset. The running counts OrderAmount and TempOrderAmount have no key.
  r.Component<CustomerMovement>("CustomerMovement")
      .Field("CustomerType", &CustomerMovement::CustomerType)
      .Field("Goal", &CustomerMovement::Goal)
      .Field("animator", &CustomerMovement::animator)
      .Field("agent", &CustomerMovement::agent)
      .Field("OrderText", &CustomerMovement::OrderText)
      .Field("NoSeatText", &CustomerMovement::NoSeatText)
      .Field("Data", &CustomerMovement::Data)
      .Field("AngryEmoji", &CustomerMovement::AngryEmoji)
      .Field("HappyEmoji", &CustomerMovement::HappyEmoji)
      .Field("ChildPoint", &CustomerMovement::ChildPoint);
  // SpawnPoint is also where Table::DeseatTheTable sends customers after a meal, and Carpet lists
  // the pieces Table rolls up and hides. The live couple (Man, Women, ManSeat) has no key, unlike
  // its templates and spawn points.
  r.Component<CustomerManager>("CustomerManager")
      .Field("Manager", &CustomerManager::Manager)
      .Field("SpawnPoint", &CustomerManager::SpawnPoint)
      .Field("CustomerTemplates", &CustomerManager::CustomerTemplates)
      .Field("Target", &CustomerManager::Target)
      .Field("Carpet", &CustomerManager::Carpet)
      .Field("MaxCounter", &CustomerManager::MaxCounter)
      .Field("OffsetAtX", &CustomerManager::OffsetAtX)
      .Field("OffsetAtZ", &CustomerManager::OffsetAtZ)
      .Field("TimeToActiveDeliveryBoy", &CustomerManager::TimeToActiveDeliveryBoy)
      .Field("DeliveryBoyTemplate", &CustomerManager::DeliveryBoyTemplate)
      .Field("ConfettiOnCarpet", &CustomerManager::ConfettiOnCarpet)
      .Field("SpawnPointDeliveryBoy", &CustomerManager::SpawnPointDeliveryBoy)
      .Field("WaitPointDeliveryBoy", &CustomerManager::WaitPointDeliveryBoy)
      .Field("TimeToActiveCouple", &CustomerManager::TimeToActiveCouple)
      .Field("ManTemplate", &CustomerManager::ManTemplate)
      .Field("WomanTemplate", &CustomerManager::WomanTemplate)
      .Field("SpawnPointWomen", &CustomerManager::SpawnPointWomen)
      .Field("SpawnPointMan", &CustomerManager::SpawnPointMan)
      .Field("WayPoints", &CustomerManager::WayPoints)
      .Field("OffsetAtXForCouple", &CustomerManager::OffsetAtXForCouple)
      .Field("OffsetAtZForCouple", &CustomerManager::OffsetAtZForCouple)
      .Field("ZoomOutPoint", &CustomerManager::ZoomOutPoint);
}

void RegisterTill(TypeRegistry& r) {
  // SalePoint sells from stackData[0], so a counter with an empty stackData hands nothing over.
  r.Component<Counter>("Counter")
      .Field("CounterID", &Counter::CounterID)
      .Field("AcceptType", &Counter::AcceptType)
      .Field("GeneratePosition", &Counter::GeneratePosition)
      .Field("stackData", &Counter::stackData)
      .Field("MaxItem", &Counter::MaxItem)
      .Field("MaxObject", &Counter::MaxObject)
      .Field("NeedToActiveCustomerManager", &Counter::NeedToActiveCustomerManager)
      .Field("Guide", &Counter::Guide)
      .Field("isNotWorker", &Counter::isNotWorker);
  // SalePoint::Start overwrites Manager with the global instance manager, so a value set here does
  // not outlast it. CashierAnimator may stay unset: Start then looks for one under Cashier.
  r.Component<SalePoint>("SalePoint")
      .Field("Manager", &SalePoint::Manager)
      .Field("Point", &SalePoint::Point)
      .Field("ItemStorage", &SalePoint::ItemStorage)
      .Field("MoneyArea", &SalePoint::MoneyArea)
      .Field("Cashier", &SalePoint::Cashier)
      .Field("CashierAnimator", &SalePoint::CashierAnimator)
      .Field("CashierHireArea", &SalePoint::CashierHireArea)
      .Field("TimeToSalePerItem", &SalePoint::TimeToSalePerItem);
}

void RegisterTables(TypeRegistry& r) {
  // Chairs are handed out in list order, and taking the last one marks the table full. Percentage
  // times 100 is compared with the garbage left, so 0.5 means 50 pieces; a configured value lasts
  // until the first full cleaning, when ResetTable puts the constant back.
  r.Component<Table>("Table")
      .Field("GarbageType", &Table::GarbageType)
      .Field("TableID", &Table::TableID)
      .Field("TableItemsStack", &Table::TableItemsStack)
      .Field("Chairs", &Table::Chairs)
      .Field("TipCounter", &Table::TipCounter)
      .Field("Percentage", &Table::Percentage);
  // Cleaning draws its pieces from GarbageData[0] and stops while that stack is missing or has no
  // items.
  r.Component<TableManager>("TableManager")
      .Field("Tables", &TableManager::Tables)
      .Field("GarbageTemplate", &TableManager::GarbageTemplate)
      .Field("GarbageParent", &TableManager::GarbageParent)
      .Field("MaxGarbage", &TableManager::MaxGarbage)
      .Field("GarbageData", &TableManager::GarbageData);
}

void RegisterDriveThru(TypeRegistry& r) {
  r.Component<CarMovement>("CarMovement")
      .Field("CustomerType", &CarMovement::CustomerType)
      .Field("VehicleType", &CarMovement::VehicleType)
      .Field("Goal", &CarMovement::Goal)
      .Field("DroneObject", &CarMovement::DroneObject)
      .Field("agent", &CarMovement::agent)
      .Field("OrderText", &CarMovement::OrderText)
      .Field("Data", &CarMovement::Data);
  r.Component<DriveThruManager>("DriveThruManager")
      .Field("Manager", &DriveThruManager::Manager)
      .Field("SpawnPoint", &DriveThruManager::SpawnPoint)
      .Field("MidPoint", &DriveThruManager::MidPoint)
      .Field("ExitPoint", &DriveThruManager::ExitPoint)
      .Field("DroneExitPoint", &DriveThruManager::DroneExitPoint)
      .Field("CarTemplates", &DriveThruManager::CarTemplates)
      .Field("Target", &DriveThruManager::Target)
      .Field("Points", &DriveThruManager::Points)
      .Field("MaxCounter", &DriveThruManager::MaxCounter);
  // The key here is AnimatorCashier, where SalePoint has CashierAnimator; the other keys of the
  // two tills match.
  r.Component<DriveThruSalePoint>("DriveThruSalePoint")
      .Field("Manager", &DriveThruSalePoint::Manager)
      .Field("Point", &DriveThruSalePoint::Point)
      .Field("ItemStorage", &DriveThruSalePoint::ItemStorage)
      .Field("MoneyArea", &DriveThruSalePoint::MoneyArea)
      .Field("Cashier", &DriveThruSalePoint::Cashier)
      .Field("AnimatorCashier", &DriveThruSalePoint::AnimatorCashier)
      .Field("CashierHireArea", &DriveThruSalePoint::CashierHireArea)
      .Field("TimeToSalePerItem", &DriveThruSalePoint::TimeToSalePerItem);
}

// The fields the three direct-order holders share, then each one's own.
template <class Holder>
auto& DirectOrderFields(FieldsBuilder<Holder>& b) {
  // SpecialTable and Couples each declare their own emoji, timer and status members, so a pointer
  // into DirectOrder could not reach them and the holder is a template parameter. Returning a
  // reference lets the caller chain further fields.
  return b.Field("AcceptType", &Holder::AcceptType)
      .Field("ItemPosition", &Holder::ItemPosition)
      .Field("stackData", &Holder::stackData)
      .Field("AngryEmoji", &Holder::AngryEmoji)
      .Field("HappyEmoji", &Holder::HappyEmoji)
      .Field("TimerPanel", &Holder::TimerPanel)
      .Field("TimerText", &Holder::TimerText)
      .Field("OrderStatusText", &Holder::OrderStatusText)
      .Field("MaxOrderTime", &Holder::MaxOrderTime)
      .Field("MaxOrderItem", &Holder::MaxOrderItem);
}

void RegisterSpecialOrders(TypeRegistry& r) {
  // The builder needs a name because DirectOrderFields takes a non-const reference, which a
  // temporary cannot bind to.
  auto special = r.Component<SpecialTable>("SpecialTable");
  // SpecialTable::OnStart replaces AcceptType, ItemPosition, stackData and MaxOrderItem from the
  // seated couple, so configured values for these last only until an order is prepared.
  DirectOrderFields(special).Field("Manager", &SpecialTable::Manager);
  auto couples = r.Component<Couples>("Couples");
  DirectOrderFields(couples);
  auto boy = r.Component<DeliveryBoy>("DeliveryBoy");
  DirectOrderFields(boy)
      .Field("CustomerCurrentStep", &DeliveryBoy::CustomerCurrentStep)
      .Field("animator", &DeliveryBoy::animator)
      .Field("agent", &DeliveryBoy::agent)
      .Field("Manager", &DeliveryBoy::Manager);
}

}  // namespace

// The cash piles' types are registered separately by RegisterCashTypes.
void RegisterCustomerTypes(TypeRegistry& r) {
  RegisterQueue(r);
  RegisterTill(r);
  RegisterTables(r);
  RegisterDriveThru(r);
  RegisterSpecialOrders(r);
}

}  // namespace freshstand
