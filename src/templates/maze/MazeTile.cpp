/*
 * Keeps one tile's links and lit state, and hands pointer events to the generator, which decides
 * what they mean. Methods that change the look or take a pointer event call Bind first, so they
 * work before Start. Links are one-sided here: joining two tiles takes AddOutlets on one and
 * AddInlets on the other.
 */
#include "templates/maze/MazeTile.h"

#include <algorithm>

#include "templates/maze/MazeGenerator.h"

namespace game::MavoBase::Core::GameTemplates::Maze {

void MazeTile::Bind() {
  if (_bound) return;
  // Set before the search, so it runs once even if it finds nothing. A renderer assigned
  // beforehand is kept, and _defaultColor is then not read from it.
  _bound = true;
  if (!_mazeGenerator)
    if (auto* parent = transform()->parent(); parent && parent->parent())
      _mazeGenerator = parent->parent()->GetComponent<MazeGenerator>();
  if (!_spriteRenderer) {
    _spriteRenderer = GetComponent<engine::SpriteRenderer>();
    if (_spriteRenderer) _defaultColor = _spriteRenderer->color();
  }
}

void MazeTile::Start() { Bind(); }

engine::Color MazeTile::CurrentColor() const {
  return _spriteRenderer ? _spriteRenderer->color() : _defaultColor;
}

void MazeTile::set_CurrentColor(const engine::Color& c) {
  Bind();
  if (auto* sr = _spriteRenderer.get()) sr->set_color(c);
}

void MazeTile::EnableTile(std::shared_ptr<engine::Sprite> sprite, const engine::Color& color) {
  Bind();
  _isTileEnabled = true;
  if (auto* sr = _spriteRenderer.get()) {
    sr->set_enabled(true);
    if (sprite) sr->set_sprite(std::move(sprite));
    sr->set_color(color);
  }
}

// Hides the renderer but leaves its sprite and colour, so a later EnableTile without a sprite
// shows the last piece again.
void MazeTile::DisableTile() {
  Bind();
  _isTileEnabled = false;
  if (auto* sr = _spriteRenderer.get()) sr->set_enabled(false);
}

// Empties this tile's lists only: neighbours still list it, and its start, end and correct flags
// stay.
void MazeTile::ClearInletsAndOutlets() {
  Bind();
  _inlets.clear();
  _outlets.clear();
  set_CurrentColor(_defaultColor);
}

namespace {
bool Lists(const std::vector<engine::Ref<MazeTile>>& list, const MazeTile* tile) {
  return std::any_of(list.begin(), list.end(), [tile](const engine::Ref<MazeTile>& t) { return t.get() == tile; });
}
}  // namespace

// Without the null test, a null tile would match an empty reference in the list.
bool MazeTile::HasInlet(const MazeTile* tile) const { return tile && Lists(_inlets, tile); }
bool MazeTile::HasOutlet(const MazeTile* tile) const { return tile && Lists(_outlets, tile); }

void MazeTile::AddOutlets(MazeTile* tile) {
  if (tile && !HasOutlet(tile)) _outlets.emplace_back(tile);
}

void MazeTile::AddInlets(MazeTile* tile) {
  if (tile && !HasInlet(tile)) _inlets.emplace_back(tile);
}

void MazeTile::OnPointerDown(engine::PointerEventData&) {
  Bind();
  if (auto* g = _mazeGenerator.get()) g->TileDown(this);
}

void MazeTile::OnPointerUp(engine::PointerEventData&) {
  Bind();
  if (auto* g = _mazeGenerator.get()) g->TileUp(this);
}

void MazeTile::OnPointerEnter(engine::PointerEventData&) {
  Bind();
  if (auto* g = _mazeGenerator.get()) g->TileEnter(this);
}

}  // namespace game::MavoBase::Core::GameTemplates::Maze
