// The last parsing pass: every field value of the finished trees is read into
// a scratch value of its type, and every reference is looked up in the trees.
// Templates are checked on their own (relative references stay inside the
// template, so each copy resolves to its own children); map entities then
// check only the values they set themselves.

#include "platform/maps/entity_path.hpp"
#include "platform/maps/map_parser.hpp"

namespace freshstand {

namespace {

using mapdesc::ComponentDesc;
using mapdesc::EntityDesc;
using mapdesc::FieldValue;

// Siblings may share a name; the first in file order is taken, as the build's own lookup does with
// live children.
const EntityDesc* FindChild(const EntityDesc& parent, std::string_view name) {
  for (const EntityDesc& c : parent.children) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

class CheckContext final : public BindContext {
 public:
  CheckContext(const TypeRegistry& registry, const MapData& map, std::string& error)
      : BindContext(registry), map_(map), error_(error) {}

  // Where the values being read sit. `templateName` is null for map entities.
  void SetOwner(const std::string* file, const std::string* path, const std::vector<const EntityDesc*>* chain,
                const std::string* templateName) {
    file_ = file;
    path_ = path;
    chain_ = chain;
    templateName_ = templateName;
  }

  bool ResolveEntity(std::string_view path, Entity** out) override {
    *out = nullptr;
    // Find has already reported the reason when it returns null, so the false result needs no
    // further message.
    return Find(path) != nullptr;
  }

  bool ResolveComponent(std::string_view path, bool (*isA)(const Component&), std::type_index type,
                        Component** out) override {
    *out = nullptr;
    const EntityDesc* target = Find(path);
    if (!target) return false;
    for (const ComponentDesc& c : target->components) {
      // No component exists yet, so the type test runs on the prototype of each described type. A
      // derived type satisfies a reference to its base here just as it does in the build.
      if (isA(*c.type->prototype)) return true;
    }
    return Fail(Quote(path) + " has no " + registry().ComponentName(type) + " component");
  }

  bool ResolveTemplate(std::string_view name, TemplateRef* out) override {
    *out = TemplateRef();
    for (const auto& t : map_.templates()) {
      if (t.name == name) return true;
    }
    return Fail("unknown template " + Quote(name));
  }

 protected:
  void Report(std::string message) override {
    // Keeps the first message only; a later one would hide the problem that stopped the check.
    if (error_.empty()) error_ = *file_ + ": " + *path_ + ": " + message;
  }

 private:
  // Lets Find report and return null in one statement, since Fail itself returns a bool.
  const EntityDesc* Missing(std::string_view what) {
    Fail(what);
    return nullptr;
  }

  const EntityDesc* Find(std::string_view text) {
    EntityPath path;
    std::string malformed;
    if (!ParseEntityPath(text, path, malformed)) return Missing(malformed);
    const EntityDesc* at = nullptr;
    std::size_t first = 0;
    if (path.relative) {
      const auto& chain = *chain_;
      // The chain holds the entity itself and its ancestors, so `up` must be smaller than its
      // length. For a template the chain begins at the template's root, and a path therefore
      // cannot climb to whatever a copy is later placed under.
      if (static_cast<std::size_t>(path.up) >= chain.size()) {
        if (templateName_) {
          return Missing(Quote(text) + " leads out of template \"" + *templateName_ + "\"");
        }
        return Missing("no entity at " + Quote(text));
      }
      // With the chain Shop, Counter1, Slot and `up` 1, the index is 3 - 1 - 1 = 1, which is
      // Counter1.
      at = chain[chain.size() - 1 - static_cast<std::size_t>(path.up)];
    } else {
      for (const EntityDesc& root : map_.entities()) {
        if (root.name == path.names[0]) {
          at = &root;
          break;
        }
      }
      first = 1;
    }
    // A relative path without names skips this loop and refers to the ancestor itself.
    for (std::size_t i = first; at && i < path.names.size(); ++i) at = FindChild(*at, path.names[i]);
    if (!at) return Missing("no entity at " + Quote(text));
    return at;
  }

  const MapData& map_;
  std::string& error_;
  const std::string* file_ = nullptr;
  const std::string* path_ = nullptr;
  const std::vector<const EntityDesc*>* chain_ = nullptr;
  const std::string* templateName_ = nullptr;
};

// Walks one tree depth first and keeps `chain` in step with the recursion. One checker serves one
// root and is dropped after a failure, so the early returns need not pop the chain.
struct TreeChecker {
  CheckContext& ctx;
  const std::string& file;
  const std::string* templateName;
  std::vector<const EntityDesc*> chain;

  bool Check(const EntityDesc& e, const std::string& path) {
    chain.push_back(&e);
    ctx.SetOwner(&file, &path, &chain, templateName);
    // Components come before children because each nested Check points the context at the child's
    // path; after that, this entity's values would be reported under the wrong place.
    for (const ComponentDesc& c : e.components) {
      for (const FieldValue& f : c.fields) {
        if (f.inherited) continue;
        ctx.ResetPlace(c.type->name + "." + f.field->name);
        // There is no object to set, hence the null; the value is read for its errors alone.
        if (!f.field->bind(*f.value, nullptr, ctx)) return false;
      }
    }
    for (const EntityDesc& child : e.children) {
      if (!Check(child, path + "/" + child.name)) return false;
    }
    chain.pop_back();
    return true;
  }
};

}  // namespace

bool MapParser::CheckFields() {
  std::string error;
  CheckContext ctx(registry_, *map_, error);
  // Templates go first because the tree walk skips inherited values, relying on this loop to have
  // checked them. Messages name the template's own file, which can differ from the map's.
  for (const auto& t : map_->templates_) {
    TreeChecker checker{ctx, t.file, &t.name, {}};
    if (!checker.Check(t.root, "templates/" + t.name)) return Fail(error);
  }
  for (const EntityDesc& root : map_->entities_) {
    TreeChecker checker{ctx, map_->file_, nullptr, {}};
    if (!checker.Check(root, root.name)) return Fail(error);
  }
  return true;
}

}  // namespace freshstand
