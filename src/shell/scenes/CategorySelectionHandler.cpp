/*
 * Drives the category cards of the selection screen. Choosing a card names it aloud, stores it as
 * SelectedCategory and starts a timed routine that shrinks the card, hides the panel and raises
 * OnHidden; when SelectionSceneManger reports itself hidden, the reverse routine brings the cards
 * back. Touches are blocked for the length of both routines.
 */
#include "shell/scenes/CategorySelectionHandler.h"

#include "shell/scenes/HomeSceneManager.h"
#include "shell/scenes/SelectionSceneManger.h"
#include "shell/navigation/CanvasPanelsManager.h"
#include "services/core/Log.h"
#include "services/core/PluginManager.h"
#include "services/audio/AudioHandler.h"
#include "engine/sdk/registry.h"
#include "engine/tween/tween.h"

namespace game {

using DarazerIzod::Scripts::SelectionSceneManger;

CategorySelectionHandler::GameType CategorySelectionHandler::GetSelectedGameType() {
  return SelectedCategory ? SelectedCategory->GameType : GameType::Recipe;
}

bool CategorySelectionHandler::IsEnglish() { return engine::sdk::Device().Info().systemLanguage == "English"; }

void CategorySelectionHandler::Start() {
  CookingScripts::Scenes::HomeSceneManager::isSelectionScreenOpened = true;
  bool english = IsEnglish();
  for (auto& tag : _titleTags)
    if (tag) tag->SetActive(english);
  // The event belongs to the class, not to an instance, so it can outlast this handler; OnDestroy
  // uses the token to take the listener off again.
  hiddenToken_ = SelectionSceneManger::OnHidden.Add(this, [this] { ShowCategoryButtons(); });
  for (int i = 0; i < static_cast<int>(_categories.size()); ++i) {
    auto& c = _categories[i];
    if (c.ButtonRect) {
      auto p = c.ButtonRect->anchoredPosition();
      c.InitialPosition = {p.x, p.y, 0};
    }
    if (c.Button) c.Button->onClick.AddListener(this, [this, i] { ChooseCategory(i); });
  }
  if (isSubCategoryLoaded && SelectedCategory) {
    // Back from a game: the same category again, already named once.
    for (int i = 0; i < static_cast<int>(_categories.size()); ++i)
      if (_categories[i].GameType == SelectedCategory->GameType) {
        // Carried over before ChooseCategory runs, since that call reads the flag and would
        // otherwise name the category again.
        _categories[i].isCategoryAudioPlayed = SelectedCategory->isCategoryAudioPlayed;
        ChooseCategory(i);
        return;
      }
    Log::ToConsole("Current category " + DarazerIzod::Scripts::ToString(SelectedCategory->GameType));
  }
}

void CategorySelectionHandler::OnDestroy() { SelectionSceneManger::OnHidden.Remove(hiddenToken_); }

void CategorySelectionHandler::ChooseCategory(int index) {
  if (index < 0 || index >= static_cast<int>(_categories.size())) return;
  Category& c = _categories[index];
  // The names are spoken only on devices set to English, and once per category.
  if (IsEnglish() && !c.isCategoryAudioPlayed) {
    if (auto* audio = AudioHandler::Instance())
      if (auto* effects = audio->soundsAudioSource()) {
        effects->Stop();
        if (c.CategoryAudioClip) {
          effects->clip = c.CategoryAudioClip;
          effects->Play();
        }
      }
    c.isCategoryAudioPlayed = true;
  }
  if (auto* plugin = PluginManager::Instance()) plugin->PlaySound(CommonSound::ButtonClick);
  // Copied after the flag is set, so that the stored copy remembers that the name was played.
  SelectedCategory = c;
  if (c.Button) {
    engine::tween::Kill(c.Button->transform());
    // Two loops of half the duration, there and back: the card grows to 1.1 and returns within
    // PUNCH_DURATION, the time HideRoutine waits.
    engine::tween::Scale(c.Button->transform(), 1.1f, PUNCH_DURATION / 2).SetLoops(2, engine::LoopType::Yoyo);
  }
  isSubCategoryLoaded = true;
  Log::ToConsole("Current category " + DarazerIzod::Scripts::ToString(c.GameType));
  StartCoroutine(HideRoutine(index));
}

engine::Routine CategorySelectionHandler::HideRoutine(int index) {
  OnHideStart.Invoke();
  // Each path through this routine has to reach the matching BlockTouch(false), or the screen
  // stays dead to touch.
  CanvasPanelsManager::BlockTouch(true);
  // The punch first, then the shrink: a child sees the card answer before it goes.
  co_await engine::WaitForSeconds(PUNCH_DURATION);
  if (auto& b = _categories[index].Button) {
    engine::tween::Kill(b->transform());
    engine::tween::Scale(b->transform(), 0.0f, TWEEN_DURATION).SetEase(engine::Ease::InBack);
  }
  co_await engine::WaitForSeconds(TWEEN_DURATION);
  if (_BG && subCategoryBG) _BG->set_sprite(subCategoryBG);
  if (_BackButton && _BackSprite) _BackButton->sprite = _BackSprite;
  if (_panel) _panel->SetActive(false);
  OnHidden.Invoke();
  // Touch stays blocked a moment longer after OnHidden, and in real time, so a changed game speed
  // does not stretch it.
  co_await engine::WaitForSecondsRealtime(0.3f);
  CanvasPanelsManager::BlockTouch(false);
}

void CategorySelectionHandler::ShowCategoryButtons() { StartCoroutine(ShowRoutine()); }

engine::Routine CategorySelectionHandler::ShowRoutine() {
  OnShowStart.Invoke();
  CanvasPanelsManager::BlockTouch(true);
  if (_BG && categoryBG) _BG->set_sprite(categoryBG);
  if (_BackButton && _HomeSprite) _BackButton->sprite = _HomeSprite;
  if (_panel) _panel->SetActive(true);
  // All cards are scaled back to 1, though only the chosen one was shrunk; for the others this
  // changes nothing.
  for (auto& c : _categories)
    if (c.Button) engine::tween::Scale(c.Button->transform(), 1.0f, TWEEN_DURATION).SetEase(engine::Ease::OutBack);
  co_await engine::WaitForSeconds(TWEEN_DURATION);
  co_await engine::WaitForSecondsRealtime(0.3f);
  CanvasPanelsManager::BlockTouch(false);
  // Raised last, when touches are already let through again.
  OnVisible.Invoke();
}

}  // namespace game
