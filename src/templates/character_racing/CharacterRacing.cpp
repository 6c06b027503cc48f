/*
 * Runs a side-on race in which each runner works through its own queue of obstacles, sorted by x.
 * The manager gives every runner a link back to itself and finds the player's runner; this has to
 * happen before the race starts, as rivals and the tutorial reach the player through that link.
 * Update moves a runner forward and settles the front obstacle as either a jump or a hit, removing
 * it in both cases. Coroutines handle the penalty and the tutorial by setting the speed to zero
 * and restoring it later.
 */
#include "templates/character_racing/CharacterRacing.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/tween/tween.h"

namespace game::MavoBase::GameTemplates::CharacterRacing::Scripts {

using namespace engine;

namespace {
bool Touching() { return Input::touchCount() > 0 || Input::GetMouseButton(0); }
}  // namespace

namespace CharacterRacing {

int CharacterController::Jump() {
  // The trigger name is hashed once, on the first call, and shared by all runners.
  static const int hash = Animator::StringToHash(JUMP_TRIGGER_NAME);
  return hash;
}

void CharacterController::SetCharacterManager(CharacterRacingManager* manager) { _characterRacingManager = manager; }

void CharacterController::PlayState(const char* state) {
  if (Animator* a = _characterAnim.get()) a->Play(state);
}

bool CharacterController::AnimatorRunning() const {
  // A runner without an animator is always in its stride.
  Animator* a = _characterAnim.get();
  return !a || a->GetCurrentAnimatorStateInfo(0).IsName(RUN_ANIMATION);
}

void CharacterController::Start() {
  _initialPosition = transform()->position();
  // Penalty and tutorial both set the working speed to zero, so this copy is what they restore.
  _initialCharacterSpeed = _characterSpeed;
  PlayState(IDLE_ANIMATION);
  std::vector<RacingObstacle*> mine;
  for (RacingObstacle* o : FindObjectsOfType<RacingObstacle>())
    for (const Ref<CharacterController>& c : o->CharacterList)
      if (c.get() == this) {
        // Listed once even if the obstacle names this runner twice; a second entry would demand
        // two jumps for one obstacle.
        mine.push_back(o);
        break;
      }
  // Update looks only at the front of the queue, so the obstacles must be in the order the runner
  // meets them.
  std::stable_sort(mine.begin(), mine.end(),
                   [](RacingObstacle* a, RacingObstacle* b) { return a->transform()->position().x < b->transform()->position().x; });
  for (RacingObstacle* o : mine) _racingObstacles.emplace_back(o);
}

void CharacterController::StartRace() {
  PlayState(RUN_ANIMATION);
  _isMoving = true;
  if (CharacterRacingManager* m = _characterRacingManager.get(); m && m->ShowTutorial) StartCoroutine(TutorialRoutine());
}

void CharacterController::EndRace() {
  // Stops later updates from moving the runner, and keeps a penalty still waiting from replacing
  // the victory animation with the run.
  _isMoving = false;
  _finished = true;
  PlayState(VICTORY_ANIMATION);
  // A rival's finish raises no event; the game is complete when the player's runner arrives.
  if (IsPlayer)
    if (CharacterRacingManager* m = _characterRacingManager.get()) m->OnGameComplete.Invoke();
}

bool CharacterController::WantsToJump() const {
  if (IsPlayer) return Touching();
  CharacterRacingManager* m = _characterRacingManager.get();
  CharacterController* player = m ? m->PlayerCharacter.get() : nullptr;
  // A rival follows the player's count: with 2 jumps by the player and 1 of its own it wants to
  // jump, at 2 each it waits. Without a player it does not jump at all.
  return player && _jumpCount < player->_jumpCount;
}

void CharacterController::Update() {
  if (!_isMoving) return;
  Transform* t = transform();
  if (t->position().x > _initialPosition.x + _distanceToTravel) EndRace();
  // While the jump carries the runner over, the jump alone moves it.
  if (!_jumpMoving) {
    Vector3 p = t->position();
    p.x += _characterSpeed * Time::deltaTime();
    t->set_position(p);
  }
  while (!_racingObstacles.empty() && !_racingObstacles.front()) _racingObstacles.pop_front();
  if (_racingObstacles.empty()) return;
  RacingObstacle* o = _racingObstacles.front().get();
  const float ox = o->transform()->position().x;
  const float x = t->position().x;
  // The flag blocks both jumping and being hit until the runner comes within range of the front
  // obstacle. With an obstacle at x = 10 and ranges of -3 for the jump, -1 for the hit and 2 for
  // the end, jumping opens past 7, a hit falls due past 9, and a jump lands at 12.
  if (x > ox + o->JumpRange) _hasJumped = false;
  if (!_hasJumped && WantsToJump() && AnimatorRunning()) {
    _hasJumped = true;
    if (Animator* a = _characterAnim.get()) a->SetTrigger(Jump());
    ++_jumpCount;
    // Removed at take-off, so the next frame already looks at the following obstacle; the landing
    // point below is still worked out from this one.
    _racingObstacles.pop_front();
    Ref<CharacterController> self = this;
    // The tween aims at a fixed x, so the landing place does not depend on where the jump began.
    // During the delay the runner keeps its normal speed, since the jump takes over only when the
    // tween starts.
    tween::MoveX(t, ox + o->EndRange, _jumpDuration)
        .SetEase(Ease::Linear)
        .SetDelay(_jumpDelay)
        .OnStart([self] {
          if (self) self->_jumpMoving = true;
        })
        .OnComplete([self] {
          if (self) self->_jumpMoving = false;
        })
        .OnKill([self] {
          // A jump that is cut short must also hand movement back, or Update would go on skipping
          // the normal steps.
          if (self) self->_jumpMoving = false;
        });
    OnJumpEvent.Invoke();
    return;
  }
  if (!_hasJumped && x > ox + o->HitRange) {
    _racingObstacles.pop_front();
    // Marks the obstacle as dealt with, so neither a late jump nor another hit can follow before
    // the next one comes into range.
    _hasJumped = true;
    StartCoroutine(Penalty());
  }
}

Routine CharacterController::Penalty() {
  _characterSpeed = 0.0f;
  PlayState(HIT_ANIMATION);
  OnCollisionEvent.Invoke();
  co_await WaitForSeconds(_obstacleCollisionPenaltyTime);
  // During the tutorial the speed stays at zero until this runner's tutorial is done, however
  // short the penalty was.
  if (CharacterRacingManager* m = _characterRacingManager.get(); m && m->ShowTutorial)
    co_await WaitUntil([this] { return _isTutorialComplete; });
  _characterSpeed = _initialCharacterSpeed;
  // Back in its stride, or it could never jump again.
  if (_isMoving) PlayState(RUN_ANIMATION);
}

Routine CharacterController::TutorialRoutine() {
  // All runners wait on the player's flag, which clears when the player comes within range of an
  // obstacle, so they pause together. With no player the wait ends at once.
  co_await WaitUntil([this] {
    CharacterRacingManager* m = _characterRacingManager.get();
    CharacterController* player = m ? m->PlayerCharacter.get() : nullptr;
    return !player || !player->_hasJumped;
  });
  CharacterRacingManager* m = _characterRacingManager.get();
  // The pose is frozen along with the speed; otherwise the runner would go on striding on the
  // spot.
  if (Animator* a = _characterAnim.get()) a->set_speed(0.0f);
  _characterSpeed = 0.0f;
  // Every runner goes through this routine, but only the player's shows the hand.
  if (IsPlayer && m && m->HandTutorial) m->HandTutorial->PlayNextTutorial();
  co_await WaitUntil([] { return Touching(); });
  // Set before the speed returns; it also releases a penalty that is waiting for the tutorial.
  _isTutorialComplete = true;
  if (Animator* a = _characterAnim.get()) a->set_speed(1.0f);
  _characterSpeed = _initialCharacterSpeed;
  if (m && m->HandTutorial) m->HandTutorial->HideTutorial();
}

}  // namespace CharacterRacing

void CharacterRacingManager::Start() {
  for (const Ref<CharacterRacing::CharacterController>& c : _characters) {
    if (!c) continue;
    c->SetCharacterManager(this);
    // If several runners are marked as the player's, the last in the list is kept.
    if (c->IsPlayer) PlayerCharacter = c;
  }
  if (!PlayerCharacter) log::Warning("CharacterRacingManager: no runner is the player's");
}

void CharacterRacingManager::StartRace() {
  for (const Ref<CharacterRacing::CharacterController>& c : _characters)
    if (c) c->StartRace();
}

}  // namespace game::MavoBase::GameTemplates::CharacterRacing::Scripts
