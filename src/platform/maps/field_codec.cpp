/*
 * Converts JSON values into typed fields, checking kind and range on the way. Each reader returns
 * true once it has its value, and otherwise returns false after reporting through the BindContext,
 * which puts the current place in front of the message. ReadRecord ties the readers together: it
 * looks up each key of an object in the type registry and lets that field's binder read the value.
 */
#include "platform/maps/field_codec.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "platform/maps/type_registry.hpp"

namespace freshstand {

namespace {
// Long strings are cut in messages so that a message stays one readable line.
constexpr std::size_t kMaxQuotedLength = 40;
// "#RRGGBB" and "#RRGGBBAA".
constexpr std::size_t kRgbLength = 7;
constexpr std::size_t kRgbaLength = 9;
constexpr float kMaxChannel = 255.f;

std::optional<int> HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

bool ParseHexColour(std::string_view text, glm::vec4& out) {
  if ((text.size() != kRgbLength && text.size() != kRgbaLength) || text[0] != '#') return false;
  // Starting from 1 leaves alpha opaque for "#RRGGBB". The loop below runs three times for 7
  // characters and four times for 9, and out is written only once every digit has been read.
  glm::vec4 colour(1.f);
  for (std::size_t channel = 0; 1 + channel * 2 < text.size(); ++channel) {
    const auto hi = HexDigit(text[1 + channel * 2]);
    const auto lo = HexDigit(text[2 + channel * 2]);
    if (!hi || !lo) return false;
    colour[static_cast<glm::length_t>(channel)] = static_cast<float>(*hi * 16 + *lo) / kMaxChannel;
  }
  out = colour;
  return true;
}

bool AllNumbers(const Json& j) {
  for (const Json& v : j) {
    if (!v.is_number()) return false;
  }
  return true;
}
}  // namespace

// Arrays and objects are named by kind alone, which keeps the message short however large they
// are.
std::string DescribeJson(const Json& value) {
  switch (value.type()) {
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    case Json::value_t::string: {
      const auto& s = value.get_ref<const std::string&>();
      // By default dump throws on invalid UTF-8. Replacing instead matters for bad input and also
      // for the cut below, which counts bytes and may split a multi-byte character.
      if (s.size() <= kMaxQuotedLength) return value.dump(-1, ' ', false, Json::error_handler_t::replace);
      return Json(s.substr(0, kMaxQuotedLength)).dump(-1, ' ', false, Json::error_handler_t::replace) + "...";
    }
    default: return value.dump();
  }
}

std::string ShowName(std::string_view name) {
  // Bytes from 0x80 up are negative where char is signed; letting them pass keeps names with
  // non-ASCII letters unquoted.
  const bool plain = std::all_of(name.begin(), name.end(), [](char c) { return c >= ' ' || c < 0; });
  return plain ? std::string(name) : Quote(name);
}

std::string Quote(std::string_view text) { return DescribeJson(Json(std::string(text))); }

// The result is false in every case, so that a reader can report and give up in one return
// statement.
bool BindContext::Fail(std::string_view what) {
  Report(place_ + ": " + std::string(what));
  return false;
}

bool BindContext::ExpectedGot(std::string_view expected, const Json& found) {
  return Fail("expected " + std::string(expected) + ", got " + DescribeJson(found));
}

bool ReadBool(const Json& j, bool& out, BindContext& ctx) {
  if (!j.is_boolean()) return ctx.ExpectedGot("true or false", j);
  out = j.get<bool>();
  return true;
}

// Callers need min <= 0 <= max, as the unsigned branch compares with max alone. That branch comes
// first because nlohmann stores parsed non-negative integers as unsigned; the comparison has to
// happen before the cast, or 2^63 would turn negative. A number written as 3.0 is a float and is
// refused.
bool ReadSigned(const Json& j, std::int64_t min, std::int64_t max, std::int64_t& out, BindContext& ctx) {
  const auto outOfRange = [&] {
    return ctx.ExpectedGot("an integer from " + std::to_string(min) + " to " + std::to_string(max), j);
  };
  if (j.is_number_unsigned()) {
    const auto v = j.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(max)) return outOfRange();
    out = static_cast<std::int64_t>(v);
    return true;
  }
  if (!j.is_number_integer()) return ctx.ExpectedGot("an integer", j);
  const auto v = j.get<std::int64_t>();
  if (v < min || v > max) return outOfRange();
  out = v;
  return true;
}

