#pragma once
// The lasagna: a cheese picked for each of six layers (kept in the slot of the layer being
// made), the mould shadows, and the cutting step's touch start and end.
#include <vector>

#include "minigame/recipe_choices/ChoiceShows.h"
#include "minigame/touch/Counter.h"
#include "engine/core/core.h"
#include "engine/render/sprite_renderer.h"

namespace game {

// The mask switches come with the choice holders' base.
class LasagnaGameManager : public RecipeChoices::ChoiceHolder {
 public:
  static constexpr int LayerCount = 6;

  engine::Ref<MavoBase::GameUtils::Scripts::Counter> _counter;
  engine::Event<> OnCutBegan;
  engine::Event<> OnCutEnd;
  static inline int FirstCheeseIndex = 0, SecondCheeseIndex = 0, ThirdCheeseIndex = 0, FourthCheeseIndex = 0,
                    FifthCheeseIndex = 0, SixthCheeseIndex = 0;
  std::vector<engine::Ref<engine::GameObject>> _moldShadows;

  void SetCheeseIndex(int index);
  void EnableCheeseObjects(engine::Transform* parent);
  void EnableMoldShadows(int index);

  // The pick of layer 1 to 6; layer 1's for any other number.
  static int& CheeseOfLayer(int layer);

 protected:
  void Update() override;

 private:
  int CounterValue() const { return _counter ? _counter->currValue : 0; }
};

}  // namespace game
