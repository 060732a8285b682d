// Building checked entity trees into a world: create every entity and
// component first, then set every field (references can then point anywhere
// in the tree), all inside one world batch so that Awake comes last.

#include "platform/log/log.hpp"
#include "platform/maps/entity_path.hpp"
#include "platform/maps/map_data.hpp"
#include "platform/maps/type_registry.hpp"
#include "platform/world/world.hpp"

namespace freshstand {

namespace {

using mapdesc::ComponentDesc;
using mapdesc::EntityDesc;
using mapdesc::FieldValue;

// Pairs a created component with its description, so the binding pass needn't walk the tree again.
// `desc` points into the MapData's own trees, which must stay unchanged while the list is in use.
struct Built {
  Component* component;
  Entity* owner;
  const ComponentDesc* desc;
};

// Works top down: an entity's own components enter `built` before those of its children. `scene`
// counts only when `parent` is null, since a child is created under its parent instead.
Entity& CreateTree(World& world, const EntityDesc& d, Entity* parent, SceneId scene,
                   std::vector<Built>& built) {
  Entity& e = parent ? world.CreateEntity(d.name, parent) : world.CreateEntityInScene(d.name, scene);
  e.SetTag(d.tag);
  if (!d.active) e.SetActive(false);
  e.transform().SetLocalPosition(d.position);
  e.transform().SetLocalRotation(d.rotation);
  e.transform().SetLocalScale(d.scale);
  for (const ComponentDesc& c : d.components) {
    Component& component = c.type->add(e);
    if (!c.enabled) component.SetEnabled(false);
    built.push_back(Built{&component, &e, &c});
  }
  for (const EntityDesc& child : d.children) CreateTree(world, child, &e, scene, built);
  return e;
}

// Takes the first match in child order and passes over entities waiting to be destroyed, so that a
// reference does not bind to one of them.
Entity* FindChild(Entity& parent, std::string_view name) {
  for (Entity* c : parent.children()) {
    if (c->name() == name && !c->pendingDestroy()) return c;
  }
  return nullptr;
}

// Resolves references in trees that were checked when the map was parsed. Only
// a template instantiated after its map's entities went can meet an absolute
// path that names nothing; that reference stays empty.
class BuildContext final : public BindContext {
 public:
  BuildContext(const TypeRegistry& registry, const MapData& map, World& world,
               const std::vector<Entity*>* roots)
      : BindContext(registry), map_(map), world_(world), roots_(roots) {}

  // Must be called before a field is bound: relative paths start from this entity, and Report
  // prints its path.
  void SetOwner(Entity& owner) { owner_ = &owner; }

  bool ResolveEntity(std::string_view path, Entity** out) override {
    *out = Find(path);
    // True even when nothing was found, so ReadField goes on and stores null in the handle.
    return true;
  }

  bool ResolveComponent(std::string_view path, bool (*isA)(const Component&), std::type_index,
                        Component** out) override {
    *out = nullptr;
    if (Entity* e = Find(path)) {
      for (const auto& c : e->components()) {
        // `isA` is a dynamic_cast test supplied by ReadField, so a component derived from the
        // wanted type matches too. The first match in component order wins.
        if (!c->destroyed() && isA(*c)) {
          *out = c.get();
          break;
        }
      }
    }
    return true;
  }

  bool ResolveTemplate(std::string_view name, TemplateRef* out) override {
    *out = map_.FindTemplate(name);
    return true;
  }

 protected:
  void Report(std::string message) override {
    // The map was checked when parsed, so this means a fault in the loader itself.
    Log::Error(map_.file() + ": " + owner_->Path() + ": " + message);
  }

