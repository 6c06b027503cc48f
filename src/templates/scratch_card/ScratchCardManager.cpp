/*
 * Runs a scratch card: Start lists the pieces of the cover, Update follows the first touch, clears
 * the pieces along its way and feeds the progress bar, and EndGame fades the picture in when the
 * list is empty. _isPointerDown pairs the down and up events, and _uncovered lets the end happen
 * only once.
 */
#include "templates/scratch_card/ScratchCardManager.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/tween/tween.h"

namespace game::MavoBase::GameTemplates::ScratchCard::Scripts {

void ScratchCardManager::Start() {
  _mainCamera = engine::Camera::main();
  _colliders.TakeChildren(_colliderParent.get());
  if (auto* picture = _finalImageSpriteRenderer.get()) {
    const engine::Vector3 p = picture->transform()->position();
    _cardCenter = {p.x, p.y};
  }
  if (_colliders.empty()) engine::log::Warning("Scratch card: the cover has no pieces; the card counts as uncovered");
}

float ScratchCardManager::Progress() const {
  // A card without pieces counts as done, which also keeps the division below from a zero divisor.
  if (_colliders.initialCount() <= 0) return 1;
  // With 8 pieces taken and 6 left this is 1 - 6/8 = 0.25.
  return 1 - static_cast<float>(_colliders.size()) / static_cast<float>(_colliders.initialCount());
}

void ScratchCardManager::Update() {
  if (auto* bar = _progressBarAnim.get()) bar->Play(_progressBarAnimStateName, 0, Progress());
  // Ends a card that had no pieces from the start; otherwise the stroke below ends the game in the
  // frame that clears the last piece.
  if (_colliders.empty() && !_uncovered) {
    EndGame();
    return;
  }
  if (engine::Input::touchCount() > 0) {
    engine::Camera* cam = _mainCamera ? _mainCamera.get() : engine::Camera::main();
    const engine::Vector2 screen = engine::Input::GetTouch(0).position;
    const engine::Vector3 w = cam ? cam->ScreenToWorldPoint({screen.x, screen.y, 0}) : engine::Vector3{screen.x, screen.y, 0};
    const engine::Vector2 point{w.x, w.y};
    // _cardSize is measured from the centre to each side: with a centre of 0 and x = 2, points
    // between -2 and 2 are on the card. A touch that begins outside raises the down event when it
    // moves in.
    if (std::abs(point.x - _cardCenter.x) < _cardSize.x && std::abs(point.y - _cardCenter.y) < _cardSize.y) PointerDown();
    // A quick stroke covers the way between two frames, not only where they saw the finger.
    if (!_uncovered && _colliders.ClearAlong(_touching ? _lastPoint : point, point, scratchRadius) > 0 && _colliders.empty())
      EndGame();
    _touching = true;
    // Used only while _touching is set, so a new touch starts from its own point and not from
    // where the last one was lifted.
    _lastPoint = point;
    return;
  }
  _touching = false;
  // The up event is raised only if the touch had raised the down event.
  if (_isPointerDown) {
    _isPointerDown = false;
    OnPointerUpEvent.Invoke();
  }
}

void ScratchCardManager::InitializeHand() {
  if (auto* hand = _handTransform.get()) hand->SetActive(true);
}

void ScratchCardManager::PointerDown() {
  if (_isPointerDown) return;
  _isPointerDown = true;
  if (auto* hand = _handTransform.get(); hand && hand->activeSelf()) hand->SetActive(false);
  OnPointerDownEvent.Invoke();
}

void ScratchCardManager::PointerUp() {
  if (!_isPointerDown) return;
  _isPointerDown = false;
  OnPointerUpEvent.Invoke();
}

void ScratchCardManager::EndGame() {
  if (_uncovered) return;
  // Set before OnGameComplete is raised, so a listener that calls EndGame again changes nothing.
  _uncovered = true;
  if (auto* picture = _finalImageSpriteRenderer.get()) {
    engine::tween::ToAlpha(
        picture, [picture] { return picture->color(); }, [picture](engine::Color c) { picture->set_color(c); }, 1,
        FadeSeconds);
  }
  OnGameComplete.Invoke();
}

}  // namespace game::MavoBase::GameTemplates::ScratchCard::Scripts
