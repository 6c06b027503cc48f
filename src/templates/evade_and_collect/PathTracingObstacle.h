#pragma once
// Something the character must go round: scene data calls InvokeHit when they touch.
#include "engine/core/core.h"

namespace game::MavoBase::GameTemplates::EvadeAndCollectPathTracingGame::Scripts {

class PathTracingObstacle : public engine::Behaviour {
 public:
  engine::Event<> HitAction;
  void InvokeHit() { HitAction.Invoke(); }
};

}  // namespace game::MavoBase::GameTemplates::EvadeAndCollectPathTracingGame::Scripts
