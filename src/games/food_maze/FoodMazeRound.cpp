/*
 * Turns the maze manager's events into sounds, a shake of the chef and the end of the round. Awake
 * hooks everything up, so the refs must be filled before the round wakes. The idle hand calls back
 * into NextHint, which reads the generator's current state each time and stores nothing.
 */
#include "games/food_maze/FoodMazeRound.h"

#include <algorithm>

#include "templates/helpers/FeedbackSounds.h"
#include "templates/maze/MazeTile.h"
#include "engine/tween/tween.h"

namespace game::FoodMaze {

using MavoBase::Core::GameTemplates::Maze::MazeTile;
namespace Sounds = MavoBase::GameTemplates::UtilityScripts::FeedbackSounds;
using Gesture = Common::Scripts::IdleHint::Gesture;

void FoodMazeRound::Awake() {
  auto* m = manager.get();
  if (!m) return;
  m->OnPointerDown.AddListener(this, [this](MazeTile* tile) {
    // A press counts as wrong only while the maze is unfinished; with no generator it is ignored.
    if (generator && !generator->Completed() && !generator->CanPress(tile)) Wrong();
  });
  m->OnCorrectTileEnter.AddListener(this, [](MazeTile*) { Sounds::Pick(); });
  m->OnIncorrectTileEnter.AddListener(this, [this](MazeTile*) { Wrong(); });
  m->OnMazeComplete.AddListener(this, [](MazeTile*) { Sounds::Right(); });
  m->_onMovementEnd.AddListener(this, [this] {
    if (auto* s = sparkle.get()) s->Play();
    Sounds::Right();
    if (auto* miniGame = GetComponent<MavoBase::Core::Scripts::MiniGame>()) miniGame->EndGame(EndDelaySeconds);
  });
  if (auto* h = hint.get()) h->gesture = [this] { return NextHint(); };
}

void FoodMazeRound::Wrong() {
  Sounds::Wrong();
  // A shake still running is left to finish, so quick mistakes don't pile rotations on one
  // another.
  if (auto* c = chef.get(); c && engine::tween::CountByTarget(c) == 0)
    engine::tween::PunchRotation(c, {0, 0, 14}, 0.45f, 6, 1.0f);
}

std::optional<Gesture> FoodMazeRound::NextHint() const {
  auto* g = generator.get();
  if (!g || g->Completed()) return std::nullopt;
  std::vector<MazeTile*> path = g->GetCorrectTiles();
  if (path.size() < 2) return std::nullopt;
  MazeTile* head = g->Head();
  // Before anything is drawn there is no enabled head, so the hint starts at the path's first
  // tile.
  if (!head || !head->IsTileEnabled()) head = path.front();
  auto at = std::find(path.begin(), path.end(), head);
  if (at == path.end()) {
    // Off the way: back along the path drawn so far.
    for (auto& inlet : head->GetInlets())
      if (inlet && inlet->IsTileEnabled()) {
        return Gesture{head->transform()->position(), inlet->transform()->position()};
      }
    return std::nullopt;
  }
  size_t i = static_cast<size_t>(at - path.begin());
  // The index is clamped to the last tile: on a path of 6 with the head at 5, min(6, 5) gives 5
  // and both ends of the drag are the same point.
  MazeTile* next = path[std::min(i + 1, path.size() - 1)];
  return Gesture{head->transform()->position(), next->transform()->position()};
}

}  // namespace game::FoodMaze
