/*
 * Runs the three-strip puzzle from a checked start to the solved picture. A touch-down records
 * which strip was taken and from which place; the drop that follows reads both, slides the strips
 * in between by one place and moves the dropped strip to its target. When that last move ends,
 * Settle either gives the strips back to the child or starts the ending. Dragging is off while
 * strips move, and the strips' positions, not a stored order, tell where each one stands.
 */
#include "templates/slide_puzzle/SlidePuzzleManager.h"

#include <algorithm>
#include <string>

#include "common/extensions/BehaviourExtensions.h"
#include "minigame/MiniGame.h"
#include "minigame/touch/Draggable.h"
#include "minigame/touch/SpriteRendererGroup.h"
#include "minigame/touch/TransformTweens.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/tween/tween.h"

namespace game::MavoBase::Core::GameTemplates::SlidePuzzle {

using GameUtils::Scripts::Draggable;
using GameUtils::Scripts::SpriteRendererGroup;
namespace Ext = Library::Extensions::BehaviourExtensions;
namespace Tweens = GameUtils::Scripts::TransformTweens;

namespace {

// Gives the squared distance, with no root taken. That is enough to compare two distances, but a
// limit tested against it must be squared too, as in CurrentOrder.
float DistanceXY(const engine::Vector3& a, const engine::Vector3& b) {
  const float dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}

}  // namespace

void SlidePuzzleManager::Start() {
  for (int i = 0; i < StripCount; ++i) {
    if (!_draggables[static_cast<size_t>(i)] || !_containers[static_cast<size_t>(i)]) {
      engine::log::Error("Slide puzzle: needs three strips and three places");
      return;
    }
  }
  SetupSprites();
  // Checked on real positions, so a scene that already stands in a playable order keeps it; one
  // that is in order or has a strip off its place is reshuffled.
  if (!IsSolvableStart(CurrentOrder())) {
    engine::log::Warning("Slide puzzle: the strips do not stand in a start the child can solve; shuffled");
    PlaceStrips(ShuffledStart());
  }
  for (auto& c : _containers) c->SetActive(true);
  SetStripsDraggable(true);
}

void SlidePuzzleManager::SetupSprites() {
  // Without a picture the strips, shadow and final image keep the sprites the scene gave them.
  if (!_sprite) return;
  for (auto& strip : _draggables) {
    engine::Transform* t = strip ? strip->transform() : nullptr;
    if (!t || t->childCount() == 0) continue;
    if (auto* sr = t->GetChild(0)->GetComponent<engine::SpriteRenderer>()) sr->set_sprite(_sprite);
  }
  if (auto* shadow = _shadow.get()) shadow->set_sprite(_sprite);
  if (auto* final = _finalImage.get())
    if (auto* sr = final->GetComponent<engine::SpriteRenderer>()) sr->set_sprite(_sprite);
}

// Passing -1 as `skip` leaves no strip out. The strict comparison keeps the lower index on a tie,
// and -1 comes back when there is no strip to choose.
int SlidePuzzleManager::NearestStrip(const engine::Vector3& point, int skip) const {
  int best = -1;
  float bestDistance = 0;
  for (int i = 0; i < StripCount; ++i) {
    const auto& strip = _draggables[static_cast<size_t>(i)];
    if (i == skip || !strip) continue;
    const float d = DistanceXY(strip->transform()->position(), point);
    if (best < 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

int SlidePuzzleManager::GetNearestDraggable(int containerIndex) const {
  if (containerIndex < 0 || containerIndex >= StripCount) return -1;
  return NearestStrip(_positions[static_cast<size_t>(containerIndex)], -1);
}

// Reads the strip without a null test, so callers check the reference first. A strip midway
// between two places counts for the one with the lower index.
int SlidePuzzleManager::NearestPlace(int strip) const {
  const engine::Vector3 at = _draggables[static_cast<size_t>(strip)]->transform()->position();
  int best = 0;
  for (int p = 1; p < StripCount; ++p)
    if (DistanceXY(_positions[static_cast<size_t>(p)], at) < DistanceXY(_positions[static_cast<size_t>(best)], at))
      best = p;
  return best;
}

// Looks at the outer strips alone: with all three at rest on places of their own, strip 0 left of
// the middle and strip 2 right of it leave just the middle for strip 1. During a drag this could
// hold too early, so Settle asks after the move has ended.
bool SlidePuzzleManager::IsGameOver() const {
  const auto& left = _draggables[0];
  const auto& right = _draggables[StripCount - 1];
  if (!left || !right) return false;
  // The middle place stands at x = 0 unless scene data moved the places.
  const float middle = _positions[1].x;
  return left->transform()->position().x < middle && right->transform()->position().x > middle;
}

SlidePuzzleManager::Order SlidePuzzleManager::CurrentOrder() const {
  Order order;
  order.fill(-1);
  const float spacing = std::abs(_positions[1].x - _positions[0].x);
  // Nearer than a quarter of the spacing counts as standing on the place.
  const float near = spacing * spacing / 16.0f;
  for (int s = 0; s < StripCount; ++s) {
    if (!_draggables[static_cast<size_t>(s)]) continue;
    const int p = NearestPlace(s);
    if (DistanceXY(_draggables[static_cast<size_t>(s)]->transform()->position(), _positions[static_cast<size_t>(p)]) > near)
      continue;
    // A second strip on the same place turns the entry into StripCount, which is no strip's
    // number. Strips 0 and 1 both on place 0 with strip 2 on place 2 give {3, -1, 2}, and
    // IsSolvableStart refuses it.
    order[static_cast<size_t>(p)] = order[static_cast<size_t>(p)] < 0 ? s : StripCount;
  }
  return order;
}

// Sorting a copy shows whether each strip occurs exactly once: {1, 2, 0} sorts to {0, 1, 2} and
// passes, while a -1 or a 3 fails.
bool SlidePuzzleManager::IsSolvableStart(const Order& order) {
  Order sorted = order;
  std::sort(sorted.begin(), sorted.end());
  for (int i = 0; i < StripCount; ++i)
    if (sorted[static_cast<size_t>(i)] != i) return false;
  // Every arrangement of distinct strips is reachable by moves; the one in order has nothing left to do.
  return !std::is_sorted(order.begin(), order.end());
}

SlidePuzzleManager::Order SlidePuzzleManager::ShuffledStart() {
  // Three strips have six arrangements; these are the five that are not in order, so any pick
  // passes IsSolvableStart.
  static constexpr std::array<Order, 5> starts{{{0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}}};
  return starts[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(starts.size())))];
}

void SlidePuzzleManager::PlaceStrips(const Order& order) {
  // Tested before anything moves, because the entries are used as indices into _draggables below.
  // With {1, 2, 0}, strip 1 goes to the left place, 2 to the middle and 0 to the right.
  Order sorted = order;
  std::sort(sorted.begin(), sorted.end());
  for (int i = 0; i < StripCount; ++i) {
    if (sorted[static_cast<size_t>(i)] != i) {
      engine::log::Warning("Slide puzzle: a start order names every strip once; the strips stay where they are");
      return;
    }
  }
  for (int p = 0; p < StripCount; ++p)
    if (auto& strip = _draggables[static_cast<size_t>(order[static_cast<size_t>(p)])])
      strip->transform()->set_position(_positions[static_cast<size_t>(p)]);
}

void SlidePuzzleManager::SetStripsDraggable(bool on) {
  for (auto& strip : _draggables)
    if (strip)
      if (auto* d = strip->GetComponent<Draggable>()) d->isDraggable = on;
}

// Must come before Container_OnHandle, which relies on both indices set here. The start place is
// taken from the strip's position, so this has to run while the strip still stands there.
void SlidePuzzleManager::Draggable_OnPointerDown(int draggableIndex) {
  if (draggableIndex < 0 || draggableIndex >= StripCount || !_draggables[static_cast<size_t>(draggableIndex)]) return;
  _draggableIndex = draggableIndex;
  _startContainerIndex = NearestPlace(draggableIndex);
  // A strip cannot be dropped back where it came from.
  for (int p = 0; p < StripCount; ++p)
    if (auto& c = _containers[static_cast<size_t>(p)]) c->SetActive(p != _startContainerIndex);
}

void SlidePuzzleManager::Container_OnHandle(int containerIndex) {
  const int s = _startContainerIndex, e = containerIndex;
  // Drops are refused while strips still move and after the puzzle is solved, so a second drop
  // cannot start moves over the first.
  if (e < 0 || e >= StripCount || _moving || _solved) return;
  SetStripsDraggable(false);
  _endContainerIndex = e;
  engine::log::Info(std::to_string(e));
  engine::log::Info(std::to_string(s));
  _moving = true;
  const int dropped = _draggableIndex;
  if (e != s) {
    // Each place from the start up to the target takes the strip of its neighbour in direction
    // `d`. With {1, 2, 0} and strip 0 dragged from place 2 to place 0, `d` is -1: place 2 takes
    // strip 2, place 1 takes strip 1, and the result is {0, 1, 2}.
    const int d = e > s ? 1 : -1;
    // Chosen before anything moves; the dropped strip may hang right over a place and is never
    // one of those that make room.
    std::array<int, StripCount> shifted;
    shifted.fill(-1);
    for (int p = s; p != e; p += d) shifted[static_cast<size_t>(p)] = NearestStrip(_positions[static_cast<size_t>(p + d)], dropped);
    for (int p = s; p != e; p += d) {
      const int strip = shifted[static_cast<size_t>(p)];
      if (strip < 0) continue;
      engine::Transform* t = _draggables[static_cast<size_t>(strip)]->transform();
      Tweens::KillAll(t);
      engine::tween::Move(t, _positions[static_cast<size_t>(p)], MoveSeconds).SetEase(engine::Ease::Linear);
    }
  }
  // Runs for a drop on the start place as well, where no other strip moves and this one just
  // returns. It takes as long as the shifts, so all strips arrive together.
  engine::Transform* t = _draggables[static_cast<size_t>(dropped)]->transform();
  // The touch kit's own settling move would fight this one.
  Tweens::KillAll(t);
  // The reference is tested when the move ends, as the manager may be gone by then. `dropped` is a
  // copy because another touch-down could change _draggableIndex meanwhile.
  engine::Ref<SlidePuzzleManager> self(this);
  engine::tween::Move(t, _positions[static_cast<size_t>(e)], MoveSeconds)
      .SetEase(engine::Ease::Linear)
      .OnComplete([self, dropped] {
        if (self) self->Settle(dropped);
      });
}

void SlidePuzzleManager::Settle(int strip) {
  if (auto& g = _draggables[static_cast<size_t>(strip)])
    if (auto* group = g->GetComponent<SpriteRendererGroup>()) group->SetSortingLayer("Default");
  // Cleared before the event, so a listener sees Moving() false, and Solved() still false even
  // after the winning drop.
  _moving = false;
  onStripSettled.Invoke();
  if (!IsGameOver()) {
    SetStripsDraggable(true);
    return;
  }
  // From here Container_OnHandle refuses drops, and the strips stay undraggable because only the
  // unsolved branch switches them on again.
  _solved = true;
  if (auto* sparkle = _sparkleEffect.get()) sparkle->SetActive(true);
  if (engine::Transform* parent = _draggables[0]->transform()->parent())
    engine::tween::PunchScale(parent, {0.1f, 0.1f, 0.1f}, PunchSeconds, 1, 0.0f);
  // The whole picture comes on after 0.3333 s, halfway through the 0.6666 s punch; the delay of 1
  // s passed to EndGame is longer than both.
  Ext::Invoke(this, [this] {
    if (auto* final = _finalImage.get()) final->SetActive(true);
  }, FinalImageDelaySeconds);
  if (auto* miniGame = GetComponent<Scripts::MiniGame>()) miniGame->EndGame(EndDelaySeconds);
}

}  // namespace game::MavoBase::Core::GameTemplates::SlidePuzzle
