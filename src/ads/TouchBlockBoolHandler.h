#pragma once
// A transparent touch target over the banner ad: finger-steered games ignore a touch while it
// is down here.
#include "engine/core/core.h"
#include "engine/input/event_system.h"

namespace game::AdsAreaBlocker {

class TouchBlockBoolHandler : public engine::Behaviour,
                              public engine::IPointerDownHandler,
                              public engine::IPointerUpHandler {
 public:
  static TouchBlockBoolHandler* Instance() { return instance_.get(); }
  bool isOnTouchBlock = false;

  // A transparent strip over the top banner of the 1280x720 layout, in a canvas of its own
  // drawn at `sortingOrder`.
  static TouchBlockBoolHandler* BuildOverBanner(engine::Transform* parent = nullptr, int sortingOrder = 29999);

  void Awake() override { instance_ = this; }
  void OnPointerDown(engine::PointerEventData&) override { isOnTouchBlock = true; }
  // The release goes to the object the press started on, wherever the finger is by then.
  void OnPointerUp(engine::PointerEventData&) override { isOnTouchBlock = false; }

 private:
  static inline engine::Ref<TouchBlockBoolHandler> instance_;
};

}  // namespace game::AdsAreaBlocker
