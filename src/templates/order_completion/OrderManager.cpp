/*
 * Makes orders out of the goods the pool has in play and counts their deliveries. CreateOrder
 * withdraws the former order, picks distinct goods and gives each one the tag, an icon and a
 * listener that leads to CorrectOrder, which raises OnOrderComplete at the last delivery. The pool
 * needs goods in play before CreateOrder is called. _listening keeps the tokens by which a later
 * order can detach the goods of an unfinished one.
 */
#include "templates/order_completion/OrderManager.h"

#include <algorithm>
#include <string>

#include "common/extensions/CollectionsExtension.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/sprite_renderer.h"

namespace game::MavoBase::GameTemplates::OrderCompletion::Scripts {

using namespace engine;

namespace {
// Runs from the last child to the first, so the indices still to visit stay valid even if a child
// leaves the list as it is destroyed.
void DestroyChildren(Transform* t) {
  if (!t) return;
  for (int i = t->childCount() - 1; i >= 0; --i) Destroy(t->GetChild(i)->gameObject());
}
}  // namespace

// Detaches every good of the former order that still exists. A delivered good has left
// ObjectsInPlay and keeps its tag; one still in play loses it.
void OrderManager::Withdraw() {
  ObjectPoolHandler* pool = _objectPoolHandler.get();
  for (auto& [object, token] : _listening) {
    OrderObject* o = object.get();
    if (!o || !o->ObjectDraggable) continue;
    o->ObjectDraggable->onCorrectHandledEvent.RemoveListener(token);
    // Still in play: back to a good nobody asked for.
    if (pool && std::any_of(pool->ObjectsInPlay.begin(), pool->ObjectsInPlay.end(),
                            [o](const Ref<OrderObject>& r) { return r.get() == o; }))
      o->ObjectDraggable->tagToCompare.clear();
  }
  _listening.clear();
}

void OrderManager::CreateOrder() {
  ObjectPoolHandler* pool = _objectPoolHandler.get();
  // Comes before the counters start over: a listener left on an old good would count its delivery
  // towards the new order.
  Withdraw();
  _selectedOrders.clear();
  _completedOrders = 0;
  DestroyChildren(_orderDisplayTransform.get());
  // The two limits may come in either order. The upper bound is exclusive, hence the + 1: limits 1
  // and 3 give Range(1, 4), so 1, 2 or 3 goods.
  _ordersToComplete = Random::Range(std::min(_minOrderObjectCount, _maxOrderObjectCount),
                                    std::max(_minOrderObjectCount, _maxOrderObjectCount) + 1);
  std::vector<Ref<OrderObject>> available;
  if (pool)
    for (const Ref<OrderObject>& o : pool->ObjectsInPlay)
      if (o && o->ObjectDraggable) available.push_back(o);
  if (_ordersToComplete > static_cast<int>(available.size())) {
    // Asking for more distinct goods than there are would never end.
    log::Error("OrderManager: an order of " + std::to_string(_ordersToComplete) + " with " +
               std::to_string(available.size()) + " goods in play; it asks for those");
    _ordersToComplete = static_cast<int>(available.size());
  }
  for (int i = 0; i < _ordersToComplete; ++i) {
    OrderObject* o = nullptr;
    // Draws again until the good is new to this order. The loop ends because the order was capped
    // at the number of available goods: with 2 available, at most 2 are asked for.
    do {
      o = Library::Extensions::CollectionsExtension::GetRandomElement(available).get();
    } while (_selectedOrders.count(o));
    _selectedOrders.insert(o);
    if (Transform* display = _orderDisplayTransform.get()) {
      auto* icon = GameObject::Create(o->gameObject()->name() + " Icon", display);
      icon->transform()->set_localPosition(Vec3::zero());
      icon->transform()->set_localScale(Vec3::one());
      auto* sr = icon->AddComponent<SpriteRenderer>();
      sr->set_sprite(o->OrderIcon());
      sr->sortingOrder = IconOrder;
    }
    // The tag and the listener go together: one lets the container take the good, the other counts
    // it. The token is stored so that Withdraw can undo both.
    o->ObjectDraggable->tagToCompare = CorrectTag;
    const ListenerToken token = o->ObjectDraggable->onCorrectHandledEvent.AddListener(this, [this] { CorrectOrder(); });
    _listening.emplace_back(o, token);
  }
  OnOrderCreated.Invoke();
  // An order of zero has attached no listener, so no delivery can complete it; it takes another
  // CreateOrder once goods are in play.
  if (_ordersToComplete == 0) log::Warning("OrderManager: nothing to order; the order waits for goods");
}

void OrderManager::CorrectOrder() {
  ++_completedOrders;
  if (_completedOrders >= _ordersToComplete) {
    // The state is cleared before the event because a listener may call CreateOrder at once.
    // Clearing _listening afterwards would lose the new order's tokens.
    _completedOrders = 0;
    _listening.clear();
    OnOrderComplete.Invoke();
  }
}

void OrderManager::ResetContainer() {
  DestroyChildren(_containerContentTransform.get());
  OnContainerReset.Invoke();
}

}  // namespace game::MavoBase::GameTemplates::OrderCompletion::Scripts
