#pragma once
// One hay block: a shape of unit boxes that is tested against the grid, takes the blocks resting
// on it along when picked up, falls ever faster until it rests on something, snaps to whole
// units and registers its boxes. The smooth variant plays animator states and a squash on landing.
#include <string>
#include <vector>

#include "engine/core/core.h"

namespace engine {
class Animator;
class ParticleSystem;
class Renderer;
}  // namespace engine

namespace game::HayBlocksGame::Scripts {

class Box;

class BlockMovementController : public engine::Behaviour {
 public:
  // How far towards the camera a block comes per sorting step, so a carried pile never sinks
  // into the still blocks it passes.
  static constexpr float LiftPerOrder = 0.35f;

  engine::Ref<engine::Transform> boxesParent;
  float fallSpeed = 1;
  std::vector<engine::Ref<Box>> boxes;
  bool toMoveRelatively = false;
  // The first of its drawings; a sorting order is given to every renderer of the block.
  engine::Ref<engine::Renderer> mySprite;
  engine::Ref<engine::ParticleSystem> dustParticles;
  engine::Vector3 offset{0.0f};
  engine::Vector3 initialPosition{0.0f};
  bool IsMovable = false;
  engine::Event<> onBlockTapped, onBlockDragged, onBlockPlaced;
  engine::Vector3 InitScale{1.0f};
  // The block's drawing apart from its boxes: it comes towards the camera while carried and
  // squashes on landing, while the boxes keep the whole-unit places the grid reads.
  engine::Ref<engine::Transform> look;

  virtual engine::Routine FallRoutine();
  engine::Routine RelativeFallRoutine();
  virtual bool CheckValid() const;
  virtual bool IsMyBoxInGrid() const;
  virtual bool IsMyNewPositionIsValidPosition() const;
  bool IsValidDropPosition() const;
  bool HasTheBox(const engine::Transform* t) const;
  bool IsStacked(int row, int col) const;
  void UpdateStackPositions();
  void UpdateStack();
  void DropInToTheGrid();
  void RegisterBlock();
  void GoBackToInitialPosition();
  void PlayDust();
  void UpdateSortingLayer();
  void ResetSortingLayer();
  void SetRelativeObj(engine::Transform* t) { _relativeObj = t; }
  const std::vector<engine::Ref<Box>>& GetBoxes() const { return boxes; }
  int SortingOrder() const;

 protected:
  void Start() override;
  // The landing: placed on its cell, registered, dust and the placed event.
  virtual void Land();
  void SetSortingOrder(int order);
  // The children of boxesParent, as the tests walk them.
  std::vector<engine::Transform*> BoxTransforms() const;

 private:
  engine::Ref<engine::Transform> _relativeObj;
  int _sortingOrder = 0;
};

class BlockSmoothMovementController : public BlockMovementController {
 public:
  engine::Ref<engine::Animator> _animator;
  engine::Vector3 tweenScale{0.5f, -0.5f, 1};

  bool IsMyNewPositionIsValidPosition() const override;
  void PlayAnim(const std::string& name);
  void PlayTapAnim() { PlayAnim("Anim_01"); }
  void PlayDragAnim() { PlayAnim("Anim_02"); }
  void PlayPlacedAnim();
  void PlayPlacedTween();

 protected:
  void Start() override;
  void Land() override;
};

}  // namespace game::HayBlocksGame::Scripts
