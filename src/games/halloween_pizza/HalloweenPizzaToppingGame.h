#pragma once
// The Halloween pizza's topping step: one group of marked spots per topping kind and a tray
// button per kind. Pieces of a kind go only on free spots of that kind; a kind whose spots are
// all filled loses its button, and the last kind filled ends the step.
#include <vector>

#include "engine/core/core.h"
#include "minigame/touch/Draggable.h"
#include "minigame/touch/basic/Container.h"

namespace game {

class HalloweenPizzaToppingGame : public engine::Behaviour {
 public:
  struct ToppingData {
    engine::Ref<engine::GameObject> ToppingButton;
    std::vector<engine::Ref<MavoBase::GameUtils::Scripts::Draggable>> ToppingDraggables;
    std::vector<engine::Ref<MavoBase::GameUtils::Scripts::Basic::Container>> ToppingContainers;
    // Hidden while a piece of this kind is held: the other kinds' spots, and the filled spots
    // of this kind as they fill.
    std::vector<engine::Ref<engine::GameObject>> UnlikeContainers;
    float Counter = 0;
  };

  std::vector<ToppingData> _toppingData;
  engine::Event<> OnGameOverEvent;

  // Raises OnGameOverEvent when every kind has all its spots filled.
  void CheckGameOver();

 protected:
  void Start() override;

 private:
  void WirePiece(size_t kind, MavoBase::GameUtils::Scripts::Draggable* piece);
  void WireSpot(size_t kind, MavoBase::GameUtils::Scripts::Basic::Container* spot);
  void OnPlaced(size_t kind, MavoBase::GameUtils::Scripts::Basic::Container* spot, engine::Transform* piece);
  bool Complete(const ToppingData& kind) const {
    return kind.Counter >= static_cast<float>(kind.ToppingContainers.size());
  }
};

}  // namespace game