bool ReadUnsigned(const Json& j, std::uint64_t max, std::uint64_t& out, BindContext& ctx) {
  const auto outOfRange = [&] { return ctx.ExpectedGot("an integer from 0 to " + std::to_string(max), j); };
  // is_number_integer is true for signed and unsigned values alike, so the second test is needed
  // to single out the signed ones.
  if (j.is_number_integer() && !j.is_number_unsigned()) return outOfRange();  // negative
  if (!j.is_number_unsigned()) return ctx.ExpectedGot("an integer", j);
  const auto v = j.get<std::uint64_t>();
  if (v > max) return outOfRange();
  out = v;
  return true;
}

bool ReadNumber(const Json& j, double limit, double& out, BindContext& ctx) {
  if (!j.is_number()) return ctx.ExpectedGot("a number", j);
  const double v = j.get<double>();
  if (!std::isfinite(v) || std::fabs(v) > limit) {
    return ctx.Fail("number " + DescribeJson(j) + " is out of range");
  }
  out = v;
  return true;
}

bool ReadString(const Json& j, std::string& out, BindContext& ctx) {
  if (!j.is_string()) return ctx.ExpectedGot("a string", j);
  out = j.get<std::string>();
  return true;
}

bool ReadFloats(const Json& j, float* out, int count, BindContext& ctx) {
  if (!j.is_array() || j.size() != static_cast<std::size_t>(count) || !AllNumbers(j)) {
    return ctx.ExpectedGot("an array of " + std::to_string(count) + " numbers", j);
  }
  for (int i = 0; i < count; ++i) {
    const double v = j[static_cast<std::size_t>(i)].get<double>();
    // Tested as a double before the cast, since converting a value beyond float's range is
    // undefined. On failure the elements ahead of the bad one have already been written to out.
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) {
      return ctx.Fail("number " + DescribeJson(j[static_cast<std::size_t>(i)]) + " is out of range");
    }
    out[i] = static_cast<float>(v);
  }
  return true;
}

bool ReadColour(const Json& j, glm::vec4& out, BindContext& ctx) {
  constexpr std::string_view kExpected = R"(a colour ("#RRGGBB", "#RRGGBBAA" or [r, g, b, a]))";
  if (j.is_string()) {
    if (!ParseHexColour(j.get_ref<const std::string&>(), out)) return ctx.ExpectedGot(kExpected, j);
    return true;
  }
  // Tested here although ReadFloats tests again, so that the message lists the colour forms and
  // not just "an array of 4 numbers". Array channels are stored as given, without the division by
  // 255 that hex digits get: [1, 0, 0] equals "#FF0000".
  if (!j.is_array() || (j.size() != 3 && j.size() != 4) || !AllNumbers(j)) {
    return ctx.ExpectedGot(kExpected, j);
  }
  // ReadFloats insists on the exact count, so three channels are read into a vec3 and completed
  // with an alpha of 1.
  if (j.size() == 3) {
    glm::vec3 rgb(0.f);
    if (!ReadFloats(j, &rgb[0], 3, ctx)) return false;
    out = glm::vec4(rgb, 1.f);
    return true;
  }
  return ReadFloats(j, &out[0], 4, ctx);
}

