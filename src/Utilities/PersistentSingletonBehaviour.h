#pragma once
// Persistent, self-creating singleton base: the first instance wins and survives scene changes;
// reading the instance when there is none creates one.
#include "engine/core/core.h"

namespace game::Orbly::GameUtils {

template <class T>
class PersistentSingletonBehaviour : public engine::Behaviour {
 public:
  static T* Instance() {
    if (T* t = instance_.get()) return t;
    std::string type = engine::DottedTypeName(typeid(T));
    engine::log::Info("Creating singleton instance of " + type);
    auto* go = engine::GameObject::Create(type);
    T* created = go->AddComponent<T>();
    instance_ = created;
    engine::DontDestroyOnLoad(go);
    return created;
  }
  static T* InstanceIfExists() { return instance_.get(); }
  bool IsDuplicate() const { return duplicate_; }

 protected:
  // Derived classes call this first and stop when IsDuplicate().
  void Awake() override {
    T* self = static_cast<T*>(this);
    if (T* other = instance_.get(); other && other != self) {
      duplicate_ = true;
      // Switched off at once so that nothing on the copy starts or updates before it goes.
      gameObject()->SetActive(false);
      engine::Destroy(gameObject());
      return;
    }
    instance_ = self;
    engine::DontDestroyOnLoad(transform()->root()->gameObject());
  }
  void OnDestroy() override {
    if (instance_.get() == static_cast<T*>(this)) instance_ = nullptr;
  }

 private:
  static inline engine::Ref<T> instance_;
  bool duplicate_ = false;
};

}  // namespace game::Orbly::GameUtils
