#pragma once
// The hay-block field: a grid of whole world units between the screen's edges that records which
// box stands in each cell, the pile being carried, the blocks made from the panel, the panel
// itself and the game's events. Blocks and panel items reach it through Instance().
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/core/scene.h"

namespace engine {
class Button;
}

namespace game::HayBlocksGame::Scripts {

class BlockMovementController;

// One unit cell of a block; the indexes of the grid cell it is registered in (-1 when none).
class Box : public engine::Behaviour {
 public:
  int myRow = -1;
  int myCol = -1;

  void SetIndexes(int row, int column);
  void ResetIndexes() { myRow = myCol = -1; }
  int GetRow() const { return myRow; }
  int GetCol() const { return myCol; }
};

// One panel entry: its picture (an art key) and the block its item makes.
struct BlockData {
  std::string blockSprite;
  engine::Prefab blockTemplate;
};

class HayStackGridHandler : public engine::Behaviour {
 public:
  // The scene's grid; found among the loaded objects or made on first use.
  static HayStackGridHandler* Instance();

  int leftOffset = 0, rightOffset = 0, topOffset = 0, bottomOffset = 0;
  engine::Ref<engine::Button> deleteButton;
  int leftBound = 0, rightBound = 0, topBound = 0, bottomBound = 0;
  std::vector<engine::Ref<BlockMovementController>> stackBlocks;
  engine::Ref<engine::Transform> itemsPanel;
  engine::Prefab itemTemplate;
  std::vector<BlockData> blocksData;
  engine::Event<> onPointerDownEvent, onPointerUpEvent, onDropEvent, onInCorrectPlacementEvent, onDragEvent;
  engine::Ref<engine::Transform> blocksGroup;

  // World x, y (whole units) to grid indexes.
  int OffsetXIndex(int x) const;
  int OffsetYIndex(int y) const;
  bool HasTheGridElement(int row, int col) const;
  engine::Transform* GetTheGridElement(int row, int col) const;
  void SetTheGridElement(int row, int col, engine::Transform* box);
  void RemoveTheTracks(int row, int col);
  bool IsThePositionInGrid(int x, int y) const;
  bool IsMyPositionInArrayBounds(int x, int y) const;

  void SetUpStackBlocks() { stackBlocks.clear(); }
  void AddTheBlockToStack(BlockMovementController* block);
  bool IsTheBoxPresentInTheStack(const engine::Transform* box) const;
  bool IsTheDropIsValid() const;
  void RemoveAllTracks();
  void RevertTheStackMovement();
  void SetStackFall();
  void SnapAllTheBlocks();
  void AddToGeneratedList(BlockMovementController* block);
  void RemoveAllBlocksFromGrid();
  void InitializeTheUI();
  void SetBlocksParent(engine::Transform* t);
  void ShowGridElements() const;

  int Columns() const { return width_; }
  int Rows() const { return height_; }
  const std::vector<engine::Ref<BlockMovementController>>& GeneratedBlocks() const { return _generatedBlocks; }
  // The panel items InitializeTheUI made, in panel order.
  const std::vector<engine::Ref<engine::GameObject>>& Items() const { return items_; }

  // x to a whole unit: up past the half, down otherwise (a half goes down).
  static float SnapX(float x);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void MakeGrid();

  float _screenLeft = 0, _screenRight = 0, _screenBottom = 0, _screenTop = 0;
  std::vector<engine::Ref<BlockMovementController>> _generatedBlocks;
  std::vector<engine::Ref<engine::Transform>> cells_;
  int width_ = 0, height_ = 0;
  std::vector<engine::Ref<engine::GameObject>> items_;
  static inline engine::Ref<HayStackGridHandler> instance_;
};

}  // namespace game::HayBlocksGame::Scripts
