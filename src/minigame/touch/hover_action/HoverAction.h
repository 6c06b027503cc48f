#pragma once
// An add-on of a hovering draggable that turns it into a tool. The draggable calls it at the
// press, for the first container that accepts its hover during a drag, and at the release.
#include "engine/core/core.h"

namespace game::MavoBase::GameUtils::Scripts {
class Draggable;
}
namespace game::MavoBase::GameUtils::Scripts::Basic {
class Container;
}

namespace game::MavoBase::GameUtils::Scripts::Basic::HoverAction {

class HoverAction : public engine::Behaviour {
 public:
  virtual void OnPointerDown(Draggable* draggable) = 0;
  virtual void OnDrag(Draggable* draggable, Container* container) = 0;
  // `container` took the drop, or is null.
  virtual void OnPointerUp(Draggable* draggable, Container* container) = 0;
};

}  // namespace game::MavoBase::GameUtils::Scripts::Basic::HoverAction