 private:
  Entity* Find(std::string_view text) {
    EntityPath path;
    std::string malformed;
    if (!ParseEntityPath(text, path, malformed)) return nullptr;
    Entity* at = nullptr;
    std::size_t first = 0;
    if (path.relative) {
      at = owner_;
      // With `up` 0 the search stays at the owner, with 1 it starts at the parent. Climbing past a
      // root leaves `at` null, which also ends the walk below.
      for (int i = 0; i < path.up && at; ++i) at = at->parent();
    } else if (roots_) {
      // Searching the roots of this build, not the world, keeps the reference inside this map even
      // if another loaded map has a root of the same name.
      for (Entity* root : *roots_) {
        if (root->name() == path.names[0]) {
          at = root;
          break;
        }
      }
      // The first name has already picked the root, so for Shop/Counter1 the walk below begins
      // with Counter1.
      first = 1;
    } else {
      return world_.FindPath(text);
    }
    for (std::size_t i = first; at && i < path.names.size(); ++i) at = FindChild(*at, path.names[i]);
    return at;
  }

  const MapData& map_;
  World& world_;
  const std::vector<Entity*>* roots_;
  Entity* owner_ = nullptr;
};

void BindFields(const std::vector<Built>& built, BuildContext& ctx) {
  for (const Built& b : built) {
    ctx.SetOwner(*b.owner);
    void* object = b.desc->type->self(*b.component);
    for (const FieldValue& f : b.desc->fields) {
      // Replaces the whole place for each field; ReadField then appends segments such as "[2]" for
      // list elements.
      ctx.ResetPlace(b.desc->type->name + "." + f.field->name);
      f.field->bind(*f.value, object, ctx);
    }
  }
}

}  // namespace

// The reference carries `shared_from_this()`, so the MapData must be owned by a shared_ptr;
// otherwise the call throws std::bad_weak_ptr. The index stored with it is what InstantiateAt
// takes later.
TemplateRef MapData::FindTemplate(std::string_view templateName) const {
  for (std::size_t i = 0; i < templates_.size(); ++i) {
    if (templates_[i].name == templateName) return TemplateRef(shared_from_this(), i, templates_[i].name);
  }
  return TemplateRef();
}

std::vector<Entity*> MapData::Build(World& world, SceneId scene) const {
  world.BeginBatch();
  std::vector<Built> built;
  std::vector<Entity*> roots;
  for (const EntityDesc& d : entities_) roots.push_back(&CreateTree(world, d, nullptr, scene, built));
  // Created after the loop because Find searches `roots` for absolute paths, and a field in the
  // first tree may name an entity in the last.
  BuildContext ctx(*registry_, *this, world, &roots);
  BindFields(built, ctx);
  world.EndBatch();
  return roots;
}

// `index` is not range-checked; it must come from a search of this map's `templates_`, as in
// Instantiate and FindTemplate.
Entity& MapData::InstantiateAt(std::size_t index, Entity* parent, World& world) const {
  world.BeginBatch();
  std::vector<Built> built;
  Entity& root = CreateTree(world, templates_[index].root, parent,
                            parent ? parent->scene() : world.activeScene(), built);
  // Null roots send absolute paths to the world, because the entities of the map's own build are
  // not remembered here.
  BuildContext ctx(*registry_, *this, world, nullptr);
  BindFields(built, ctx);
  world.EndBatch();
  return root;
}

Entity& MapData::Instantiate(std::string_view templateName, Entity* parent, World& world) const {
  for (std::size_t i = 0; i < templates_.size(); ++i) {
    if (templates_[i].name == templateName) return InstantiateAt(i, parent, world);
  }
  Log::Error(file_ + ": no template " + Quote(templateName) + " to instantiate");
  // The caller is promised a reference, so an unknown name still yields an entity, under the
  // requested parent and named after what was missing.
  return world.CreateEntity("Missing template " + std::string(templateName), parent);
}

Entity& Instantiate(const TemplateRef& templ, Entity* parent, World& world) {
  if (!templ) {
    Log::Error("Instantiate: the template reference is empty");
    return world.CreateEntity("Missing template", parent);
  }
  return templ.map_->InstantiateAt(templ.index_, parent, world);
}

}  // namespace freshstand
