#pragma once
// Paying in cash: one or two items of each of three currencies (coins, notes) appear; the
// child drags each into the till. The Counter on the same object gets the number of items as
// its target; scene data counts the drops on it and binds GameOver to its target.
#include <array>
#include <vector>

#include "minigame/hand_tutorial/HandTutorialHandler.h"
#include "engine/core/core.h"

namespace game::MavoBase::GameTemplates::PaymentGame::Scripts {

class CashPaymentHandler : public engine::Behaviour {
 public:
  static constexpr float FadeSeconds = 1.0f;

  engine::Event<> gameOverEvent;
  engine::Ref<MavoBase::Core::Hand_Tutorial::Scripts::HandTutorialHandler> handTutorialHandler;
  // The items of each currency (normally two each), hidden in the scene.
  std::vector<engine::Ref<engine::GameObject>> currencyObjectList1, currencyObjectList2, currencyObjectList3;

  void Start() override;
  // Shows the drawn items of each currency and the dark backdrop; then the drag hint.
  void StartGame();
  void ShowHandTutorial();
  // Raises gameOverEvent, once.
  void GameOver();
  // Shows items 0 to `range` of `list` (so range + 1 items), each fading in.
  void SetCash(const std::vector<engine::Ref<engine::GameObject>>& list, int range);
  // The handler's own sprite, the backdrop, fades in; the hint follows.
  void ShowBlackBg();

  // Drawn at start: 0 or 1 per currency (one or two items).
  const std::array<int, 3>& RandomCashNumbers() const { return _randomCashNumbers; }
  int CounterSum() const { return _counterSum; }

 private:
  // Draws the amounts and sets the counter's target, once.
  void Draw();
  std::array<int, 3> _randomCashNumbers{0, 0, 0};
  bool _drawn = false;
  int _counterSum = 0;
  bool _over = false;
};

}  // namespace game::MavoBase::GameTemplates::PaymentGame::Scripts
