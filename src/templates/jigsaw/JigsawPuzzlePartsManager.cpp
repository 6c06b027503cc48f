/*
 * Runs a jigsaw from setup to ending through listeners. Start tags each piece and its slot alike;
 * a drop in a slot then locks the piece, and the end of the slot's tween raises
 * OnCorrectPlacement, closes the slot and adds to _counter. When _counter equals the number of
 * pieces, a delayed sequence shows the final image and raises OnGameOver. OnGameInit may come
 * before or after Start: whichever runs second brings the pieces in.
 */
#include "templates/jigsaw/JigsawPuzzlePartsManager.h"

#include "minigame/touch/Draggable.h"
#include "minigame/touch/basic/Container.h"
#include "services/audio/AudioHandler.h"
#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"

namespace game::MavoBase::Core::GameTemplates::JigsawPuzzleParts {

using GameUtils::Scripts::Draggable;
using GameUtils::Scripts::Basic::Container;

void JigsawPuzzlePartsManager::Start() {
  SetupDraggables();
  SetupContainers();
  if (_partsData.size() != _parts.size())
    engine::log::Warning("Jigsaw: " + std::to_string(_partsData.size()) + " waiting places for " +
                         std::to_string(_parts.size()) + " pieces; the picture is complete when every piece is placed");
  _started = true;
  if (_initPending) OnGameInit();
}

void JigsawPuzzlePartsManager::SetupDraggables() {
  _parts.clear();
  engine::Transform* area = _splitArea.get();
  if (!area) {
    engine::log::Error("Jigsaw: no split area");
    return;
  }
  for (int c = 0; c < area->childCount(); c += 2) {
    engine::GameObject* piece = area->GetChild(c)->gameObject();
    auto* d = piece->GetComponent<Draggable>();
    if (!d) {
      engine::log::Warning("Jigsaw: child " + std::to_string(c) + " of the split area is no piece");
      continue;
    }
    d->tagToCompare = PartTag(c);
    d->isDraggable = true;
    d->onPointerDownEvent.AddListener(this, [this] { OnPointerDown.Invoke(); });
    d->onPointerUpEvent.AddListener(this, [this] { OnPointerUp.Invoke(); });
    d->onIncorrectHandledEvent.AddListener(this, [this] { OnIncorrectPlacement.Invoke(); });
    // A skipped child leaves no gap: if child 2 is no piece, child 4 becomes _parts[1] and takes
    // its waiting place from _partsData[1].
    _parts.emplace_back(piece);
  }
}

void JigsawPuzzlePartsManager::SetupContainers() {
  engine::Transform* area = _splitArea.get();
  if (!area) return;
  for (int c = 1; c < area->childCount(); c += 2) {
    auto* slot = area->GetChild(c)->GetComponent<Container>();
    if (!slot) continue;
    // Uses the index of the piece, not of the slot: child 5 gets PartTag(4), "Part_4", the same
    // tag SetupDraggables gave child 4.
    slot->tagToCompare = PartTag(c - 1);
    slot->acceptObjects = true;
    slot->storageParent = slot->transform();
    slot->setPositionOnHandle = true;
    slot->useFixedPositions = true;
    slot->fixedPositions = {{0, 0, 0}};
    slot->animate = true;
    slot->animationType = Container::AnimationType::Linear;
    slot->setSortingLayer = true;
    slot->sortingLayer = "Default";
    slot->setRotationOnHandle = true;
    slot->childLocalRotation = {0, 0, 0};
    slot->setScaleOnHandle = true;
    slot->childLocalScale = 1;
    engine::Ref<Container> self(slot);
    // Locks the piece at the drop rather than at the end of the tween, so it cannot be dragged off
    // while it is still moving into place.
    slot->onHandleInteraction.AddListener(this, [](engine::Transform* piece) {
      if (!piece) return;
      if (auto* d = piece->GetComponent<Draggable>()) {
        d->isDraggable = false;
        d->SetColliderActive(false);
      }
    });
    slot->onHandleTweenCompletion.AddListener(this, [this, self] {
      OnCorrectPlacement.Invoke();
      if (auto* s = self.get()) {
        s->acceptObjects = false;
        s->SetColliderActive(false);
      }
      ++_counter;
      // The count has just been raised, so it is at least 1 here, and the size of _parts is read
      // at this moment, not when the listener was added.
      if (_counter == static_cast<int>(_parts.size())) OnGameComplete();
    });
  }
}

void JigsawPuzzlePartsManager::OnGameInit() {
  if (!_started) {
    _initPending = true;
    return;
  }
  for (size_t i = 0; i < _parts.size(); ++i) {
    engine::GameObject* piece = _parts[i].get();
    if (!piece) continue;
    // Pieces beyond the last waiting place stay where the scene put them, but still count towards
    // completion.
    if (i >= _partsData.size()) break;
    const LocalPositionRotationAndScale& place = _partsData[i];
    engine::Transform* t = piece->transform();
    t->set_localPosition(place.LocalPosition);
    t->set_localEulerAngles(place.LocalRotation);
    // Each piece pops in from nothing.
    t->set_localScale({0, 0, 0});
    // The callback captures the clip instead of the manager, so the sound does not depend on this
    // object still existing.
    engine::Ref<engine::AudioClip> clip = _partsEnterClip;
    // The delay grows with the index: the first piece starts after 0.25 s, the fourth after 1 s.
    engine::tween::Scale(t, place.LocalScale, EnterSeconds)
        .SetEase(engine::Ease::OutBack)
        .SetDelay(EnterStepSeconds * static_cast<float>(i + 1))
        .OnStart([clip] {
          if (!clip) return;
          if (auto* audio = AudioHandler::Instance()) audio->PlaySound(clip.get());
        });
  }
}

void JigsawPuzzlePartsManager::OnGameComplete() {
  // The flag is set before the sequence starts, so a second call during the delay does nothing,
  // and Complete() is already true before the final image shows.
  if (_complete) return;
  _complete = true;
  engine::Ref<JigsawPuzzlePartsManager> self(this);
  auto seq = engine::tween::NewSequence();
  // With a dotted line the image shows at 0.25 s, the punch runs until 0.75 s and OnGameOver
  // follows; without one, OnGameOver comes right after the image.
  seq.AppendInterval(CompleteDelaySeconds);
  seq.AppendCallback([self] {
    if (self) self->ShowFinalImage();
  });
  if (engine::Transform* line = _dottedLine.get())
    seq.Append(engine::tween::PunchScale(line, {0.1f, 0.1f, 0.1f}, PunchSeconds, 1, 0.0f));
  seq.OnComplete([self] {
    if (self) self->OnGameOver.Invoke();
  });
}

void JigsawPuzzlePartsManager::ShowFinalImage() {
  if (auto* final = _finalImage.get()) final->SetActive(true);
  engine::Transform* line = _dottedLine.get();
  if (!line) return;
  // Only the renderer is switched off, not the whole object, because the final image may be a
  // child of the line and would vanish with it. The loop below spares that child for the same
  // reason.
  if (auto* sr = line->GetComponent<engine::SpriteRenderer>()) sr->set_enabled(false);
  for (int c = 0; c < line->childCount(); ++c) {
    engine::GameObject* child = line->GetChild(c)->gameObject();
    if (child != _finalImage.get()) child->SetActive(false);
  }
}

}  // namespace game::MavoBase::Core::GameTemplates::JigsawPuzzleParts
