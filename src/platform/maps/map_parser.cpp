/*
 * Reads a map's JSON and the files it uses, and builds from them entity trees with every template
 * use replaced by a copy. ParseMap sets the order: check the header, register the templates of
 * used files and then the map's own, expand them, parse the entities and finish with CheckFields.
 * ParseEntity and ExpandTemplate call each other, with the state in raw_ stopping templates that
 * contain themselves. Errors travel as false through Fail, and CountObjects keeps running totals
 * against the size limits. Parse does not reset the totals, the template index or the set of used
 * files, so each map needs a fresh parser.
 */
#include "platform/maps/map_parser.hpp"

#include <algorithm>
#include <optional>

#include "platform/maps/map_loader.hpp"

namespace freshstand {

namespace {

constexpr std::string_view kFormat = "freshstand-map";
constexpr int kVersion = 1;
// Entity trees nest at most this deep, template contents included: far beyond
// any real map, and it keeps every walk over a tree shallow.
constexpr int kMaxDepth = 48;
// Entities per map, template trees and expanded copies included: some ten
// times a large shop, and it keeps a file of nested templates from
// multiplying into millions.
constexpr std::size_t kMaxEntities = 50000;
// Components likewise: per map, and per entity (real ones carry a handful).
constexpr std::size_t kMaxComponents = 200000;
constexpr std::size_t kMaxComponentsPerEntity = 256;
// JSON values bound to fields, counting each copy of a template again: a
// small file of nested templates with long arrays must not take minutes to build.
constexpr std::size_t kMaxValues = 2000000;

using mapdesc::ComponentDesc;
using mapdesc::EntityDesc;
using mapdesc::FieldValue;

// Reads values that cannot reference anything (transforms), reporting as
// "file: path: <place>: what".
class ValueContext final : public BindContext {
 public:
  // Keeps a reference to the caller's error string, which must outlive the context; the prefix is
  // copied in.
  ValueContext(const TypeRegistry& registry, std::string prefix, std::string& error)
      : BindContext(registry), prefix_(std::move(prefix)), error_(error) {}
  // Transforms are read while the trees are still being built, so there is nothing finished yet
  // for a reference to point at.
  bool ResolveEntity(std::string_view, Entity**) override { return Fail("references are not allowed here"); }
  bool ResolveComponent(std::string_view, bool (*)(const Component&), std::type_index, Component**) override {
    return Fail("references are not allowed here");
  }
  bool ResolveTemplate(std::string_view, TemplateRef*) override {
    return Fail("templates are not allowed here");
  }

 protected:
  void Report(std::string message) override {
    // Keeps the first report, as MapParser::Fail does, so a follow-up error cannot hide the cause.
    if (error_.empty()) error_ = prefix_ + message;
  }

