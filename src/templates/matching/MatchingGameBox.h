#pragma once
// One picture box of the line-matching game: a press starts a line at its connector, the finger
// draws it, the release decides whether it reached the box's partner.
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/core.h"
#include "engine/input/event_system.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"

namespace game::MavoBase::GameTemplates::Matching::Scripts {

class MatchingGameBox : public engine::Behaviour,
                        public engine::IPointerDownHandler,
                        public engine::IDragHandler,
                        public engine::IPointerUpHandler,
                        public engine::IPointerEnterHandler,
                        public engine::IPointerExitHandler {
 public:
  static constexpr const char* DragAnimationName = "MatchingGameBoxDrag";
  static constexpr const char* HoverAnimationName = "MatchingGameBoxHover";
  static constexpr const char* HoverExitAnimationName = "MatchingGameBoxHoverExit";
  static constexpr const char* CorrectAnimationName = "MatchingGameBoxCorrect";
  static constexpr const char* WrongAnimationName = "MatchingGameBoxWrong";
  // A retracting line moves back by this share of its length each frame.
  static constexpr float RetractStep = 0.09f;

  engine::Ref<engine::Camera> _camera;
  std::string id;
  engine::Ref<engine::LineRenderer> _lineRenderer;
  bool _isEnabled = true;
  engine::Ref<engine::Transform> connectorTransform;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  engine::Ref<engine::SpriteRenderer> boxSpriteRenderer;

  void Awake() override;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void OnPointerEnter(engine::PointerEventData& e) override;
  void OnPointerExit(engine::PointerEventData& e) override;

  void PlayAnimation(const std::string& animationName);

 private:
  engine::Vector3 ToWorld(engine::Vector2 screen) const;
  engine::Vector3 ConnectorPosition() const;
  engine::Routine Retract(engine::Ref<engine::LineRenderer> line);
};

}  // namespace game::MavoBase::GameTemplates::Matching::Scripts
