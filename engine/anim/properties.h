#pragma once
// What clip curves can animate: a registry of properties by component type and name. The anim
// module registers the Transform, GameObject and SpriteRenderer ones; other modules and game code
// add theirs.
//
//  Transform   "localPosition" (x y z), "localScale" (x y z), "localEulerAngles" (x y z, degrees),
//              "localRotation" (x y z w)
//  GameObject  "active" (on above 0.5)
//  SpriteRenderer  "sprite" (object keys: a Sprite), "color" (r g b a; "color.a" is the alpha)
//  SkinnedMeshRenderer  "blendShapeWeight[i]" (0 to 100) for the first kAnimatedBlendShapes shapes
//
// A curve names one channel: "localPosition.x", "color.a", or a scalar property by its name.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "engine/core/gameobject.h"

namespace engine {

inline constexpr int kAnimatedBlendShapes = 64;
// "blendShapeWeight[i]".
std::string BlendShapeProperty(int index);

struct AnimatableProperty {
  std::type_index type = typeid(void);
  std::string name;
  // 1 to 4 float channels; 0 for an object-reference property.
  int channels = 1;
  // The animated object on a bound game object: a component of `type`, or the object itself.
  std::function<Object*(GameObject*)> find;
  std::function<void(Object*, float*)> get;
  std::function<void(Object*, const float*)> set;
  std::function<void(Object*, const std::shared_ptr<Object>&)> setObject;
};

namespace AnimatableProperties {

namespace detail {
void Add(AnimatableProperty p);
template <class T>
std::function<Object*(GameObject*)> Finder() {
  if constexpr (std::is_same_v<T, GameObject>) {
    return [](GameObject* go) -> Object* { return go; };
  } else {
    return [](GameObject* go) -> Object* { return go ? go->GetComponent<T>() : nullptr; };
  }
}
}  // namespace detail

// The property `name` of T, or null. `name` is a property name, not a channel ("localPosition").
const AnimatableProperty* Find(std::type_index type, std::string_view name);

// Describe a property; Register* below adds what these make.
template <class T>
AnimatableProperty MakeFloat(std::string name, std::function<float(T&)> get, std::function<void(T&, float)> set) {
  AnimatableProperty p;
  p.type = typeid(T);
  p.name = std::move(name);
  p.channels = 1;
  p.find = detail::Finder<T>();
  p.get = [get](Object* o, float* out) { out[0] = get(*static_cast<T*>(o)); };
  p.set = [set](Object* o, const float* in) { set(*static_cast<T*>(o), in[0]); };
  return p;
}

template <class T, size_t N>
AnimatableProperty MakeVector(std::string name, std::function<std::array<float, N>(T&)> get,
                              std::function<void(T&, const std::array<float, N>&)> set) {
  static_assert(N >= 1 && N <= 4, "1 to 4 channels");
  AnimatableProperty p;
  p.type = typeid(T);
  p.name = std::move(name);
  p.channels = static_cast<int>(N);
  p.find = detail::Finder<T>();
  p.get = [get](Object* o, float* out) {
    auto v = get(*static_cast<T*>(o));
    for (size_t i = 0; i < N; ++i) out[i] = v[i];
  };
  p.set = [set](Object* o, const float* in) {
    std::array<float, N> v;
    for (size_t i = 0; i < N; ++i) v[i] = in[i];
    set(*static_cast<T*>(o), v);
  };
  return p;
}

template <class T>
AnimatableProperty MakeObject(std::string name, std::function<void(T&, const std::shared_ptr<Object>&)> set) {
  AnimatableProperty p;
  p.type = typeid(T);
  p.name = std::move(name);
  p.channels = 0;
  p.find = detail::Finder<T>();
  p.setObject = [set](Object* o, const std::shared_ptr<Object>& v) { set(*static_cast<T*>(o), v); };
  return p;
}

// Registering a name again replaces the earlier entry.
template <class T>
void RegisterFloat(std::string name, std::function<float(T&)> get, std::function<void(T&, float)> set) {
  detail::Add(MakeFloat<T>(std::move(name), std::move(get), std::move(set)));
}

template <class T>
void RegisterFloat(std::string name, float T::*member) {
  RegisterFloat<T>(
      std::move(name), [member](T& t) { return t.*member; }, [member](T& t, float v) { t.*member = v; });
}

template <class T, size_t N>
void RegisterVector(std::string name, std::function<std::array<float, N>(T&)> get,
                    std::function<void(T&, const std::array<float, N>&)> set) {
  detail::Add(MakeVector<T, N>(std::move(name), std::move(get), std::move(set)));
}

// Object-reference properties (a sprite, a material) take the value of the last key passed.
template <class T>
void RegisterObject(std::string name, std::function<void(T&, const std::shared_ptr<Object>&)> set) {
  detail::Add(MakeObject<T>(std::move(name), std::move(set)));
}

}  // namespace AnimatableProperties
}  // namespace engine
