#pragma once
// Dot to dot: numbered dots outline a dim picture; the child drags the pen from dot to dot in
// order (or taps the next dot). When the last is joined the lines, pen and dots fade out and the
// picture comes to full colour.
#include <string>
#include <vector>

#include "common/SingletonBehaviour.h"
#include "minigame/touch/SpriteRendererGroup.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/core.h"
#include "engine/tween/tween.h"

namespace game::MavoBase::GameUtils::Connect_The_Dots::Scripts {
class CTDPen;
}

namespace game::MavoBase::GameTemplates::ConnectTheDots::Scripts {

class CTDHandler : public Orbly::GameUtils::SingletonBehaviour<CTDHandler> {
 public:
  static constexpr const char* InteractionColliderObjectName = "Interaction Collider";
  static constexpr float PopSeconds = 1.3f;
  static constexpr float PopStepSeconds = 0.15f;
  static constexpr float EndDelaySeconds = 0.5f;

  engine::Ref<engine::AudioClip> dotConnectSound;
  engine::Ref<engine::AudioClip> gameCompletedSound;
  engine::Event<> onDotConnected;
  engine::Event<> onAllDotsConnected;
  float circleColliderRadius = 0.7f;
  engine::Color finalImageStartColor{0, 0, 0, 0.4f};
  std::vector<engine::Prefab> dotsRenderLst;
  float dotScale = 0.85f;
  std::vector<engine::Ref<engine::Transform>> _dotsPositionTransforms;
  engine::Ref<MavoBase::GameUtils::Scripts::SpriteRendererGroup> _finalImage;
  engine::Ref<MavoBase::GameUtils::Scripts::SpriteRendererGroup> _dotsImage;
  engine::Ref<engine::Transform> dotsParent;
  std::vector<engine::Ref<engine::Transform>> _dotsRenderTransforms;
  int _currentDotIndex = 1;
  engine::Ref<MavoBase::GameUtils::Connect_The_Dots::Scripts::CTDPen> _pen;
  int _dotsCount = 0;
  engine::Tween _nextDotTween;

  static std::string DotName(int index) { return "DOT " + std::to_string(index + 1); }
  // Seconds from start until the pen may be used: the dots have popped in.
  float SetUpSeconds() const { return static_cast<float>(_dotsCount) * PopStepSeconds + 0.5f; }
  bool Finished() const { return _dotsCount > 0 && _currentDotIndex >= _dotsCount; }

  void Awake() override;
  void Start() override;
  void OnPenHover();
  void GameCompleted();
  void InitializeDots();
  void AddTappingCallbacks();
  void PopulateDotsTransformsList();
  void AddRenderDots();
  void HandleHighlights();
  void HandleNextDotTween(engine::Transform* dot, float delay);

 private:
  void Play(engine::AudioClip* clip);
  void SetDotsTappable(bool on);
  engine::Vector3 DotPosition(int index) const;
  engine::Ref<engine::Transform> _pulseTarget;
  engine::Vector3 _pulseStartScale{1.0f};
};

}  // namespace game::MavoBase::GameTemplates::ConnectTheDots::Scripts
