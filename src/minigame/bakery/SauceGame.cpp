/*
 * Each frame turns the first touch into a world point that moves the spoon and uses up at most one
 * sauce collider. The colliders are gathered once, and currentCounter is compared with their
 * number to find the end. Pointer events fire only on a change of _pointerDown, although Update
 * calls their methods every frame.
 */
#include "minigame/bakery/SauceGame.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics2d/physics2d.h"
#include "engine/tween/tween.h"

namespace game::Cooking {

using namespace engine;

// Runs once, from Start or an earlier ResetProgressCounter; children added to the parent later are
// not counted.
void SauceGame::Collect() {
  if (_collected) return;
  _collected = true;
  _colliders.clear();
  if (Transform* parent = _colliderParent.get())
    for (int i = 0; i < parent->childCount(); ++i)
      if (auto* c = parent->GetChild(i)->GetComponent<Collider2D>()) _colliders.emplace_back(c);
}

void SauceGame::Start() {
  Collect();
  _mainCamera = Camera::main();
}

void SauceGame::Update() {
  // Checked before _complete, so a finger lifted after the end still gets its OnPointerUp.
  if (Input::touchCount() == 0) {
    PointerUp();
    return;
  }
  // After the end the spoon is gone and nothing more is counted.
  if (_complete) return;
  Camera* cam = _mainCamera ? _mainCamera.get() : Camera::main();
  if (!cam) return;
  const Vector2 screen = Input::GetTouch(0).position;
  const Vector3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
  if (w.x > kMinX && w.x < kMaxX && w.y > kMinY && w.y < kMaxY) {
    if (GameObject* spoon = _spoon.get()) {
      // The glide home begun by PointerUp may still be running and would pull the spoon away from
      // the finger.
      tween::Kill(spoon->transform());
      spoon->transform()->set_position({w.x, w.y, -1});
    }
    PointerDown();
  }
  Collider2D* hit = nullptr;
  // The first enabled collider of this game wins; where two overlap, the second has to wait for a
  // later frame. The spoon's box does not limit this test.
  for (Collider2D* c : Physics2D::OverlapPointAll({w.x, w.y}, Physics2D::AllLayers))
    for (const auto& own : _colliders)
      if (own.get() == c && c->enabled()) hit = hit ? hit : c;
  if (!hit) return;
  hit->set_enabled(false);
  ++currentCounter;
  OnColliderUsed.Invoke(hit);
  if (currentCounter >= static_cast<int>(_colliders.size())) EndGame();
}

void SauceGame::PointerUp() {
  if (!_pointerDown) return;
  _pointerDown = false;
  OnPointerUp.Invoke();
  if (GameObject* spoon = _spoon.get()) tween::LocalMove(spoon->transform(), _spoonInitialPosition, 0.2f);
}

void SauceGame::PointerDown() {
  if (_pointerDown) return;
  _pointerDown = true;
  OnPointerDown.Invoke();
}

void SauceGame::EndGame() {
  if (_complete) return;
  _complete = true;
  log::Info("Endgame");
  if (SpriteRenderer* sauce = _sauce.get()) {
    // The fade lasts a second, so its callbacks check a Ref in case the sauce is destroyed
    // meanwhile.
    Ref<SpriteRenderer> ref(sauce);
    tween::ToAlpha(
        sauce, [ref] { return ref ? ref->color() : Color(); },
        [ref](Color c) {
          if (ref) ref->set_color(c);
        },
        1.0f, 1.0f);
  }
  if (GameObject* spoon = _spoon.get()) spoon->SetActive(false);
  OnGameComplete.Invoke();
}

void SauceGame::ResetProgressCounter() {
  Collect();
  currentCounter = 0;
  for (auto& c : _colliders)
    if (c) c->set_enabled(true);
  OnProgressReset.Invoke();
}

}  // namespace game::Cooking