 private:
  std::string prefix_;
  std::string& error_;
};

// An empty parent adds no slash: Join("", "Shop") gives "Shop", and Join("Shop", "Door") gives
// "Shop/Door".
std::string Join(const std::string& parent, std::string_view child) {
  return parent.empty() ? std::string(child) : parent + "/" + std::string(child);
}

// Levels of a tree, the root included: a leaf has height 1, an entity with one leaf child height
// 2.
int Height(const EntityDesc& e) {
  int h = 0;
  for (const EntityDesc& c : e.children) h = std::max(h, Height(c));
  return h + 1;
}

// Entities and components of a tree.
std::pair<std::size_t, std::size_t> Count(const EntityDesc& e) {
  std::pair<std::size_t, std::size_t> n{1, e.components.size()};
  for (const EntityDesc& c : e.children) {
    const auto [entities, components] = Count(c);
    n.first += entities;
    n.second += components;
  }
  return n;
}

// Values in a JSON tree, counted without recursion (the tree may be deep).
std::size_t NodeCount(const Json& root) {
  std::size_t n = 0;
  std::vector<const Json*> stack{&root};
  while (!stack.empty()) {
    const Json* j = stack.back();
    stack.pop_back();
    // Containers count as well as their contents, but object keys do not: {"a": [1, 2]} is 4
    // values, the object, the array and two numbers.
    ++n;
    if (j->is_structured()) {
      for (const Json& child : *j) stack.push_back(&child);
    }
  }
  return n;
}

// Counts the values a finished tree still holds. A value that an override replaced is no longer in
// the tree and is left out here, although CountObjects charged for it when it was parsed.
std::size_t ValueCount(const EntityDesc& e) {
  std::size_t n = 0;
  for (const ComponentDesc& c : e.components) {
    for (const FieldValue& f : c.fields) n += NodeCount(*f.value);
  }
  for (const EntityDesc& c : e.children) n += ValueCount(c);
  return n;
}

// Applied to a fresh copy of a template before the entity's own components are read;
// ParseComponents then stores overriding values with the flag off, so the two kinds stay
// distinguishable.
void MarkInherited(EntityDesc& e) {
  for (ComponentDesc& c : e.components) {
    for (FieldValue& f : c.fields) f.inherited = true;
  }
  for (EntityDesc& c : e.children) MarkInherited(c);
}

// A "uses" entry stays inside the maps folder: relative, no "..", a .json file.
bool SafeUsePath(std::string_view path) {
  // Backslashes are refused because some platforms treat them as separators, which the split on
  // '/' below would miss.
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
      ShowName(path) != path) {
    return false;
  }
  // The length test comes first because size() - 5 would wrap around on a shorter path.
  if (path.size() < 5 || path.substr(path.size() - 5) != ".json") return false;
  // Checks the path segment by segment: "lib/../x.json" fails at its second segment, and
  // "lib//x.json" fails there too because that segment is empty.
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::string_view segment =
        path.substr(start, slash == std::string_view::npos ? slash : slash - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

// Entity and template names: usable in paths and printable in messages.
bool ValidName(std::string_view name) {
  // A '/' in a name would make "Shop/Door" ambiguous between one entity and a child of Shop. Names
  // that ShowName would alter are refused, so a message shows exactly what the file says.
  return !name.empty() && name != "." && name != ".." && ShowName(name) == name &&
         name.find('/') == std::string_view::npos;
}

}  // namespace

// Returns false so that callers can write "return Fail(...)". Later messages are dropped while an
// earlier one stands.
bool MapParser::Fail(std::string message) {
  if (error_.empty()) error_ = std::move(message);
  return false;
}

// The document is stored in the map behind its own pointer. Raw templates and field values point
// into its JSON, so it must not move when documents_ grows, and it has to live as long as the map.
const Json* MapParser::ParseDocument(std::string_view text, const std::string& fileName) {
  auto doc = std::make_unique<Json>();
  std::string error;
  if (!ParseJsonText(text, fileName, *doc, error)) {
    Fail(std::move(error));
    return nullptr;
  }
  map_->documents_.push_back(std::move(doc));
  return map_->documents_.back().get();
}

bool MapParser::CheckHeader(const Json& doc, const std::string& file,
                            std::initializer_list<std::string_view> allowed) {
  if (!doc.is_object()) return Fail(file + ": expected a JSON object, got " + DescribeJson(doc));
  const auto format = doc.find("format");
  if (format == doc.end()) return Fail(file + ": missing \"format\" (\"freshstand-map\")");
  // Compares as JSON values, so a format that is not a string fails here as well.
  if (*format != kFormat) {
    return Fail(file + ": format: expected \"freshstand-map\", got " + DescribeJson(*format));
  }
  const auto version = doc.find("version");
  if (version == doc.end()) return Fail(file + ": missing \"version\"");
  // Needed beside the comparison below, because a JSON 1.0 compares equal to the integer 1.
  if (!version->is_number_integer()) {
    return Fail(file + ": version: expected an integer, got " + DescribeJson(*version));
  }
  if (*version != kVersion) {
    return Fail(file + ": version: this game reads version " + std::to_string(kVersion) + ", got " +
                DescribeJson(*version));
  }
  // Unknown keys are checked after the version, so a file of another version is reported as such
  // and not by the first key this one does not know.
  for (const auto& [key, value] : doc.items()) {
    if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
      return Fail(file + ": unknown key " + Quote(key));
    }
  }
  return true;
}

// Reads the used files depth first: a file's own "uses" are followed before its templates are
// registered. Paths in a nested file are relative to that file's folder, so the folder to read
// from and the one shown in messages move down together.
bool MapParser::ParseUses(const Json& doc, const std::string& file, const std::string& displayDir,
                          const std::filesystem::path& readDir) {
  const auto uses = doc.find("uses");
  if (uses == doc.end()) return true;
  if (!uses->is_array()) {
    return Fail(file + ": uses: expected an array of file names, got " + DescribeJson(*uses));
  }
  for (std::size_t i = 0; i < uses->size(); ++i) {
    const std::string place = file + ": uses[" + std::to_string(i) + "]: ";
    const Json& entry = (*uses)[i];
    if (!entry.is_string()) return Fail(place + "expected a file name, got " + DescribeJson(entry));
    const std::string& rel = entry.get_ref<const std::string&>();
    if (!SafeUsePath(rel)) {
      return Fail(place + "expected a .json file below the map's folder, got " + DescribeJson(entry));
    }
    // Normalized so that the same file reached through differently spelled folders gives one key
    // in usedFiles_.
    const std::filesystem::path readPath = (readDir / rel).lexically_normal();
    // The path is recorded before the file is read, which ends circular uses: if a.json and b.json
    // use each other, the second visit to a.json is skipped. It also keeps a file shared by two
    // others from defining its templates twice.
    if (!usedFiles_.insert(readPath.generic_string()).second) continue;  // already read
    const std::string display = Join(displayDir, rel);
    std::string text;
    std::string readError;
    if (!ReadTextFile(readPath, display, text, readError)) return Fail(place + readError);
    const Json* used = ParseDocument(text, display);
    if (!used) return false;
    // "name" and "entities" are not allowed here, so a whole map cannot be used as a template
    // file.
    if (!CheckHeader(*used, display, {"format", "version", "templates", "uses"})) return false;
    // A used file has to define templates, while the map itself may leave them out: AddTemplates
    // accepts a missing key.
    if (!used->contains("templates")) return Fail(display + ": missing \"templates\"");
    const std::size_t slash = display.rfind('/');
    if (!ParseUses(*used, display, slash == std::string::npos ? "" : display.substr(0, slash),
                   readPath.parent_path())) {
      return false;
    }
    if (!AddTemplates(*used, display)) return false;
  }
  return true;
}

// Registers templates without expanding them, so that they can refer to templates registered
// later. Names form one space across the map and all the files it uses; a second definition is an
// error, not an override.
bool MapParser::AddTemplates(const Json& doc, const std::string& file) {
  const auto templates = doc.find("templates");
  if (templates == doc.end()) return true;
  if (!templates->is_object()) {
    return Fail(file + ": templates: expected an object of named entities, got " + DescribeJson(*templates));
  }
  for (const auto& [name, value] : templates->items()) {
    const std::string place = file + ": templates/" + name + ": ";
    if (!ValidName(name)) {
      return Fail(file + ": templates: " + Quote(name) + " is not a usable template name");
    }
    if (const auto it = templateIndex_.find(name); it != templateIndex_.end()) {
      return Fail(place + "template " + Quote(name) + " is also defined in " +
                  map_->templates_[it->second].file);
    }
    if (!value.is_object()) return Fail(place + "expected an entity object, got " + DescribeJson(value));
    // The index is the size before the push, and the two pushes below must stay together:
    // templateIndex_, templates_ and raw_ all use the same numbering.
    templateIndex_.emplace(name, map_->templates_.size());
    map_->templates_.push_back(mapdesc::TemplateDesc{name, file, {}});
    raw_.push_back(RawTemplate{&value});
  }
  return true;
}

// Adds to the totals of the whole parse and fails once one goes past its limit; exactly
// kMaxEntities entities still pass. A template of 10 entities used three times counts 40, 10 for
// itself and 30 for the copies.
bool MapParser::CountObjects(std::size_t entities, std::size_t components, std::size_t values,
                             const std::string& file, const std::string& path) {
  entityCount_ += entities;
  componentCount_ += components;
  valueCount_ += values;
  if (entityCount_ > kMaxEntities) {
    return Fail(file + ": " + path + ": the map has more than " + std::to_string(kMaxEntities) + " entities");
  }
  if (componentCount_ > kMaxComponents) {
    return Fail(file + ": " + path + ": the map has more than " + std::to_string(kMaxComponents) +
                " components");
  }
  if (valueCount_ > kMaxValues) {
    return Fail(file + ": " + path + ": the map sets more than " + std::to_string(kMaxValues) + " values");
  }
  return true;
}

// Builds a template's tree once, either from ParseMap's loop or earlier when an entity first uses
// it. While it runs, the state is Running and the stored root is still empty; ParseEntity tests
// for that state before it calls here.
bool MapParser::ExpandTemplate(std::size_t index) {
  RawTemplate& raw = raw_[index];
  if (raw.state == Expansion::Done) return true;
  raw.state = Expansion::Running;
  mapdesc::TemplateDesc& desc = map_->templates_[index];
  EntityDesc root;
  root.name = desc.name;  // a template's root takes the template's name unless it has its own
  // Copies are made from map_->templates_, which does not grow while templates expand.
  if (!ParseEntity(*raw.json, desc.file, "templates", desc.name, 0, root, /*templateRoot=*/true)) {
    return false;
  }
  // Height and values are measured once here, so each use can be checked against the limits before
  // anything is copied.
  raw_[index].height = Height(root);
  raw_[index].values = ValueCount(root);
  raw_[index].state = Expansion::Done;
  map_->templates_[index].root = std::move(root);
  return true;
}

// Later steps override earlier ones: first the template's copy, then the entity's own name, tag,
// active flag and transform, then its components, and last its children. On entry, out is empty
// except for a template root's name.
bool MapParser::ParseEntity(const Json& j, const std::string& file, const std::string& parentPath,
                            const std::string& label, int depth, EntityDesc& out, bool templateRoot) {
  // Messages name a template's root by its key: "templates/Coin/Visual".
  const std::string unnamedPath = Join(parentPath, label);
  if (!j.is_object()) {
    return Fail(file + ": " + unnamedPath + ": expected an entity object, got " + DescribeJson(j));
  }
  // Depth starts at 0, so 0 to 47 are accepted, which makes 48 levels.
  if (depth >= kMaxDepth) {
    return Fail(file + ": " + unnamedPath + ": entities nest deeper than " + std::to_string(kMaxDepth) +
                " levels");
  }
  static constexpr std::string_view kKeys[] = {"name",  "tag",        "active",   "position", "rotation",
                                               "scale", "components", "children", "template"};
  // Messages use the place in the array, such as "Shop/children[2]", until the name has been
  // checked, and "Shop/Door" from then on.
  std::string path = unnamedPath;
  const auto nameIt = j.find("name");
  if (nameIt != j.end()) {
    if (!nameIt->is_string() || !ValidName(nameIt->get_ref<const std::string&>())) {
      return Fail(file + ": " + unnamedPath + ": name: expected a name without \"/\", got " +
                  DescribeJson(*nameIt));
    }
    if (!templateRoot) path = Join(parentPath, nameIt->get_ref<const std::string&>());
  }
  for (const auto& [key, value] : j.items()) {
    if (std::find(std::begin(kKeys), std::end(kKeys), key) == std::end(kKeys)) {
      return Fail(file + ": " + path + ": unknown key " + Quote(key));
    }
  }

  const std::string presetName = out.name;  // a template root starts with its key as its name
  if (const auto templ = j.find("template"); templ != j.end()) {
    if (!templ->is_string()) {
      return Fail(file + ": " + path + ": template: expected a template name, got " + DescribeJson(*templ));
    }
    const auto it = templateIndex_.find(templ->get_ref<const std::string&>());
    if (it == templateIndex_.end()) {
      return Fail(file + ": " + path + ": unknown template " + DescribeJson(*templ));
    }
    // Catches direct and indirect cycles. If A uses B and B uses A, expanding A marks both
    // Running, and the use of A inside B stops here instead of recursing without end.
    if (raw_[it->second].state == Expansion::Running) {
      return Fail(file + ": " + path + ": template " + DescribeJson(*templ) + " contains itself");
    }
    if (!ExpandTemplate(it->second)) return false;
    // The copy fills the levels from depth to depth + height - 1. With height 3 it fits at depth
    // 45 (45 + 3 = 48) but not at 46.
    if (depth + raw_[it->second].height > kMaxDepth) {
      return Fail(file + ": " + path + ": entities nest deeper than " + std::to_string(kMaxDepth) +
                  " levels");
    }
    const EntityDesc& source = map_->templates_[it->second].root;
    // Charged before the copy is made, so a use that breaks a limit fails without the memory being
    // spent.
    const auto [entities, components] = Count(source);
    if (!CountObjects(entities, components, raw_[it->second].values, file, path)) return false;
    // The copied field values still point to the same JSON nodes as the template's.
    out = source;
    MarkInherited(out);
    // The copy brought the name of the used template's root; a template root goes back to its own
    // key. Any other entity keeps the copied name unless it states one.
    if (templateRoot) out.name = presetName;
  } else {
    // Only a plain entity must state a name; a template use or a template root already has one to
    // fall back on.
    if (nameIt == j.end() && !templateRoot) return Fail(file + ": " + unnamedPath + ": missing \"name\"");
    // Counts just the entity; ParseComponents adds its components and their values as it reads
    // them.
    if (!CountObjects(1, 0, 0, file, path)) return false;
  }
  if (nameIt != j.end()) out.name = nameIt->get<std::string>();

  std::string valueError;
  ValueContext values(registry_, file + ": " + path + ": ", valueError);
  // A missing key leaves the target alone, so the template's value, or else the default, stays in
  // force.
  const auto readValue = [&](std::string_view key, auto& target) {
    const auto it = j.find(key);
    if (it == j.end()) return true;
    values.ResetPlace(std::string(key));
    return ReadField(*it, target, values) || Fail(valueError);
  };
  if (!readValue("tag", out.tag) || !readValue("active", out.active) ||
      !readValue("position", out.position) || !readValue("rotation", out.rotation)) {
    return false;
  }
  // A single number scales all axes alike: 2 becomes (2, 2, 2). Anything else is read as a vector,
  // and a missing scale passes through readValue unchanged.
  if (const auto scale = j.find("scale"); scale != j.end() && scale->is_number()) {
    float uniform = 1.f;
    if (!readValue("scale", uniform)) return false;
    out.scale = glm::vec3(uniform);
  } else if (!readValue("scale", out.scale)) {
    return false;
  }

  if (const auto components = j.find("components"); components != j.end()) {
    if (!ParseComponents(*components, file, path, out)) return false;
  }
  if (const auto children = j.find("children"); children != j.end()) {
    if (!children->is_array()) {
      return Fail(file + ": " + path + ": children: expected an array of entities, got " +
                  DescribeJson(*children));
    }
    // These children are appended after the ones copied from the template; a child with the same
    // name as a copied one is added beside it and does not replace it.
    for (std::size_t i = 0; i < children->size(); ++i) {
      EntityDesc child;
      if (!ParseEntity((*children)[i], file, path, "children[" + std::to_string(i) + "]", depth + 1, child)) {
        return false;
      }
      out.children.push_back(std::move(child));
    }
  }
  return true;
}

bool MapParser::ParseComponents(const Json& j, const std::string& file, const std::string& path,
                                EntityDesc& out) {
  struct Entry {
    std::string type;
    // Empty when the entry says nothing, so an override without "enabled" keeps the template's
    // setting instead of switching the component on.
    std::optional<bool> enabled;
    const Json* fields = nullptr;
  };
  std::vector<Entry> entries;
  const std::string at = file + ": " + path + ": ";
  // Both forms become the same list of entries. An object holds a key once, so two components of
  // one type, or an "enabled" flag, need the array form.
  if (j.is_object()) {
    for (const auto& [type, fields] : j.items()) entries.push_back(Entry{type, std::nullopt, &fields});
  } else if (j.is_array()) {
    for (std::size_t i = 0; i < j.size(); ++i) {
      const Json& item = j[i];
      const std::string place = "components[" + std::to_string(i) + "]";
      if (!item.is_object()) {
        return Fail(at + place + ": expected {\"type\": ..., \"fields\": {...}}, got " + DescribeJson(item));
      }
      Entry entry{"", std::nullopt, nullptr};
      for (const auto& [key, value] : item.items()) {
        // A key with a value of the wrong type falls through to the branch that reports it, which
        // is why that branch comes after these.
        if (key == "type" && value.is_string()) {
          entry.type = value.get<std::string>();
        } else if (key == "enabled" && value.is_boolean()) {
          entry.enabled = value.get<bool>();
        } else if (key == "fields") {
          entry.fields = &value;
        } else if (key == "type" || key == "enabled") {
          return Fail(at + place + "." + key + ": expected " +
                      (key == "type" ? "a component name" : "true or false") + ", got " +
                      DescribeJson(value));
        } else {
          return Fail(at + place + ": unknown key " + Quote(key));
        }
      }
      // An empty string as the type ends up here too.
      if (entry.type.empty()) return Fail(at + place + ": missing \"type\"");
      entries.push_back(std::move(entry));
    }
  } else {
    return Fail(at + "components: expected an object or an array, got " + DescribeJson(j));
  }

  // Components already there came from a template: the n-th entry of a type
  // overrides the n-th component of that type, further ones are added.
  const std::size_t inherited = out.components.size();
  std::map<const ComponentType*, std::size_t> seen;
  for (const Entry& entry : entries) {
    const ComponentType* type = registry_.FindComponent(entry.type);
    if (!type) return Fail(at + ShowName(entry.type) + ": unknown component");
    if (entry.fields && !entry.fields->is_object() && !entry.fields->is_null()) {
      return Fail(at + type->name + ": expected an object of fields, got " + DescribeJson(*entry.fields));
    }
    // Counts down over components of the same type. With inherited types X, Y, X, the first X
    // entry takes index 0, the second index 2, and the third finds no target and is added.
    std::size_t occurrence = seen[type]++;
    ComponentDesc* target = nullptr;
    for (std::size_t c = 0; c < inherited && !target; ++c) {
      if (out.components[c].type == type && occurrence-- == 0) target = &out.components[c];
    }
    if (!target) {
      if (out.components.size() == kMaxComponentsPerEntity) {
        return Fail(at + "more than " + std::to_string(kMaxComponentsPerEntity) + " components");
      }
      if (!CountObjects(0, 1, 0, file, path)) return false;
      out.components.push_back(ComponentDesc{type, true, {}});
      // The pointer stays valid for this entry, as the vector grows again only when a later entry
      // adds a component.
      target = &out.components.back();
    }
    if (entry.enabled) target->enabled = *entry.enabled;
    // "fields": null means the same as no fields: the component is added or overridden without
    // setting any.
    if (!entry.fields || entry.fields->is_null()) continue;
    for (const auto& [name, value] : entry.fields->items()) {
      const FieldInfo* field = type->Find(name);
      if (!field) return Fail(at + type->name + "." + ShowName(name) + ": unknown field");
      // Every value written is charged, even one that replaces a template's value just below.
      if (!CountObjects(0, 0, NodeCount(value), file, path)) return false;
      const FieldValue fv{field, &value, false};
      // Keeps one value per field. An override replaces the template's value whole: an array is
      // not merged with the inherited one.
      const auto same = std::find_if(target->fields.begin(), target->fields.end(),
                                     [&](const FieldValue& f) { return f.field == field; });
      if (same != target->fields.end()) {
        *same = fv;
      } else {
        target->fields.push_back(fv);
      }
    }
  }
  return true;
}

// The map keeps a pointer to the registry, which therefore has to outlive it.
std::shared_ptr<MapData> MapParser::Parse(std::string_view text, const std::string& fileName,
                                          const std::filesystem::path& usesDir) {
  map_ = std::make_shared<MapData>();
  map_->registry_ = &registry_;
  map_->file_ = fileName;
  if (!ParseMap(text, fileName, usesDir)) return nullptr;
  return std::move(map_);
}

bool MapParser::ParseMap(std::string_view text, const std::string& fileName,
                         const std::filesystem::path& usesDir) {
  const Json* doc = ParseDocument(text, fileName);
  if (!doc) return false;
  if (!CheckHeader(*doc, fileName, {"format", "version", "name", "templates", "uses", "entities"})) {
    return false;
  }
  const auto name = doc->find("name");
  if (name == doc->end()) return Fail(fileName + ": missing \"name\"");
  if (!name->is_string() || name->get_ref<const std::string&>().empty()) {
    return Fail(fileName + ": name: expected the map's name, got " + DescribeJson(*name));
  }
  map_->name_ = name->get<std::string>();
  const auto entities = doc->find("entities");
  if (entities == doc->end()) return Fail(fileName + ": missing \"entities\"");
  if (!entities->is_array()) {
    return Fail(fileName + ": entities: expected an array of entities, got " + DescribeJson(*entities));
  }

  const std::size_t slash = fileName.rfind('/');
  const std::string displayDir = slash == std::string::npos ? "" : fileName.substr(0, slash);
  // Used files come first, so when the map repeats one of their template names, the error is
  // placed at the map's definition and names the other file.
  if (!ParseUses(*doc, fileName, displayDir, usesDir) || !AddTemplates(*doc, fileName)) return false;
  // Templates that no entity uses are expanded too, so mistakes in them are reported and they
  // count towards the limits.
  for (std::size_t i = 0; i < raw_.size(); ++i) {
    if (!ExpandTemplate(i)) return false;
  }
  for (std::size_t i = 0; i < entities->size(); ++i) {
    EntityDesc root;
    // An empty parent path makes the paths of top-level entities start with their own names.
    if (!ParseEntity((*entities)[i], fileName, "", "entities[" + std::to_string(i) + "]", 0, root)) {
      return false;
    }
    map_->entities_.push_back(std::move(root));
  }
  return CheckFields();
}

}  // namespace freshstand
