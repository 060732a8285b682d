#include "customers/register_customer_types.hpp"

#include "customers/counter.hpp"
#include "platform/maps/type_registry.hpp"

namespace freshstand {

void RegisterCustomerTypes(TypeRegistry& r) {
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
}

}  // namespace freshstand
