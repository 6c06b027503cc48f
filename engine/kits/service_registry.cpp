/*
 * Keeps one object per exact type in a map owned by a Runtime system: registering fills the map,
 * looking up reads it by the same key, and an entry whose object is gone counts as absent in both.
 */
#include "engine/kits/service_registry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine::ServiceRegistry {
namespace {
// Held by the Runtime, so it lives exactly for the run.
struct Registry : System {
  std::map<std::type_index, Ref<Object>> entries;
};
Registry& R() { return Runtime::Get().GetOrAddSystem<Registry>(0); }

std::string Demangle(const char* mangled) {
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer, so the pointer releases it with std::free; on
  // failure the mangled name is returned instead.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}
}  // namespace

std::string TypeName(const std::type_info& t) { return Demangle(t.name()); }

namespace detail {
bool RegisterAs(std::type_index type, Object* service) {
  auto& e = R().entries;
  auto it = e.find(type);
  // Registering the same object twice succeeds; a dead entry falls through and is overwritten.
  if (it != e.end() && it->second) {
    if (it->second.get() == service) return true;
    log::Error("ServiceRegistry: a service of type " + Demangle(type.name()) +
               " is already registered; the new one is refused");
    return false;
  }
  e[type] = Ref<Object>(service);
  return true;
}

Object* Find(std::type_index type, bool logMissing) {
  auto& e = R().entries;
  auto it = e.find(type);
  if (it != e.end() && it->second) return it->second.get();
  if (logMissing) log::Error("ServiceRegistry: no service of type " + Demangle(type.name()) + " is registered");
  return nullptr;
}

}  // namespace detail

}  // namespace engine::ServiceRegistry
