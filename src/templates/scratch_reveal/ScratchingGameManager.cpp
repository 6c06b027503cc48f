/*
 * Passes the first touch of each frame to the foods and to the particle trail, deals out foods,
 * pictures and colours in turn, and keeps the reveal and tap counts. Start must run first, as it
 * finds the counters and the layer's parts and sets both targets. LoadFruitsScratchingTemplate
 * creates a batch and ties each food to this manager; the foods then report back when they are
 * revealed and tapped. ReinitializeEnviroment renews the scratch layer, while ChangeBG swaps the
 * picture behind it.
 */
#include "templates/scratch_reveal/ScratchingGameManager.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics2d/collider2d.h"

namespace game::Scripts::MiniGames::ScratchGameManager {

using namespace engine;
using MavoBase::GameUtils::Scripts::Counter;
using MavoBase::GameUtils::Scripts::SpriteRendererGroup;

namespace {
// Entry `counter` of a list used in turn; null for an empty list (logged).
template <class T>
const T* InTurn(const std::vector<T>& list, int counter, const char* what) {
  if (list.empty()) {
    log::Warning(std::string("ScratchingGameManager: no ") + what + " to use");
    return nullptr;
  }
  // The remainder wraps the count: with three entries, counter 4 gives entry 1. The pointer leads
  // into the caller's list, so it holds only until that list changes.
  return &list[static_cast<size_t>(counter) % list.size()];
}
}  // namespace

void ScratchingGameManager::Start() {
  camera = Camera::main();
  _timer = _handRevealTimer;
  for (const Ref<ParticleSystem>& ps : _trailEffect.ParticleSystems)
    if (ps) ps->gameObject()->SetActive(true);
  FetchCounters();
  if (auto* paint = _bgPaintManager.get()) {
    _scratchingFrontOverlay = paint->GetComponent<SpriteRendererGroup>();
    _brushSetter = paint->GetComponent<MavoBase::GameTemplates::Coloring::BrushSetter>();
  }
  if (!_foodRevealedCounter || !_foodTappedCounter || !_scratchingFrontOverlay || !_brushSetter)
    log::Error("Missing a component reference");
  // The size of the first set becomes the target of both counters and is not read again for later
  // sets, so each set needs as many points as the first. A missing first set gives a target of 0.
  const int perSet = !_spawnPoints.empty() && _spawnPoints[0] ? _spawnPoints[0]->childCount() : 0;
  for (Counter* c : {_foodRevealedCounter.get(), _foodTappedCounter.get()})
    if (c) c->targetValue = perSet;
}

// Component order decides the roles: the first Counter on this object counts reveals, the second
// taps. A reference that is already set is kept, so Update can repeat the search until both are
// found.
void ScratchingGameManager::FetchCounters() {
  const std::vector<Counter*> counters = GetComponents<Counter>();
  if (!_foodRevealedCounter && !counters.empty()) _foodRevealedCounter = counters[0];
  if (!_foodTappedCounter && counters.size() > 1) _foodTappedCounter = counters[1];
}

void ScratchingGameManager::Update() {
  if (!_foodRevealedCounter || !_foodTappedCounter) FetchCounters();
  HandTutorialTimerHandler();
  if (_touchTrail && Input::touchCount() > 0) TrailFollowInputTouch(Input::GetTouch(0));
}

// The timer goes on falling below zero, so once it has run out a rub hint switched on again is
// hidden at the next update.
void ScratchingGameManager::HandTutorialTimerHandler() {
  _timer -= Time::deltaTime();
  if (_timer <= 0)
    if (GameObject* hint = _handRevealAnimation.get(); hint && hint->activeSelf()) hint->SetActive(false);
}

// Off also cuts the foods from touches, since Update then skips TrailFollowInputTouch, which
// raises OnTouch.
void ScratchingGameManager::set_IsTouchTrailOn(bool on) {
  _touchTrail = on;
  if (on) return;
  for (const Ref<ParticleSystem>& ps : _trailEffect.ParticleSystems)
    if (ps) ps->Stop();
}

void ScratchingGameManager::TrailFollowInputTouch(const Touch& touch) {
  // The foods get the raw screen touch in every phase, before the trail moves; they turn it into a
  // world point themselves.
  OnTouch.Invoke(touch);
  const Camera* cam = camera ? camera.get() : Camera::main();
  Vector3 p = cam ? cam->ScreenToWorldPoint({touch.position.x, touch.position.y, 0}) : Vector3{0, 0, 0};
  p.z = 0;
  switch (touch.phase) {
    case TouchPhase::Began:
      MoveTrail(p);
      for (const Ref<ParticleSystem>& ps : _trailEffect.ParticleSystems)
        if (ps) ps->Play();
      break;
    case TouchPhase::Moved:
      MoveTrail(p);
      break;
    case TouchPhase::Stationary:
      break;
    case TouchPhase::Ended:
      for (const Ref<ParticleSystem>& ps : _trailEffect.ParticleSystems)
        if (ps) ps->Stop();
      break;
    default:
      // A contact lost (the window lost focus): the trail stops as at a release.
      log::Warning("Canceled not found");
      for (const Ref<ParticleSystem>& ps : _trailEffect.ParticleSystems)
        if (ps) ps->Stop();
      break;
  }
}

void ScratchingGameManager::MoveTrail(Vector3 to) {
  const float f = std::clamp(_trailEffect._trailSpeed, 0.0f, 1.0f);
  for (const Ref<ParticleSystem>& ps : _trailEffect.ParticleSystems) {
    if (!ps) continue;
    const Vector3 at = ps->transform()->position();
    ps->transform()->set_position({at.x + (to.x - at.x) * f, at.y + (to.y - at.y) * f, 0});
  }
}

void ScratchingGameManager::OnPointerDown(PointerEventData&) {
  if (GameObject* hint = _handRevealAnimation.get()) hint->SetActive(false);
  if (auto* paint = _bgPaintManager.get())
    if (auto* c = paint->GetComponent<Collider2D>()) c->set_enabled(false);
}

void ScratchingGameManager::LoadFruitsScratchingTemplate() {
  const Ref<Transform>* set = InTurn(_spawnPoints, _spawnPtCounter, "spawn-point sets");
  ++_spawnPtCounter;
  if (!set || !*set) return;
  for (int i = 0; i < (*set)->childCount(); ++i) {
    const Prefab* food = InTurn(_scratchGameItemList, _scratchingGameItemCounter, "foods");
    // Not reset between batches: with two foods and three points the first batch takes foods 0, 1,
    // 0 and the next 1, 0, 1.
    ++_scratchingGameItemCounter;
    if (!food) return;
    GameObject* copy = Instantiate(*food, (*set)->GetChild(i));
    auto* item = copy ? copy->GetComponentInChildren<ScratchGameItem>() : nullptr;
    if (!item) {
      log::Warning("ScratchingGameManager: the food template carries no ScratchGameItem");
      continue;
    }
    item->SetGameManager(this);
    _activeInstances.emplace_back(item);
  }
  // Both counts restart once the batch stands; the early returns above leave them as they were.
  for (Counter* c : {_foodRevealedCounter.get(), _foodTappedCounter.get()})
    if (c) c->currValue = 0;
}

void ScratchingGameManager::ReinitializeEnviroment() { ResetPainterTools(); }

void ScratchingGameManager::ResetPainterTools() {
  if (auto* brush = _brushSetter.get()) brush->InitializeBrush();
  if (const auto* fg = InTurn(_fgSprites, _fgCounter, "foreground pictures"))
    if (auto* sr = _currentFGSprite.get()) sr->set_sprite(*fg);
  ++_fgCounter;
  if (auto* overlay = _scratchingFrontOverlay.get()) overlay->FadeIn(FadeSeconds, 0, 1);
  ChangeAdOverlaySpriteColor();
  // Painting starts again from the new picture.
  if (auto* paint = _bgPaintManager.get()) paint->Init();
  // ScratchGameItem::EndGame reads this flag, so foods revealed after the first renewal ask for no
  // tap hint.
  _isHandTapTutorialRequired = false;
}

void ScratchingGameManager::ChangeAdOverlaySpriteColor() {
  // Raised before the pick, unlike the other counters: from 0 with three colours, the calls take
  // entries 1, 2, 0.
  ++_adOverlayColorCounter;
  const Color* c = InTurn(_adOverlayColors, _adOverlayColorCounter, "overlay colours");
  SpriteRenderer* sr = _adOverlaySprite.get();
  if (!c || !sr) return;
  sr->set_color(*c);
  if (auto* group = sr->GetComponent<SpriteRendererGroup>()) group->FadeIn(FadeSeconds, 0, c->a);
}

void ScratchingGameManager::ChangeBG() {
  if (const auto* bg = InTurn(_bgSprites, _bgCounter, "background pictures"))
    if (auto* sr = _currentBGSprite.get()) sr->set_sprite(*bg);
  ++_bgCounter;
}

// ScratchGameItem::EndGame compares the count with its target right after this call, so the new
// value must be in place on return.
void ScratchingGameManager::IncrementOnReveal() {
  if (auto* c = _foodRevealedCounter.get()) c->IncreaseValueBy(1);
}

void ScratchingGameManager::IncrementOnTap() {
  if (auto* c = _foodTappedCounter.get()) c->IncreaseValueBy(1);
}

// Also drops references whose food is already gone, so the list keeps no empty entries after a
// tap.
void ScratchingGameManager::RemoveFromList(ScratchGameItem* item) {
  std::erase_if(_activeInstances, [item](const Ref<ScratchGameItem>& r) { return !r || r.get() == item; });
}

MavoBase::Core::Hand_Tutorial::Scripts::HandTutorialHandler* ScratchingGameManager::AddHandTutorial(Vector3 position) {
  auto* hint = _handTapPointer.get();
  if (!hint) return nullptr;
  hint->transform()->set_position({position.x, position.y, 0});
  hint->PlayNextTutorial();
  return hint;
}

}  // namespace game::Scripts::MiniGames::ScratchGameManager
