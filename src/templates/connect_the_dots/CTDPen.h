#pragma once
// The pen of the dot-to-dot game: a draggable that draws a line through every joined dot and a
// second one from the last joined dot to itself, with sparkles along each joined segment.
#include <vector>

#include "minigame/touch/Draggable.h"
#include "minigame/touch/hover_action/TimerHoverAction.h"
#include "engine/render/line_renderer.h"

namespace game::MavoBase::GameUtils::Connect_The_Dots::Scripts {

class CTDPen : public MavoBase::GameUtils::Scripts::Draggable {
 public:
  static constexpr float FadeSeconds = 0.6f;

  engine::Ref<engine::LineRenderer> completedLineRenderer;
  engine::Ref<engine::LineRenderer> currentLineRenderer;
  std::vector<engine::Vector3> completedPositions;
  std::vector<engine::Prefab> _shineForLinerendererLst;
  engine::Ref<MavoBase::GameUtils::Scripts::Basic::HoverAction::TimerHoverAction> hoverAction;

  void RendererInit(float initialDelay);
  void AddCompletedPosition(engine::Vector3 position);
  void AddShineBetweenPositions(engine::Vector3 pos1, engine::Vector3 pos2);
  // Moves each end towards the other by `percentage` of their distance.
  static void DecreaseDistanceBetweenVectorsByPercentage(engine::Vector3& pos1, engine::Vector3& pos2, float percentage);
  // Where the sparkles of a segment go: fractions of the middle stretch from `pos2` (the
  // earlier point) towards `pos1`, or none; one random point for a middle stretch up to 4 long.
  static std::vector<float> ShineFractions(float stretch);
  // Both lines fade to transparent.
  void FadeLines(float duration);

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace game::MavoBase::GameUtils::Connect_The_Dots::Scripts
