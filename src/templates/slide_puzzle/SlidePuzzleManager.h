#pragma once
// A picture cut into three strips standing side by side out of order. The child drags a strip
// onto another place and the strips in between slide over to make room; once the strips stand
// in order the picture sparkles, comes whole and the mini-game ends. Scene data wires each
// strip's touch-down to Draggable_OnPointerDown(strip) and each place's accepted drop to
// Container_OnHandle(place).
#include <array>
#include <memory>

#include "engine/core/core.h"
#include "engine/render/sprite_renderer.h"

namespace game::MavoBase::Core::GameTemplates::SlidePuzzle {

class SlidePuzzleManager : public engine::Behaviour {
 public:
  static constexpr int StripCount = 3;
  static constexpr float MoveSeconds = 0.3333f;
  static constexpr float PunchSeconds = 0.6666f;
  static constexpr float FinalImageDelaySeconds = 0.3333f;
  static constexpr float EndDelaySeconds = 1.0f;
  // order[p] is the strip standing on place p.
  using Order = std::array<int, StripCount>;

  std::shared_ptr<engine::Sprite> _sprite;
  // In picture order (strip 0 is the left third); each has a Draggable, a SpriteRendererGroup
  // and, as its first child, the picture's sprite.
  std::array<engine::Ref<engine::GameObject>, StripCount> _draggables;
  // Left to right, each with a Basic::Container.
  std::array<engine::Ref<engine::GameObject>, StripCount> _containers;
  engine::Ref<engine::SpriteRenderer> _shadow;
  engine::Ref<engine::GameObject> _finalImage;
  engine::Ref<engine::GameObject> _sparkleEffect;
  std::array<engine::Vector3, StripCount> _positions{{{-3.39f, 0, 0}, {0, 0, 0}, {3.39f, 0, 0}}};
  int _draggableIndex = 0;
  int _startContainerIndex = 0;
  int _endContainerIndex = 0;
  // Raised when a dropped strip has reached its place (before the solved test).
  engine::Event<> onStripSettled;

  void Start() override;

  void SetupSprites();
  void Draggable_OnPointerDown(int draggableIndex);
  void Container_OnHandle(int containerIndex);
  // The strip nearest to place `containerIndex` (the first on ties).
  int GetNearestDraggable(int containerIndex) const;
  bool IsGameOver() const;

  // Which strip stands on each place, read from their positions; a strip standing on no place
  // or two on one give an order that is not a permutation.
  Order CurrentOrder() const;
  // A start the child can play: every strip on a place of its own and not yet in order.
  static bool IsSolvableStart(const Order& order);
  // One of the solvable starts, drawn from the global generator.
  static Order ShuffledStart();
  void PlaceStrips(const Order& order);

  bool Moving() const { return _moving; }
  bool Solved() const { return _solved; }

 private:
  int NearestStrip(const engine::Vector3& point, int skip) const;
  int NearestPlace(int strip) const;
  void SetStripsDraggable(bool on);
  void Settle(int strip);
  bool _moving = false;
  bool _solved = false;
};

}  // namespace game::MavoBase::Core::GameTemplates::SlidePuzzle
