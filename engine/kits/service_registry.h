#pragma once
// A type-keyed registry of live services (one object per concrete type), made on first use and
// kept for the run. An object registers under its run-time type, so a `SettingsPopUp` seen
// through a `PopUp*` is found as `SettingsPopUp`.
//
//   void PopUp::Awake() { engine::ServiceRegistry::Register(this); }
//   if (auto* p = engine::ServiceRegistry::Get<SettingsPopUp>()) p->Show();
#include <string>
#include <typeindex>
#include <typeinfo>

#include "engine/core/object.h"

namespace engine::ServiceRegistry {

namespace detail {
bool RegisterAs(std::type_index type, Object* service);
Object* Find(std::type_index type, bool logMissing);
}  // namespace detail

// The readable name of a type ("game::SettingsPopUp").
std::string TypeName(const std::type_info& t);

// Under the object's run-time type. A second live object of the same type is refused (error
// line naming the type; the first stays); an entry whose object was destroyed is replaced.
inline bool Register(Object* service) { return service && detail::RegisterAs(typeid(*service), service); }

// The live object registered under exactly T; nullptr and an error line naming T otherwise.
template <class T>
T* Get() {
  return dynamic_cast<T*>(detail::Find(typeid(T), true));
}
// The same without the error line.
template <class T>
T* TryGet() {
  return dynamic_cast<T*>(detail::Find(typeid(T), false));
}

}  // namespace engine::ServiceRegistry
