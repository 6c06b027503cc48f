#pragma once
// Scene singleton base: the component that woke last is the instance.
#include "engine/core/core.h"

namespace game::Orbly::GameUtils {

template <class T>
class SingletonBehaviour : public engine::Behaviour {
 public:
  static T* Instance() { return instance_.get(); }
  // The component's transform, cached at wake.
  engine::Transform* Transform() const { return transform_; }

 protected:
  // Derived classes that override these call the base first.
  void Awake() override {
    instance_ = static_cast<T*>(this);
    transform_ = transform();
  }
  // Only the current instance clears the slot: an older copy going away must not hide the
  // live one.
  void OnDestroy() override {
    if (instance_.get() == static_cast<T*>(this)) instance_ = nullptr;
  }

 private:
  static inline engine::Ref<T> instance_;
  engine::Transform* transform_ = nullptr;
};

}  // namespace game::Orbly::GameUtils
