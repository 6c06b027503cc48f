/*
 * Owns the object tree: creates game objects under a parent or a scene's roots, attaches
 * components, delivers messages by name, and searches active objects by name, path or tag.
 * Siblings sit in a SiblingList, which leaves holes on removal and closes them up later, so each
 * object's `slot_` must match its position in that list. Creating an object or attaching a
 * component bumps the hierarchy version, by which a reader can tell that something it worked out
 * earlier is stale. Layer names and bit masks come from a fixed table at the end.
 */
#include "engine/core/gameobject.h"

#include <atomic>

#include "engine/core/hierarchy_version.h"
#include "engine/core/hook_count.h"
#include "engine/core/log.h"
#include "engine/core/detail/runtime_state.h"
#include "engine/core/scene.h"
#include "engine/core/strings.h"

namespace engine {
namespace detail {
// One counter for objects and components, so their numbers compare directly as creation order.
std::atomic<uint64_t> g_creationSeq{1};
namespace {
// Unlike `g_creationSeq`, the two versions are not atomic: changes and reads must not overlap
// across threads.
uint64_t g_hierarchyVersion = 1;
uint64_t g_layerVersion = 1;
}  // namespace
void HierarchyChanged() { ++g_hierarchyVersion; }
void LayerChanged() { ++g_layerVersion; }
}  // namespace detail

uint64_t HierarchyVersion() { return detail::g_hierarchyVersion; }
uint64_t LayerVersion() { return detail::g_layerVersion; }

namespace detail {
SiblingList::SiblingList() = default;
SiblingList::~SiblingList() = default;

// Compacting comes first because it renumbers slots and shortens `items_`; the new slot is taken
// from the size after that.
void SiblingList::Add(Slot g) {
  CompactIfSparse();
  g->slot_ = items_.size();
  items_.push_back(std::move(g));
}

// Returns ownership, or null when `g` is not in this list: a stale `slot_` fails the pointer
// comparison. Neighbours are not shifted, so their slots stay valid unless the compaction at the
// end runs. With A B C D, taking B leaves one hole; taking A then sets `start_` to 1, and Trim
// moves it on to 2 and `holes_` back to 0.
SiblingList::Slot SiblingList::Take(GameObject* g) {
  size_t i = g->slot_;
  if (i >= items_.size() || items_[i].get() != g) return nullptr;
  Slot out = std::move(items_[i]);
  if (i == start_)
    ++start_;
  else
    ++holes_;
  Trim();
  CompactIfSparse();
  return out;
}

void SiblingList::Trim() {
  // Holes at the end go at once; [0, start_) are holes, holes_ counts those after it.
  while (!items_.empty() && !items_.back()) {
    // A popped slot inside the leading dead range was never counted in `holes_`, so only later
    // ones are subtracted.
    if (items_.size() - 1 >= start_) --holes_;
    items_.pop_back();
  }
  start_ = std::min(start_, items_.size());
  while (start_ < items_.size() && !items_[start_]) {
    ++start_;
    --holes_;
  }
  if (start_ == items_.size()) {
    items_.clear();
    start_ = holes_ = 0;
  }
}

void SiblingList::CompactIfSparse() {
  size_t dead = start_ + holes_;
  // Both limits keep the cost of compacting spread over many removals: 33 dead slots with a size
  // of 32 compact, with a size of 40 they stay.
  if (dead > 32 && dead > size()) Compact();
}

// Closes the gaps with sibling order kept. Callable from const lookups, since only slot positions
// change, not the sequence of children.
void SiblingList::Compact() const {
  if (start_ == 0 && holes_ == 0) return;
  size_t out = 0;
  for (size_t i = start_; i < items_.size(); ++i) {
    if (!items_[i]) continue;
    // Must precede the move, which leaves `items_[i]` null.
    items_[i]->slot_ = out;
    if (out != i) items_[out] = std::move(items_[i]);
    ++out;
  }
  items_.resize(out);
  start_ = holes_ = 0;
}

// `g` must be in this list. `index` is the final position, clamped to the last: moving B to 3 in A
// B C D gives A C D B, and only slots 1 to 3 need renumbering.
void SiblingList::Move(GameObject* g, size_t index) {
  Compact();
  size_t cur = g->slot_;
  index = std::min(index, items_.size() - 1);
  if (cur == index) return;
  Slot self = std::move(items_[cur]);
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(cur));
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
  for (size_t i = std::min(cur, index); i <= std::max(cur, index); ++i) items_[i]->slot_ = i;
}

size_t SiblingList::IndexOf(const GameObject* g) const {
  // Only without holes does a slot equal the sibling index.
  Compact();
  return g->slot_;
}

SiblingList::Slot SiblingList::PopBack() {
  GameObject* last = back();
  return last ? Take(last) : nullptr;
}

void SiblingList::Clear() {
  items_.clear();
  start_ = holes_ = 0;
}
}  // namespace detail

// The parent's child list or the scene's roots own the new object; the returned pointer does not.
GameObject* GameObject::Create(std::string name, Transform* parent) {
  Runtime& rt = Runtime::Get();
  std::unique_ptr<GameObject> go(new GameObject());
  GameObject* raw = go.get();
  raw->name_ = std::move(name);
  raw->seq_ = detail::g_creationSeq++;
  auto tr = std::make_unique<Transform>();
  tr->go_ = raw;
  // The Transform bypasses AttachComponent, so it shares its object's number and is marked awoken
  // and started by hand.
  tr->seq_ = raw->seq_;
  tr->typeId_ = detail::ComponentTypeId<Transform>();
  tr->awoken_ = true;
  tr->started_ = true;
  raw->transform_ = tr.get();
  raw->components_.reserve(2);  // the Transform and, mostly, one more
  raw->components_.push_back(std::move(tr));
  if (parent && parent->gameObject()) {
    GameObject* p = parent->gameObject();
    raw->scene_ = p->scene_;
    raw->parent_ = p;
    p->children_.Add(std::move(go));
  } else {
    Scene* sc = rt.CreationScene();
    raw->scene_ = sc;
    sc->roots_.Add(std::move(go));
  }
  // Needs `parent_`, so it comes after the linking above.
  raw->activeInHierarchy_ = raw->activeSelf_ && (!raw->parent_ || raw->parent_->activeInHierarchy_);
  detail::HierarchyChanged();
  return raw;
}

GameObject::~GameObject() {
  // Children go first, while this object's components still exist.
  children_.Clear();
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
  detail::CountHooks(hooks, +1);
  components_.push_back(std::move(c));
  detail::HierarchyChanged();
  // Comes last, so the runtime sees a component already owned, numbered and listed.
  Runtime::Get().OnComponentAttached(raw);
}

void GameObject::SendMessage(std::string_view name, const MessageArgs& args, bool requireReceiver) const {
  // Receivers are collected before any handler runs, since a handler may add or destroy
  // components. One destroyed meanwhile is skipped through its Ref; one added meanwhile misses
  // this message.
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
    // Warns once per message name, so only the first object concerned is named.
    if (logged.insert(key).second) log::Warning("SendMessage " + key + " has no receiver! (on '" + name_ + "')");
  }
}

namespace {
// Depth first, parent before children; an inactive object hides its whole subtree.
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

// A plain name matches at any depth, a path only from a root: "/A/B/C" looks for root A, then asks
// its Transform for "B/C". If that fails, later roots named A are still tried.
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
        // The walk cannot stop early, so `found` keeps the first match.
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

// Unknown names are skipped: "Water" (4) and "UI" (5) give 16 | 32 = 48, and no known name gives
// 0.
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
