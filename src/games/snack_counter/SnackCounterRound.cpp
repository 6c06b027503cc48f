/*
 * Runs the round as a chain of handlers, each starting the work that leads to the next. Begin
 * refreshes the shelves and calls a customer, the walk to the counter ends in CreateOrder, a
 * completed order is accepted by the customer, and the customer's release brings the next one or
 * ends the round. _ordering is set between an order's creation and its completion, which keeps
 * NextDrag silent while customers walk.
 */
#include "games/snack_counter/SnackCounterRound.h"

#include "minigame/MiniGameAudioHandler.h"
#include "templates/helpers/PlayScene.h"
#include "engine/audio/audio_clip.h"
#include "engine/tween/tween.h"

namespace game::SnackCounter {

using namespace engine;
using MavoBase::GameTemplates::OrderCompletion::Scripts::OrderCharacter;
using MavoBase::GameTemplates::OrderCompletion::Scripts::OrderObject;

void SnackCounterRound::Awake() {
  _miniGame = GetComponent<MavoBase::Core::Scripts::MiniGame>();
  if (_miniGame) _miniGame->onGameInit.AddListener(this, [this] { Begin(); });
}

void SnackCounterRound::Begin() {
  if (pool) pool->RefreshPool();
  if (characters) characters->InitializeRandomCharacter();
}

void SnackCounterRound::OnCustomerCame() {
  OrderCharacter* c = characters ? characters->ActiveCharacter() : nullptr;
  if (!c) return;
  Transform* t = c->transform();
  t->set_position(doorSpot);
  Ref<SnackCounterRound> self(this);
  tween::Move(t, counterSpot, WalkSeconds).SetEase(Ease::OutQuad).OnComplete([self] {
    if (self && self->orders) self->orders->CreateOrder();
  });
}

void SnackCounterRound::OnOrderCreated() {
  _ordering = true;
  if (GameObject* b = bubble.get()) {
    b->SetActive(true);
    Transform* t = b->transform();
    // Back to zero each time, so the bubble grows for every order and not just the first.
    t->set_localScale(Vec3::zero());
    tween::Scale(t, 1.0f, 0.4f).SetEase(Ease::OutBack);
  }
}

void SnackCounterRound::OnOrderComplete() {
  _ordering = false;
  ++_served;
  if (auto* audio = GetComponent<MavoBase::Core::Scripts::MiniGameAudioHandler>())
    audio->PlaySound(AudioClip::Load("Audio/Cooking/ding"));
  if (burst && tray) {
    burst->transform()->set_position(tray->transform()->position() + Vector3{0, 0.8f, -0.1f});
    burst->Play();
  }
  if (bubble) bubble->SetActive(false);
  if (characters) characters->OrderAccept();
}

void SnackCounterRound::OnCustomerLeft() {
  if (orders) orders->ResetContainer();
  // With customers at 2, the first exit sees 1 served and goes on; the second sees 2 and returns
  // before a third customer is called.
  if (_served >= customers) {
    _finished = true;
    MavoBase::GameTemplates::UtilityScripts::EndRound(_miniGame.get(), EndDelaySeconds, "SnackCounter");
    return;
  }
  if (pool) pool->RefreshPool();
  if (characters) characters->InitializeRandomCharacter();
}

std::optional<Common::Scripts::IdleHint::Gesture> SnackCounterRound::NextDrag() const {
  if (!_ordering || !orders || !tray) return std::nullopt;
  for (OrderObject* o : orders->SelectedOrders())
    if (o && o->ObjectDraggable && o->ObjectDraggable->isDraggable && o->ObjectDraggable->tagToCompare == "Correct")
      return Common::Scripts::IdleHint::Gesture{o->transform()->position(), tray->transform()->position()};
  return std::nullopt;
}

}  // namespace game::SnackCounter
