#pragma once
// The singleton package: a persistent first-wins component base. The first instance to wake
// claims the slot and survives scene changes; a later one destroys its own object; asking for
// the instance when there is none finds one among the loaded objects or creates an empty object
// named after the type.
#include <string>

#include "engine/core/component.h"
#include "engine/core/gameobject.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {

// "game::A::B" -> "A.B": the dotted full name the app's logs and object names use.
std::string DottedTypeName(const std::type_info& t);

template <class T>
class PersistentSingleton : public Behaviour {
 public:
  static T* Instance() {
    if (T* t = instance_.get()) return t;
    if (T* found = FindObjectOfType<T>()) {
      instance_ = found;
      return found;
    }
    auto* go = GameObject::Create(DottedTypeName(typeid(T)));
    T* created = go->AddComponent<T>();
    instance_ = created;
    return created;
  }
  // Without finding or creating one.
  static T* InstanceIfExists() { return instance_.get(); }

  // True when this copy found another instance at wake and destroyed its object.
  bool IsDuplicate() const { return duplicate_; }

 protected:
  // Derived classes call this first and stop when IsDuplicate().
  void Awake() override {
    T* self = static_cast<T*>(this);
    if (T* other = instance_.get(); other && other != self) {
      duplicate_ = true;
      // Switched off at once so that nothing on the copy starts or updates before it goes.
      gameObject()->SetActive(false);
      Destroy(gameObject());
      return;
    }
    instance_ = self;
    DontDestroyOnLoad(transform()->root()->gameObject());
  }
  void OnDestroy() override {
    if (instance_.get() == static_cast<T*>(this)) instance_ = nullptr;
  }

 private:
  static inline Ref<T> instance_;
  bool duplicate_ = false;
};

}  // namespace engine
