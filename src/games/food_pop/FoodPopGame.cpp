/*
 * Runs a tapping round from its tutorial starter to the last star. The starter appears when the
 * mini-game is initialised, and tapping it starts the game. Foods follow splines and take taps;
 * the tap that reaches a food's limit is reported to the handler, which fills the star row. Once
 * the row says it is full, the handler stops its work, shrinks the foods left and ends the
 * mini-game.
 */
#include "games/food_pop/FoodPopGame.h"

#include "engine/core/log.h"
#include "engine/tween/tween.h"

namespace game::FoodPop {

using namespace engine;

void FoodPopGameHandler::Awake() {
  TappingGameHandler::Awake();
  if (starter) starter->SetActive(false);
  // The sequence starts a mini-game in the frame it activates it, before any Start.
  _miniGame = GetComponent<MavoBase::Core::Scripts::MiniGame>();
  // Subscribing has to happen in Awake: by Start the init event could already have gone by.
  if (auto* miniGame = _miniGame.get()) miniGame->onGameInit.AddListener(this, [this] { ShowStarter(); });
}

void FoodPopGameHandler::Start() {
  TappingGameHandler::Start();
  // Without a mini-game no init event arrives, so the starter is shown from here.
  if (!_miniGame) ShowStarter();
}

void FoodPopGameHandler::ShowStarter() {
  GameObject* s = starter.get();
  if (!s || !IsTutorialOn()) return;
  s->SetActive(true);
  engine::Transform* t = s->transform();
  // Clears tweens left from an earlier showing, which would fight with the growth from zero.
  tween::Kill(t);
  t->set_localScale({0.0f, 0.0f, 1.0f});
  Ref<engine::Transform> ref = t;
  // Grows in for half a second, then swings between 1 and 1.12 without end. The ref is tested
  // because the starter may be gone by the time the first tween completes.
  tween::Scale(t, 1.0f, 0.5f).SetEase(Ease::OutBack).OnComplete([ref] {
    if (ref) tween::Scale(ref.get(), 1.12f, 0.6f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
  });
}

void FoodPopGameHandler::OnStarterTapped() {
  GameObject* s = starter.get();
  // The first tap hides the starter, so a second one stops here and cannot start the game twice.
  if (!IsTutorialOn() || !s || !s->activeSelf()) return;
  PlayDestroyParticle(s->transform());
  // The pulse loops forever and must be killed by hand.
  tween::Kill(s->transform());
  s->SetActive(false);
  StopTutorialAndStartGame();
}

void FoodPopGameHandler::ChangeTheSprite(SpriteRenderer* currentSpriteRenderer) {
  TappingGameHandler::ChangeTheSprite(currentSpriteRenderer);
  if (!currentSpriteRenderer) return;
  engine::Transform* t = currentSpriteRenderer->transform();
  // Finishes running tweens and resets the scale, so that quick taps each bounce from full size
  // instead of adding up.
  tween::Kill(t, true);
  t->set_localScale({1.0f, 1.0f, 1.0f});
  tween::PunchScale(t, {0.3f, -0.2f, 0.0f}, 0.35f, 6, 0.5f);
}

void FoodPopGameHandler::OnFollowerBurst() {
  if (_finished) return;
  // Without a star row the first burst ends the round.
  if (!starRow || starRow->Fill()) FinishRound();
}

void FoodPopGameHandler::FinishRound() {
  // Set first, so bursts during the closing animation neither fill stars nor finish the round
  // again.
  _finished = true;
  StopAllCoroutines();
  // The foods still about shrink away.
  for (auto* f : GetComponentsInChildren<FoodPopFollower>()) {
    // A food can be destroyed by other means within the 0.4 seconds, so the object is held by a
    // ref and checked before Destroy.
    Ref<GameObject> g = f->gameObject();
    tween::Scale(f->transform(), 0.0f, 0.4f).SetEase(Ease::InBack).OnComplete([g] {
      if (g) Destroy(g.get());
    });
  }
  if (auto* miniGame = _miniGame.get())
    miniGame->EndGame(EndDelaySeconds);
  else
    log::Info("FoodPop: round finished without a mini-game to end");
}

void FoodPopFollower::Start() {
  TappingGamePathFollower::Start();
  Transform* t = transform();
  t->set_localScale({0.2f, 0.2f, 1.0f});
  tween::Scale(t, 1.0f, 0.5f).SetEase(Ease::OutBack);
}

void FoodPopFollower::SetUpTheFollower(splines::Spline* splineToAttach) {
  TappingGamePathFollower::SetUpTheFollower(splineToAttach);
  // Applied after the base has set up the follower. It scales the controller's current speed in
  // place, so repeating it on an unchanged speed would scale it twice.
  if (auto* controller = spline.get()) controller->speed *= ToddlerPace;
}

void FoodPopFollower::OnTap(SpriteRenderer* mySpriteRenderer) {
  const int before = TapsCount();
  TappingGamePathFollower::OnTap(mySpriteRenderer);
  // Only the tap that crosses the limit counts. With a limit of 3, going from 2 to 3 reports the
  // burst; a later tap starts at 3 and reports nothing. The cast gives null when there is no
  // handler or one of another kind.
  if (before < MaxTaps() && TapsCount() >= MaxTaps())
    if (auto* handler = dynamic_cast<FoodPopGameHandler*>(MavoBase::GameTemplates::TappingGame::Scripts::PathFollowGameHandler::Instance())) handler->OnFollowerBurst();
}

}  // namespace game::FoodPop
