/*
 * Draws how many items of three currencies are to be paid, gives the total to the Counter on the
 * same object, then shows the items and fades in a backdrop before the hint. Draw works once, from
 * Start or StartGame, whichever comes first, so the items shown and the counter's target rest on
 * the same numbers.
 */
#include "templates/payment/CashPaymentHandler.h"

#include <string>

#include "minigame/touch/Counter.h"
#include "minigame/touch/SpriteRendererGroup.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"

namespace game::MavoBase::GameTemplates::PaymentGame::Scripts {

using namespace engine;
using MavoBase::GameUtils::Scripts::GroupOf;

void CashPaymentHandler::Start() { Draw(); }

void CashPaymentHandler::Draw() {
  if (_drawn) return;
  _drawn = true;
  _counterSum = 0;
  for (int& n : _randomCashNumbers) {
    // n is the last index to show, 0 or 1, hence n + 1 items: draws of 0, 1 and 1 make a target of
    // 1 + 2 + 2 = 5.
    n = Random::Range(0, 2);
    _counterSum += n + 1;
  }
  if (auto* counter = GetComponent<MavoBase::GameUtils::Scripts::Counter>())
    counter->targetValue = _counterSum;
  else
    log::Error("CashPaymentHandler: no Counter on " + gameObject()->name() + "; the drops are not counted");
}

void CashPaymentHandler::StartGame() {
  // Started in the frame it was switched on, before its own start: the draw comes first.
  Draw();
  SetCash(currencyObjectList1, _randomCashNumbers[0]);
  SetCash(currencyObjectList2, _randomCashNumbers[1]);
  SetCash(currencyObjectList3, _randomCashNumbers[2]);
  ShowBlackBg();
}

void CashPaymentHandler::SetCash(const std::vector<Ref<GameObject>>& list, int range) {
  // Cut to the list's end: range 1 with a single item gives 0, one item short, and an empty list
  // gives -1, so the loop does not run.
  const int last = std::min(range, static_cast<int>(list.size()) - 1);
  if (last < range)
    log::Error("CashPaymentHandler: " + std::to_string(range + 1) + " items asked of a currency with " +
               std::to_string(list.size()) + "; the payment can never be counted full");
  for (int i = 0; i <= last; ++i) {
    GameObject* item = list[static_cast<size_t>(i)].get();
    if (!item) continue;
    item->SetActive(true);
    GroupOf(item)->FadeIn(FadeSeconds, 0.0f, 1.0f);
  }
}

void CashPaymentHandler::ShowBlackBg() {
  auto* backdrop = GetComponent<SpriteRenderer>();
  Ref<CashPaymentHandler> self(this);
  // Runs after the fade, when the handler may be gone, so it tests the reference first.
  auto hint = [self] {
    if (self && self->handTutorialHandler) self->handTutorialHandler->PlayNextTutorial();
  };
  if (!backdrop) {
    hint();
    return;
  }
  backdrop->set_enabled(true);
  Color c = backdrop->color();
  // The scene's own alpha is kept as the goal of the fade, because the colour is made transparent
  // first.
  const float alpha = c.a;
  c.a = 0.0f;
  backdrop->set_color(c);
  Ref<SpriteRenderer> bg(backdrop);
  tween::ToAlpha(
      backdrop, [bg] { return bg ? bg->color() : Color(); },
      [bg](Color v) {
        if (bg) bg->set_color(v);
      },
      alpha, FadeSeconds)
      .OnComplete(hint);
}

void CashPaymentHandler::ShowHandTutorial() {
  if (handTutorialHandler) handTutorialHandler->PlayNextTutorial();
}

void CashPaymentHandler::GameOver() {
  // However often the bound event calls this, gameOverEvent is raised a single time.
  if (_over) return;
  _over = true;
  gameOverEvent.Invoke();
}

}  // namespace game::MavoBase::GameTemplates::PaymentGame::Scripts
