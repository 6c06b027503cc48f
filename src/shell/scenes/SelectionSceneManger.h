#pragma once
// The catalogue screen: a panel of categories, then a centred (or scrolling) grid of the chosen
// category's games; back leads from the grid to the categories and from there home.
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/ui.h"

namespace game::DarazerIzod::Scripts {

// How a grid of `active` cells fits in a view `viewWidth` wide.
struct GridFit {
  int active = 0, cols = 1, rows = 1;
  float cellsWidth = 0, viewWidth = 0;
  bool centred = false;
  // Side padding: centring padding when centred, else the default left padding.
  int sidePad = 0;
};
GridFit FitGrid(int active, engine::GridLayoutGroup::Constraint constraint, int constraintCount, engine::Vector2 cell,
                engine::Vector2 spacing, float viewWidth, float viewHeight, int padLeft, int padRight);

class SelectionSceneManger : public engine::Behaviour {
 public:
  static constexpr const char* SELECTION_SCREEN_STATE_KEY = "selection_screen_state";
  static constexpr const char* NEW_SELECTION_SCREEN = "new_selection_screen";
  static constexpr const char* OLD_SELECTION_SCREEN = "old_selection_screen";

  static inline engine::Signal<> OnShowStart, OnVisible, OnHideStart, OnHidden;

  engine::Ref<engine::Button> _backButton;
  engine::Ref<engine::Button> _rateUsButton;
  bool _showBannerAds = true;
  engine::Ref<engine::ScrollRect> _scrollRect;
  std::vector<engine::Ref<engine::Button>> _selectionButtons;
  engine::Ref<engine::RectTransform> UIButtonParent;
  engine::Ref<engine::GridLayoutGroup> gridLayoutGroup;
  int _defaultPaddingLeft = 50, _defaultPaddingRight = 50, _defaultPaddingTop = 0;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void HandleBack();
  void ShowCategorySelection();
  static void SwitchToHomeScene();
  void ShowSelectionButtons();
  void HideSelectionButtons();
  void ShowUiButtons();
  void HideUiButtons();
  void SetPadding(int left, int right, int top);
  static void OnRateUsButtonClicked();

 private:
  void GoHome() { SwitchToHomeScene(); }
  void ResetBackButton(void (SelectionSceneManger::*action)());
  engine::Routine CentreRoutine();
  engine::Routine HideRoutine();
  std::vector<engine::Transform*> ActiveButtons() const;
  std::vector<engine::ListenerToken> tokens_;
};

}  // namespace game::DarazerIzod::Scripts
