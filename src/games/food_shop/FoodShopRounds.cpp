/*
 * Drives the two ways of paying, by card and by cash, between the mini game's start and its end.
 * In both, Awake listens for onGameInit on the MiniGame beside it, Begin starts the payment
 * handler, and OnPaid celebrates and ends the round. The card round first plays the card's way
 * into the terminal and only then opens the payment. KeyToPress and NextDrag only read the state,
 * so the idle hint can ask for them at any time.
 */
#include "games/food_shop/FoodShopRounds.h"

#include "templates/helpers/FeedbackSounds.h"
#include "templates/helpers/PlayScene.h"
#include "engine/audio/audio_clip.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"

namespace game::FoodShop {

using namespace engine;
using MavoBase::Core::Scripts::MiniGame;
using MavoBase::GameTemplates::PaymentGame::Scripts::CardPaymentHandler;
using MavoBase::GameUtils::Scripts::Draggable;
namespace Sounds = MavoBase::GameTemplates::UtilityScripts::FeedbackSounds;

namespace {
void Ding(Component* on) {
  // No sound is played when the object has no audio handler.
  if (auto* audio = on->GetComponent<MavoBase::Core::Scripts::MiniGameAudioHandler>())
    audio->PlaySound(AudioClip::Load("Audio/Cooking/ding"));
}
void Celebrate(ParticleSystem* burst, Vector3 at) {
  if (!burst) return;
  burst->transform()->set_position(at);
  burst->Play();
}
}  // namespace

void CardRound::Awake() {
  _miniGame = GetComponent<MiniGame>();
  // The payment waits for this event, so the round needs a MiniGame on the same object.
  if (_miniGame) _miniGame->onGameInit.AddListener(this, [this] { Begin(); });
}

void CardRound::Begin() {
  // A second start would play the card's move again and restart the payment.
  if (_begun) return;
  _begun = true;
  Transform* c = bankCard.get();
  if (!c) {
    if (card) card->StartGame();
    return;
  }
  Ref<CardRound> self(this);
  // Up over the terminal, then down into the slot on its top (behind its face), and the
  // screen wakes.
  constexpr float up = CardSeconds * 0.6f, in = CardSeconds - up;
  // The two moves share CardSeconds: 0.8 * 0.6 = 0.48 seconds up and the other 0.32 down.
  tween::Move(c, cardSlot + Vector3{0, 0.7f, 0}, up).SetEase(Ease::OutQuad);
  tween::Scale(c, 0.55f, up);
  tween::Rotate(c, Vector3{0, 0, 0}, up);
  tween::DelayedCall(up, [self] {
    if (!self || !self->bankCard) return;
    Transform* t = self->bankCard.get();
    // The order changes at the top of the move, before the card sinks, so the terminal's face
    // covers it on the way down.
    if (auto* sr = t->GetComponent<SpriteRenderer>()) sr->sortingOrder = self->cardBehindOrder;
    tween::Move(t, self->cardSlot - Vector3{0, 0.5f, 0}, CardSeconds - CardSeconds * 0.6f).SetEase(Ease::InQuad);
  });
  tween::DelayedCall(up + in, [self] {
    if (!self) return;
    if (self->bankCard) self->bankCard->gameObject()->SetActive(false);
    // The payment starts even if the bank card has gone in the meantime; only the round itself
    // must still be there.
    if (self->card) self->card->StartGame();
  });
}

void CardRound::OnKey(GameObject* key, bool right) {
  if (right) {
    Sounds::Right();
    return;
  }
  Sounds::Wrong();
  if (key) tween::ShakeRotation(key->transform(), 0.3f, Vector3{0, 0, 12}, 12, 0);
}

void CardRound::OnPaid() {
  // Keeps the sound, the burst and the end of the round to one time each.
  if (_paid) return;
  _paid = true;
  Ding(this);
  if (card) Celebrate(burst.get(), card->transform()->position() + Vector3{0, 1.5f, -0.1f});
  MavoBase::GameTemplates::UtilityScripts::EndRound(_miniGame.get(), EndDelaySeconds, "FoodShop card");
}

std::optional<Vector3> CardRound::KeyToPress() const {
  if (!card || !card->Keying()) return std::nullopt;
  const std::string symbol = card->CurrentSymbol();
  // Switched-off keys are passed over, so the hand points only at a key that is in play.
  for (const Ref<GameObject>& key : card->buttonObjects)
    if (key && key->activeInHierarchy() && CardPaymentHandler::ButtonSymbol(key.get()) == symbol)
      return key->transform()->position();
  return std::nullopt;
}

void CashRound::Awake() {
  _miniGame = GetComponent<MiniGame>();
  if (_miniGame) _miniGame->onGameInit.AddListener(this, [this] { Begin(); });
}

void CashRound::Begin() {
  if (cash) cash->StartGame();
}

void CashRound::OnTaken(Transform* item) {
  ++_taken;
  if (!item) return;
  // The picture that came up inside the till shows the item paid.
  if (till) {
    // The count less one is the place of the newest picture: a count of 3 gives 2. A count of 0
    // gives -1, which the check below turns away.
    const int shown = till->InnerIndexCount() - 1;
    if (shown >= 0 && shown < static_cast<int>(till->innerObjectList.size()))
      if (GameObject* inner = till->innerObjectList[static_cast<size_t>(shown)].get())
        if (auto* to = inner->GetComponent<SpriteRenderer>())
          if (auto* from = item->GetComponentInChildren<SpriteRenderer>()) to->set_sprite(from->sprite());
  }
  // Done at once, before the item has shrunk away, so NextDrag stops offering it straight away.
  if (auto* d = item->GetComponent<Draggable>()) d->isDraggable = false;
  Ref<Transform> ref(item);
  // Ends tweens still running on the item, so that none works against the shrinking.
  tween::Kill(item, false);
  tween::Scale(item, 0.0f, 0.35f).SetEase(Ease::InBack).OnComplete([ref] {
    if (ref) ref->gameObject()->SetActive(false);
  });
}

void CashRound::OnPaid() {
  if (_paid) return;
  _paid = true;
  Ding(this);
  if (till) Celebrate(burst.get(), till->transform()->position() + Vector3{0, 1.0f, -0.1f});
  MavoBase::GameTemplates::UtilityScripts::EndRound(_miniGame.get(), EndDelaySeconds, "FoodShop cash");
}

std::optional<Common::Scripts::IdleHint::Gesture> CashRound::NextDrag() const {
  if (_paid || !till) return std::nullopt;
  // The first item that can still be dragged wins, so the order in which the list was filled is
  // the order of the hints.
  for (const Ref<Draggable>& d : money)
    if (d && d->isDraggable && d->gameObject()->activeInHierarchy())
      return Common::Scripts::IdleHint::Gesture{d->transform()->position(), till->transform()->position()};
  return std::nullopt;
}

}  // namespace game::FoodShop
