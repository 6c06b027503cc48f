/*
 * Counts the taps on one follower against a limit drawn once, asks the handler for the next
 * picture and the effects, and destroys the object on the last tap. The handler is found through
 * the singleton, at the start or at a tap that comes sooner. Its uses are guarded, so taps still
 * count and destroy without one.
 */
#include "templates/tapping/TappingGamePathFollower.h"

#include "templates/tapping/TappingGameHandler.h"
#include "engine/core/random.h"

namespace game::MavoBase::GameTemplates::TappingGame::Scripts {

void TappingGamePathFollower::Start() {
  // Zero means not drawn yet, so a limit already drawn by an early tap is kept. The upper bound is
  // exclusive: the result is 3 or 4.
  if (_maxTaps == 0) _maxTaps = engine::Random::Range(3, 5);
  // The cast gives null when the singleton is a different kind of PathFollowGameHandler.
  _tappingGameHandler = dynamic_cast<TappingGameHandler*>(PathFollowGameHandler::Instance());
  if (_tappingGameHandler && sortingGroup) sortingGroup->sortingOrder = _tappingGameHandler->GetSortingOrder();
}

void TappingGamePathFollower::SetUpThePathFollower(std::shared_ptr<engine::Sprite> sprite,
                                                   engine::splines::Spline* splineToAttach,
                                                   const engine::Gradient& trailColorGradient) {
  SetUpTheFollower(splineToAttach);
  if (spriteRenderer) spriteRenderer->set_sprite(std::move(sprite));
  if (trail) trail->colorGradient = trailColorGradient;
}

void TappingGamePathFollower::OnTap(engine::SpriteRenderer* mySpriteRenderer) {
  // Destroying is deferred to the end of the frame: a burst follower takes no more taps.
  if (_maxTaps > 0 && _tapsCount >= _maxTaps) return;
  // A tap in the frame the follower came, before its start, counts against the same draw.
  if (_maxTaps == 0) _maxTaps = engine::Random::Range(3, 5);
  if (!_tappingGameHandler) _tappingGameHandler = dynamic_cast<TappingGameHandler*>(PathFollowGameHandler::Instance());
  TappingGameHandler* handler = _tappingGameHandler.get();
  if (handler) {
    handler->ChangeTheSprite(mySpriteRenderer);
    handler->onTapOnTheFollower.Invoke();
  }
  ++_tapsCount;
  engine::Transform* at = mySpriteRenderer ? mySpriteRenderer->transform() : transform();
  // With a limit of 3, taps one and two play the light effect and return; tap three falls through
  // to the burst.
  if (_tapsCount < _maxTaps) {
    if (handler) handler->PlayLightParticle(at);
    return;
  }
  if (handler) handler->PlayDestroyParticle(at);
  engine::Destroy(gameObject());
}

void TappingGamePathFollower::OnReachedEnd() { gameObject()->SetActive(false); }

}  // namespace game::MavoBase::GameTemplates::TappingGame::Scripts
