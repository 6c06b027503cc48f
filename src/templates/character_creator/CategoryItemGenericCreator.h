#pragma once
// The creator's menu buttons: a category button per part and an option button per option of the
// part shown. Each shows an icon and, while selected, its indicator; its tap is its click.
#include <memory>
#include <string>

#include "engine/core/core.h"
#include "engine/render/sprite_renderer.h"
#include "minigame/touch/Tappable.h"

namespace game::MavoBase::GameTemplates::Generic_Creator::Scripts {

class CreatorMenuItem : public engine::Behaviour {
 public:
  engine::Ref<engine::SpriteRenderer> iconImage;
  engine::Ref<engine::GameObject> selectedIndicator;

  void Awake() override;
  void UpdateSelection(bool selected);
  void SetIcon(std::shared_ptr<engine::Sprite> sprite);
  bool IsSelected() const { return _isSelected; }
  GameUtils::Scripts::Tappable* Button() const { return _button.get(); }

 private:
  bool _isSelected = false;
  engine::Ref<GameUtils::Scripts::Tappable> _button;
};

class CategoryItemGenericCreator : public CreatorMenuItem {
 public:
  std::string UniqueID;
  // The category button selected last, shared by every creator.
  static inline engine::Ref<CategoryItemGenericCreator> SelectedCategory;

  void SelectCategory();
  void DeSelectCategory() { UpdateSelection(false); }
};

class PartItemGenericCreator : public CreatorMenuItem {
 public:
  void SelectCategory() { UpdateSelection(true); }
  void DeSelectCategory() { UpdateSelection(false); }
};

}  // namespace game::MavoBase::GameTemplates::Generic_Creator::Scripts
