#pragma once
// A named node of a scene: owns its components (the Transform first) and its children.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/block_pool.h"
#include "engine/core/component.h"
#include "engine/core/hierarchy_version.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;
class GameObject;

// An object's components, the Transform first; most objects have two or three.
using ComponentList = std::vector<std::unique_ptr<Component>, detail::PoolAllocator<std::unique_ptr<Component>>>;

namespace detail {
// The ordered children of an object (or roots of a scene). Each object knows its slot, so taking
// one out is constant time: it leaves a hole, closed on the next ordered read (holes at either
// end go at once; inner ones all together, at most once per as many removals as live objects).
class SiblingList {
 public:
  using Slot = std::unique_ptr<GameObject>;
  SiblingList();
  ~SiblingList();
  SiblingList(const SiblingList&) = delete;
  SiblingList& operator=(const SiblingList&) = delete;

  size_t size() const { return items_.size() - start_ - holes_; }
  bool empty() const { return size() == 0; }
  GameObject* operator[](size_t i) const {
    Compact();
    return items_[start_ + i].get();
  }
  GameObject* back() const { return empty() ? nullptr : (*this)[size() - 1]; }
  auto begin() const {
    Compact();
    return items_.begin() + static_cast<std::ptrdiff_t>(start_);
  }
  auto end() const { return items_.end(); }

  // At the end.
  void Add(Slot g);
  // Out of the list, at once (the others keep their order).
  Slot Take(GameObject* g);
  // To position `index` of the live objects (clamped).
  void Move(GameObject* g, size_t index);
  size_t IndexOf(const GameObject* g) const;
  // The last one, out of the list.
  Slot PopBack();
  void Clear();

 private:
  void Compact() const;
  void Trim();
  void CompactIfSparse();
  mutable std::vector<Slot> items_;
  mutable size_t start_ = 0;  // holes before the first live object
  mutable size_t holes_ = 0;  // holes after it
};
}  // namespace detail

class GameObject final : public Object {
 public:
  // Creates an active object at the scene root of the scene being built, else of the active
  // scene; with a parent it starts at the parent's origin.
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
  ~GameObject() override;

  std::string name() const override { return name_; }
  void set_name(std::string n) override { name_ = std::move(n); }
  Transform* transform() const { return transform_; }
  Scene* scene() const { return scene_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  const std::string& tag() const { return tag_; }
  void set_tag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void set_layer(int l) {
    if (l == layer_) return;
    layer_ = l;
    detail::LayerChanged();
  }

  // Awake and OnEnable run before this returns when the object is active (outside a build).
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component");
    static_assert(!std::is_same_v<T, Transform>, "every object already has a Transform");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AttachComponent(std::move(c), detail::HookMaskOf<T>(), detail::ComponentTypeId<T>());
    return raw;
  }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    AppendComponents<T>(out);
    return out;
  }
  // Fills `out` (cleared first), so a caller can keep one buffer.
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    out.clear();
    AppendComponents<T>(out);
  }
  template <class T>
  bool TryGetComponent(T*& out) const {
    out = GetComponent<T>();
    return out != nullptr;
  }
  // Self included, depth-first pre-order; inactive objects are skipped unless asked for.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    out.clear();
    CollectInChildren<T>(out, includeInactive);
  }
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const GameObject* g = this; g; g = g->parent_) {
      if (!includeInactive && !g->activeInHierarchy_) continue;
      if (auto* t = g->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInParent(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const GameObject* g = this; g; g = g->parent_) {
      if (!includeInactive && !g->activeInHierarchy_) continue;
      g->AppendComponents<T>(out);
    }
    return out;
  }

  const ComponentList& components() const { return components_; }
  int componentCount() const { return static_cast<int>(components_.size()); }

  // Calls the handler `name` on every component of this object that registered it, in
  // component order. With `requireReceiver`, no receiver at all is logged (once per name).
  void SendMessage(std::string_view name, const MessageArgs& args = {}, bool requireReceiver = true) const;

  // Active objects only, across the loaded scenes. `name` may be a path "a/b".
  static GameObject* Find(std::string_view name);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  uint64_t creationOrder() const { return seq_; }

 private:
  friend class Runtime;
  friend class Transform;
  friend class Scene;
  friend class detail::SiblingList;
  friend void DontDestroyOnLoad(GameObject* obj);
  GameObject() = default;
  void AttachComponent(std::unique_ptr<Component> c, uint32_t hooks, uint32_t typeId);
  template <class T>
  void AppendComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
  }
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    AppendComponents<T>(out);
    for (auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
  }

  std::string name_;
  ComponentList components_;  // [0] is the Transform
  detail::SiblingList children_;
  size_t slot_ = 0;  // where it sits in its parent's children or its scene's roots
  GameObject* parent_ = nullptr;
  Transform* transform_ = nullptr;
  Scene* scene_ = nullptr;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool dying_ = false;
  uint64_t seq_ = 0;
};

template <class T>
T* Component::GetComponent() const {
  return go_ ? go_->GetComponent<T>() : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponents() const {
  return go_ ? go_->GetComponents<T>() : std::vector<T*>{};
}
template <class T>
void Component::GetComponents(std::vector<T*>& out) const {
  out.clear();
  if (go_) go_->GetComponents<T>(out);
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return go_ ? go_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return go_ ? go_->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return go_ ? go_->GetComponentInParent<T>(includeInactive) : nullptr;
}

// Layer names of the project (0..31).
namespace LayerMask {
int NameToLayer(std::string_view name);
std::string LayerToName(int layer);
// Mask with the bits of the named layers (unknown names add nothing).
int GetMask(std::initializer_list<std::string_view> names);
}  // namespace LayerMask

}  // namespace engine
