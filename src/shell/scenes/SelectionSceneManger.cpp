/*
 * Drives the grid of game buttons: it gathers them, grows them in, shrinks them away and decides
 * whether the grid sits centred or scrolls from its left end. CategorySelectionHandler's signals
 * start the work: once the category panel is hidden, ShowSelectionButtons launches CentreRoutine,
 * which measures the grid through FitGrid, sets the padding and then scales the buttons up. Going
 * back runs HideRoutine, which ends in this class's own OnHidden. Touch stays blocked during both
 * animations, and the back button and the system back action are re-aimed together at each change.
 */
#include "shell/scenes/SelectionSceneManger.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "shell/scenes/CategorySelectionHandler.h"
#include "shell/scenes/SelectionSceneButtons.h"
#include "shell/popups/Outlinker.h"
#include "shell/popups/PopUpsManager.h"
#include "shell/popups/RateUsPopUp.h"
#include "shell/navigation/CanvasPanelsManager.h"
#include "services/core/Log.h"
#include "services/core/PluginManager.h"
#include "shell/navigation/ScenesSwitcher.h"
#include "shell/navigation/SystemBackNavigator.h"
#include "ads/AdsHandler.h"
#include "services/analytics/AnalyticsHandler.h"
#include "services/audio/AudioHandler.h"
#include "services/remote_config/RemoteConfigValues.h"
#include "engine/core/prefs.h"
#include "engine/tween/tween.h"

