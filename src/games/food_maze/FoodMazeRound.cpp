#include "games/food_maze/FoodMazeRound.h"

#include <algorithm>

#include "templates/helpers/FeedbackSounds.h"
#include "templates/maze/MazeTile.h"
#include "engine/tween/tween.h"

namespace game::FoodMaze {

using MavoBase::Core::GameTemplates::Maze::MazeTile;
namespace Sounds = MavoBase::GameTemplates::UtilityScripts::FeedbackSounds;
using Hint = MavoBase::GameTemplates::UtilityScripts::IdleHint::Hint;

void FoodMazeRound::Awake() {
  auto* m = manager.get();
  if (!m) return;
  m->OnPointerDown.AddListener(this, [this](MazeTile* tile) {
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
  if (auto* h = hint.get()) h->nextHint = [this](Hint& out) { return NextHint(out); };
}

void FoodMazeRound::Wrong() {
  Sounds::Wrong();
  if (auto* c = chef.get(); c && engine::tween::CountByTarget(c) == 0)
    engine::tween::PunchRotation(c, {0, 0, 14}, 0.45f, 6, 1.0f);
}

bool FoodMazeRound::NextHint(Hint& out) const {
  auto* g = generator.get();
  if (!g || g->Completed()) return false;
  std::vector<MazeTile*> path = g->GetCorrectTiles();
  if (path.size() < 2) return false;
  MazeTile* head = g->Head();
  if (!head || !head->IsTileEnabled()) head = path.front();
  out.drag = true;
  auto at = std::find(path.begin(), path.end(), head);
  if (at == path.end()) {
    // Off the way: back along the path drawn so far.
    for (auto& inlet : head->GetInlets())
      if (inlet && inlet->IsTileEnabled()) {
        out.from = head->transform()->position();
        out.to = inlet->transform()->position();
        return true;
      }
    return false;
  }
  size_t i = static_cast<size_t>(at - path.begin());
  MazeTile* next = path[std::min(i + 1, path.size() - 1)];
  out.from = head->transform()->position();
  out.to = next->transform()->position();
  return true;
}

}  // namespace game::FoodMaze
