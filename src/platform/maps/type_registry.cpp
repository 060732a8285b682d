/*
 * Holds the types that map files can configure and answers lookups on them. The registration
 * templates in the header add entries through the private Add functions, which throw
 * std::logic_error on a duplicate, while the Find functions return null for an unknown type.
 * Components are found by name and the other kinds by std::type_index, with componentNames_
 * leading from a component's class to its name. No lock guards the tables.
 */
#include "platform/maps/type_registry.hpp"

namespace freshstand {

const FieldInfo* FieldSet::Find(std::string_view fieldName) const {
  for (const FieldInfo& f : fields) {
    if (f.name == fieldName) return &f;
  }
  return nullptr;
}

TypeRegistry::TypeRegistry() = default;
TypeRegistry::~TypeRegistry() = default;

ComponentType& TypeRegistry::AddComponentType(std::string name, std::type_index type) {
  // This catches one name used for two classes; AddName catches one class given two names. Both
  // run before the entry is stored, so a throw leaves components_ unchanged.
  if (FindComponent(name)) throw std::logic_error("component type " + name + " is registered twice");
  AddName(name, type);
  auto owned = std::make_unique<ComponentType>();
  owned->name = std::move(name);
  components_.push_back(std::move(owned));
  return *components_.back();
}

// Goes from class to name to entry. A class named only through Abstract has a name but no entry,
// so it ends at the throw too.
ComponentType& TypeRegistry::RegisteredComponentType(std::type_index type) {
  const auto name = componentNames_.find(type);
  if (name != componentNames_.end()) {
    for (const auto& registered : components_) {
      if (registered->name == name->second) return *registered;
    }
  }
  throw std::logic_error("fields added to a component type that is not registered");
}

RecordType& TypeRegistry::AddRecordType(std::string name, std::type_index type) {
  if (records_.count(type) || adapters_.count(type)) {
    throw std::logic_error("record type " + name + " is registered twice");
  }
  auto owned = std::make_unique<RecordType>();
  owned->name = std::move(name);
  // Stays valid after the move below, which hands over the pointer and leaves the record where it
  // is.
  RecordType& record = *owned;
  records_.emplace(type, std::move(owned));
  return record;
}

void TypeRegistry::AddEnumType(EnumType type, std::type_index index) {
  if (enums_.count(index)) throw std::logic_error("enum type " + type.name + " is registered twice");
  enums_.emplace(index, std::move(type));
}

void TypeRegistry::AddName(std::string name, std::type_index type) {
  if (!componentNames_.emplace(type, name).second) {
    throw std::logic_error("component class registered twice, the second time as " + name);
  }
}

const ComponentType* TypeRegistry::FindComponent(std::string_view name) const {
  for (const auto& c : components_) {
    if (c->name == name) return c.get();
  }
  return nullptr;
}

const RecordType* TypeRegistry::FindRecord(std::type_index type) const {
  const auto it = records_.find(type);
  return it == records_.end() ? nullptr : it->second.get();
}

const EnumType* TypeRegistry::FindEnum(std::type_index type) const {
  const auto it = enums_.find(type);
  return it == enums_.end() ? nullptr : &it->second;
}

const TypeRegistry::Reader* TypeRegistry::FindAdapter(std::type_index type) const {
  const auto it = adapters_.find(type);
  return it == adapters_.end() ? nullptr : &it->second;
}

std::string TypeRegistry::ComponentName(std::type_index type) const {
  const auto it = componentNames_.find(type);
  return it == componentNames_.end() ? "component" : it->second;
}

TypeRegistry& Types() {
  // Built on the first call, so it is ready even for code that registers types during static
  // initialisation.
  static TypeRegistry registry;
  return registry;
}

}  // namespace freshstand
