/*
 * Plays a jigsaw whose pieces and slots are collected from the descendants and paired by index.
 * Start wires them up: a drop in a slot raises the Counter, and the Counter's target event leads
 * to OnTargetReached, which reveals the picture and ends the mini-game. Shortly after Start the
 * pieces are moved aside along x, and OnGameInit later slides them back to local x 0. A Counter
 * must sit on the same object, or Start wires nothing.
 */
#include "templates/jigsaw/JigsawRandomGameManager.h"

#include "common/extensions/BehaviourExtensions.h"
#include "minigame/MiniGame.h"
#include "minigame/touch/Counter.h"
#include "minigame/touch/Draggable.h"
#include "minigame/touch/basic/Container.h"
#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"

namespace game::MavoBase::Core::GameTemplates::JigsawPuzzleRandom {

using GameUtils::Scripts::Counter;
using GameUtils::Scripts::Draggable;
using GameUtils::Scripts::Basic::Container;
namespace Ext = Library::Extensions::BehaviourExtensions;

namespace {
engine::SpriteRenderer* HintOf(Container* slot) { return slot ? slot->GetComponent<engine::SpriteRenderer>() : nullptr; }
}  // namespace

void JigsawRandomGameManager::Start() {
  _slots.clear();
  _pieces.clear();
  for (Container* c : GetComponentsInChildren<Container>(true)) _slots.emplace_back(c);
  for (Draggable* d : GetComponentsInChildren<Draggable>(true)) _pieces.emplace_back(d);
  _started = true;
  auto* counter = GetComponent<Counter>();
  if (!counter) {
    engine::log::Error("Jigsaw: no counter beside the random-cut manager");
    return;
  }
  if (_pieces.size() != _slots.size())
    engine::log::Warning("Jigsaw: " + std::to_string(_pieces.size()) + " pieces for " + std::to_string(_slots.size()) + " slots");
  // The target is the number of slots, not of pieces: 5 pieces for 4 slots give a target of 4.
  counter->targetValue = static_cast<int>(_slots.size());
  counter->onTargetReached.AddListener(this, [this](int) { OnTargetReached(); });
  engine::Ref<Counter> count(counter);
  for (auto& slot : _slots) {
    slot->onHandleInteraction.AddListener(this, [count](engine::Transform* piece) {
      // A drop reported without a piece skips the lock but still counts.
      if (auto* d = piece ? piece->GetComponent<Draggable>() : nullptr) d->isDraggable = false;
      if (auto* c = count.get()) c->IncreaseValueBy(1);
    });
  }
  for (size_t i = 0; i < _pieces.size(); ++i) {
    Draggable* piece = _pieces[i].get();
    engine::Ref<engine::Transform> t = piece->transform();
    // The move aside comes after 0.1 s, ahead of the entry tweens, whose delay is at least 1 s.
    // The duration of 0 makes it a jump instead of a visible slide.
    Ext::Invoke(this, [t] {
      if (t) engine::tween::LocalMoveX(t.get(), WaitX, 0);
    }, WaitDelaySeconds);
    // A piece with no slot at its index still gets the move aside above, but no outline listeners.
    if (i >= _slots.size()) continue;
    engine::Ref<Container> slot = _slots[i];
    // Outlines start hidden; the two listeners below show one only while its own piece is held.
    if (auto* hint = HintOf(slot.get())) hint->set_enabled(false);
    piece->onPointerDownEvent.AddListener(this, [slot] {
      if (auto* hint = HintOf(slot.get())) hint->set_enabled(true);
    });
    piece->onPointerUpEvent.AddListener(this, [slot] {
      if (auto* hint = HintOf(slot.get())) hint->set_enabled(false);
    });
  }
  if (_initPending) OnGameInit();
}

void JigsawRandomGameManager::OnGameInit() {
  if (!_started) {
    _initPending = true;
    return;
  }
  // Pieces enter one after another: piece 0 starts after 1 s, piece 3 after 1.6 s. Only x is
  // tweened, so y and z must already be right.
  for (size_t i = 0; i < _pieces.size(); ++i)
    if (auto* piece = _pieces[i].get())
      engine::tween::LocalMoveX(piece->transform(), 0, EnterSeconds)
          .SetEase(engine::Ease::OutBack)
          .SetDelay(EnterDelaySeconds + EnterStepSeconds * static_cast<float>(i));
}

// The counter raises its target again at every later increase: the picture is revealed once.
void JigsawRandomGameManager::OnTargetReached() {
  if (_complete) return;
  _complete = true;
  if (auto* picture = GetComponent<engine::SpriteRenderer>()) picture->set_color(engine::Color(1, 1, 1, 1));
  for (auto& piece : _pieces)
    if (piece) piece->gameObject()->SetActive(false);
  // Without a MiniGame on this object the picture is still revealed, but nothing is ended from
  // here.
  if (auto* miniGame = GetComponent<Scripts::MiniGame>()) miniGame->EndGame(EndDelaySeconds);
}

}  // namespace game::MavoBase::Core::GameTemplates::JigsawPuzzleRandom
