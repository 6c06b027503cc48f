/*
 * Drives a tapping game from two sides. The handler's coroutine keeps spawning objects and gives
 * each follower a first picture and a path. A tap then goes from the follower to the handler,
 * which flashes, moves the picture one step on and sends an event, until the last allowed tap pops
 * the object. The picture itself holds the progress: the handler searches its sets for the one now
 * shown, so the follower stores no set or step.
 */
#include "games/endless_food/TapAndPop.h"

#include <algorithm>

#include "minigame/MiniGame.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace game::DarazerIzod::EndlessMiniGames::TapAndPop::Scripts {

using namespace engine;
using MavoBase::GameTemplates::TappingGame::Scripts::PathFollowGameHandler;

// --- TapAndPopGameHandler ---

void TapAndPopGameHandler::ChangeTheSprite(SpriteRenderer* currentSpriteRenderer) {
  if (!currentSpriteRenderer) return;
  const std::shared_ptr<Sprite> current = currentSpriteRenderer->sprite();
  // Compares sprite pointers, not looks, and the first set that holds the picture decides. In a
  // set of three, the first goes to the second, the second to the third, and the third stays. A
  // picture of no set is left as it is.
  for (const SpriteSet& set : spriteSets) {
    auto it = std::find(set.sprites.begin(), set.sprites.end(), current);
    if (it == set.sprites.end()) continue;
    if (it + 1 != set.sprites.end()) currentSpriteRenderer->set_sprite(*(it + 1));
    return;
  }
}

// Picks a set at random and starts with its first picture, the only one from which all steps can
// be reached. No sets, or an empty one, gives null.
std::shared_ptr<Sprite> TapAndPopGameHandler::AssignSprite() {
  if (spriteSets.empty()) return nullptr;
  const SpriteSet& set = spriteSets[static_cast<size_t>(Random::Range(0, static_cast<int>(spriteSets.size())))];
  return set.sprites.empty() ? nullptr : set.sprites.front();
}

// Each call starts one more endless spawning loop, so a second call would add objects at twice the
// rate.
void TapAndPopGameHandler::StartGame() { StartCoroutine(SpawnObjectAtRandomEdge()); }

Routine TapAndPopGameHandler::SpawnObjectAtRandomEdge() {
  while (true) {
    GameObject* obj = nullptr;
    SpawningLogicAtRandomEdge(obj);
    auto* follower = obj ? obj->GetComponent<TapAndPopGamePathFollower>() : nullptr;
    if (follower) {
      std::shared_ptr<Sprite> sprite = AssignSprite();
      // Paths are taken in turn: with three curves, a counter of 4 gives curve 1. The counter
      // moves only when a follower was found, so a failed spawn does not use up a path.
      splines::Spline* path = curves.empty() ? nullptr : curves[static_cast<size_t>(_counter) % curves.size()].get();
      ++_counter;
      follower->SetUpThePathFollower(sprite, path);
    } else {
      log::Warning("TapAndPopGameHandler: the spawned object has no TapAndPopGamePathFollower");
    }
    // Outside the branch on purpose: a failed spawn waits as well, otherwise the loop would run
    // without ever giving control back.
    co_await WaitForSeconds(Random::Range(_minSpawnWaitTime, _maxSpawnWaitTime));
  }
}

void TapAndPopGameHandler::PlayLightParticle(engine::Transform* gameObj) {
  ParticleSystem* burst = lightTapParticle.get();
  if (!burst || !gameObj) return;
  auto* renderer = gameObj->GetComponent<SpriteRenderer>();
  const int index = renderer ? GetSpriteIndex(renderer->sprite()) : -1;
  // A picture of no set, or a set without its colour, keeps the burst's last colour.
  if (index >= 0 && static_cast<size_t>(index) < particleColor.size()) {
    Color c = particleColor[static_cast<size_t>(index)].ToColor();
    // The burst is opaque whatever alpha the listed colour has.
    c.a = 1.0f;
    burst->main.startColor = MinMaxGradient(c);
  }
  burst->transform()->set_position(gameObj->position());
  burst->Play();
}

// --- TapAndPopGamePathFollower ---

void TapAndPopGamePathFollower::Start() {
  _spriteRendererGroup = GetComponent<MavoBase::GameUtils::Scripts::SpriteRendererGroup>();
  _tappingGameHandler = dynamic_cast<TapAndPopGameHandler*>(PathFollowGameHandler::Instance());
}

// Looks again if Start found nothing, so a tap still reaches a handler that appeared later. The
// result is null when the current instance is another kind of handler, and callers test for that.
TapAndPopGameHandler* TapAndPopGamePathFollower::Handler() {
  if (!_tappingGameHandler) _tappingGameHandler = dynamic_cast<TapAndPopGameHandler*>(PathFollowGameHandler::Instance());
  return _tappingGameHandler.get();
}

void TapAndPopGamePathFollower::SetUpTheFollower(splines::Spline* splineToAttach) {
  PathFollower::SetUpTheFollower(splineToAttach);
  // Set after the base has attached the path, so the base setup cannot overwrite this speed.
  if (auto* controller = spline.get()) controller->speed = _splineSpeed;
}

void TapAndPopGamePathFollower::SetUpThePathFollower(std::shared_ptr<Sprite> sprite, splines::Spline* splineToAttach) {
  SetUpTheFollower(splineToAttach);
  if (auto* r = _spriteRenderer.get()) r->set_sprite(std::move(sprite));
}

// With a limit of 3, taps 1 and 2 flash and change the picture, tap 3 pops the object, and later
// ones are ignored. The tap is counted before anything else, so it counts even without a handler
// or a fade renderer.
void TapAndPopGamePathFollower::OnTap(SpriteRenderer* mySpriteRenderer) {
  // Taps that land after the pop, before the object is gone, do nothing.
  if (_tapsCount >= _maxTaps) return;
  ++_tapsCount;
  TapAndPopGameHandler* handler = Handler();
  Transform* at = mySpriteRenderer ? mySpriteRenderer->transform() : transform();
  if (_tapsCount == _maxTaps) {
    if (handler)
      if (auto* miniGame = handler->GetComponent<MavoBase::Core::Scripts::MiniGame>()) miniGame->PlaySound(_audioOnDestroy.get());
    if (handler) handler->PlayDestroyParticle(at);
    Destroy(gameObject());
    return;
  }
  if (handler) handler->PlayLightParticle(at);
  SpriteRenderer* fade = _fadeSpriteRenderer.get();
  // Without the fade renderer the flash has already played, but the picture does not change and no
  // tap event is sent.
  if (!fade) {
    log::Error("Error: fadeSprite renderer is missing");
    return;
  }
  // Takes the old picture before the handler swaps it below, so the old one fades away from the
  // new. In the other order both would show the same picture.
  if (mySpriteRenderer) fade->set_sprite(mySpriteRenderer->sprite());
  if (auto* group = _spriteRendererGroup.get()) group->FadeIn(_fadeDuration, 1.0f, 0.0f);
  if (handler) {
    handler->ChangeTheSprite(mySpriteRenderer);
    handler->onTapOnTheFollower.Invoke();
  }
}

// An object that gets to the end of its path goes quietly, without the pop's sound or burst.
void TapAndPopGamePathFollower::OnReachedEnd() { Destroy(gameObject()); }

}  // namespace game::DarazerIzod::EndlessMiniGames::TapAndPop::Scripts
