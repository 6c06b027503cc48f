/*
 * Turns a card between its faces with tweens and reports a finished turn to the manager. A tap
 * runs OnTapped, then FlipCard, then the manager's ValidateCard, which may answer with
 * CorrectSelection or IncorrectSelection. The latter shakes the card and turns it through FlipCard
 * again, this time without telling the manager. HasLockedIn, set by the manager, keeps new turns
 * from starting.
 */
#include "templates/memory_match/MemoryCard.h"

#include "templates/memory_match/MemoryMatchManager.h"
#include "engine/tween/tween.h"

namespace game::MavoBase::GameTemplates::MemoryMatch::Scripts {

using MavoBase::GameUtils::Scripts::Tappable;

void MemoryCard::InitializeCard(std::shared_ptr<engine::Sprite> frontSprite, MemoryMatchManager* memoryMatchManager) {
  if (auto* front = _frontFace.get()) {
    front->set_sprite(frontSprite);
    front->set_enabled(false);
  }
  _memoryMatchManager = memoryMatchManager;
  // Cards are matched by this name, so different pictures need different sprite names; a null
  // sprite gives an empty tag.
  TagToCompare = frontSprite ? frontSprite->name() : std::string();
  _tappable = GetComponent<Tappable>();
  if (!_tappable) _tappable = gameObject()->AddComponent<Tappable>();
  _tappable->onTap.AddListener(this, [this] { OnTapped(); });
  _tappable->onTap.AddListener(this, [this] { OnTapEvent.Invoke(); });
}

void MemoryCard::OnTapped() {
  if (HasLockedIn) return;
  // Tapped while it waits for a partner: it gives up its place at once, so a card that
  // finishes its turn meanwhile is not compared with one going face down.
  if (auto* manager = _memoryMatchManager.get()) manager->ReleaseHold(this);
  // The manager is told after the whole turn, when the front face's state is settled and shows
  // which way the card ended up.
  FlipCard([this] {
    OnFlipEvent.Invoke();
    if (auto* manager = _memoryMatchManager.get()) manager->ValidateCard(this);
  });
}

bool MemoryCard::IsFaceUp() const { return _frontFace && _frontFace->enabled(); }

void MemoryCard::SetTappable(bool value) {
  if (auto* t = _tappable.get()) t->isTappable = value;
}

void MemoryCard::FlipCard(std::function<void()> onFlipComplete) {
  if (HasLockedIn) return;
  _turning = true;
  engine::Transform* t = transform();
  // The sequence's callbacks outlive nothing: a card gone meanwhile is skipped.
  engine::Ref<MemoryCard> self = this;
  auto seq = engine::tween::NewSequence();
  seq.Append(engine::tween::LocalRotate(t, {0, 90, 0}, FirstHalfSeconds, engine::RotateMode::LocalAxisAdd)
                 .SetEase(engine::Ease::OutQuint)
                 .OnStart([self] {
                   if (self) self->SetTappable(false);
                 }));
  // The card is edge-on here, 90 degrees in, so the swap is hidden. Toggling the front lets one
  // sequence turn the card either way.
  seq.AppendCallback([self] {
    if (!self) return;
    if (auto* front = self->_frontFace.get()) {
      front->set_enabled(!front->enabled());
      if (self->_hideBackFaceOnFlip)
        if (auto* back = self->_backFace.get()) back->set_enabled(!front->enabled());
    }
  });
  seq.Append(engine::tween::LocalRotate(t, {0, 90, 0}, SecondHalfSeconds, engine::RotateMode::LocalAxisAdd)
                 .SetEase(engine::Ease::OutBack));
  seq.AppendCallback([self, done = std::move(onFlipComplete)] {
    if (!self) return;
    self->_turning = false;
    // Taps come back before the callback runs, so the callback can switch them off again, as the
    // opening preview does.
    self->SetTappable(true);
    if (done) done();
  });
}

void MemoryCard::CorrectSelection() {
  engine::tween::PunchScale(transform(), {0.2f, 0.2f, 0.2f}, 0.25f, 2, 1.0f)
      .SetEase(engine::Ease::InOutSine)
      .OnStart([this] { OnCorrectEvent.Invoke(); });
}

// The shake takes 0.5 s and the turn 0.75 s, so the card is down after 1.25 s; the end of that
// turn allows taps again.
void MemoryCard::IncorrectSelection() {
  engine::tween::PunchRotation(transform(), {0, 0, 30}, ShakeSeconds, 10, 5.0f)
      .SetEase(engine::Ease::InOutSine)
      .OnStart([this] {
        SetTappable(false);
        OnIncorrectEvent.Invoke();
      })
      .OnComplete([this] { FlipCard({}); });
}

}  // namespace game::MavoBase::GameTemplates::MemoryMatch::Scripts
