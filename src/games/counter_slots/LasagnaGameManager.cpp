/*
 * Files each cheese pick under a layer worked out from the counter, shows it again later, and
 * turns a touch's start and end into the cut events.
 */
#include "games/counter_slots/LasagnaGameManager.h"

#include "games/counter_slots/PieceVariants.h"
#include "engine/input/input.h"

namespace game {

using namespace engine;

int& LasagnaGameManager::CheeseOfLayer(int layer) {
  int* picks[LayerCount] = {&FirstCheeseIndex,  &SecondCheeseIndex, &ThirdCheeseIndex,
                            &FourthCheeseIndex, &FifthCheeseIndex,  &SixthCheeseIndex};
  return *picks[layer >= 1 && layer <= LayerCount ? layer - 1 : 0];
}

void LasagnaGameManager::SetCheeseIndex(int index) {
  // The counter still holds the layers finished before this one.
  const int value = CounterValue();
  // With 2 layers finished the pick goes to layer 3; values outside 1 to 5 give layer 1.
  CheeseOfLayer(value >= 1 && value <= 5 ? value + 1 : 1) = index;
}

void LasagnaGameManager::EnableCheeseObjects(Transform* parent) {
  const int value = CounterValue();
  // The layer shown is already counted here: the pick stored at 2 is shown at 3, both times as
  // layer 3.
  CounterSlots::ShowVariant(parent, CheeseOfLayer(value >= 2 && value <= LayerCount ? value : 1));
}

void LasagnaGameManager::EnableMoldShadows(int index) {
  for (auto& group : _moldShadows)
    if (group) CounterSlots::SelectChild(group->transform(), index);
}


void LasagnaGameManager::Update() {
  if (Input::touchCount() <= 0) return;
  const TouchPhase phase = Input::GetTouch(0).phase;
  if (phase == TouchPhase::Began)
    OnCutBegan.Invoke();
  else if (phase == TouchPhase::Ended)
    OnCutEnd.Invoke();
}

}  // namespace game
