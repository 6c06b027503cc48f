/*
 * Shows what the child has picked. The picks select entries in the object lists the scene builder
 * filled, and the fruit also decides the juice colour. The picked fruit's picture is flown off
 * screen first; when that ends, waiting stages are told and touches start to count as cuts.
 */
#include "games/fruit_juice/JuiceGameManager.h"

#include "engine/input/input.h"
#include "engine/tween/tween.h"

namespace game::DarazerIzod::Scripts::JuiceGame {

using namespace engine;
using namespace RecipeChoices;

void JuiceGameManager::AnimateSelectedFruit() {
  GameObject* fruit = _selectedFruitObject.get();
  // Nothing to fly, so no completion event follows either.
  if (!fruit) return;
  Transform* t = fruit->transform();
  // Keeps the world position, so the picture leaves its button without a jump.
  t->SetParent(_canvasTransform.get(), true);
  // Runs beside the sequence and lasts as long as its first move. The whole flight takes twice
  // MoveSeconds plus PauseSeconds.
  tween::Scale(t, Vector3(GrowScale, GrowScale, GrowScale), MoveSeconds).SetEase(Ease::InOutQuart);
  Ref<JuiceGameManager> self(this);
  tween::NewSequence()
      .Append(tween::Move(t, {0, -0.5f, 0}, MoveSeconds).SetEase(Ease::InOutQuart))
      .AppendInterval(PauseSeconds)
      .Append(tween::MoveY(t, FlyOffY, MoveSeconds).SetEase(Ease::InOutQuart))
      .OnComplete([self] {
        if (!self) return;
        self->OnSelectedFruitTweenComplete.Invoke();
        self->_cuttingStarted = true;
      });
}

void JuiceGameManager::Update() {
  // Touches before the fruit has flown off, such as the one that picked it, raise no cut events.
  if (!_cuttingStarted || Input::touchCount() == 0) return;
  switch (Input::GetTouch(0).phase) {
    case TouchPhase::Began: OnCutBegan.Invoke(); break;
    case TouchPhase::Ended: OnCutEnd.Invoke(); break;
    default: break;
  }
}

void JuiceGameManager::EnableFruitSlices() {
  const ObjectList* slices = nullptr;
  switch (_selectedFruit) {
    case Fruit::Pineapple: slices = &_pineappleSlices; break;
    case Fruit::Watermelon: slices = &_watermelonSlices; break;
    case Fruit::Orange: slices = &_orangeSlices; break;
    case Fruit::Grape: slices = &_grapeSlices; break;
    case Fruit::Strawberry: slices = &_strawberrySlices; break;
  }
  if (!slices) return;
  ActivateAll(*slices);
  // The enum value is the index into _juiceColors, so the colours must be in enum order; a missing
  // colour leaves the juice as it is.
  const auto colour = static_cast<size_t>(_selectedFruit);
  if (colour < _juiceColors.size()) ApplyColour(_juiceSpriteRenderers, _juiceColors[colour]);
}

// These four read static picks but act on this holder's own objects, so a new step has to call
// them again to show earlier choices.
void JuiceGameManager::EnableGlass() { SelectByIndex(_glassObjects, GlassIndex); }
void JuiceGameManager::EnableStraw() { SelectByIndex(_strawObjects, StrawIndex); }
void JuiceGameManager::EnableFruit() { SelectByIndex(_fruitObjects, FruitIndex); }
void JuiceGameManager::EnableUmbrella() { SelectByIndex(_umbrellaObjects, UmbrellaIndex); }

}  // namespace game::DarazerIzod::Scripts::JuiceGame
