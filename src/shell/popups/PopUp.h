#pragma once
// The base of every pop-up: its own canvas with a dimming touch blocker and a panel that slides
// in and out, stacked above earlier pop-ups; the close button, a tap on the dimmed background
// and the back key hide it.
#include "engine/core/core.h"
#include "engine/tween/ease.h"
#include "engine/ui/ui.h"

namespace game {

class PopUp : public engine::Behaviour {
 public:
  enum class Transition { SlideUp = 0, SlideDown = 1, SlideLeft = 2, SlideRight = 3 };
  static constexpr int POPUP_BASE_SORTING_ORDER = 10000;

  bool _addHideActionOnBackground = true;
  engine::Ref<engine::RectTransform> CanvasRectTransform;
  engine::Ref<engine::RectTransform> PanelRectTransform;
  engine::Ref<engine::Button> TouchBlocker;
  engine::Ref<engine::Button> CloseButton;
  Transition InTransition = Transition::SlideDown;
  engine::Ease EaseIn = engine::Ease::OutBack;
  Transition OutTransition = Transition::SlideDown;
  engine::Ease EaseOut = engine::Ease::InBack;
  float TransitionDuration = 0.5f;
  engine::Event<> OnShowStart, OnShowComplete, OnHideStart, OnHideComplete;

  virtual void Show();
  virtual void Hide();
  virtual void AnimateIn();
  virtual void AnimateOut();
  virtual void ShowTouchBlocker(bool show);

  static int GetNextSortingOrder();
  static int currentSortingOrder() { return _currentSortingOrder; }
  static int activePopupCount() { return _activePopupCount; }
  engine::Canvas* canvas() const { return _canvas.get(); }
  // True between the end of the slide in and the start of hiding.
  bool panelActive() const { return PanelRectTransform && PanelRectTransform->gameObject()->activeSelf(); }

  void Animate(Transition transition, engine::Ease ease, std::function<void()> onComplete);
  void InvokeOnShowStart() { OnShowStart.Invoke(); }
  void InvokeOnShowComplete() { OnShowComplete.Invoke(); }
  void InvokeOnHideStart() { OnHideStart.Invoke(); }
  void InvokeOnHideComplete() { OnHideComplete.Invoke(); }

 protected:
  void Awake() override;
  void Start() override;
  // Hide as an action with identity, for the back stack and the buttons.
  engine::Action HideAction() { return engine::Action::Bind(this, &PopUp::HideVirtual); }

  engine::Ref<engine::Canvas> _canvas;

 private:
  void HideVirtual() { Hide(); }
  void HandleShowStart();
  void HandleShowComplete();
  void HandleHideStart();
  void HandleHideComplete();

  static inline int _currentSortingOrder = POPUP_BASE_SORTING_ORDER;
  static inline int _activePopupCount = 0;
  friend struct PopUpStatics;
};

}  // namespace game
