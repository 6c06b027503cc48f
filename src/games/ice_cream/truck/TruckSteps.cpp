/*
 * Runs the two steps of the truck game by answering events of the mini-game, the painter, the
 * referee and the draggable treats. In painting, the start picks a truck, sets up the painter and
 * selects a paint; the first press brings up the tick, and the referee's event ends the step. When
 * the step unloads, the manager saves the truck, which the serving step loads at its own start.
 * Serving then hands out the orders and tags, lets the treats be dragged and ends after the third
 * correct one.
 */
#include "games/ice_cream/truck/TruckSteps.h"

#include "minigame/touch/basic/Container.h"
#include "minigame/touch/Draggable.h"
#include "services/audio/AudioHandler.h"
#include "engine/tween/tween.h"

namespace game::IcecreamTruck {

using namespace engine;
using MavoBase::GameTemplates::Coloring::ColoringRegionHitArea;
using MavoBase::GameUtils::Scripts::Draggable;
using MavoBase::GameUtils::Scripts::Basic::Container;

namespace {
// Silent when there is no audio handler or no clip, so callers need not check either.
void Play(AudioClip* clip) {
  if (auto* audio = AudioHandler::Instance(); audio && clip) audio->PlaySound(clip);
}
}  // namespace

// Without a mini-game nothing is subscribed at all. The other references are checked one by one,
// so a missing painter or referee costs just its own part.
void TruckPainting::Awake() {
  if (!MiniGame) return;
  MiniGame->onGameInit.AddListener(this, [this] {
    if (_manager) {
      // The truck has to be picked before the painter is initialized below, as the painter was
      // built not to start on its own.
      _manager->SelectRandomTruck();
      _manager->GetSelectedTruckIndex();
    }
    if (_painter) _painter->Initialize();
    if (_referee && _firstPaint) {
      _referee->SetCurrentSelectedcolor(_firstPaint.get());
      // The tick waits for the first stroke.
      if (_manager && _manager->TickButton) _manager->TickButton->SetActive(false);
    }
  });
  if (_painter)
    _painter->OnPointerDown.AddListener(this, [this](engine::paint::PaintManager*) {
      if (!finished_ && _manager && _manager->TickButton) _manager->TickButton->SetActive(true);
    });
  if (_referee) _referee->ColoringGameOver.AddListener(this, [this] { Finish(); });
  if (_painter) _painter->OnFillLanded.AddListener(this, [this](engine::paint::PaintManager*) { Play(_fillClip.get()); });
  // The painted truck stays in view until the step goes, then waits in the pool.
  MiniGame->onGameUnload.AddListener(this, [this] {
    // A skipped step carries its truck as painted so far, no longer taking presses.
    if (!finished_ && _painter)
      if (auto* hit = _painter->GetComponent<ColoringRegionHitArea>()) hit->set_enabled(false);
    if (_manager) _manager->SaveIcingObject();
  });
}

void TruckPainting::Finish() {
  // Every later press raises the referee's event again: the step ends once.
  if (finished_) return;
  finished_ = true;
  if (_painter) {
    // Fills still under way are landed first, before presses are turned off and the manager is
    // told that the drawing is complete.
    _painter->LandFills();
    if (auto* hit = _painter->GetComponent<ColoringRegionHitArea>()) hit->set_enabled(false);
  }
  if (_manager) {
    _manager->OnDrawingCompleted();
    if (_manager->TickButton) _manager->TickButton->SetActive(false);
    if (auto* truck = _manager->TruckObject.get()) tween::PunchScale(truck->transform(), Vector3(0.08f), 0.6f);
  }
  Play(_doneClip.get());
  if (MiniGame) MiniGame->EndGame(1.0f);
}

void TruckServing::Awake() {
  if (!MiniGame) return;
  MiniGame->onGameInit.AddListener(this, [this] {
    if (!_manager) return;
    // Order matters here: the truck is loaded before it is placed, and the orders are drawn and
    // their sprites assigned before tags are given out. Dragging is enabled last, so no treat can
    // be dropped while it still has its placeholder tag "0".
    _manager->LoadIcing();
    _manager->IntializeContainerPosition(_truckPlace.get());
    _manager->SelectRandomNumber();
    _manager->AssignSprites();
    _manager->AddTagToSprite();
    for (auto& b : _manager->ButtonSprites) {
      auto* d = b ? b->GetComponent<Draggable>() : nullptr;
      if (!d) continue;
      d->isDraggable = true;
      Ref<Draggable> drag(d);
      d->onCorrectHandledEvent.AddListener(this, [this, drag] {
        if (drag) Served(drag.get());
      });
      d->onIncorrectHandledEvent.AddListener(this, [this] { Play(_wrongClip.get()); });
    }
  });
}

void TruckServing::Served(Draggable* item) {
  // Switched off at once, so a treat already served cannot be dragged again and counted twice.
  item->isDraggable = false;
  Play(_rightClip.get());
  // The order it went to: the nearest open one of its tag.
  for (auto& o : _orders) {
    auto* c = o ? o->GetComponent<Container>() : nullptr;
    if (!c || c->tagToCompare != item->tagToCompare) continue;
    // Closes the bubble to further treats. Its tag is its own among the three, so one bubble at
    // most passes the test above.
    c->acceptObjects = false;
    // The treat glides to the bubble for 0.3 seconds and then shrinks away from 0.3 to 0.7. The
    // tick's growth has the same 0.3 delay, so it swells as the treat vanishes.
    tween::Move(item->transform(), o->transform()->position(), 0.3f);
    tween::Scale(item->transform(), Vector3(0.0f), 0.4f).SetDelay(0.3f).SetEase(Ease::InBack);
    if (o->transform()->childCount() > 1) {
      GameObject* tick = o->transform()->GetChild(1)->gameObject();
      tick->SetActive(true);
      tick->transform()->set_localScale(Vector3(0.1f));
      tween::Scale(tick->transform(), Vector3(1.0f), 0.4f).SetDelay(0.3f).SetEase(Ease::OutBack);
    }
  }
  // Testing for exactly three lets the game be ended once, even if the count were to go further.
  if (++_served == 3 && MiniGame) MiniGame->EndGame(1.0f);
}

}  // namespace game::IcecreamTruck
