/*
 * Turns dragging into grating: the spawner's pointer events move the grater, and drags remove the
 * colliders they pass over. The collider list filled by Setup is the measure of progress; the bar
 * shows the share already removed, and emptying the list calls EndGame, which grows the complete
 * button. OnEnable and OnDisable add and remove the three listeners as a set.
 */
#include "minigame/bakery/CheeseGame.h"

#include <algorithm>

#include "engine/physics2d/physics2d.h"
#include "engine/tween/tween.h"

namespace game::PizzaStore {

using namespace engine;

void CheeseGame::OnEnable() {
  auto* spawner = _decorationSpawner.get();
  // Start calls this method a second time; the _listened check keeps each pointer event from being
  // handled twice.
  if (!spawner || _listened) return;
  _listened = spawner;
  _down = spawner->OnPointerDownEvent.AddListener(this, [this](Vector3 p) { OnPointerDown(p); });
  _up = spawner->OnPointerUpEvent.AddListener(this, [this](Vector3 p) { OnPointerUp(p); });
  _drag = spawner->OnDragEvent.AddListener(this, [this](Vector3 p) { OnDrag(p); });
}

void CheeseGame::OnDisable() {
  // Removal goes through the spawner that was actually subscribed to, even if _decorationSpawner
  // has been changed since.
  if (auto* spawner = _listened.get()) {
    spawner->OnPointerDownEvent.RemoveListener(_down);
    spawner->OnPointerUpEvent.RemoveListener(_up);
    spawner->OnDragEvent.RemoveListener(_drag);
  }
  // Cleared so that the next OnEnable subscribes again.
  _listened = Ref<Bakery::DecorationSpawner>();
}

void CheeseGame::Start() {
  // Wired after the component woke: listen now.
  OnEnable();
  StartCoroutine(Setup());
}

Routine CheeseGame::Setup() {
  _colliders.clear();
  if (Transform* parent = _colliderParent.get())
    for (int i = 0; i < parent->childCount(); ++i)
      if (auto* c = parent->GetChild(i)->GetComponent<Collider2D>()) _colliders.emplace_back(c);
  // The starting count stays fixed as the bar's divisor, and is a float so that the division keeps
  // its fraction.
  _colliderCount = static_cast<float>(_colliders.size());
  if (GameObject* g = _grater.get()) _graterAnimator = g->GetComponentInChildren<Animator>(true);
  // The sprites are handed over only once the paint manager is ready. The spawner is tested again
  // each frame because it may be destroyed during the wait, which ends the routine.
  while (_decorationSpawner &&
         !(_decorationSpawner->PaintManager() && _decorationSpawner->PaintManager()->Initialized()))
    co_await WaitNextFrame{};
  if (!_decorationSpawner) co_return;
  _decorationSpawner->SetDecorationSprite(_cheeseSprites);
  // Speed 0 stops the bar from running by itself, so it stays where OnDrag puts it.
  if (Animator* bar = _progressBarAnimator.get()) bar->set_speed(0);
  _ready = true;
}

void CheeseGame::OnGameInit() {
  if (GameObject* hand = _hand.get()) hand->SetActive(true);
}

void CheeseGame::MoveGrater(Vector3 to, float seconds) {
  GameObject* g = _grater.get();
  if (!g) return;
  // Drags come faster than the quarter-second move finishes; the old tween is ended so that two
  // never pull the grater towards different points.
  tween::Kill(g->transform());
  tween::Move(g->transform(), to, seconds);
}

void CheeseGame::OnPointerDown(Vector3 p) {
  if (Animator* a = _graterAnimator.get(); a && !_graterActiveState.empty()) a->Play(_graterActiveState);
  if (GameObject* hand = _hand.get(); hand && hand->activeSelf()) hand->SetActive(false);
  MoveGrater(p, 0.25f);
}

void CheeseGame::OnDrag(Vector3 p) {
  MoveGrater(p, 0.25f);
  // Once complete, the grater still follows the finger but grates nothing more.
  if (_complete) return;
  Collider2D* hit = nullptr;
  // Only the first listed collider under the point is kept, so one drag event removes at most one
  // piece where several overlap.
  for (Collider2D* c : Physics2D::OverlapPointAll({p.x, p.y}, Physics2D::AllLayers))
    if (!hit && std::any_of(_colliders.begin(), _colliders.end(), [c](const auto& r) { return r.get() == c; }))
      hit = c;
  if (!hit) return;
  // Refs to colliders destroyed elsewhere are dropped too; left in, they would keep the list from
  // ever emptying.
  _colliders.erase(std::remove_if(_colliders.begin(), _colliders.end(),
                                  [hit](const auto& r) { return !r || r.get() == hit; }),
                   _colliders.end());
  // The state is played from a chosen normalised time: with 15 of 20 colliders left, 1 - 15/20
  // puts the bar at 0.25.
  if (Animator* bar = _progressBarAnimator.get(); bar && !_progressBarAnimationState.empty())
    bar->Play(_progressBarAnimationState, 0, 1.0f - static_cast<float>(_colliders.size()) / _colliderCount);
  Destroy(hit->gameObject());
  OnCheeseGrated.Invoke();
  if (_colliders.empty()) EndGame();
}

void CheeseGame::OnPointerUp(Vector3) {
  if (Animator* a = _graterAnimator.get(); a && !_graterIdleState.empty()) a->Play(_graterIdleState);
  MoveGrater({0, 0, 0}, 0.5f);
}

void CheeseGame::EndGame() {
  if (_complete) return;
  _complete = true;
  if (Transform* button = _completeButton.get()) tween::Scale(button, Vector3(1, 1, 1), 0.5f).SetEase(Ease::OutBack);
}

}  // namespace game::PizzaStore