bool ReadEuler(const Json& j, glm::quat& out, BindContext& ctx) {
  glm::vec3 degrees(0.f);
  if (!j.is_array() || j.size() != 3 || !AllNumbers(j)) {
    return ctx.ExpectedGot("euler angles [x, y, z] in degrees", j);
  }
  if (!ReadFloats(j, &degrees[0], 3, ctx)) return false;
  // glm builds the quaternion from angles in radians, hence the conversion.
  out = glm::quat(glm::radians(degrees));  // as Transform::SetLocalEulerAngles
  return true;
}

bool ReadEase(const Json& j, Ease& out, BindContext& ctx) {
  if (!j.is_string()) return ctx.ExpectedGot(R"(an easing name such as "InOutBack")", j);
  const auto ease = ParseEase(j.get_ref<const std::string&>());
  if (!ease) return ctx.Fail("unknown easing " + DescribeJson(j));
  out = *ease;
  return true;
}

bool ReadEnumValue(const Json& j, std::type_index type, std::int64_t& out, BindContext& ctx) {
  const EnumType* e = ctx.registry().FindEnum(type);
  if (!e) return ctx.Fail(std::string("enum type ") + type.name() + " is not registered");
  if (j.is_string()) {
    const auto& name = j.get_ref<const std::string&>();
    // Names are compared exactly, letter case included.
    for (const auto& [valueName, value] : e->values) {
      if (valueName == name) {
        out = value;
        return true;
      }
    }
    return ctx.Fail("unknown " + e->name + " " + DescribeJson(j));
  }
  if (j.is_number_integer()) {
    // A value past the signed range matches nothing rather than wrapping round.
    const bool representable =
        !j.is_number_unsigned() || j.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT64_MAX);
    // Only registered values are accepted, so a number cannot produce an enum value without a
    // name. Without the representable test, 2^64 - 1 would be read as -1 and could match an entry
    // of that value.
    for (const auto& [valueName, value] : e->values) {
      if (representable && j.get<std::int64_t>() == value) {
        out = value;
        return true;
      }
    }
    return ctx.Fail("no " + e->name + " has the value " + DescribeJson(j));
  }
  return ctx.ExpectedGot("a " + e->name + " name or number", j);
}

bool ReadRecord(const Json& j, std::type_index type, void* object, BindContext& ctx) {
  // An adapter takes over the whole value and may accept JSON that is no object; a record
  // registered for the same type is then not consulted.
  if (const auto* adapter = ctx.registry().FindAdapter(type)) return (*adapter)(j, object, ctx);
  const RecordType* record = ctx.registry().FindRecord(type);
  if (!record) return ctx.Fail(std::string("record type ") + type.name() + " is not registered");
  if (!j.is_object()) return ctx.ExpectedGot("an object (" + record->name + ")", j);
  // Only keys present in the JSON are bound, so the other fields keep what the object already
  // held. When a key fails, the fields bound before it stay changed.
  for (const auto& [key, value] : j.items()) {
    // Set before the lookup because the "unknown field" message does not name the key itself; the
    // place has to supply it.
    BindContext::Place place(ctx, "." + ShowName(key));
    const FieldInfo* field = record->Find(key);
    if (!field) return ctx.Fail("unknown field");
    if (!field->bind(value, object, ctx)) return false;
  }
  return true;
}

bool ReadTemplateRef(const Json& j, TemplateRef& out, BindContext& ctx) {
  // Null and the empty string both mean no template and clear whatever out held before.
  if (j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty())) {
    out = TemplateRef();
    return true;
  }
  if (!j.is_string()) return ctx.ExpectedGot("a template name or null", j);
  return ctx.ResolveTemplate(j.get_ref<const std::string&>(), &out);
}

// Null gives an empty path, the same as an empty string. The text is not parsed here, and
// ParseEntityPath refuses empty text, so a missing reference has to be recognised before the path
// is parsed.
bool ReadPath(const Json& j, std::string& path, BindContext& ctx) {
  if (j.is_null()) {
    path.clear();
    return true;
  }
  if (!j.is_string()) return ctx.ExpectedGot("an entity path or null", j);
  path = j.get<std::string>();
  return true;
}

}  // namespace freshstand
