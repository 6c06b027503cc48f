/*
 * Stocks the shelves with copies of templates and tracks each template by its index in
 * _objectData. Awake adds up the shelf limits and lists the indices as free; RefreshPool then
 * draws random free indices and parents the new copies to shelves with room. A listener on each
 * copy's draggable puts the index back on the free list when the good is delivered, so Awake has
 * to come before the first refresh, and a delivery alone restocks nothing.
 */
#include "templates/order_completion/ObjectPoolHandler.h"

#include <algorithm>

#include "common/extensions/CollectionsExtension.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"

namespace game::MavoBase::GameTemplates::OrderCompletion::Scripts {

using namespace engine;

// Negative limits count as zero, so limits of 3, -1 and 2 add up to 5. With fewer templates than
// that the free list stays empty, and RefreshPool then places nothing.
void ObjectPoolHandler::Awake() {
  _maxObjectCount = 0;
  for (const ShelfData& s : _shelves) _maxObjectCount += std::max(0, s.ShelfLimit);
  _inActiveObjects.clear();
  if (static_cast<int>(_objectData.size()) < _maxObjectCount) {
    log::Error("Not enough objects to display.");
    return;
  }
  for (int i = 0; i < static_cast<int>(_objectData.size()); ++i) _inActiveObjects.push_back(i);
}

// Drops entries whose object is gone, so the size RefreshPool compares with the limit counts
// living copies.
void ObjectPoolHandler::Prune() {
  std::erase_if(ObjectsInPlay, [](const Ref<OrderObject>& o) { return !o; });
}

void ObjectPoolHandler::RefreshPool() {
  Prune();
  if (static_cast<int>(ObjectsInPlay.size()) >= _maxObjectCount) return;
  if (_inActiveObjects.empty()) {
    log::Warning("No order objects available");
    return;
  }
  for (const ShelfData& shelf : _shelves) {
    Transform* t = shelf.ShelfTransform.get();
    if (!t) continue;
    // Each new child raises childCount towards the limit. A null copy ends this shelf's turn and
    // leaves it short until a later refresh, while the next shelves are still tried.
    while (t->childCount() < shelf.ShelfLimit && !_inActiveObjects.empty()) {
      OrderObject* copy = GetRandomInactiveOrderObject();
      if (!copy) break;
      copy->transform()->SetParent(t, false);
    }
  }
  OnPoolRefreshed.Invoke();
}

OrderObject* ObjectPoolHandler::GetRandomInactiveOrderObject() {
  if (_inActiveObjects.empty()) {
    log::Warning("No order objects available");
    return nullptr;
  }
  // The list holds template indices, not positions in itself, so an index is removed by searching
  // for its value.
  const int index = Library::Extensions::CollectionsExtension::GetRandomElement(_inActiveObjects);
  GameObject* g = Instantiate(_objectData[static_cast<size_t>(index)]);
  OrderObject* copy = g ? g->GetComponent<OrderObject>() : nullptr;
  if (!copy) {
    log::Error("ObjectPoolHandler: template " + std::to_string(index) + " has no OrderObject; it is left out");
    if (g) Destroy(g);
    // A template that fails here leaves the free list without entering play, so later draws don't
    // pick it again.
    _inActiveObjects.erase(std::find(_inActiveObjects.begin(), _inActiveObjects.end(), index));
    return nullptr;
  }
  if (!copy->ObjectDraggable) copy->ObjectDraggable = g->GetComponent<MavoBase::GameUtils::Scripts::Draggable>();
  if (auto* d = copy->ObjectDraggable.get()) d->tagToCompare.clear();
  Transform* t = g->transform();
  const Vector3 scale = copy->OverrideObjectScale ? copy->ObjectScale : Vec3::one();
  t->set_localScale(Vec3::zero());
  // Tweened on the good rather than its transform: a finger that picks it up while it grows
  // (the drag stops the transform's tweens) does not leave it half grown.
  Ref<Transform> tr(t);
  tween::To<Vector3>(
      copy, [tr] { return tr ? tr->localScale() : Vec3::zero(); },
      [tr](Vector3 v) {
        if (tr) tr->set_localScale(v);
      },
      scale, ScaleInSeconds);
  // The listener holds Refs and checks them, since the pool or the good may be gone when the event
  // comes. On delivery the good settles first, then its index becomes free and its entry leaves
  // ObjectsInPlay.
  if (auto* d = copy->ObjectDraggable.get()) {
    Ref<ObjectPoolHandler> self(this);
    Ref<OrderObject> ref(copy);
    d->onCorrectHandledEvent.AddListener(copy, [self, ref, index] {
      if (OrderObject* o = ref.get()) o->AcceptObject();
      if (ObjectPoolHandler* pool = self.get()) {
        pool->_inActiveObjects.push_back(index);
        std::erase_if(pool->ObjectsInPlay, [&](const Ref<OrderObject>& r) { return r.get() == ref.get() || !r; });
      }
    });
  }
  ObjectsInPlay.emplace_back(copy);
  // Taking the index off the list is what keeps a second copy of this template from being drawn
  // while this one is in play.
  _inActiveObjects.erase(std::find(_inActiveObjects.begin(), _inActiveObjects.end(), index));
  return copy;
}

}  // namespace game::MavoBase::GameTemplates::OrderCompletion::Scripts
