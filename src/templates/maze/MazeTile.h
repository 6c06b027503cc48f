#pragma once
// One square of a maze: the tiles that may follow it (outlets) and precede it (inlets), three
// flags set by the maze's author, and the piece of path shown while it is lit.
#include <memory>
#include <vector>

#include "engine/core/core.h"
#include "engine/input/event_system.h"
#include "engine/render/sprite_renderer.h"

namespace game::MavoBase::Core::GameTemplates::Maze {

class MazeGenerator;

class MazeTile : public engine::Behaviour,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerEnterHandler {
 public:
  std::vector<engine::Ref<MazeTile>> _inlets;
  std::vector<engine::Ref<MazeTile>> _outlets;
  bool _isStartTile = false;
  bool _isEndTile = false;
  bool _isCorrectTile = false;
  engine::Ref<MazeGenerator> _mazeGenerator;
  engine::Ref<engine::SpriteRenderer> _spriteRenderer;
  engine::Color _defaultColor = engine::Color::white();

  bool IsStartTile() const { return _isStartTile; }
  bool IsEndTile() const { return _isEndTile; }
  bool IsCorrectTile() const { return _isCorrectTile; }
  bool IsTileEnabled() const { return _isTileEnabled; }
  engine::Color CurrentColor() const;
  void set_CurrentColor(const engine::Color& c);

  void Start() override;
  // Lit, in `color`; the piece is replaced only when one is given.
  void EnableTile(std::shared_ptr<engine::Sprite> sprite, const engine::Color& color);
  void DisableTile();
  void ClearInletsAndOutlets();
  void AddOutlets(MazeTile* tile);
  void AddInlets(MazeTile* tile);
  const std::vector<engine::Ref<MazeTile>>& GetInlets() const { return _inlets; }
  const std::vector<engine::Ref<MazeTile>>& GetOutlets() const { return _outlets; }
  void SetColor(const engine::Color& c) { set_CurrentColor(c); }
  bool HasInlet(const MazeTile* tile) const;
  bool HasOutlet(const MazeTile* tile) const;

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void OnPointerEnter(engine::PointerEventData& e) override;

 private:
  // The sprite and generator, found on first need (tiles made by code may be used before Start).
  void Bind();
  bool _bound = false;
  bool _isTileEnabled = false;
};

}  // namespace game::MavoBase::Core::GameTemplates::Maze
