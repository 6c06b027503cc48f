/*
 * Keeps the process-wide table that maps a component type and property name to functions finding,
 * reading and writing the value. The table is filled with the Transform, GameObject and render
 * entries the first time it is touched, whether by Find or by detail::Add. Lookups are linear
 * scans, so the sampler's bindings hold on to the returned pointer instead of searching on each
 * update.
 */
#include "engine/anim/properties.h"

#include <deque>
#include <vector>

#include "engine/core/transform.h"

namespace engine::anim_detail {
std::vector<AnimatableProperty> RenderProperties();  // render_properties.cpp
}

namespace engine::AnimatableProperties {
namespace {

struct Registry {
  std::deque<AnimatableProperty> entries;  // deque: pointers handed out stay valid
};

// Replaces a match by assigning into the same element, so a pointer already handed out then sees
// the new functions.
void Put(Registry& r, AnimatableProperty p) {
  for (auto& e : r.entries) {
    if (e.type == p.type && e.name == p.name) {
      e = std::move(p);
      return;
    }
  }
  r.entries.push_back(std::move(p));
}

std::array<float, 3> Arr(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 Vec(const std::array<float, 3>& a) { return {a[0], a[1], a[2]}; }

void AddBuiltins(Registry& r) {
  auto vec3 = [&r](const char* name, Vector3 (Transform::*get)() const, void (Transform::*set)(Vector3)) {
    AnimatableProperty p;
    p.type = typeid(Transform);
    p.name = name;
    p.channels = 3;
    p.find = detail::Finder<Transform>();
    p.get = [get](Object* o, float* out) {
      auto a = Arr((static_cast<Transform*>(o)->*get)());
      for (int i = 0; i < 3; ++i) out[i] = a[i];
    };
    p.set = [get, set](Object* o, const float* in) {
      auto* t = static_cast<Transform*>(o);
      Vector3 v = Vec({in[0], in[1], in[2]});
      // Unchanged values are not written: writing marks the transform moved (physics sync).
      if ((t->*get)() != v) (t->*set)(v);
    };
    Put(r, std::move(p));
  };
  vec3("localPosition", &Transform::localPosition, &Transform::set_localPosition);
  vec3("localScale", &Transform::localScale, &Transform::set_localScale);
  vec3("localEulerAngles", &Transform::localEulerAngles, &Transform::set_localEulerAngles);

  AnimatableProperty rot;
  rot.type = typeid(Transform);
  rot.name = "localRotation";
  rot.channels = 4;
  rot.find = detail::Finder<Transform>();
  rot.get = [](Object* o, float* out) {
    Quaternion q = static_cast<Transform*>(o)->localRotation();
    out[0] = q.x, out[1] = q.y, out[2] = q.z, out[3] = q.w;
  };
  rot.set = [](Object* o, const float* in) {
    auto* t = static_cast<Transform*>(o);
    // The constructor takes w first, while the channels run x y z w.
    Quaternion q(in[3], in[0], in[1], in[2]);
    float len = glm::length(q);
    // Blending components separately can leave a non-unit length; near zero there is no direction
    // to keep, so identity is used.
    q = len > 1e-6f ? q / len : Quaternion(1, 0, 0, 0);
    if (t->localRotation() != q) t->set_localRotation(q);
  };
  Put(r, std::move(rot));

  AnimatableProperty active;
  active.type = typeid(GameObject);
  active.name = "active";
  active.channels = 1;
  active.find = detail::Finder<GameObject>();
  active.get = [](Object* o, float* out) { out[0] = static_cast<GameObject*>(o)->activeSelf() ? 1.0f : 0.0f; };
  active.set = [](Object* o, const float* in) {
    auto* g = static_cast<GameObject*>(o);
    // A blend of on and off switches at the midpoint; exactly 0.5 counts as off.
    bool on = in[0] > 0.5f;
    if (g->activeSelf() != on) g->SetActive(on);
  };
  Put(r, std::move(active));
  for (auto& p : anim_detail::RenderProperties()) Put(r, std::move(p));
}

Registry& Get() {
  // The registry is never deleted, so entries stay usable during static destruction. AddBuiltins
  // gets it as an argument because calling Get inside this initialiser would re-enter it.
  static Registry* r = [] {
    auto* reg = new Registry();
    AddBuiltins(*reg);
    return reg;
  }();
  return *r;
}

}  // namespace

void detail::Add(AnimatableProperty p) { Put(Get(), std::move(p)); }

const AnimatableProperty* Find(std::type_index type, std::string_view name) {
  for (auto& e : Get().entries)
    if (e.type == type && e.name == name) return &e;
  return nullptr;
}

}  // namespace engine::AnimatableProperties
