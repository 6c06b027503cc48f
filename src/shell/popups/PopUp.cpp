/*
 * Takes a pop-up through showing and hiding. Show registers the back action, raises OnShowStart
 * and starts the slide, whose end raises OnShowComplete; Hide mirrors this. The handlers that
 * Start attaches to these events do the state changes, so Start has to run before the first Show.
 * They block touch while the panel slides and keep the static order counter and active count that
 * pop-ups share.
 */
#include "shell/popups/PopUp.h"

#include <stdexcept>

#include "minigame/MiniGameAudioHandler.h"
#include "shell/navigation/CanvasPanelsManager.h"
#include "services/core/PluginManager.h"
#include "shell/navigation/SystemBackNavigator.h"
#include "services/audio/AudioHandler.h"
#include "engine/kits/service_registry.h"
#include "engine/ui/ui_tween.h"

namespace game {

struct PopUpStatics {
  static void Reset() {
    PopUp::_currentSortingOrder = PopUp::POPUP_BASE_SORTING_ORDER;
    PopUp::_activePopupCount = 0;
  }
};

namespace {
const bool g_reset = engine::RegisterProgramLoad([] { PopUpStatics::Reset(); });

// Points the way the panel moves, one whole canvas far: SlideDown on a canvas 1080 high gives (0,
// -1080).
engine::Vector2 Displacement(PopUp::Transition t, engine::Vector2 size) {
  switch (t) {
    case PopUp::Transition::SlideUp: return {0, size.y};
    case PopUp::Transition::SlideDown: return {0, -size.y};
    case PopUp::Transition::SlideLeft: return {-size.x, 0};
    case PopUp::Transition::SlideRight: return {size.x, 0};
  }
  throw std::out_of_range("PopUp transition out of range");
}
}  // namespace

int PopUp::GetNextSortingOrder() { return ++_currentSortingOrder; }

void PopUp::Awake() {
  (void)g_reset;
  // Registered under its own type, so a SettingsPopUp is found as SettingsPopUp.
  engine::ServiceRegistry::Register(this);
  if (CanvasRectTransform) _canvas = CanvasRectTransform->gameObject()->GetComponent<engine::Canvas>();
}

void PopUp::Start() {
  if (CloseButton) CloseButton->onClick.AddListener(HideAction());
  // Hidden at once: fading the dimming out here would darken the first frames of the app with
  // every pop-up's blocker.
  if (TouchBlocker) {
    if (auto* image = TouchBlocker->gameObject()->GetComponent<engine::Image>()) image->color = engine::Color(0, 0, 0, 0);
    TouchBlocker->gameObject()->SetActive(false);
  }
  if (PanelRectTransform) PanelRectTransform->gameObject()->SetActive(false);
  OnShowStart.AddListener(engine::Action::Bind(this, &PopUp::HandleShowStart));
  OnShowComplete.AddListener(engine::Action::Bind(this, &PopUp::HandleShowComplete));
  OnHideStart.AddListener(engine::Action::Bind(this, &PopUp::HandleHideStart));
  OnHideComplete.AddListener(engine::Action::Bind(this, &PopUp::HandleHideComplete));
}

void PopUp::Show() {
  if (AudioHandler* audio = AudioHandler::Instance()) audio->StopSound();
  if (PluginManager* plugin = PluginManager::Instance()) plugin->PlaySound(CommonSound::ButtonClick);
  SystemBackNavigator::RegisterAnOverlayBackAction(HideAction());
  InvokeOnShowStart();
  AnimateIn();
}

void PopUp::HandleShowStart() {
  ++_activePopupCount;
  int order = GetNextSortingOrder();
  if (_canvas) _canvas->set_sortingOrder(order);
  if (PanelRectTransform) PanelRectTransform->gameObject()->SetActive(true);
  ShowTouchBlocker(true);
  CanvasPanelsManager::BlockTouch(true);
}

void PopUp::AnimateIn() {
  if (!PanelRectTransform || !CanvasRectTransform) return;
  // The panel rests at (0, 0) and comes in from one canvas away.
  PanelRectTransform->set_anchoredPosition(-Displacement(InTransition, CanvasRectTransform->rect().size()));
  // For SlideDown with a height of 1080 the panel has just been put at (0, 1080); Animate adds (0,
  // -1080) and it ends at rest.
  Animate(InTransition, EaseIn, [this] { InvokeOnShowComplete(); });
}

void PopUp::Animate(Transition transition, engine::Ease ease, std::function<void()> onComplete) {
  // Both rects are needed for a showing to finish: without them no tween starts and onComplete
  // does not run.
  if (!PanelRectTransform || !CanvasRectTransform) return;
  engine::Vector2 target =
      PanelRectTransform->anchoredPosition() + Displacement(transition, CanvasRectTransform->rect().size());
  engine::tween::AnchorPos(PanelRectTransform.get(), target, TransitionDuration)
      .SetEase(ease)
      .OnComplete(std::move(onComplete));
}

void PopUp::HandleShowComplete() {
  CanvasPanelsManager::BlockTouch(false);
  // Added once the slide in is over and removed in HandleHideStart, so repeated showings do not
  // pile up hide listeners.
  if (_addHideActionOnBackground && TouchBlocker) TouchBlocker->onClick.AddListener(HideAction());
}

void PopUp::Hide() {
  if (AudioHandler* audio = AudioHandler::Instance()) audio->StopSound();
  MavoBase::Core::Scripts::MiniGameAudioHandler::StopAll();
  if (PluginManager* plugin = PluginManager::Instance()) plugin->PlaySound(CommonSound::ButtonClick);
  // A newly built HideAction matches the one Show registered, because it is bound to the same
  // object and method.
  SystemBackNavigator::DeregisterBackAction(HideAction());
  InvokeOnHideStart();
  AnimateOut();
}

void PopUp::HandleHideStart() {
  // Clears other listeners on the blocker too, so one added elsewhere lasts only until the next
  // hide.
  if (TouchBlocker) TouchBlocker->onClick.RemoveAllListeners();
  CanvasPanelsManager::BlockTouch(true);
}

void PopUp::AnimateOut() {
  Animate(OutTransition, EaseOut, [this] { InvokeOnHideComplete(); });
}

void PopUp::HandleHideComplete() {
  CanvasPanelsManager::BlockTouch(false);
  if (PanelRectTransform) PanelRectTransform->gameObject()->SetActive(false);
  ShowTouchBlocker(false);
  // The order counter returns to 10000 only when no pop-up is left. With two open at 10001 and
  // 10002, closing the upper one makes the next 10003, so it cannot land below one still open.
  if (--_activePopupCount <= 0) PopUpStatics::Reset();
}

void PopUp::ShowTouchBlocker(bool show) {
  if (!TouchBlocker) return;
  engine::GameObject* blocker = TouchBlocker->gameObject();
  // Active in both directions, since a fade out has to be seen before the blocker is switched off
  // at its end.
  blocker->SetActive(true);
  auto* image = blocker->GetComponent<engine::Image>();
  if (!image) {
    blocker->SetActive(show);
    return;
  }
  image->color = engine::Color(0, 0, 0, show ? 0.0f : 0.75f);
  // The blocker may be destroyed during the fade, so the completion step holds a Ref and tests it.
  engine::Ref<engine::GameObject> ref(blocker);
  engine::tween::Color(image, engine::Color(0, 0, 0, show ? 0.75f : 0.0f), TransitionDuration).OnComplete([ref, show] {
    if (engine::GameObject* b = ref.get()) b->SetActive(show);
  });
}

}  // namespace game
