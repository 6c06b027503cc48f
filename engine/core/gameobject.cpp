#include "engine/core/gameobject.h"

#include <atomic>

#include "engine/core/hierarchy_version.h"
#include "engine/core/log.h"
#include "engine/core/detail/runtime_state.h"
#include "engine/core/scene.h"
#include "engine/core/strings.h"

namespace engine {
namespace detail {
std::atomic<uint64_t> g_creationSeq{1};
namespace {
uint64_t g_hierarchyVersion = 1;
}
void HierarchyChanged() { ++g_hierarchyVersion; }
}  // namespace detail

uint64_t HierarchyVersion() { return detail::g_hierarchyVersion; }

GameObject* GameObject::Create(std::string name, Transform* parent) {
  Runtime& rt = Runtime::Get();
  std::unique_ptr<GameObject> go(new GameObject());
  GameObject* raw = go.get();
  raw->name_ = std::move(name);
  raw->seq_ = detail::g_creationSeq++;
  auto tr = std::make_unique<Transform>();
  tr->go_ = raw;
  tr->seq_ = raw->seq_;
  tr->typeId_ = detail::ComponentTypeId<Transform>();
  tr->awoken_ = true;
  tr->started_ = true;
  raw->transform_ = tr.get();
  raw->components_.push_back(std::move(tr));
  if (parent && parent->gameObject()) {
    GameObject* p = parent->gameObject();
    raw->scene_ = p->scene_;
    raw->parent_ = p;
    p->children_.push_back(std::move(go));
  } else {
    Scene* sc = rt.CreationScene();
    raw->scene_ = sc;
    sc->roots_.push_back(std::move(go));
  }
  raw->activeInHierarchy_ = raw->activeSelf_ && (!raw->parent_ || raw->parent_->activeInHierarchy_);
  detail::HierarchyChanged();
  return raw;
}

GameObject::~GameObject() {
  children_.clear();
  // Components go last-first, the Transform last, while this object is still whole.
  while (!components_.empty()) components_.pop_back();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  Runtime::Get().UpdateActive(this);
}

void GameObject::AttachComponent(std::unique_ptr<Component> c, uint32_t hooks, uint32_t typeId) {
  Component* raw = c.get();
  raw->go_ = this;
  raw->typeId_ = typeId;
  raw->seq_ = detail::g_creationSeq++;
  raw->hooks_ = hooks;
  components_.push_back(std::move(c));
  detail::HierarchyChanged();
  Runtime::Get().OnComponentAttached(raw);
}

void GameObject::SendMessage(std::string_view name, const MessageArgs& args, bool requireReceiver) const {
  std::vector<Ref<Component>> comps;
  comps.reserve(components_.size());
  for (auto& c : components_)
    if (c->AnswersMessage(name)) comps.emplace_back(c.get());
  for (auto& r : comps) {
    if (Component* c = r.get()) Guard("message handler", c, [&] { c->HandleMessage(name, args); });
  }
  if (comps.empty() && requireReceiver) {
    auto& logged = Runtime::Get().state().loggedNoReceiver;
    std::string key(name);
    if (logged.insert(key).second) log::Warning("SendMessage " + key + " has no receiver! (on '" + name_ + "')");
  }
}

namespace {
GameObject* FindByName(GameObject* g, std::string_view name) {
  if (!g->activeInHierarchy()) return nullptr;
  if (g->name() == name) return g;
  Transform* t = g->transform();
  for (int i = 0; i < t->childCount(); ++i)
    if (GameObject* r = FindByName(t->GetChild(i)->gameObject(), name)) return r;
  return nullptr;
}

template <class F>
void ForEachActive(GameObject* g, F&& f) {
  if (!g->activeInHierarchy()) return;
  f(g);
  Transform* t = g->transform();
  for (int i = 0; i < t->childCount(); ++i) ForEachActive(t->GetChild(i)->gameObject(), f);
}
}  // namespace

GameObject* GameObject::Find(std::string_view name) {
  bool isPath = name.find('/') != std::string_view::npos;
  std::string_view path = name;
  if (isPath && path.front() == '/') path.remove_prefix(1);
  for (Scene* s : detail::LoadedScenesWithPersistent()) {
    for (GameObject* root : s->GetRootGameObjects()) {
      if (isPath) {
        size_t slash = path.find('/');
        std::string_view first = path.substr(0, slash);
        if (root->name() != first || !root->activeInHierarchy()) continue;
        if (slash == std::string_view::npos) return root;
        Transform* t = root->transform()->Find(path.substr(slash + 1));
        if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
      } else if (GameObject* g = FindByName(root, name)) {
        return g;
      }
    }
  }
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  GameObject* found = nullptr;
  for (Scene* s : detail::LoadedScenesWithPersistent()) {
    for (GameObject* root : s->GetRootGameObjects()) {
      ForEachActive(root, [&](GameObject* g) {
        if (!found && g->tag_ == tag) found = g;
      });
      if (found) return found;
    }
  }
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  for (Scene* s : detail::LoadedScenesWithPersistent())
    for (GameObject* root : s->GetRootGameObjects())
      ForEachActive(root, [&](GameObject* g) {
        if (g->tag_ == tag) out.push_back(g);
      });
  return out;
}

namespace LayerMask {
namespace {
// The project's layers. 6 and 10 are the ground and the well of the hole game.
const char* const kLayers[32] = {
    "Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "Ground", "Interaction Layer",
    "TouchInputLayer", "", "Void", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""};
}  // namespace

int NameToLayer(std::string_view name) {
  if (name.empty()) return -1;
  for (int i = 0; i < 32; ++i)
    if (name == kLayers[i]) return i;
  return -1;
}

std::string LayerToName(int layer) { return layer >= 0 && layer < 32 ? kLayers[layer] : ""; }

int GetMask(std::initializer_list<std::string_view> names) {
  int m = 0;
  for (auto n : names) {
    int l = NameToLayer(n);
    if (l >= 0) m |= 1 << l;
  }
  return m;
}
}  // namespace LayerMask

}  // namespace engine
