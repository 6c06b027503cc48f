/*
 * Shows the chosen mould's shadows and reveals the cookies in the order they were picked, with the
 * list of picks and the place in it static and so shared by all managers until ResetCookies.
 */
#include "games/counter_slots/FireInKitchenGameManager.h"

#include "games/counter_slots/PieceVariants.h"
#include "engine/tween/tween.h"

namespace game::DarazerIzod::Scripts::AllInOne::FireInKitchen {

using namespace engine;

void FireInKitchenGameManager::EnableMoldShadows() {
  for (size_t i = 0; i < _moldShadows.size(); ++i)
    for (auto& shadow : _moldShadows[i].ShadowObjects)
      if (shadow) shadow->SetActive(static_cast<int>(i) == MoldShadowIndex);
}

void FireInKitchenGameManager::EnableCookies(Transform* parent) {
  if (_tempIndex < 0 || _tempIndex >= static_cast<int>(CookieIndices.size())) return;
  const int c = CookieIndices[static_cast<size_t>(_tempIndex)];
  if (SpriteRenderer* shown = CounterSlots::ShowVariant(parent, c)) {
    Transform* t = shown->transform();
    // Set to nothing at once, or the cookie would show at full size during the half-second delay.
    t->set_localScale({0, 0, 0});
    tween::Scale(t, Vector3(1, 1, 1), 0.5f).SetEase(Ease::OutBack).SetDelay(0.5f);
  }
  // Moves on even when no variant was shown, so calls and picks stay in step.
  ++_tempIndex;
}

void FireInKitchenGameManager::ResetCookies() {
  if (_cookiesCounter) _cookiesCounter->currValue = 0;
  CookieIndices.clear();
  _tempIndex = 0;
}

}  // namespace game::DarazerIzod::Scripts::AllInOne::FireInKitchen
