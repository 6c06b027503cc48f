#pragma once
// The plugin's common canvas: lives across scenes and slides panels in and out over a dimmed
// background that a tap can close.
#include <array>
#include <functional>

#include "engine/core/core.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace game::ZizuVazUdivaz {

enum class PanelVisibility { Show = 0, Hide = 1 };

class CommonCanvasHandler : public engine::Behaviour {
 public:
  // Where a panel comes from and goes to, and the background's colour once it has.
  struct VisibilityState {
    engine::Color PanelColor;
    engine::Vector3 StartPos;
    engine::Vector3 EndPos;
  };

  engine::Ref<engine::Canvas> commonCanvas;
  // Covers the canvas: an image and a button.
  engine::Ref<engine::GameObject> backgroundPanel;
  static constexpr float AnimDuration = 0.5f;
  engine::Ref<engine::Button> _magicButton;
  std::array<VisibilityState, 2> _visibilityStates{{
      {engine::Color(0, 0, 0, 0.75f), {0, 1500, 0}, {0, 0, 0}},
      {engine::Color(0, 0, 0, 0), {0, 0, 0}, {0, -1500, 0}},
  }};

  engine::Canvas* CommonCanvas() const { return commonCanvas.get(); }
  // Off screen below, over a clear background.
  void InitPanel(engine::RectTransform* targetPanel);
  // Slides the panel in (Show: a tap on the dimmed background then runs `action`) or out.
  void SetVisibility(PanelVisibility visibility, engine::RectTransform* targetPanel, std::function<void()> action);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::ListenerToken sceneLoaded_;
};

}  // namespace game::ZizuVazUdivaz
