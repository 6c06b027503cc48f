#pragma once
// Keeps a UI panel inside the screen's safe area (clear of notches and rounded corners), on
// both axes or on one; re-anchors only when the safe area changed.
#include "engine/core/core.h"
#include "engine/ui/rect_transform.h"

namespace game::Orbly::GameUtils {

class ExtendedSafeArea : public engine::Behaviour {
 public:
  enum class SafeAreaType { FullScreen = 0, Width = 1, Height = 2 };

  SafeAreaType safeAreaType = SafeAreaType::FullScreen;
  engine::Ref<engine::RectTransform> _panel;
  engine::Rect _lastSafeArea{0, 0, 0, 0};

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Refresh();
  void ApplySafeArea(engine::Rect r);
};

}  // namespace game::Orbly::GameUtils
