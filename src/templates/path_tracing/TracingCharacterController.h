#pragma once
// The character a stroke spawns: it starts on the stroke's first point, follows the path at its
// speed with the line filling behind it and, at the end, raises onReachingEnd and goes away with
// its line RemoveDelay seconds later.
#include <vector>

#include "templates/path_tracing/PathFollower.h"

namespace game::MavoBase::GameTemplates::PathTracingGame::Scripts {

class PathTracingGameHandler;

class TracingCharacterController : public PathFollower {
 public:
  static constexpr float RemoveDelay = 1.5f;

  engine::Ref<PathTracingGameHandler> _pathTracingGameHandler;
  engine::Event<> onReachingEnd;

  void Initialize(const std::vector<engine::Vector3>& points, engine::LineRenderer* lineRenderer);
  void Update() override;
  // Scene data (an animation's end): the handler's end particle at the character.
  void OnEndAnimation();

 private:
  engine::Routine RemoveLater();
};

}  // namespace game::MavoBase::GameTemplates::PathTracingGame::Scripts
