#pragma once
// The types a map file can configure. Game subsystems register each component
// class once, with its configurable fields (name, member); records (plain
// structs used as field values) and enums the same way. The loader binds JSON
// to these fields and checks every value against the member's C++ type.
//
//   r.Enum<ItemType>("ItemType", {{"Money", ItemType::Money}, {"Juice", ItemType::Juice}});
//   r.Record<StackData>("StackData").Field("count", &StackData::count);
//   r.Component<ItemMachine>("ItemMachine").Field("TimeToProduceItem", &ItemMachine::TimeToProduceItem);
//
// A registry must outlive every map parsed with it.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/maps/field_codec.hpp"
#include "platform/world/component.hpp"
#include "platform/world/entity.hpp"

namespace freshstand {

// One configurable field of a component or record.
struct FieldInfo {
  std::string name;
  // Reads `value` into the field of `object` (the owning struct). With a null
  // object it only checks the value. Returns false after reporting to `ctx`.
  std::function<bool(const Json& value, void* object, BindContext& ctx)> bind;
};

// The fields of one registered struct, in registration order.
struct FieldSet {
  std::string name;  // as map files write the type
  std::vector<FieldInfo> fields;
  const FieldInfo* Find(std::string_view fieldName) const;
};

struct ComponentType : FieldSet {
  std::function<Component&(Entity&)> add;  // AddComponent of the registered class
  void* (*self)(Component&) = nullptr;     // the component as its registered class
  // Never attached: answers "is it a T?" for Handle<T> fields before anything exists.
  std::unique_ptr<Component> prototype;
};

struct RecordType : FieldSet {};

struct EnumType {
  std::string name;
  std::vector<std::pair<std::string, std::int64_t>> values;  // registration order
};

// Adds fields to a registered component or record; returned by TypeRegistry.
template <class Owner>
class FieldsBuilder {
 public:
  explicit FieldsBuilder(FieldSet& set) : set_(&set) {}

  // `member` may belong to a base class of Owner.
  template <class M, class Base>
  FieldsBuilder& Field(std::string name, M Base::*member) {
    static_assert(std::is_base_of_v<Base, Owner>, "the member belongs to another class");
    static_assert(std::is_default_constructible_v<M>, "field types are default constructible");
    if (set_->Find(name)) throw std::logic_error(set_->name + "." + name + " is registered twice");
    set_->fields.push_back(
        FieldInfo{std::move(name), [member](const Json& value, void* object, BindContext& ctx) {
                    if (!object) {
                      M scratch{};
                      return ReadField(value, scratch, ctx);
                    }
                    return ReadField(value, static_cast<Owner*>(object)->*member, ctx);
                  }});
    return *this;
  }

 private:
  FieldSet* set_;
};

class TypeRegistry {
 public:
  TypeRegistry();
  ~TypeRegistry();
  TypeRegistry(const TypeRegistry&) = delete;
  TypeRegistry& operator=(const TypeRegistry&) = delete;

  // A component class that maps may add to entities; default constructible.
  template <class C>
  FieldsBuilder<C> Component(std::string name);
  // More fields of a component registered before, added by a layer above the
  // component's own (the fields' types live there). Throws when C is not registered.
  template <class C>
  FieldsBuilder<C> MoreFields();
  // Whether maps may add C (registered with Component).
  template <class C>
  bool IsRegistered() const {
    const auto name = componentNames_.find(typeid(C));
    return name != componentNames_.end() && FindComponent(name->second) != nullptr;
  }
  // A plain struct used as a field value (a JSON object in maps).
  template <class R>
  FieldsBuilder<R> Record(std::string name);
  // An enum, written in maps by name or by number.
  template <class E>
  TypeRegistry& Enum(std::string name, std::initializer_list<std::pair<std::string_view, E>> values);
  // The same from any range of entries with `name` and `value` members.
  template <class E, class Range>
  TypeRegistry& EnumFrom(std::string name, const Range& entries);
  // Names a base class (not itself added by maps) that Handle<T> fields may
  // point at; only used in messages.
  template <class T>
  TypeRegistry& Abstract(std::string name);
  // A game type that maps write as a supported type `From`, e.g. a template
  // wrapper written as a template name. While a map is checked, `convert` may
  // see a default `From` (references are only bound when the map is built).
  template <class T, class From>
  TypeRegistry& Adapt(std::function<T(const From&)> convert);

