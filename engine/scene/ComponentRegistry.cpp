/*
 * Keeps one process-wide table of component types, indexed by name and by C++ type. Registration
 * works on the bare store through FindRegistered and Add, while lookups go through ReadyStore,
 * which has the engine's own types registered first. Entries are not removed, so a returned Type
 * pointer stays valid while the store exists.
 */
#include "engine/scene/ComponentRegistry.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

namespace engine {
namespace {

struct Store {
  // Recursive because ReadyStore holds it while RegisterEngineComponents comes back through
  // FindRegistered and Add on the same thread.
  std::recursive_mutex mutex;
  // Owns the entries; unique_ptr keeps their addresses fixed as the vector grows, which both maps
  // rely on.
  std::vector<std::unique_ptr<ComponentRegistry::Type>> types;
  std::map<std::string, const ComponentRegistry::Type*, std::less<>> byName;
  std::unordered_map<std::type_index, const ComponentRegistry::Type*> byType;
  bool engineTypesDone = false;
};

Store& TheStore() {
  // Built on first use, so registrations during static initialisation find it ready whatever order
  // the object files run in.
  static Store store;
  return store;
}

// Lookups see the engine's own types even when no static registration ran.
Store& ReadyStore() {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  if (!s.engineTypesDone) {
    // Set before the call, so a lookup made during registration does not start it again.
    s.engineTypesDone = true;
    RegisterEngineComponents();
  }
  return s;
}

}  // namespace

const ComponentRegistry::Type* ComponentRegistry::FindRegistered(const std::type_info& type, std::string_view name) {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  auto it = s.byType.find(std::type_index(type));
  if (it != s.byType.end()) {
    if (it->second->name != name)
      throw std::logic_error("component type registered twice under different names: '" + it->second->name +
                             "' and '" + std::string(name) + "'");
    return it->second;
  }
  auto byName = s.byName.find(name);
  if (byName != s.byName.end())
    throw std::logic_error("two component types registered under the name '" + std::string(name) + "'");
  return nullptr;
}

const ComponentRegistry::Type& ComponentRegistry::Add(std::unique_ptr<Type> type) {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  // Declaring fields may have registered the same type already.
  auto it = s.byType.find(type->type);
  if (it != s.byType.end()) return *it->second;
  // Checked again here because the lock was free between FindRegistered and Add, while the fields
  // were declared.
  if (s.byName.count(type->name))
    throw std::logic_error("two component types registered under the name '" + type->name + "'");
  const Type* raw = type.get();
  s.byName.emplace(raw->name, raw);
  s.byType.emplace(raw->type, raw);
  s.types.push_back(std::move(type));
  return *raw;
}

const ComponentRegistry::Type* ComponentRegistry::Find(std::string_view name) {
  Store& s = ReadyStore();
  std::lock_guard lock(s.mutex);
  auto it = s.byName.find(name);
  return it == s.byName.end() ? nullptr : it->second;
}

const ComponentRegistry::Type* ComponentRegistry::Find(const std::type_info& type) {
  Store& s = ReadyStore();
  std::lock_guard lock(s.mutex);
  auto it = s.byType.find(std::type_index(type));
  return it == s.byType.end() ? nullptr : it->second;
}

// typeid gives the dynamic type and the match is exact: an unregistered subclass of a registered
// type gives null.
const ComponentRegistry::Type* ComponentRegistry::Of(const Component& c) { return Find(typeid(c)); }

std::vector<const ComponentRegistry::Type*> ComponentRegistry::Types() {
  Store& s = ReadyStore();
  std::lock_guard lock(s.mutex);
  std::vector<const Type*> out;
  for (auto& [name, type] : s.byName) out.push_back(type);
  return out;
}

}  // namespace engine
