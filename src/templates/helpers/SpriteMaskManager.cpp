/*
 * Awake finds the mask on the same object and turns on its custom range; LateUpdate then copies
 * the target's layer and order into it every frame.
 */
#include "templates/helpers/SpriteMaskManager.h"

namespace game::MavoBase::GameTemplates::UtilityScripts {

void SpriteMaskManager::Awake() {
  _spriteMask = GetComponent<engine::SpriteMask>();
  if (auto* mask = _spriteMask.get()) mask->isCustomRangeActive = true;
}

void SpriteMaskManager::LateUpdate() {
  engine::SpriteRenderer* target = _maskTarget.get();
  engine::SpriteMask* mask = _spriteMask.get();
  // Until a target is set, the mask's range is left as it was.
  if (!target || !mask) return;
  mask->frontSortingLayerName = target->sortingLayerName();
  mask->backSortingLayerName = target->sortingLayerName();
  mask->frontSortingOrder = target->sortingOrder;
  // A target at order 7 gives a front of 7 and a back of 6.
  mask->backSortingOrder = target->sortingOrder - 1;
}

}  // namespace game::MavoBase::GameTemplates::UtilityScripts
