/*
 * Connects the bakery kit's events to sounds, batter growth and the end of each step. Each Start
 * attaches the listeners, and each Hint offers a gesture for what the player can do next, or
 * nothing while there is nothing to do. An ingredient runs through a chain: a correct drop locks
 * the others, the pour animation's message raises the batter and sends the item out, and its exit
 * unlocks the rest.
 */
#include "games/bakery/CupcakeSteps.h"

#include "minigame/touch/Draggable.h"
#include "engine/tween/tween.h"

namespace game::CupcakeBakery {

using namespace engine;

void PourRelay::Awake() {
  // The animation's events arrive under these names, so renaming one means changing the animation
  // data too.
  RegisterMessage("Poured", &PourRelay::Poured);
  RegisterMessage("PlaySound", static_cast<void (PourRelay::*)(const std::string&)>(&PourRelay::PlaySound));
}

void PourRelay::PlaySound(const std::string& name) {
  if (auto* step = _step.get()) step->Sound(name.c_str());
}

void IngredientsStep::Start() {
  for (auto& ref : _items) {
    // A copy, because the pour listener below captures it by value and outlives this loop.
    Ref<Bakery::ItemDragDrop> item = ref;
    if (!item) continue;
    item->_onEnter.AddListener(this, [this] {
      // The first wiggle waits until the last ingredient is in place.
      if (++_entered == static_cast<int>(_items.size()) && _idle) _idle->PlayNextIdle();
    });
    item->_onExit.AddListener(this, [this] {
      if (_group) _group->EnableDraggables();
      if (_idle) _idle->PlayNextIdle();
      // Counts items that have gone, not drops, so the step cannot finish while the last one is
      // still pouring.
      if (++_left == static_cast<int>(_items.size())) Finish(1.0f);
    });
    if (auto* drag = item->Drag()) {
      drag->onIncorrectHandledEvent.AddListener(this, [this] { Sound("WrongFeedback"); });
      drag->onCorrectHandledEvent.AddListener(this, [this] {
        Sound("Pop");
        // One pours at a time.
        if (_group) _group->DisableDraggables();
      });
      if (auto* relay = drag->GetComponent<PourRelay>())
        relay->OnPoured.AddListener(this, [this, item] {
          ++_poured;
          if (Transform* batter = _batter.get()) {
            batter->gameObject()->SetActive(true);
            // With four ingredients the batter grows to 0.55, 0.7, 0.85 and finally 1.
            const float s = 0.4f + 0.6f * static_cast<float>(_poured) / static_cast<float>(_items.size());
            tween::Scale(batter, Vector3(s, s, 1), 0.4f).SetEase(Ease::OutBack);
          }
          if (item) item->ExitItem();
        });
    }
    // Comes after the listeners are attached, so an event raised during initialization is not
    // missed.
    item->Initialize();
  }
}

std::optional<Gesture> IngredientsStep::Hint() const {
  if (Finished() || _entered < static_cast<int>(_items.size()) || !_bowl) return std::nullopt;
  int dropped = 0;
  // Adds one for each item already used. With two used and only one gone, 2 > 1 and no hint is
  // given.
  for (auto& item : _items) dropped += item && item->IsComplete();
  // One is still pouring or leaving: wait for it.
  if (dropped > _left) return std::nullopt;
  for (auto& item : _items)
    if (item && !item->IsComplete())
      return Gesture{item->AnimatorTransform()->position(), _bowl->position() + Vector3(0, 0.6f, 0)};
  return std::nullopt;
}

void MixingStep::Start() {
  auto* mixing = _mixing.get();
  if (!mixing) return;
  mixing->Initialize();
  mixing->OnPointerDownEvent.AddListener(this, [this] { Sound("Stir"); });
  mixing->OnCompleteEvent.AddListener(this, [this] {
    Sound("Ding");
    Finish(1.5f);
  });
}

std::optional<Gesture> MixingStep::Hint() const {
  if (Finished() || !_mixing || !_mixing->_toolTransform || _mixing->Progress() >= Bakery::MixingStyleGameSetup::kSelfFinish)
    return std::nullopt;
  const Vector3 at = _mixing->_toolTransform->position();
  // A short stroke to the right, starting wherever the whisk is now.
  return Gesture{at, at + Vector3(1.4f, 0.2f, 0)};
}

void IcingStep::Start() {
  // Loaded before the checks below, so the decorations are shown even when there is no tracing
  // game to run.
  if (auto* decorations = _decorations.get()) decorations->LoadSprite();
  auto* handler = _handler.get();
  if (!handler || handler->_tracingGames.empty() || !handler->_tracingGames[0]) return;
  // The shine waits for the icing.
  if (auto* animator = handler->_animator.get()) animator->set_enabled(false);
  handler->LoadTracingGame(0);
  handler->_tracingGames[0]->OnTraceComplete.AddListener(this, [this] { Finish(2.5f); });
}

std::optional<Gesture> IcingStep::Hint() const {
  // The brush can be absent or hidden with its tracing game, and then there is nothing to point
  // at.
  if (Finished() || !_brush || !_brush->gameObject()->activeInHierarchy()) return std::nullopt;
  const Vector3 at = _brush->position();
  return Gesture{at, at + Vector3(-0.8f, 0.6f, 0)};
}

}  // namespace game::CupcakeBakery
