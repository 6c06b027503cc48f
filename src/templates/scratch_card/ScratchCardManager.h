#pragma once
// A scratch card: a picture under a cover of many small pieces, each with a 2D collider. Wherever
// the finger goes the pieces under it disappear; a progress bar follows the share removed; once
// no piece is left the picture comes to full strength and the card reports it is uncovered. It
// reads the first touch of the screen every frame.
#include <string>
#include <vector>

#include "templates/scratch_card/ColliderChecklist.h"
#include "engine/anim/animator.h"
#include "engine/core/core.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"

namespace game::MavoBase::GameTemplates::ScratchCard::Scripts {

class ScratchCardManager : public engine::Behaviour {
 public:
  static constexpr float FadeSeconds = 1.0f;

  // Its direct children are the cover's pieces.
  engine::Ref<engine::Transform> _colliderParent;
  // The picture; its position is the card's centre.
  engine::Ref<engine::SpriteRenderer> _finalImageSpriteRenderer;
  engine::Ref<engine::GameObject> _handTransform;
  engine::Ref<engine::Animator> _progressBarAnim;
  std::string _progressBarAnimStateName;
  // Half-width and half-height of the card around its centre, in world units.
  engine::Vector2 _cardSize{0, 0};
  // How far around its point a finger scratches (0: the point alone).
  float scratchRadius = 0;
  engine::Event<> OnPointerDownEvent;
  engine::Event<> OnPointerUpEvent;
  engine::Event<> OnGameComplete;
  ColliderChecklist _colliders;
  engine::Ref<engine::Camera> _mainCamera;
  bool _isPointerDown = false;
  engine::Vector2 _cardCenter{0, 0};

  void Start() override;
  void Update() override;
  void InitializeHand();
  void PointerDown();
  void PointerUp();
  void EndGame();

  // The share of the cover removed, 0 to 1.
  float Progress() const;
  bool Uncovered() const { return _uncovered; }
  int PiecesLeft() const { return _colliders.size(); }

 private:
  bool _uncovered = false;
  bool _touching = false;
  engine::Vector2 _lastPoint{0, 0};
};

}  // namespace game::MavoBase::GameTemplates::ScratchCard::Scripts
