#pragma once
// The app-wide touch blocker: one full-screen panel that swallows every touch while active. It
// is a single flag, not a counter: any BlockTouch(false) lowers it, whoever raised it.
#include "engine/core/core.h"

namespace game {

namespace ZizuVazUdivaz {
// Shows or hides the full-screen blocker panel.
class TouchBlockHandler : public engine::Behaviour {
 public:
  // The full-screen panel (scene data).
  engine::Ref<engine::GameObject> _touchBlockPanel;
  void Start() override;
  void BlockTouch(bool block);
  bool IsTouchEnabled() const;
};
}  // namespace ZizuVazUdivaz

// The app-wide way in to the touch blocker.
class CanvasPanelsManager : public engine::PersistentSingleton<CanvasPanelsManager> {
 public:
  // The plugin's common canvas handler (scene data; the operations here do not use it).
  engine::Ref<engine::Object> _commonCanvasHandler;
  engine::Ref<ZizuVazUdivaz::TouchBlockHandler> _touchBlockHandler;

  static void BlockTouch(bool value);
  // True while the blocker panel is inactive.
  static bool IsTouchEnabled();
};

}  // namespace game
