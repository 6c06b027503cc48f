#pragma once
// One card of the memory game: a back and a front face, turned by a half turn about its own
// y axis. A tap turns it and hands it to its manager once the turn is over.
#include <functional>
#include <memory>
#include <string>

#include "minigame/touch/Tappable.h"
#include "engine/core/core.h"
#include "engine/render/sprite_renderer.h"

namespace game::MavoBase::GameTemplates::MemoryMatch::Scripts {

class MemoryMatchManager;

class MemoryCard : public engine::Behaviour {
 public:
  static constexpr float FirstHalfSeconds = 0.25f;
  static constexpr float SecondHalfSeconds = 0.5f;
  static constexpr float ShakeSeconds = 0.5f;

  engine::Ref<engine::SpriteRenderer> _backFace;
  engine::Ref<engine::SpriteRenderer> _frontFace;
  bool _hideBackFaceOnFlip = false;
  bool HasLockedIn = false;
  std::string TagToCompare;
  engine::Event<> OnTapEvent;
  engine::Event<> OnFlipEvent;
  engine::Event<> OnIncorrectEvent;
  engine::Event<> OnCorrectEvent;
  engine::Ref<MavoBase::GameUtils::Scripts::Tappable> _tappable;
  engine::Ref<MemoryMatchManager> _memoryMatchManager;

  void InitializeCard(std::shared_ptr<engine::Sprite> frontSprite, MemoryMatchManager* memoryMatchManager);
  // A locked card stays as it is and never calls `onFlipComplete`.
  void FlipCard(std::function<void()> onFlipComplete);
  void IncorrectSelection();
  void CorrectSelection();

  bool IsFaceUp() const;
  bool IsTurning() const { return _turning; }
  void SetTappable(bool value);

 private:
  void OnTapped();
  bool _turning = false;
};

}  // namespace game::MavoBase::GameTemplates::MemoryMatch::Scripts
