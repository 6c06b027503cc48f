#pragma once
// The shelves of the shop: copies of the goods' templates fill each shelf up to its limit, at
// most one copy of a template in play at a time. A delivered copy leaves play and its template
// can come back at the next refresh.
#include <vector>

#include "templates/order_completion/OrderObject.h"
#include "engine/core/core.h"

namespace game::MavoBase::GameTemplates::OrderCompletion::Scripts {

struct ShelfData {
  engine::Ref<engine::Transform> ShelfTransform;
  int ShelfLimit = 0;
};

class ObjectPoolHandler : public engine::Behaviour {
 public:
  static constexpr float ScaleInSeconds = 1.0f;

  // The goods' templates, each with an OrderObject on its root.
  std::vector<engine::Prefab> _objectData;
  std::vector<ShelfData> _shelves;
  // Copies on the shelves or in a finger.
  std::vector<engine::Ref<OrderObject>> ObjectsInPlay;
  engine::Event<> OnPoolRefreshed;

  void Awake() override;
  // Fills every shelf up to its limit with templates not in play.
  void RefreshPool();
  // A copy of a random template not in play, now in play.
  OrderObject* GetRandomInactiveOrderObject();
  const std::vector<int>& InactiveObjects() const { return _inActiveObjects; }
  int MaxObjectCount() const { return _maxObjectCount; }

 private:
  void Prune();
  std::vector<int> _inActiveObjects;
  int _maxObjectCount = 0;
};

}  // namespace game::MavoBase::GameTemplates::OrderCompletion::Scripts
