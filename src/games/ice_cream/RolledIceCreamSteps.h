#pragma once
// Rolled ice cream in four steps: the cream and the fruit poured on the cold plate, the cream
// rolled up with the scraper, the rolls put in the bowl the child picks and sprinkled, and the
// finished ice cream served.
#include <functional>
#include <vector>

#include "games/ice_cream/IceCreamHolders.h"
#include "minigame/cooking/CookingSwipeSetup.h"
#include "minigame/recipe/RecipeStep.h"
#include "minigame/touch/IdleHint.h"

namespace game::RolledIceCream {

using engine::Ref;
using engine::Transform;

// Stages every ice-cream step shares: a pick among look-alike items and short timed actions.
class IceCreamStep : public RecipeKit::RecipeStep {
 public:
  Ref<IceCreamRollManager> _holder;

 protected:
  // Any one of `items` tapped: `onPick(i)` runs and returns how long its motion lasts; the
  // stage ends after it. The others stop taking taps.
  Stage Choose(std::vector<Ref<Transform>> items, std::function<float(int)> onPick);
  // Any one of `items` dropped on the target of `tag`; a wrong drop sends it back.
  Stage DragAny(std::vector<Ref<Transform>> items, const std::string& tag, std::function<float(int)> onPick);
  // Runs `action` and waits the seconds it returns.
  Stage Do(std::function<float()> action);

 private:
  engine::Routine After(float seconds, std::function<void()> next);
};

class CreamAndFruit : public IceCreamStep {
 public:
  std::vector<Ref<Transform>> _cups, _fruits;
  Ref<Transform> _plate;
  void Awake() override;
};

class Rolling : public IceCreamStep {
 public:
  static constexpr int kRolls = 3;
  Ref<CookingSwipeSetup> _swipes;
  Ref<Transform> _spatula, _cream, _pieces;
  std::vector<Ref<Transform>> _rollVariants;  // one per cream; each holds kRolls rolls
  Ref<Common::Scripts::IdleHint> _hint;
  int _rolled = 0;
  bool _waiting = false;
  void Awake() override;

 private:
  Stage RollUp();
  void Swiped(bool left);
  std::function<void()> done_;
  bool busy_ = false;
};

class BowlAndSprinkles : public IceCreamStep {
 public:
  std::vector<Ref<Transform>> _bowls, _bottles;
  Ref<Transform> _iceCream, _shaker;
  void Awake() override;
};

class Serve : public IceCreamStep {
 public:
  Ref<Transform> _stand, _sparkles;
  void Awake() override;
};

}  // namespace game::RolledIceCream
