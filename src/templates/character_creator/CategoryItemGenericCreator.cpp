/*
 * Keeps each menu button's selected flag and its indicator in step by passing both through
 * UpdateSelection.
 */
#include "templates/character_creator/CategoryItemGenericCreator.h"

namespace game::MavoBase::GameTemplates::Generic_Creator::Scripts {

void CreatorMenuItem::Awake() {
  _button = GetComponent<GameUtils::Scripts::Tappable>();
  // Hides an indicator that was left visible in the scene data.
  UpdateSelection(false);
}

void CreatorMenuItem::UpdateSelection(bool selected) {
  _isSelected = selected;
  if (engine::GameObject* indicator = selectedIndicator.get()) indicator->SetActive(selected);
}

void CreatorMenuItem::SetIcon(std::shared_ptr<engine::Sprite> sprite) {
  if (engine::SpriteRenderer* icon = iconImage.get()) icon->set_sprite(std::move(sprite));
}

// Does not deselect the previous category; the caller has to do that, before SelectedCategory is
// overwritten here.
void CategoryItemGenericCreator::SelectCategory() {
  SelectedCategory = this;
  UpdateSelection(true);
}

}  // namespace game::MavoBase::GameTemplates::Generic_Creator::Scripts
