#pragma once
// The popcorn step's glue: sounds for the pour and the catch, more popcorn once the machine runs
// out, and the end once the bag is full.
#include <optional>

#include "games/popcorn/OpenFlapEvent.h"
#include "games/popcorn/PopcornGameManager.h"
#include "games/popcorn/PopcornPaperBagCounter.h"
#include "games/popcorn/PopcornScoop.h"
#include "minigame/bakery/BakeryStep.h"
#include "minigame/touch/IdleHint.h"

namespace game::PopcornStand {

class PopcornStep : public Bakery::BakeryStep {
 public:
  engine::Ref<PopcornGameManager> _manager;
  engine::Ref<PopcornScoop> _scoop;
  engine::Ref<PopcornPaperBagCounter> _counter;
  engine::Ref<engine::Transform> _flap, _pourZone;
  // Fewer pieces than this left in the machine (and none pouring): pour again.
  int _refillBelow = 6;

  void Start() override;
  void Update() override;
  std::optional<Gesture> Hint() const override;

 private:
  float _lastCount = 0;
};

}  // namespace game::PopcornStand
