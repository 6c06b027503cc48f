#pragma once
// Orders: a few distinct goods now on the shelves, shown as icons in the order bubble; each
// ordered good dropped into the customer's container counts, and the last one completes the
// order. Only ordered goods carry the container's tag "Correct", so the container refuses others.
#include <set>
#include <utility>
#include <vector>

#include "templates/order_completion/ObjectPoolHandler.h"
#include "engine/core/core.h"

namespace game::MavoBase::GameTemplates::OrderCompletion::Scripts {

class OrderManager : public engine::Behaviour {
 public:
  static constexpr const char* CorrectTag = "Correct";
  static constexpr int IconOrder = 2;

  engine::Ref<ObjectPoolHandler> _objectPoolHandler;
  int _minOrderObjectCount = 1;
  int _maxOrderObjectCount = 3;
  engine::Ref<engine::Transform> _orderDisplayTransform;
  engine::Ref<engine::Transform> _containerContentTransform;
  engine::Event<> OnOrderCreated;
  engine::Event<> OnOrderComplete;
  engine::Event<> OnContainerReset;

  void CreateOrder();
  // One ordered good was delivered.
  void CorrectOrder();
  // Clears what was delivered into the container.
  void ResetContainer();
  const std::set<OrderObject*>& SelectedOrders() const { return _selectedOrders; }
  int CompletedOrders() const { return _completedOrders; }
  int OrdersToComplete() const { return _ordersToComplete; }

 private:
  // The goods of an order not delivered when a new one comes lose the tag and the count.
  void Withdraw();
  int _completedOrders = 0;
  int _ordersToComplete = 0;
  std::set<OrderObject*> _selectedOrders;
  std::vector<std::pair<engine::Ref<OrderObject>, engine::ListenerToken>> _listening;
};

}  // namespace game::MavoBase::GameTemplates::OrderCompletion::Scripts