  const ComponentType* FindComponent(std::string_view name) const;
  const RecordType* FindRecord(std::type_index type) const;
  const EnumType* FindEnum(std::type_index type) const;
  using Reader = std::function<bool(const Json& value, void* object, BindContext& ctx)>;
  const Reader* FindAdapter(std::type_index type) const;
  // The name maps use for a component or abstract class; "component" when unregistered.
  std::string ComponentName(std::type_index type) const;

 private:
  ComponentType& AddComponentType(std::string name, std::type_index type);
  ComponentType& RegisteredComponentType(std::type_index type);
  RecordType& AddRecordType(std::string name, std::type_index type);
  void AddEnumType(EnumType type, std::type_index index);
  void AddName(std::string name, std::type_index type);

  std::vector<std::unique_ptr<ComponentType>> components_;  // stable: parsed maps point at fields
  std::map<std::type_index, std::unique_ptr<RecordType>> records_;
  std::map<std::type_index, EnumType> enums_;
  std::map<std::type_index, std::string> componentNames_;
  std::map<std::type_index, Reader> adapters_;
};

// The process-wide registry the game fills at start-up.
TypeRegistry& Types();

template <class C>
FieldsBuilder<C> TypeRegistry::Component(std::string name) {
  static_assert(std::is_base_of_v<::freshstand::Component, C>, "components derive from Component");
  static_assert(std::is_default_constructible_v<C>, "maps create components without arguments");
  ComponentType& type = AddComponentType(std::move(name), typeid(C));
  type.add = [](Entity& e) -> ::freshstand::Component& { return e.AddComponent<C>(); };
  type.self = [](::freshstand::Component& c) -> void* { return static_cast<C*>(&c); };
  type.prototype = std::make_unique<C>();
  return FieldsBuilder<C>(type);
}

template <class C>
FieldsBuilder<C> TypeRegistry::MoreFields() {
  return FieldsBuilder<C>(RegisteredComponentType(typeid(C)));
}

template <class R>
FieldsBuilder<R> TypeRegistry::Record(std::string name) {
  static_assert(std::is_class_v<R> && std::is_default_constructible_v<R>,
                "records are default-constructible structs");
  return FieldsBuilder<R>(AddRecordType(std::move(name), typeid(R)));
}

template <class E>
TypeRegistry& TypeRegistry::Enum(std::string name,
                                 std::initializer_list<std::pair<std::string_view, E>> values) {
  static_assert(std::is_enum_v<E>, "Enum registers an enum type");
  EnumType type{std::move(name), {}};
  for (const auto& [valueName, value] : values) {
    type.values.emplace_back(std::string(valueName), static_cast<std::int64_t>(value));
  }
  AddEnumType(std::move(type), typeid(E));
  return *this;
}

template <class E, class Range>
TypeRegistry& TypeRegistry::EnumFrom(std::string name, const Range& entries) {
  static_assert(std::is_enum_v<E>, "EnumFrom registers an enum type");
  EnumType type{std::move(name), {}};
  for (const auto& entry : entries) {
    type.values.emplace_back(std::string(entry.name), static_cast<std::int64_t>(entry.value));
  }
  AddEnumType(std::move(type), typeid(E));
  return *this;
}

template <class T, class From>
TypeRegistry& TypeRegistry::Adapt(std::function<T(const From&)> convert) {
  static_assert(std::is_class_v<T>, "enums and built-in types have their own readers");
  if (adapters_.count(typeid(T)) || records_.count(typeid(T))) throw std::logic_error("type adapted twice");
  adapters_.emplace(typeid(T),
                    [convert = std::move(convert)](const Json& value, void* object, BindContext& ctx) {
                      From from{};
                      if (!ReadField(value, from, ctx)) return false;
                      *static_cast<T*>(object) = convert(from);
                      return true;
                    });
  return *this;
}

template <class T>
TypeRegistry& TypeRegistry::Abstract(std::string name) {
  static_assert(std::is_base_of_v<::freshstand::Component, T>, "Handle<T> fields point at components");
  AddName(std::move(name), typeid(T));
  return *this;
}

}  // namespace freshstand
