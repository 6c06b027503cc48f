#pragma once
// Persistent, self-creating singleton base: the first instance wins and survives scene changes;
// reading the instance when there is none creates one (and says so in the log).
#include "engine/core/core.h"

namespace game::Orbly::GameUtils {

template <class T>
class PersistentSingletonBehaviour : public engine::PersistentSingleton<T> {
 public:
  static T* Instance() {
    if (T* t = engine::PersistentSingleton<T>::InstanceIfExists()) return t;
    std::string type = engine::DottedTypeName(typeid(T));
    engine::log::Info("Creating singleton instance of " + type);
    // Its wake claims the slot and marks the object to survive scene changes.
    return engine::GameObject::Create(type)->AddComponent<T>();
  }
};

}  // namespace game::Orbly::GameUtils
