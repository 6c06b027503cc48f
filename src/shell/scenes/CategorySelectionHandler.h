#pragma once
// The selection scene's panel of categories: a tap speaks the category's name once, hides the
// panel and lets the grid of its games open; a return from a game reopens the same category.
#include <optional>
#include <vector>

#include "shell/scenes/CookingEnums.h"
#include "engine/audio/audio_source.h"
#include "engine/core/core.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui.h"

namespace game {

class CategorySelectionHandler : public engine::Behaviour {
 public:
  using GameType = DarazerIzod::Scripts::CookingEnums::GameType;

  // One category button (scene data).
  struct Category {
    ::game::DarazerIzod::Scripts::CookingEnums::GameType GameType = ::game::DarazerIzod::Scripts::CookingEnums::GameType::Recipe;
    engine::Ref<engine::RectTransform> ButtonRect;
    engine::Ref<engine::Button> Button;
    engine::Ref<engine::AudioClip> CategoryAudioClip;
    bool isCategoryAudioPlayed = false;
    engine::Vector3 InitialPosition{0, 0, 0};
  };

  static constexpr float TWEEN_DURATION = 0.3f;
  // The chosen card's grow-and-back, there and back once.
  static constexpr float PUNCH_DURATION = 0.2f;

  engine::Ref<engine::GameObject> _panel;
  std::vector<Category> _categories;
  std::vector<engine::Ref<engine::GameObject>> _titleTags;
  engine::Ref<engine::SpriteRenderer> _BG;
  std::shared_ptr<engine::Sprite> categoryBG, subCategoryBG;
  engine::Ref<engine::Image> _BackButton;
  std::shared_ptr<engine::Sprite> _HomeSprite, _BackSprite;

  // The last chosen category; kept across scene loads.
  static inline std::optional<Category> SelectedCategory;
  static inline bool isSubCategoryLoaded = false;
  static inline bool isCategoryAudioPlayed = false;
  static inline engine::Signal<> OnShowStart, OnVisible, OnHideStart, OnHidden;

  static GameType GetSelectedGameType();
  static bool IsEnglish();

  void Start() override;
  void OnDestroy() override;
  void ChooseCategory(int index);
  void ShowCategoryButtons();

 private:
  engine::Routine HideRoutine(int index);
  engine::Routine ShowRoutine();
  engine::ListenerToken hiddenToken_;
};

}  // namespace game
