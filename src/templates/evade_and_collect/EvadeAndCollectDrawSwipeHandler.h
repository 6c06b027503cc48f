#pragma once
// Strokes that start at the character: pointer events on this object (its collider takes the
// screen; the character and what lies about sit below it). A press within reach of the
// character's collider starts a stroke; points come with the drag; on release a stroke of three
// points or more is handed on through PointerUpAction.
#include <vector>

#include "templates/path_tracing/SwipeStroke.h"
#include "engine/input/event_system.h"

namespace game::MavoBase::GameTemplates::EvadeAndCollectPathTracingGame::Scripts {

class EvadeAndCollectDrawSwipeHandler : public PathTracingGame::Scripts::SwipeStroke,
                                        public engine::IPointerDownHandler,
                                        public engine::IDragHandler,
                                        public engine::IPointerUpHandler {
 public:
  // How near the character's collider a stroke must start.
  static constexpr float START_RADIUS = 1.0f;

  bool _isValidStartPoint = false;
  engine::Event<std::vector<engine::Vector3>, engine::LineRenderer*> PointerUpAction;
  engine::Ref<engine::Camera> _camera;

  void Start() override;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  // Whether a press at `world` is within reach of the character; starts the stroke when it is.
  bool CheckAndStartDrawing(engine::Vector3 world);

 private:
  engine::Vector3 World(const engine::PointerEventData& e) const;
};

}  // namespace game::MavoBase::GameTemplates::EvadeAndCollectPathTracingGame::Scripts
