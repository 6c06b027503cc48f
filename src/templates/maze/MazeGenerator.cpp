/*
 * Builds a grid of maze tiles, lets its links be drawn or erased, and plays the maze by following
 * the pointer along those links. TileDown, TileEnter and TileUp carry one stroke, and _currentMode
 * decides what it does. They share _previousTile, the last tile the stroke reached, and
 * _startConnecting, which is true between press and release. In play, TileEnter hands over to
 * StepForward or StepBack, which light or darken tiles and raise OnTileChanged. Once
 * _mazeCompleteInvoked is set, further presses and moves are ignored.
 */
#include "templates/maze/MazeGenerator.h"

#include <cmath>

#include "templates/helpers/WorldSpaceLayoutGroups.h"
#include "templates/maze/MazeTile.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace game::MavoBase::Core::GameTemplates::Maze {

namespace {

bool SameColor(const engine::Color& a, const engine::Color& b) {
  float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  // Compares the squared distance, so colours closer than 0.00001 count as equal. A single step of
  // 1/255 in one channel already makes them different.
  return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

bool AnyLit(const std::vector<engine::Ref<MazeTile>>& tiles) {
  for (auto& t : tiles)
    if (t && t->IsTileEnabled()) return true;
  return false;
}

// Takes the first lit tile in list order and skips empty references; null means none is lit.
MazeTile* FirstLit(const std::vector<engine::Ref<MazeTile>>& tiles) {
  for (auto& t : tiles)
    if (t && t->IsTileEnabled()) return t.get();
  return nullptr;
}

}  // namespace

void MazeGenerator::Start() {
  if (_currentMode != Mode::Play) {
    GenerateMaze();
    return;
  }
  auto handler = engine::Delegate<void(MazeTile*, MazeTile*)>::Bind(this, &MazeGenerator::CorrectAndIncorrectHandle);
  // Removed before it is added, so that a repeated Start does not handle each change twice.
  OnTileChanged.RemoveListener(handler);
  OnTileChanged.AddListener(handler);
}

void MazeGenerator::ChangeTool(Mode tool) {
  if (static_cast<int>(tool) < 0 || static_cast<int>(tool) > 2) return;
  _currentMode = tool;
}

void MazeGenerator::ResetMaze() {
  for (auto& t : _mazeTiles)
    if (t) t->DisableTile();
}

bool MazeGenerator::GenerateMaze() {
  if (_width <= 0 || _height <= 0 || _size < 0.5f) {
    engine::log::Error("Width and Height cannot be zero. And Size cannot be less than 0.5");
    return false;
  }
  engine::Transform* parent = _mazeParent ? _mazeParent.get() : transform();
  // Runs from the last child to the first because each pass detaches one, which would shift the
  // indexes still to come in a forward loop.
  for (int i = parent->childCount() - 1; i >= 0; --i) {
    engine::GameObject* child = parent->GetChild(i)->gameObject();
    // Out of the way at once: the new grid takes the parent's children from 0.
    child->transform()->SetParent(nullptr);
    engine::Destroy(child);
  }
  _mazeTiles.clear();
  // Distance between tile centres: size 1 with spacing 0.1 gives 1.1.
  const float pitch = _size + _spacing;
  for (int r = 0; r < _height; ++r)
    for (int c = 0; c < _width; ++c) {
      engine::GameObject* copy = engine::Instantiate(_mazeTileTemplate, parent);
      if (!copy) continue;
      copy->set_name("Tile " + std::to_string(r * _width + c));
      // Tiles are numbered row by row: with a width of 5, row 2 and column 3 give 13, used in both
      // the name and the position.
      engine::Vector2 at = ::game::MavoBase::GameTemplates::UtilityScripts::GridPoint(r * _width + c, _width, _height, pitch);
      copy->transform()->set_position({at, 0});
      copy->transform()->set_rotation(engine::Quat::identity());
      copy->transform()->set_localScale({_size, _size, _size});
      auto* tile = copy->GetComponent<MazeTile>();
      if (!tile) {
        engine::log::Error("Maze: the tile template has no MazeTile");
        continue;
      }
      tile->_mazeGenerator = this;
      _mazeTiles.emplace_back(tile);
    }
  return true;
}

// Direction of travel from a to b, with the y part deciding first. A step of (1.1, 0) gives Right
// and (0, -1.1) gives Bottom; two equal points fall through to Right.
MazeGenerator::Orientation MazeGenerator::GetOrientation(engine::Vector3 a, engine::Vector3 b) {
  engine::Vector3 d = b - a;
  float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  d = length > 0.00001f ? d / length : engine::Vector3{0, 0, 0};
  float u = d.y;
  if (-0.5f < u && u < 0.5f) return -d.x > 0.5f ? Orientation::Left : Orientation::Right;
  return u > 0.5f ? Orientation::Top : Orientation::Bottom;
}

const std::shared_ptr<engine::Sprite>& MazeGenerator::StraightPiece(Orientation o) const {
  return o == Orientation::Top || o == Orientation::Bottom ? _mazeTileTextures.Vertical : _mazeTileTextures.Horizontal;
}

// Picks the piece for a tile entered while moving in direction `previous` and left in direction
// `next`. Entering to the right and leaving upwards gives BottomRight; the same direction twice
// gives a straight piece. Null means the two directions are opposite, which StepForward treats as
// a refused move.
const std::shared_ptr<engine::Sprite>* MazeGenerator::CornerPiece(Orientation next, Orientation previous) const {
  using O = Orientation;
  const MazeSprites& s = _mazeTileTextures;
  switch (next) {
    case O::Top:
      return previous == O::Top ? &s.Vertical : previous == O::Left ? &s.BottomLeft : previous == O::Right ? &s.BottomRight : nullptr;
    case O::Bottom:
      return previous == O::Bottom ? &s.Vertical : previous == O::Left ? &s.TopLeft : previous == O::Right ? &s.TopRight : nullptr;
    case O::Left:
      return previous == O::Top ? &s.TopRight : previous == O::Bottom ? &s.BottomRight : previous == O::Left ? &s.Horizontal : nullptr;
    case O::Right:
      return previous == O::Top ? &s.TopLeft : previous == O::Bottom ? &s.BottomLeft : previous == O::Right ? &s.Horizontal : nullptr;
  }
  return nullptr;
}

// StepBack raises OnTileChanged too, so returning to a correct tile reports it as entered again.
void MazeGenerator::CorrectAndIncorrectHandle(MazeTile*, MazeTile* current) {
  if (!current) return;
  if (current->IsCorrectTile())
    OnCorrectTileEnter.Invoke(current);
  else
    OnIncorrectTileEnter.Invoke(current);
}

bool MazeGenerator::CanPress(const MazeTile* tile) const {
  // Only the head of the path can be picked up again. With A, B and C lit in a row, B is refused
  // because its outlet C is lit, while C is accepted.
  return tile && (tile->IsStartTile() || tile->IsTileEnabled()) && !AnyLit(tile->GetOutlets());
}

void MazeGenerator::TileDown(MazeTile* tile) {
  if (_mazeCompleteInvoked || !tile) return;
  switch (_currentMode) {
    case Mode::Draw:
      _previousTile = tile;
      _startConnecting = true;
      // A tile still in the default colour starts a new path in the next highlight colour; any
      // other tile continues in its own. With 3 highlight colours the fourth new path uses the
      // first again.
      if (SameColor(tile->CurrentColor(), _defaultColor) && !_highlightColors.empty()) {
        _selectedColor = _highlightColors[static_cast<size_t>(_colorIndex) % _highlightColors.size()];
        ++_colorIndex;
      } else {
        _selectedColor = tile->CurrentColor();
      }
      tile->SetColor(_selectedColor);
      return;
    case Mode::Erase:
      _previousTile = tile;
      _startConnecting = true;
      tile->ClearInletsAndOutlets();
      return;
    case Mode::Play:
      OnPointerDown.Invoke(tile);
      // The head stays where it is when another tile is pressed.
      if (!CanPress(tile)) return;
      _previousTile = tile;
      _startConnecting = true;
      tile->EnableTile(_startTileTexture, _mazeTileColor);
      // Later presses that resume the path skip this, so OnMazeStart is raised for the first
      // accepted press only.
      if (!_mazeStartInvoked) {
        _mazeStartInvoked = true;
        OnMazeStart.Invoke(tile);
      }
      return;
  }
}

void MazeGenerator::TileEnter(MazeTile* tile) {
  MazeTile* previous = _previousTile.get();
  // Entering the tile the stroke is already on changes nothing, which also prevents a tile from
  // being linked to itself.
  if (!_startConnecting || _mazeCompleteInvoked || !tile || tile == previous) return;
  switch (_currentMode) {
    case Mode::Draw:
      if (previous) {
        // A link never runs both ways.
        if (!previous->HasInlet(tile)) previous->AddOutlets(tile);
        // After drawing A to B, dragging back from B to A adds nothing: B already has A as an
        // inlet, and A already has B as an outlet.
        if (!tile->HasOutlet(previous)) tile->AddInlets(previous);
      }
      tile->SetColor(_selectedColor);
      _previousTile = tile;
      return;
    case Mode::Erase:
      tile->ClearInletsAndOutlets();
      _previousTile = tile;
      return;
    case Mode::Play:
      if (tile->IsTileEnabled())
        StepBack(tile);
      else
        StepForward(tile);
      return;
  }
}

void MazeGenerator::StepForward(MazeTile* tile) {
  MazeTile* previous = _previousTile.get();
  // The path can only grow along a drawn link, so neighbouring tiles without one are ignored.
  if (!previous || !tile->HasInlet(previous)) return;
  MazeTile* fromStart = nullptr;
  for (auto& t : tile->GetInlets())
    if (t && t->IsStartTile()) fromStart = t.get();
  Orientation a;
  const std::shared_ptr<engine::Sprite>* turn = nullptr;
  if (fromStart) {
    // The first tile after the start needs no corner: `turn` stays null and the start tile keeps
    // its picture.
    a = GetOrientation(fromStart->transform()->position(), tile->transform()->position());
  } else {
    MazeTile* inlet = FirstLit(tile->GetInlets());
    a = GetOrientation((inlet ? inlet : previous)->transform()->position(), tile->transform()->position());
    turn = CornerPiece(a, _previousOrientation);
    // Straight back the way the path came: the head stays and no piece changes.
    if (!turn) {
      engine::log::Warning("Maze: a move that reverses the path is ignored");
      return;
    }
  }
  // Listeners run before the new tile is lit and before _previousTile moves on.
  OnTileChanged.Invoke(previous, tile);
  // The tile being left gets its final piece only now, since its way out was unknown before. After
  // moving right into B and then up into C, B becomes BottomRight and C becomes Vertical.
  if (turn) previous->EnableTile(*turn, _mazeTileColor);
  tile->EnableTile(StraightPiece(a), _mazeTileColor);
  _previousOrientation = a;
  _previousTile = tile;
  if (tile->IsEndTile()) {
    tile->EnableTile(_endTileTexture, _mazeTileColor);
    // Set before the event, so that the release that follows does not complete the maze a second
    // time in TileUp.
    _mazeCompleteInvoked = true;
    OnMazeComplete.Invoke(tile);
  }
}

void MazeGenerator::StepBack(MazeTile* tile) {
  MazeTile* previous = _previousTile.get();
  // Going back works one tile at a time: the entered tile must lead directly to the current head.
  if (!previous || !tile->HasOutlet(previous)) return;
  OnTileChanged.Invoke(previous, tile);
  if (!tile->GetInlets().empty()) {
    int lit = 0;
    MazeTile* inlet = nullptr;
    for (auto& t : tile->GetInlets())
      if (t && t->IsTileEnabled()) {
        if (!inlet) inlet = t.get();
        ++lit;
      }
    if (lit > 1) engine::log::Warning("Maze: a tile on the path has more than one lit inlet; the first is taken");
    // Restores the direction in which the path entered this tile, because the next StepForward
    // chooses the corner from it. After right into B and up into C, stepping back to B changes it
    // from Top to Right.
    if (inlet) _previousOrientation = GetOrientation(inlet->transform()->position(), tile->transform()->position());
  }
  previous->DisableTile();
  _previousTile = tile;
}

void MazeGenerator::TileUp(MazeTile* tile) {
  if (!_startConnecting) return;
  _startConnecting = false;
  if (_currentMode != Mode::Play) return;
  // Listeners receive the head of the path, not the tile under the released pointer.
  OnPointerUp.Invoke(_previousTile.get());
  // A release over the end tile also completes the maze if one of its inlets is lit and
  // StepForward has not already done so.
  if (!_mazeCompleteInvoked && tile && tile->IsEndTile() && AnyLit(tile->GetInlets())) {
    _mazeCompleteInvoked = true;
    OnMazeComplete.Invoke(tile);
  }
}

// Follows the outlets marked as correct from the single start tile to the single end tile, both
// included in the result. An empty list means the maze is not authored that way, and
// MazeGameManager::Walk then does not move.
std::vector<MazeTile*> MazeGenerator::GetCorrectTiles() const {
  MazeTile* start = nullptr;
  MazeTile* end = nullptr;
  int starts = 0, ends = 0;
  for (auto& t : _mazeTiles) {
    if (!t) continue;
    if (t->IsStartTile()) start = t.get(), ++starts;
    if (t->IsEndTile()) end = t.get(), ++ends;
  }
  if (starts != 1 || ends != 1) {
    engine::log::Error("Maze: a maze needs one start and one end tile");
    return {};
  }
  std::vector<MazeTile*> path;
  MazeTile* current = start;
  while (current != end) {
    path.push_back(current);
    MazeTile* next = nullptr;
    int correct = 0;
    for (auto& t : current->GetOutlets())
      if (t && t->IsCorrectTile()) next = t.get(), ++correct;
    // A break, a fork or a loop is an authoring error.
    if (correct != 1 || path.size() > _mazeTiles.size()) {
      engine::log::Error("Maze: the correct path breaks off or forks");
      return {};
    }
    current = next;
  }
  path.push_back(end);
  return path;
}

}  // namespace game::MavoBase::Core::GameTemplates::Maze
