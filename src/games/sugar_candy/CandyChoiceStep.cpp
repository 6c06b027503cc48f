/*
 * Walks through the pages of choices, showing one at a time. A pick is reported at once, then a
 * delayed call opens the next page or, after the last, hides them all and ends the mini-game.
 */
#include "games/sugar_candy/CandyChoiceStep.h"

#include "common/extensions/BehaviourExtensions.h"
#include "engine/tween/tween.h"

namespace game {

using namespace engine;

void CandyChoiceStep::Start() { Show(0); }

void CandyChoiceStep::Show(int page) {
  _page = page;
  // Page -1 matches no index, so Show(-1) hides them all.
  for (int i = 0; i < static_cast<int>(pages.size()); ++i)
    if (GameObject* root = pages[static_cast<size_t>(i)].root.get()) root->SetActive(i == page);
  if (page < 0 || page >= static_cast<int>(pages.size())) return;
  if (GameObject* root = pages[static_cast<size_t>(page)].root.get()) {
    root->transform()->set_localScale({0.6f, 0.6f, 1});
    tween::Scale(root->transform(), 1.0f, 0.35f).SetEase(Ease::OutBack);
  }
}

void CandyChoiceStep::Pick(int page, int choice) {
  if (_changing || page != _page || page < 0 || page >= static_cast<int>(pages.size())) return;
  // Locked before the report, so a second tap during the pause can't skip a page.
  _changing = true;
  pages[static_cast<size_t>(page)].onPick.Invoke(choice);
  Library::Extensions::BehaviourExtensions::Invoke(
      this,
      [this, page] {
        _changing = false;
        if (page + 1 < static_cast<int>(pages.size())) {
          Show(page + 1);
          return;
        }
        Show(-1);
        if (miniGame) miniGame->EndGame(0.2f);
      },
      pageDelay);
}

}  // namespace game
