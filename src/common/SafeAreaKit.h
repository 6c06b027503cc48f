#pragma once
// Safe-area fitters of the UI: anchor a panel to the safe area's height or width, or grow it
// by the inset on one side. Each touches its rectangle only when the safe area changed.
#include "engine/core/core.h"
#include "engine/ui/rect_transform.h"

namespace game {

// Anchors its panel to the safe area along one axis; reports the bottom inset every frame.
class SafeAxisArea : public engine::Behaviour {
 public:
  engine::Ref<engine::RectTransform> _panel;
  engine::Rect _lastSafeArea{0, 0, 0, 0};
  float _bottomMargin = 0.0f;
  engine::Event<float> OnBottomMarginChanged;

  void Refresh();
  void ApplySafeArea(engine::Rect r);
  static engine::Rect GetSafeArea();

 protected:
  SafeAxisArea(bool vertical, bool logs) : vertical_(vertical), logs_(logs) {}
  void Awake() override;
  void Update() override { Refresh(); }

 private:
  bool vertical_, logs_;
};

// The vertical one, which logs each new safe area.
class SafeHeightArea : public SafeAxisArea {
 public:
  SafeHeightArea() : SafeAxisArea(true, true) {}
};

// The horizontal one, silent.
class SafeWidthArea : public SafeAxisArea {
 public:
  SafeWidthArea() : SafeAxisArea(false, false) {}
};

// Grows its panel by the safe-area inset on one side (a bar that runs under a notch).
class DirectionalSafeArea : public engine::Behaviour {
 public:
  enum class Type { Top = 0, Bottom = 1, Left = 2, Right = 3 };

  Type type = Type::Top;
  engine::Ref<engine::RectTransform> _panel;
  float _offset = 1.0f;
  engine::Rect _lastSafeArea{0, 0, 0, 0};
  engine::Vector2 _orginalPanelSize{0.0f};

  void Refresh();
  void ApplySafeArea(engine::Rect r);
  static engine::Rect GetSafeArea();

 protected:
  void Awake() override;
  void Update() override { Refresh(); }
};

}  // namespace game