namespace game::DarazerIzod::Scripts {

using engine::GridLayoutGroup;

// For example, 7 active cells of 180 with spacing 20 in 2 fixed rows give ceil(7 / 2) = 4 columns
// and a width of 4 * 180 + 3 * 20 = 780. In a view of 1280 with paddings of 50 the limit is 1180,
// so the grid is centred with (1280 - 780) / 2 = 250 on each side.
GridFit FitGrid(int active, GridLayoutGroup::Constraint constraint, int constraintCount, engine::Vector2 cell,
                engine::Vector2 spacing, float viewWidth, float viewHeight, int padLeft, int padRight) {
  GridFit fit;
  fit.active = active;
  fit.viewWidth = viewWidth;
  int rows;
  // Without a constraint the view's height decides. One spacing is added to it because n rows have
  // only n - 1 gaps: height 600, cells 195 and spacing 20 give floor(620 / 215) = 2 rows.
  if (constraint == GridLayoutGroup::Constraint::FixedColumnCount)
    rows = static_cast<int>(std::ceil(static_cast<double>(active) / std::max(1, constraintCount)));
  else if (constraint == GridLayoutGroup::Constraint::FixedRowCount)
    rows = constraintCount;
  else
    rows = std::max(1, static_cast<int>(std::floor((viewHeight + spacing.y) / (cell.y + spacing.y))));
  // At least one row, since the next line divides by it; with no active cells the fit still
  // measures one column.
  fit.rows = std::max(1, rows);
  fit.cols = std::max(1, static_cast<int>(std::ceil(static_cast<double>(active) / fit.rows)));
  fit.cellsWidth = cell.x * static_cast<float>(fit.cols) + spacing.x * static_cast<float>(fit.cols - 1);
  fit.centred = fit.cellsWidth <= viewWidth - static_cast<float>(padLeft) - static_cast<float>(padRight);
  // Halves go to the even neighbour (the default rounding mode).
  fit.sidePad = fit.centred ? std::max(0, static_cast<int>(std::nearbyint((viewWidth - fit.cellsWidth) / 2))) : padLeft;
  return fit;
}

namespace {
// Stays silent when there is no PluginManager.
void Sound(CommonSound sound) {
  if (auto* plugin = PluginManager::Instance()) plugin->PlaySound(sound);
}
}  // namespace

void SelectionSceneManger::Awake() {
  _selectionButtons.clear();
  // The search includes inactive objects, then tests each button's own flag, so one under a
  // switched-off parent is still collected. A button that is itself off now stays out of the list
  // for good.
  if (_scrollRect && _scrollRect->content)
    for (auto* b : _scrollRect->content->GetComponentsInChildren<engine::Button>(true))
      if (b->gameObject()->activeSelf()) _selectionButtons.emplace_back(b);
  // The old screen keeps its buttons at their present size, and the rate-us count below is left
  // untouched too.
  if (RemoteConfigValues::GetString(SELECTION_SCREEN_STATE_KEY) == OLD_SELECTION_SCREEN) return;
  for (auto& b : _selectionButtons) {
    if (!b) {
      engine::log::Warning("Null button found in Awake!");
      continue;
    }
    b->transform()->set_localScale({0, 0, 0});
  }
  using CookingScripts::PopUps::RateUsPopUp;
  // A count of 3 is the first to pass. It is cleared before the popup is shown, so the next popup
  // needs a new run of counts.
  if (RateUsPopUp::RateUsCounter > 2) {
    RateUsPopUp::RateUsCounter = 0;
    CookingScripts::PopUps::PopUpsManager::ShowRateUsPopUp();
  }
}

void SelectionSceneManger::Start() {
  SystemBackNavigator::RegisterAScreenBackAction(engine::Action::Bind(this, &SelectionSceneManger::HandleBack));
  // The tokens are kept because these signals are static and outlive this object; OnDestroy uses
  // them to unsubscribe.
  tokens_.push_back(CategorySelectionHandler::OnHidden.Add(this, [this] { ShowSelectionButtons(); }));
  tokens_.push_back(CategorySelectionHandler::OnHideStart.Add(this, [this] { HideUiButtons(); }));
  tokens_.push_back(CategorySelectionHandler::OnVisible.Add(this, [this] { ShowUiButtons(); }));
  ResetBackButton(&SelectionSceneManger::HandleBack);
  if (_rateUsButton) {
    // The mere presence of "Rated" hides the button, whatever its value. A missing total counts as
    // 0, so 3 finished sequences still hide it and 4 show it.
    bool show = !engine::PlayerPrefs::HasKey("Rated") && engine::PlayerPrefs::GetInt("TotalGameSequenceCompleted", 0) > 3;
    _rateUsButton->gameObject()->SetActive(show);
    _rateUsButton->onClick.AddListener(this, [] { OnRateUsButtonClicked(); });
  }
  if (auto* ads = ZizuVazUdivaz::Modules::Ads::Scripts::AdsHandler::Instance()) {
    if (_showBannerAds)
      ads->ShowBannerAd();
    else
      ads->HideBannerAd();
  }
  // With the banner the corner buttons and the grid leave the top of the screen to it.
  if (UIButtonParent) UIButtonParent->set_offsetMax({UIButtonParent->offsetMax().x, _showBannerAds ? -65.0f : 0.0f});
  if (gridLayoutGroup) {
    gridLayoutGroup->padding = _showBannerAds ? engine::RectOffset(50, 50, 50, 0) : engine::RectOffset(50, 50, 0, 0);
    // CentreRoutine passes this size to FitGrid, so a change here also moves the point at which
    // the grid starts to scroll.
    gridLayoutGroup->cellSize = _showBannerAds ? engine::Vector2{180, 195} : engine::Vector2{200, 215};
  }
  if (!_showBannerAds && _scrollRect)
    if (auto* rt = _scrollRect->GetComponent<engine::RectTransform>()) rt->set_offsetMax({rt->offsetMax().x, -115});
}

void SelectionSceneManger::OnDestroy() {
  SystemBackNavigator::DeregisterBackAction(engine::Action::Bind(this, &SelectionSceneManger::HandleBack));
  for (auto t : tokens_) {
    // tokens_ doesn't note which signal issued a token, so each one is offered to all three.
    CategorySelectionHandler::OnHidden.Remove(t);
    CategorySelectionHandler::OnHideStart.Remove(t);
    CategorySelectionHandler::OnVisible.Remove(t);
  }
}

void SelectionSceneManger::ResetBackButton(void (SelectionSceneManger::*action)()) {
  if (!_backButton) return;
  // Clearing first leaves a single target; otherwise one tap would also run the earlier actions.
  _backButton->onClick.RemoveAllListeners();
  _backButton->onClick.AddListener(engine::Action::Bind(this, action));
}

void SelectionSceneManger::HandleBack() {
  if (CategorySelectionHandler::isSubCategoryLoaded)
    ShowCategorySelection();
  else
    SwitchToHomeScene();
}

void SelectionSceneManger::SwitchToHomeScene() {
  Sound(CommonSound::ButtonClick);
  ScenesSwitcher::Instance()->SwitchScene("HomeScene", engine::LoadSceneMode::Single, true);
  // The flag is static and survives the scene change; cleared, it makes HandleBack lead home on
  // the next visit until a category is loaded.
  CategorySelectionHandler::isSubCategoryLoaded = false;
  AnalyticsHandler::LogEvent("back_button", {engine::sdk::Parameter("from_screen", "selection_screen")});
}

void SelectionSceneManger::OnRateUsButtonClicked() { DarazerIzod_::Scripts::Outlinker::OpenRateUsInStore(false); }

// Only sends the grid away; whatever should follow it has to wait for OnHidden.
void SelectionSceneManger::ShowCategorySelection() {
  Sound(CommonSound::ButtonClick);
  CanvasPanelsManager::BlockTouch(true);
  HideSelectionButtons();
}

std::vector<engine::Transform*> SelectionSceneManger::ActiveButtons() const {
  std::vector<engine::Transform*> out;
  // Unlike the check in Awake, this one counts parents too, so only buttons really present in the
  // grid are measured and grown.
  for (auto& b : _selectionButtons)
    if (b && b->gameObject()->activeInHierarchy()) out.push_back(b->transform());
  return out;
}

void SelectionSceneManger::ShowSelectionButtons() {
  OnShowStart.Invoke();
  CanvasPanelsManager::BlockTouch(true);
  ResetBackButton(&SelectionSceneManger::ShowCategorySelection);
  SystemBackNavigator::RegisterAScreenBackAction(engine::Action::Bind(this, &SelectionSceneManger::ShowCategorySelection));
  StartCoroutine(CentreRoutine());
}

// Default padding goes in before measuring, so an earlier centring can't affect the result. The
// zero waits let other code run before the active buttons are counted.
engine::Routine SelectionSceneManger::CentreRoutine() {
  for (auto& b : _selectionButtons)
    if (b) b->transform()->set_localScale({0, 0, 0});
  SetPadding(_defaultPaddingLeft, _defaultPaddingRight, _defaultPaddingTop);
  co_await engine::WaitForSeconds(0);
  co_await engine::WaitForSeconds(0);
  engine::Canvas::ForceUpdateCanvases();
  // This one list serves both the fit and the growth: a button activated later stays at scale zero
  // until the next show.
  auto active = ActiveButtons();
  if (_scrollRect && gridLayoutGroup) {
    auto* content = _scrollRect->content.get();
    if (content) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    engine::RectTransform* view = _scrollRect->viewport ? _scrollRect->viewport.get()
                                                        : _scrollRect->GetComponent<engine::RectTransform>();
    // With no view the width is 0, so the cells don't fit and the scrolling branch is taken.
    engine::Vector2 viewSize = view ? view->rect().size() : engine::Vector2{0, 0};
    GridFit fit = FitGrid(static_cast<int>(active.size()), gridLayoutGroup->constraint, gridLayoutGroup->constraintCount,
                          gridLayoutGroup->cellSize, gridLayoutGroup->spacing, viewSize.x, viewSize.y,
                          _defaultPaddingLeft, _defaultPaddingRight);
    if (fit.centred) {
      SetPadding(fit.sidePad, fit.sidePad, _defaultPaddingTop);
      char line[200];
      std::snprintf(line, sizeof line, "[SelectionScene] CENTER | active=%d cols=%d rows=%d | cellsW=%.0f viewW=%.0f sidePad=%d",
                    fit.active, fit.cols, fit.rows, fit.cellsWidth, fit.viewWidth, fit.sidePad);
      Log::ToConsole(line);
    } else {
      SetPadding(_defaultPaddingLeft, _defaultPaddingRight, _defaultPaddingTop);
      char line[200];
      std::snprintf(line, sizeof line, "[SelectionScene] SCROLL | active=%d cols=%d rows=%d | cellsW=%.0f > threshold=%.0f",
                    fit.active, fit.cols, fit.rows, fit.cellsWidth,
                    fit.viewWidth - static_cast<float>(_defaultPaddingLeft + _defaultPaddingRight));
      Log::ToConsole(line);
    }
    if (content) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    co_await engine::WaitForEndOfFrame();
    engine::Canvas::ForceUpdateCanvases();
    // The position is a fraction of the scrollable width, so it is set only after the layout has
    // the final padding; 0 is the left end.
    _scrollRect->set_horizontalNormalizedPosition(0);
    co_await engine::WaitForSeconds(0);
  }
  for (auto* t : active) engine::tween::Scale(t, 1.0f, 0.25f).SetEase(engine::Ease::OutBack);
  // Must match the tween's 0.25 s. The 0.3 s after it runs on real time, so a changed time scale
  // doesn't alter it.
  co_await engine::WaitForSeconds(0.25f);
  co_await engine::WaitForSecondsRealtime(0.3f);
  CanvasPanelsManager::BlockTouch(false);
  OnVisible.Invoke();
  ShowUiButtons();
}

void SelectionSceneManger::HideSelectionButtons() {
  OnHideStart.Invoke();
  CanvasPanelsManager::BlockTouch(true);
  if (_backButton) _backButton->onClick.RemoveAllListeners();
  SystemBackNavigator::DeregisterBackAction(engine::Action::Bind(this, &SelectionSceneManger::ShowCategorySelection));
  // GoHome exists because a member function is needed here and SwitchToHomeScene is static. With
  // the grid leaving, back now means home.
  ResetBackButton(&SelectionSceneManger::GoHome);
  SystemBackNavigator::RegisterAScreenBackAction(engine::Action::Bind(this, &SelectionSceneManger::GoHome));
  StartCoroutine(HideRoutine());
}

engine::Routine SelectionSceneManger::HideRoutine() {
  // Shrinks inactive buttons as well, so none is left at full size for the next category.
  for (auto& b : _selectionButtons) {
    if (!b) {
      engine::log::Warning("Null button found in _selectionButtons!");
      continue;
    }
    engine::tween::Scale(b->transform(), 0.0f, 0.2f).SetEase(engine::Ease::InBack);
  }
  co_await engine::WaitForSeconds(0.2f);
  // Listeners are told as soon as the 0.2 s shrink ends, while touch stays blocked for another 0.3
  // s.
  OnHidden.Invoke();
  co_await engine::WaitForSecondsRealtime(0.3f);
  CanvasPanelsManager::BlockTouch(false);
}

void SelectionSceneManger::ShowUiButtons() {
  // Works on scale, not on the active flag, so it can't bring back a rate-us button that Start
  // switched off.
  for (auto* b : {_backButton.get(), _rateUsButton.get()})
    if (b) b->transform()->set_localScale({1, 1, 1});
}

void SelectionSceneManger::HideUiButtons() {
  for (auto* b : {_backButton.get(), _rateUsButton.get()})
    if (b) b->transform()->set_localScale({0, 0, 0});
}

void SelectionSceneManger::SetPadding(int left, int right, int top) {
  if (!gridLayoutGroup) return;
  // The bottom padding is carried over. The rebuild below is immediate, so sizes read straight
  // afterwards already include the new padding.
  gridLayoutGroup->padding = engine::RectOffset(left, right, top, gridLayoutGroup->padding.bottom);
  if (_scrollRect && _scrollRect->content) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(_scrollRect->content.get());
}

}  // namespace game::DarazerIzod::Scripts
