#pragma once
// Nachos: the tortilla cut into chips, a plate picked and the chips put on it, four toppings
// spread over them, served.
#include <vector>

#include "games/nachos/NachosGameManager.h"
#include "minigame/recipe/RecipeStep.h"

namespace game::Nachos {

using DarazerIzod::Scripts::Nachos::NachosGameManager;
using engine::Ref;
using engine::Transform;

class NachosStep : public RecipeKit::RecipeStep {
 public:
  Ref<NachosGameManager> _holder;
};

class TortillaStep : public NachosStep {
 public:
  Ref<engine::GameObject> _tortilla, _cut;
  // The cut pieces: those on the left are pushed left, the others right.
  std::vector<Ref<engine::Rigidbody2D>> _leftPieces, _rightPieces;
  void Awake() override;
};

class PlateStep : public NachosStep {
 public:
  std::vector<Ref<Transform>> _plateButtons;
  Ref<Transform> _chipsBowl;
  Ref<engine::GameObject> _chipsOnPlate;
  void Awake() override;
};

class ToppingsStep : public NachosStep {
 public:
  // Olives, onions, chillies, parsley: each bowl dropped on the plate spreads its kind.
  std::vector<Ref<Transform>> _bowls;
  void Awake() override;
};

class ServedStep : public NachosStep {
 public:
  std::vector<Ref<Transform>> _stars;
  void Awake() override;
};

}  // namespace game::Nachos
