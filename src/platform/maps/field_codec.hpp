#pragma once
// Reading one JSON value into a C++ field of a supported type. The same code
// checks a map when it is parsed (into scratch values, references looked up in
// the parsed tree) and sets the fields when the map is built (references bound
// to the entities just created), so a map that parsed always builds.

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/maps/template_ref.hpp"
#include "platform/tween/ease.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

// Map files keep key order (components are added in the order written).
using Json = nlohmann::ordered_json;

class Component;
class Entity;
class TypeRegistry;

// "\"fast\"", "12", "true", "null", "an array", "an object": how messages show a found value.
std::string DescribeJson(const Json& value);
// A name from a map file as messages print it: as it is, or quoted and escaped
// when it holds control characters (a message stays one line).
std::string ShowName(std::string_view name);
// A string from a map file in quotes, escaped and shortened alike.
std::string Quote(std::string_view text);

class BindContext {
 public:
  explicit BindContext(const TypeRegistry& registry) : registry_(registry) {}
  virtual ~BindContext() = default;
  BindContext(const BindContext&) = delete;
  BindContext& operator=(const BindContext&) = delete;

  const TypeRegistry& registry() const { return registry_; }

  // Appends a segment to the place messages name ("ItemMachine" ".stackData" "[2]").
  class Place {
   public:
    Place(BindContext& ctx, std::string_view segment) : ctx_(ctx), length_(ctx.place_.size()) {
      ctx.place_ += segment;
    }
    ~Place() { ctx_.place_.resize(length_); }
    Place(const Place&) = delete;
    Place& operator=(const Place&) = delete;

   private:
    BindContext& ctx_;
    std::size_t length_;
  };
  const std::string& place() const { return place_; }
  void ResetPlace(std::string place) { place_ = std::move(place); }

  // Reports what is wrong with the value at the current place; returns false.
  bool Fail(std::string_view what);
  bool ExpectedGot(std::string_view expected, const Json& found);

  // References. An empty path never reaches these. Each returns false after
  // reporting when the path names nothing usable; while checking, outputs stay null.
  virtual bool ResolveEntity(std::string_view path, Entity** out) = 0;
  virtual bool ResolveComponent(std::string_view path, bool (*isA)(const Component&), std::type_index type,
                                Component** out) = 0;
  virtual bool ResolveTemplate(std::string_view name, TemplateRef* out) = 0;

 protected:
  // `message` is "<place>: <what is wrong>".
  virtual void Report(std::string message) = 0;

 private:
  const TypeRegistry& registry_;
  std::string place_;
};

// Non-template readers (field_codec.cpp).
bool ReadBool(const Json& j, bool& out, BindContext& ctx);
bool ReadSigned(const Json& j, std::int64_t min, std::int64_t max, std::int64_t& out, BindContext& ctx);
bool ReadUnsigned(const Json& j, std::uint64_t max, std::uint64_t& out, BindContext& ctx);
bool ReadNumber(const Json& j, double limit, double& out, BindContext& ctx);
bool ReadString(const Json& j, std::string& out, BindContext& ctx);
bool ReadFloats(const Json& j, float* out, int count, BindContext& ctx);
bool ReadColour(const Json& j, glm::vec4& out, BindContext& ctx);
bool ReadEuler(const Json& j, glm::quat& out, BindContext& ctx);
bool ReadEase(const Json& j, Ease& out, BindContext& ctx);
bool ReadEnumValue(const Json& j, std::type_index type, std::int64_t& out, BindContext& ctx);
// A registered record, or a type registered with TypeRegistry::Adapt.
bool ReadRecord(const Json& j, std::type_index type, void* object, BindContext& ctx);
bool ReadTemplateRef(const Json& j, TemplateRef& out, BindContext& ctx);
// An entity path, "" or null; `path` empty for none.
bool ReadPath(const Json& j, std::string& path, BindContext& ctx);

template <class T>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Handle<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
inline constexpr bool kUnsupportedField = false;

template <class T>
bool IsComponentOf(const Component& c) {
  return dynamic_cast<const T*>(&c) != nullptr;
}

// Every supported field type; see docs/maps.md for how each is written.
template <class T>
bool ReadField(const Json& j, T& out, BindContext& ctx) {
  if constexpr (std::is_same_v<T, bool>) {
    return ReadBool(j, out, ctx);
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    std::int64_t v = 0;
    if (!ReadSigned(j, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), v, ctx)) return false;
    out = static_cast<T>(v);
    return true;
  } else if constexpr (std::is_integral_v<T>) {
    std::uint64_t v = 0;
    if (!ReadUnsigned(j, std::numeric_limits<T>::max(), v, ctx)) return false;
    out = static_cast<T>(v);
    return true;
  } else if constexpr (std::is_floating_point_v<T>) {
    double v = 0;
    if (!ReadNumber(j, static_cast<double>(std::numeric_limits<T>::max()), v, ctx)) return false;
    out = static_cast<T>(v);
    return true;
  } else if constexpr (std::is_same_v<T, std::string>) {
    return ReadString(j, out, ctx);
  } else if constexpr (std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3>) {
    return ReadFloats(j, &out[0], T::length(), ctx);
  } else if constexpr (std::is_same_v<T, glm::vec4>) {
    return ReadColour(j, out, ctx);
  } else if constexpr (std::is_same_v<T, glm::quat>) {
    return ReadEuler(j, out, ctx);
  } else if constexpr (std::is_same_v<T, Ease>) {
    return ReadEase(j, out, ctx);
  } else if constexpr (std::is_enum_v<T>) {
    std::int64_t v = 0;
    if (!ReadEnumValue(j, typeid(T), v, ctx)) return false;
    out = static_cast<T>(v);
    return true;
  } else if constexpr (std::is_same_v<T, TemplateRef>) {
    return ReadTemplateRef(j, out, ctx);
  } else if constexpr (IsHandle<T>::value) {
    using Target = std::remove_cv_t<std::remove_reference_t<decltype(*out)>>;
    std::string path;
    if (!ReadPath(j, path, ctx)) return false;
    if (path.empty()) {
      out = nullptr;
      return true;
    }
    if constexpr (std::is_same_v<Target, Entity>) {
      Entity* e = nullptr;
      if (!ctx.ResolveEntity(path, &e)) return false;
      out = e;
    } else {
      static_assert(std::is_base_of_v<Component, Target>, "handles in maps point at entities or components");
      Component* c = nullptr;
      if (!ctx.ResolveComponent(path, &IsComponentOf<Target>, typeid(Target), &c)) return false;
      out = dynamic_cast<Target*>(c);
    }
    return true;
  } else if constexpr (IsVector<T>::value) {
    if (!j.is_array()) return ctx.ExpectedGot("an array", j);
    T result;
    result.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      BindContext::Place place(ctx, "[" + std::to_string(i) + "]");
      typename T::value_type element{};
      if (!ReadField(j[i], element, ctx)) return false;
      result.push_back(std::move(element));
    }
    out = std::move(result);
    return true;
  } else if constexpr (std::is_class_v<T>) {
    return ReadRecord(j, typeid(T), &out, ctx);
  } else {
    static_assert(kUnsupportedField<T>, "this field type cannot be set from a map");
    return false;
  }
}

}  // namespace freshstand
