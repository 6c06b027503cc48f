/*
 * Runs a keying game over a row of symbol slots. Prepare deals shuffled symbols to the slots and
 * builds a paused appearing sequence, StartGame plays it, its completion opens the keypad, and
 * CheckPattern moves _counter on by one for each right press until the end event is scheduled.
 * _counter is both the number of slots keyed and the index of the slot due, so it runs from 0 to
 * _slotCount. Start and StartGame may come in either order, since Prepare does its work only once.
 */
#include "templates/payment/CardPaymentHandler.h"

#include <algorithm>

#include "common/extensions/BehaviourExtensions.h"
#include "engine/core/log.h"
#include "engine/physics2d/collider2d.h"

namespace game::MavoBase::GameTemplates::PaymentGame::Scripts {

using namespace engine;

namespace {
// Gives nullptr both for an index out of range and for an empty entry, so callers need a single
// check.
SpriteRenderer* SlotAt(const std::vector<Ref<SpriteRenderer>>& slots, int k) {
  return k >= 0 && k < static_cast<int>(slots.size()) ? slots[static_cast<size_t>(k)].get() : nullptr;
}
GameObject* FirstChild(GameObject* g) {
  return g && g->transform()->childCount() > 0 ? g->transform()->GetChild(0)->gameObject() : nullptr;
}
}  // namespace

Ref<CardPaymentHandler> CardPaymentHandler::_instance;

void CardPaymentHandler::Awake() {
  // The first handler awake keeps the place; a later one leaves it as it is.
  if (!_instance) _instance = this;
}

void CardPaymentHandler::OnDestroy() {
  // Only the handler that holds the place gives it up, so destroying a second one does not cut the
  // keypad off from the first.
  if (_instance.get() == this) _instance = nullptr;
  _sequence.Kill();
}

void CardPaymentHandler::Start() { Prepare(); }

void CardPaymentHandler::Prepare() {
  if (_prepared) return;
  _prepared = true;
  _counter = 0;
  SetButtons(false);
  ShuffleObjects(patternSpritesList);
  const int slots = static_cast<int>(patternSequenceList.size());
  // The shorter list decides: 4 slots with 3 symbols give 3 slots in play, and the fourth is
  // hidden below and skipped.
  _slotCount = std::min(slots, static_cast<int>(patternSpritesList.size()));
  if (_slotCount < slots)
    log::Error("CardPaymentHandler: " + std::to_string(slots) + " slots but " + std::to_string(patternSpritesList.size()) +
               " symbols; the slots without one stay hidden");
  // Sized by all slots, not by _slotCount, because the loop stores a scale before it skips a slot
  // without a symbol.
  _slotScales.assign(static_cast<size_t>(slots), Vec3::one());
  _sequence = tween::NewSequence();
  // The callbacks below run later, so they hold this reference and test it before they touch the
  // handler.
  Ref<CardPaymentHandler> self(this);
  for (int k = 0; k < slots; ++k) {
    SpriteRenderer* slot = SlotAt(patternSequenceList, k);
    if (!slot) continue;
    Transform* t = slot->transform();
    // The scene's scale must be read before it is set to zero further down; it is the size the
    // slot grows back to.
    _slotScales[static_cast<size_t>(k)] = t->localScale();
    if (GameObject* mark = FirstChild(slot->gameObject())) mark->SetActive(false);
    slot->gameObject()->SetActive(false);
    if (k >= _slotCount) continue;
    slot->set_sprite(patternSpritesList[static_cast<size_t>(k)]);
    t->set_localScale(Vec3::zero());
    // Appended steps run one after another: with 4 slots the last has popped up 4 * 0.5 = 2 s
    // after the sequence is played, and only then does the keypad open.
    _sequence.Append(tween::Scale(t, _slotScales[static_cast<size_t>(k)], AppearSeconds)
                         .SetEase(Ease::InOutElastic)
                         .OnStart([self] {
                           if (self && self->miniGameAudioHandler && self->appearingAudioClip)
                             self->miniGameAudioHandler->PlaySound(self->appearingAudioClip.get());
                         }));
  }
  _sequence.OnComplete([self] {
    if (!self) return;
    self->SetButtons(true);
    self->Pulse(self->_counter);
  });
  // Held here, so the slots wait for StartGame.
  _sequence.Pause();
}

void CardPaymentHandler::StartGame() {
  if (_started) {
    log::Warning("CardPaymentHandler: started twice; the second start is ignored");
    return;
  }
  _started = true;
  // Started in the frame it was switched on, before its own start: the slots are made ready first.
  Prepare();
  for (int k = 0; k < _slotCount; ++k)
    if (SpriteRenderer* slot = SlotAt(patternSequenceList, k)) slot->gameObject()->SetActive(true);
  if (_slotCount == 0) {
    // Nothing to key: the keypad would stay shut for ever.
    log::Error("CardPaymentHandler: no slot to key, the payment is over at once");
    _gameOverRaised = true;
    Library::Extensions::BehaviourExtensions::Invoke(this, [this] { gameOverEvent.Invoke(); }, GameOverDelaySeconds);
    return;
  }
  _sequence.Play();
}

void CardPaymentHandler::SetButtons(bool enabled) {
  // Keying reads this flag, so a Press called from code is turned away too while the keypad is
  // shut.
  _buttonsEnabled = enabled;
  for (const Ref<GameObject>& button : buttonObjects) {
    if (!button) continue;
    if (auto* c = button->GetComponent<Collider2D>()) c->set_enabled(enabled);
    if (GameObject* child = FirstChild(button.get()))
      if (auto* c = child->GetComponent<Collider2D>()) c->set_enabled(enabled);
  }
}

std::string CardPaymentHandler::ButtonSymbol(GameObject* button) {
  auto* sr = button ? button->GetComponent<SpriteRenderer>() : nullptr;
  if (!sr || !sr->sprite()) return {};
  const std::string name = sr->sprite()->name();
  // "key_7_blue" has its separators at 3 and 5, so one character from position 4 is taken: "7".
  // "key_7" has no second separator and gives everything after the first, again "7".
  const size_t first = name.find('_');
  if (first == std::string::npos) {
    log::Warning("CardPaymentHandler: the key sprite \"" + name + "\" has no symbol part");
    return {};
  }
  const size_t second = name.find('_', first + 1);
  return name.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

std::string CardPaymentHandler::CurrentSymbol() const {
  if (_counter >= _slotCount) return {};
  // Here the whole sprite name is the symbol, while a button's symbol is cut out of its sprite's
  // name.
  const auto& sprite = patternSpritesList[static_cast<size_t>(_counter)];
  return sprite ? sprite->name() : std::string();
}

bool CardPaymentHandler::CheckPattern(GameObject* button) {
  if (!button) return false;
  const std::string symbol = ButtonSymbol(button);
  Transform* bt = button->transform();
  // Ends a punch left from an earlier press before a new one starts on the same transform. Wrong
  // presses get the punch too, as it comes before the checks.
  tween::Kill(bt, true);
  tween::PunchScale(bt, {0.05f, 0.05f, 0.0f}, 0.2f, 2, 0.2f);
  // The last slot keyed: presses after it mean nothing.
  if (_counter >= _slotCount) return false;
  // The empty symbol is refused on its own; otherwise a key without a symbol would match a slot
  // whose sprite is missing.
  if (symbol.empty() || symbol != CurrentSymbol()) return false;
  if (SpriteRenderer* slot = SlotAt(patternSequenceList, _counter)) {
    // The pulse on this slot loops without end, so it has to be stopped before the scale is set,
    // or it would go on overwriting it.
    tween::Kill(slot->transform(), true);
    slot->transform()->set_localScale({0.8f, 0.8f, 0.0f});
    if (GameObject* mark = FirstChild(slot->gameObject())) mark->SetActive(true);
  }
  ++_counter;
  // With 3 slots the last right press moves _counter from 2 to 3: the end is scheduled, no slot is
  // left to pulse, and Keying is false from here on.
  if (_counter == _slotCount) {
    _gameOverRaised = true;
    Library::Extensions::BehaviourExtensions::Invoke(this, [this] { gameOverEvent.Invoke(); }, GameOverDelaySeconds);
  } else {
    Pulse(_counter);
  }
  return true;
}

// The loop count of -1 means without end: the slot pulses until CheckPattern kills the tween when
// it is keyed.
void CardPaymentHandler::Pulse(int k) {
  if (SpriteRenderer* slot = SlotAt(patternSequenceList, k))
    tween::Scale(slot->transform(), 1.0f, PulseSeconds).SetLoops(-1, LoopType::Yoyo);
}

}  // namespace game::MavoBase::GameTemplates::PaymentGame::Scripts
