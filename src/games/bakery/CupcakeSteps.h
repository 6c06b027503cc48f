#pragma once
// The cupcake steps: what the bakery kit reports becomes sounds, the batter rising in the bowl, the
// done button and the end of each mini-game.
#include <optional>
#include <string>
#include <vector>

#include "minigame/bakery/BakeryStep.h"
#include "minigame/bakery/DecorationSpawner.h"
#include "minigame/bakery/ItemDragDrop.h"
#include "minigame/bakery/MixingStyleGameSetup.h"
#include "minigame/bakery/SaveLoadSprite.h"
#include "minigame/bakery/TracingGameHandler.h"
#include "minigame/touch/IdleHint.h"

namespace game::CupcakeBakery {

using Gesture = Bakery::BakeryStep::Gesture;

// The decorated cupcake, kept for the icing step (and for the next time the game is played).
inline constexpr const char* kCupcakeFile = "cupcake_decorations.png";

// Answers the pouring animation's events on an ingredient's part.
class PourRelay : public engine::Behaviour {
 public:
  engine::Event<> OnPoured;
  engine::Ref<Bakery::BakeryStep> _step;
  void Awake() override;
  void Poured() { OnPoured.Invoke(); }
  void PlaySound(const std::string& name);
};

// The ingredients come in; each one dropped in the bowl pours and leaves, the others locked
// meanwhile; the next one still to be used wiggles.
class IngredientsStep : public Bakery::BakeryStep {
 public:
  std::vector<engine::Ref<Bakery::ItemDragDrop>> _items;
  engine::Ref<Bakery::ItemDragDropGroup> _group;
  engine::Ref<Bakery::IdleAnimationHandler> _idle;
  engine::Ref<engine::Transform> _batter, _bowl;
  void Start() override;
  std::optional<Gesture> Hint() const override;
  int Poured() const { return _poured; }

 private:
  int _entered = 0, _poured = 0, _left = 0;
};

class MixingStep : public Bakery::BakeryStep {
 public:
  engine::Ref<Bakery::MixingStyleGameSetup> _mixing;
  void Start() override;
  std::optional<Gesture> Hint() const override;
};

using DecorateStep = Bakery::DecoratingStep;

// The decorated cupcake comes back; a heart of icing is traced over it and it shines.
class IcingStep : public Bakery::BakeryStep {
 public:
  engine::Ref<Bakery::TracingGameHandler> _handler;
  engine::Ref<Bakery::SaveLoadSprite> _decorations;
  engine::Ref<engine::Transform> _brush;
  void Start() override;
  std::optional<Gesture> Hint() const override;
};

}  // namespace game::CupcakeBakery
