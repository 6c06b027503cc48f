#pragma once
// The one character of the evade-and-collect game: it stays in the scene and follows each path
// handed to it from where it stands; at the end the path's line goes and the character waits
// for the next one.
#include <vector>

#include "templates/path_tracing/PathFollower.h"

namespace game::MavoBase::GameTemplates::EvadeAndCollectPathTracingGame::Scripts {

class EvadeAndCollectTracingCharacterController : public PathTracingGame::Scripts::PathFollower {
 public:
  engine::Event<> onStartMoving;
  // Every frame of a run.
  engine::Event<> onMoving;
  engine::Event<> onReachingEnd;
  engine::Event<> onCorrectPickup;
  engine::Event<> onInCorrectPickup;

  void Start() override;
  // Starts a run on `points` at the scale taken at start; a run under way gives way to it and
  // its line goes.
  void Initialize(const std::vector<engine::Vector3>& points, engine::LineRenderer* lineRenderer);
  void Update() override;
  // Ends the run at once: its line goes, no end event.
  void StopTheCharacter();
  bool running() const { return isInitialized && !isEndReached; }

 private:
  void RemoveLine();
  bool _started = false;
};

}  // namespace game::MavoBase::GameTemplates::EvadeAndCollectPathTracingGame::Scripts
