#pragma once
// A maze on a grid of square tiles. The two authoring modes build a fresh grid and link tiles
// along a finger's stroke; in play the child draws a path from the start tile along the links,
// each tile lighting up with a straight or corner piece, and reaching the end tile completes it.
#include <memory>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/sprite.h"

namespace game::MavoBase::Core::GameTemplates::Maze {

class MazeTile;

class MazeGenerator : public engine::Behaviour {
 public:
  enum class Mode { Draw = 0, Erase = 1, Play = 2 };
  enum class Orientation { Top = 0, Bottom = 1, Left = 2, Right = 3 };

  // Path pieces, named after the corner of a rectangle they would form.
  struct MazeSprites {
    std::shared_ptr<engine::Sprite> TopLeft;      // right and bottom sides
    std::shared_ptr<engine::Sprite> TopRight;     // left and bottom
    std::shared_ptr<engine::Sprite> BottomLeft;   // right and top
    std::shared_ptr<engine::Sprite> BottomRight;  // left and top
    std::shared_ptr<engine::Sprite> Horizontal;
    std::shared_ptr<engine::Sprite> Vertical;
  };

  engine::Event<MazeTile*> OnPointerDown;
  engine::Event<MazeTile*> OnPointerUp;
  engine::Event<MazeTile*> OnMazeStart;
  engine::Event<MazeTile*> OnMazeComplete;
  engine::Event<MazeTile*> OnCorrectTileEnter;
  engine::Event<MazeTile*> OnIncorrectTileEnter;
  engine::Event<MazeTile*, MazeTile*> OnTileChanged;
  MazeSprites _mazeTileTextures;
  std::shared_ptr<engine::Sprite> _startTileTexture;
  std::shared_ptr<engine::Sprite> _endTileTexture;
  engine::Color _mazeTileColor = engine::Color::white();
  int _width = 0;
  int _height = 0;
  float _size = 1.0f;
  float _spacing = 0.0f;
  engine::Ref<engine::Transform> _mazeParent;
  engine::Prefab _mazeTileTemplate;
  Mode _currentMode = Mode::Play;
  std::vector<engine::Ref<MazeTile>> _mazeTiles;
  engine::Color _defaultColor = engine::Color::white();
  std::vector<engine::Color> _highlightColors;
  int _colorIndex = 0;
  bool _startConnecting = false;
  engine::Ref<MazeTile> _previousTile;
  engine::Color _selectedColor = engine::Color::white();
  bool _mazeStartInvoked = false;
  bool _mazeCompleteInvoked = false;
  Orientation _previousOrientation = Orientation::Top;

  void Start() override;
  void ChangeTool(Mode tool);
  void ResetMaze();
  // Start tile first, end tile last; empty (with a logged error) for a broken maze.
  std::vector<MazeTile*> GetCorrectTiles() const;
  // Builds the grid afresh under `_mazeParent`; false (logged) for bad settings.
  bool GenerateMaze();
  static Orientation GetOrientation(engine::Vector3 a, engine::Vector3 b);
  // The piece for the tile where the path turns from `previous` to `next`; none for a reversal.
  const std::shared_ptr<engine::Sprite>* CornerPiece(Orientation next, Orientation previous) const;
  void CorrectAndIncorrectHandle(MazeTile* previous, MazeTile* current);

  // In play, a press starts drawing only on the path's head, or on the start before there is a path.
  bool CanPress(const MazeTile* tile) const;
  // The tile handlers.
  void TileDown(MazeTile* tile);
  void TileUp(MazeTile* tile);
  void TileEnter(MazeTile* tile);
  bool Completed() const { return _mazeCompleteInvoked; }
  MazeTile* Head() const { return _previousTile.get(); }

 private:
  void StepForward(MazeTile* tile);
  void StepBack(MazeTile* tile);
  const std::shared_ptr<engine::Sprite>& StraightPiece(Orientation o) const;
};

}  // namespace game::MavoBase::Core::GameTemplates::Maze
