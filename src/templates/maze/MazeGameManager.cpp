/*
 * Sets up one maze from a list, pops it into view and reacts when its path is completed. Awake
 * places the maze, stores its scale and end position, and passes the generator's events on through
 * the manager's own, so listeners need only know the manager. Start then hides the maze, scales it
 * up and attaches the optional indicator. Completion leads either to the sparkle, sound and
 * EndGame, or to Walk, which moves an object over the tiles from MazeGenerator::GetCorrectTiles.
 */
#include "templates/maze/MazeGameManager.h"

#include <cmath>

#include "minigame/MiniGame.h"
#include "services/audio/AudioHandler.h"
#include "templates/maze/MazeGenerator.h"
#include "templates/maze/MazeTile.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/tween/tween.h"

namespace game::MavoBase::Core::GameTemplates::Maze {

namespace {

float Planar(engine::Vector3 a, engine::Vector3 b) { return std::hypot(b.x - a.x, b.y - a.y); }

// The lambda keeps `to` by reference, so the target event must live as long as the relay can fire.
// Here the targets are members of the manager that is also passed as owner.
template <class... A>
void Relay(engine::Event<A...>& from, engine::Event<A...>& to, const engine::Object* owner) {
  from.AddListener(owner, [&to](A... a) { to.Invoke(a...); });
}

}  // namespace

engine::GameObject* MazeGameManager::Place(const Placed& p) {
  if (p.object) return p.object.get();
  if (p.prefab) return engine::Instantiate(p.prefab, transform());
  return nullptr;
}

void MazeGameManager::Awake() {
  if (_mazeIndex < 0 || _mazeIndex >= static_cast<int>(_mazeObjects.size())) {
    engine::log::Error("Maze: no maze at index " + std::to_string(_mazeIndex));
    return;
  }
  engine::GameObject* maze = Place(_mazeObjects[static_cast<size_t>(_mazeIndex)]);
  if (!maze) {
    engine::log::Error("Maze: the chosen maze is empty");
    return;
  }
  _mazeTransform = maze->transform();
  // Taken before StartRoutine sets the scale to zero; OnGameInit needs it as the target of the
  // pop.
  _initialScale = maze->transform()->localScale();
  Place(_startObject);
  if (engine::GameObject* end = Place(_endObject)) _endObjectPosition = end->transform()->position();
  _mazeGenerator = maze->GetComponentInChildren<MazeGenerator>(true);
  MazeGenerator* g = _mazeGenerator.get();
  if (!g) {
    engine::log::Error("Maze: the maze has no MazeGenerator");
    return;
  }
  g->OnMazeComplete.AddListener(this, [this](MazeTile* tile) { OnGameComplete(tile); });
  Relay(g->OnPointerDown, OnPointerDown, this);
  Relay(g->OnPointerUp, OnPointerUp, this);
  Relay(g->OnMazeStart, OnMazeStart, this);
  Relay(g->OnMazeComplete, OnMazeComplete, this);
  Relay(g->OnCorrectTileEnter, OnCorrectTileEnter, this);
  Relay(g->OnIncorrectTileEnter, OnIncorrectTileEnter, this);
  Relay(g->OnTileChanged, OnTileChanged, this);
}

void MazeGameManager::Start() { StartCoroutine(StartRoutine()); }

engine::Routine MazeGameManager::StartRoutine() {
  if (auto* maze = _mazeTransform.get()) maze->set_localScale({0, 0, 0});
  co_await engine::WaitForSeconds(HiddenSeconds);
  OnGameInit();
  if (!_indicator) co_return;
  // Lets the pop finish, so the indicator starts following 0.33 + 0.5 = 0.83 seconds after the
  // start, when the tiles are at their final positions.
  co_await engine::WaitForSeconds(PopSeconds);
  OnTileChanged.AddListener(this, [this](MazeTile*, MazeTile* current) {
    if (auto* indicator = _indicator.get(); indicator && current) indicator->set_position(current->transform()->position());
  });
}

void MazeGameManager::OnGameInit() {
  if (auto* maze = _mazeTransform.get())
    engine::tween::Scale(maze, _initialScale, PopSeconds).SetEase(engine::Ease::OutBack);
}

void MazeGameManager::OnGameComplete(MazeTile*) {
  if (_moveObjectOnMaze) {
    // _walking is not reset, so a manager walks its object once at most. This branch returns
    // before the sparkle, sound and EndGame; Walk signals its finish through _onMovementEnd.
    if (!_walking) StartCoroutine(Walk());
    return;
  }
  if (auto* sparkle = _sparkleParticle.get()) sparkle->Play();
  if (_gameOverSound)
    if (auto* audio = AudioHandler::Instance()) audio->PlaySound(_gameOverSound.get());
  if (auto* miniGame = GetComponent<MavoBase::Core::Scripts::MiniGame>()) miniGame->EndGame();
}

// The x part decides first: (0, 1) gives 90, (0, -1) gives -90, (1, 0) gives 0 and (-1, 0) gives
// 180.
float MazeGameManager::FacingAngle(engine::Vector3 d) {
  float r = d.x;
  if (-0.5f < r && r < 0.5f) return d.y > 0.5f ? 90.0f : -90.0f;
  return r > 0.5f ? 0.0f : 180.0f;
}

void MazeGameManager::Face(engine::Vector3 from, engine::Vector3 to) {
  engine::Transform* w = _walker.get();
  if (!w) return;
  engine::Vector3 d{to.x - from.x, to.y - from.y, to.z - from.z};
  float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  // Two points in the same place give no direction, and dividing by their distance would spoil the
  // values.
  if (length > 0.00001f) d = d / length;
  engine::Vector3 e = w->eulerAngles();
  w->set_eulerAngles({e.x, e.y, FacingAngle(d)});
}

engine::Routine MazeGameManager::Walk() {
  _walking = true;
  _onMovementStart.Invoke();
  engine::GameObject* walker = _objectToMoveTemplate.object ? _objectToMoveTemplate.object.get()
                               : _objectToMoveTemplate.prefab ? engine::Instantiate(_objectToMoveTemplate.prefab, transform())
                                                              : nullptr;
  std::vector<MazeTile*> path = _mazeGenerator ? _mazeGenerator->GetCorrectTiles() : std::vector<MazeTile*>{};
  // Two points are the minimum because the leg time below is measured between the first two. This
  // exit raises _onMovementEnd as well, so the start event already sent gets its counterpart.
  if (!walker || path.size() < 2) {
    engine::log::Error("Maze: nothing to walk, or no path to walk along");
    _onMovementEnd.Invoke();
    co_return;
  }
  _walker = walker->transform();
  // A zero or negative speed becomes 1, since the durations below divide by it.
  const float speed = _moveSpeed > 0 ? _moveSpeed : 1.0f;
  std::vector<engine::Vector3> points;
  for (MazeTile* t : path) points.push_back(t->transform()->position());
  float first = Planar(_walker->position(), points[0]) / speed;
  engine::tween::Move(_walker.get(), points[0], first).SetEase(engine::Ease::Linear).SetDelay(_moveStartDelay);
  // The wait covers the delay and the move: 3 units at speed 1.5 with a delay of 0.5 take 2.5
  // seconds.
  co_await engine::WaitForSeconds(first + _moveStartDelay);
  // One duration serves all legs, so the pace is even only if the path's tiles are equally spaced.
  const float leg = Planar(points[0], points[1]) / speed;
  for (size_t i = 1; i < points.size(); ++i) {
    // The walker may be destroyed during a wait, so it is tested again before each leg.
    if (!_walker) co_return;
    if (_rotateObject) Face(points[i - 1], points[i]);
    engine::tween::Move(_walker.get(), points[i], leg).SetEase(engine::Ease::Linear);
    co_await engine::WaitForSeconds(leg);
  }
  // The last turn points the walker from the final tile towards the end object's position stored
  // in Awake.
  if (_rotateObject && _walker) Face(_walker->position(), _endObjectPosition);
  _onMovementEnd.Invoke();
}

}  // namespace game::MavoBase::Core::GameTemplates::Maze
