/*
 * Moves panels of the shared canvas between an on-screen and an off-screen position while fading
 * the background behind them. The two entries of _visibilityStates, indexed by PanelVisibility,
 * supply start, end and colour for each direction, so the enum values and the array order must
 * agree. A panel is first parked with InitPanel; after that SetVisibility decides from its
 * anchored position whether there is anything to do. Touches are blocked for the length of a move
 * and released when it completes.
 */
#include "shell/plugin_canvas/CommonCanvasHandler.h"

#include <cmath>

#include "shell/navigation/CanvasPanelsManager.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_tween.h"

namespace game::ZizuVazUdivaz {

void CommonCanvasHandler::Start() {
  if (backgroundPanel) {
    _magicButton = backgroundPanel->GetComponent<engine::Button>();
    backgroundPanel->SetActive(false);
  }
  // The panels manager holds the common canvas for the run (the first one that starts).
  if (auto* panels = CanvasPanelsManager::InstanceIfExists(); panels && !panels->_commonCanvasHandler)
    panels->_commonCanvasHandler = this;
  // The canvas outlives its scene, so the camera it refers to is replaced by the new scene's main
  // camera after each load.
  sceneLoaded_ = engine::SceneManager::sceneLoaded().Add(this, [this](engine::Scene*, engine::LoadSceneMode) {
    if (commonCanvas) commonCanvas->worldCamera = engine::Camera::main();
  });
}

// The listener captures this, so it must be removed before the object goes.
void CommonCanvasHandler::OnDestroy() { engine::SceneManager::sceneLoaded().Remove(sceneLoaded_); }

void CommonCanvasHandler::InitPanel(engine::RectTransform* targetPanel) {
  if (!targetPanel) return;
  // Uses the end of the Hide move, (0, -1500), so a later Hide request counts as already done and
  // a Show request does not.
  const VisibilityState& hide = _visibilityStates[static_cast<int>(PanelVisibility::Hide)];
  if (auto* image = targetPanel->gameObject()->GetComponent<engine::Image>()) image->color = hide.PanelColor;
  targetPanel->set_anchoredPosition({hide.EndPos.x, hide.EndPos.y});
}

void CommonCanvasHandler::SetVisibility(PanelVisibility visibility, engine::RectTransform* targetPanel,
                                        std::function<void()> action) {
  if (!targetPanel) return;
  // Show runs from y 1500 down to 0 and Hide from 0 to -1500: a panel enters from above and leaves
  // below.
  const VisibilityState& state = _visibilityStates[static_cast<int>(visibility)];
  // Already there: a repeated request does not restart the move. (Anchored against anchored:
  // the panel's world position is in canvas pixels and never matches.)
  if (std::fabs(targetPanel->anchoredPosition().y - state.EndPos.y) < 0.1f) return;
  bool show = visibility == PanelVisibility::Show;
  engine::Button* button = _magicButton.get();
  if (button) {
    button->set_interactable(false);
    // Listeners from the previous panel are dropped in both directions, so one tap never runs an
    // older action as well.
    button->onClick.RemoveAllListeners();
    if (show && action) button->onClick.AddListener(std::move(action));
  }
  CanvasPanelsManager::BlockTouch(true);
  targetPanel->gameObject()->SetActive(true);
  if (backgroundPanel) backgroundPanel->SetActive(true);
  targetPanel->set_anchoredPosition({state.StartPos.x, state.StartPos.y});

  float duration = show ? AnimDuration : 0.45f;
  engine::Image* background = backgroundPanel ? backgroundPanel->GetComponent<engine::Image>() : nullptr;
  if (background) {
    // Ends a fade still running from an earlier call, so that two tweens do not drive the same
    // colour.
    engine::tween::Kill(background);
    engine::tween::Color(background, state.PanelColor, duration);
  }
  // The tween may finish after these objects are destroyed, so the callback holds Refs and tests
  // each one instead of using raw pointers.
  engine::Ref<CommonCanvasHandler> self(this);
  engine::Ref<engine::GameObject> panel(targetPanel->gameObject());
  engine::Ref<engine::Button> magic(button);
  engine::tween::Kill(targetPanel);
  engine::tween::AnchorPos(targetPanel, {state.EndPos.x, state.EndPos.y}, duration)
      .SetEase(show ? engine::Ease::OutBack : engine::Ease::InBack)
      .OnComplete([self, panel, magic, show] {
        // The background and panel are switched off only after sliding out, or the move would not
        // be seen. After a Show, the background button becomes tappable only now, with the panel
        // in place.
        if (!show) {
          if (self && self->backgroundPanel) self->backgroundPanel->SetActive(false);
          if (panel) panel->SetActive(false);
        }
        if (magic) magic->set_interactable(show);
        CanvasPanelsManager::BlockTouch(false);
      });
}

}  // namespace game::ZizuVazUdivaz
