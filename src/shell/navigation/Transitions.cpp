/*
 * Builds the switcher's overlay canvas and its two transitions in code: objects, clips and state
 * machine. Both transitions share one controller layout and differ only in whether the clips slide
 * the panel or fade the group. The clips find their targets by child name and property name, so
 * the animatable properties are registered before any clip is made, and the "Panel" child must
 * keep its name. The finished overlays start inactive and go into the switcher's dictionary by
 * type.
 */
#include "shell/navigation/Transitions.h"

#include "shell/navigation/SceneTransitionEventHandler.h"
#include "shell/navigation/ScenesSwitcher.h"
#include "engine/anim/anim.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_art.h"

namespace game {

using namespace engine;
using Type = game::ScenesSwitcher::LoadingTransitionType;

void RegisterUiAnimationProperties() {
  static bool done = false;
  // Later calls do nothing, so each property is registered once however many callers there are.
  if (done) return;
  done = true;
  AnimatableProperties::RegisterFloat<CanvasGroup>("alpha", &CanvasGroup::alpha);
  AnimatableProperties::RegisterVector<RectTransform, 2>(
      "anchoredPosition",
      [](RectTransform& r) {
        Vector2 p = r.anchoredPosition();
        return std::array<float, 2>{p.x, p.y};
      },
      [](RectTransform& r, const std::array<float, 2>& v) { r.set_anchoredPosition({v[0], v[1]}); });
}

namespace {
constexpr float kCover = 0.45f;  // seconds to cover or uncover
constexpr float kHold = 0.3f;    // the covered pose, looped while the scene loads

// Idle -(Show)-> Show -> Load (covered) -(Hide)-> Hide. `slide` moves the panel across the
// screen; otherwise it fades.
std::shared_ptr<AnimatorController> MakeController(bool slide) {
  // Positions run from -1 (off to the left) through 0 (covering) to 1 (off to the right). Sliding
  // multiplies them by 1400, more than the 1280 reference width; fading uses 1 - |position| as
  // alpha. So "Show", from -1 to 0, moves x from -1400 to 0 or raises alpha from 0 to 1.
  auto clip = [&](const char* name, float from, float to, float seconds) {
    auto c = std::make_shared<AnimationClip>(name);
    if (slide) {
      c->SetCurve<RectTransform>("Panel", "anchoredPosition.x", AnimationCurve::EaseInOut(0, from * 1400, seconds, to * 1400));
      // The group is built with alpha 0, so a sliding panel needs this constant 1 to be seen at
      // all.
      c->SetCurve<CanvasGroup>("", "alpha", AnimationCurve::Constant(0, seconds, 1));
    } else {
      c->SetCurve<CanvasGroup>("", "alpha", AnimationCurve::EaseInOut(0, 1 - std::abs(from), seconds, 1 - std::abs(to)));
    }
    c->set_length(seconds);
    return c;
  };
  auto show = clip("Show", -1, 0, kCover);
  // These event names are the ones SceneTransitionEventHandler registers; the second fires at the
  // clip's end, when the panel covers the screen.
  show->AddEvent({0.0f, "OnLoadingAnimationStart"});
  show->AddEvent({kCover, "OnLoadingAnimationComplete"});
  auto hold = clip("Load", 0, 0, kHold);
  hold->wrapMode = WrapMode::Loop;
  auto hide = clip("Hide", 0, 1, kCover);
  // Both resting poses are invisible: the slide waits at x = -1400, the fade at alpha 1 - |1| = 0.
  auto idle = clip("Idle", slide ? -1 : 1, slide ? -1 : 1, 0.1f);

  auto ctl = std::make_shared<AnimatorController>("Transition");
  ctl->AddParameter("Show", AnimatorControllerParameterType::Trigger);
  ctl->AddParameter("Hide", AnimatorControllerParameterType::Trigger);
  auto& sIdle = ctl->AddState("Idle", idle);
  auto& sShow = ctl->AddState("Show", show);
  auto& sLoad = ctl->AddState("Load", hold);
  auto& sHide = ctl->AddState("Hide", hide);
  sIdle.AddTransition(sShow).AddCondition(AnimatorConditionMode::If, 0, "Show");
  // No trigger is needed here: "Show" plays to its end and passes into "Load", where the loop
  // holds the cover until "Hide" is triggered.
  sShow.AddTransition(sLoad).SetExitTime(1.0f);
  // Nothing leads out of "Hide"; the switcher ends it by switching the overlay off.
  sLoad.AddTransition(sHide).AddCondition(AnimatorConditionMode::If, 0, "Hide");
  return ctl;
}

GameObject* BuildTransition(Transform* parent, const char* name, bool slide, Color colour) {
  RectTransform* root = RectTransform::Create(name, parent);
  root->set_anchorMin({0, 0});
  root->set_anchorMax({1, 1});
  root->set_sizeDelta({0, 0});
  auto* group = root->gameObject()->AddComponent<CanvasGroup>();
  // Invisible until a clip drives the alpha, so the overlay does not flash up when it is
  // activated.
  group->alpha = 0;
  RectTransform* panel = RectTransform::Create("Panel", root->transform());
  // Anchors at opposite corners with a zero size difference stretch the panel over its whole
  // parent.
  panel->set_anchorMin({0, 0});
  panel->set_anchorMax({1, 1});
  panel->set_sizeDelta({0, 0});
  auto* image = panel->gameObject()->AddComponent<Image>();
  image->color = colour;
  // Our chef in the middle, and a big, friendly "wait a moment" under it.
  RectTransform* chef = RectTransform::Create("Chef", panel->transform());
  chef->set_anchorMin({0.5f, 0.5f});
  chef->set_anchorMax({0.5f, 0.5f});
  chef->set_sizeDelta({300, 300});
  chef->set_anchoredPosition({0, 50});
  auto* chefImage = chef->gameObject()->AddComponent<Image>();
  SetArt(chefImage, "character.chef");
  chefImage->raycastTarget = false;
  RectTransform* dots = RectTransform::Create("Dots", panel->transform());
  dots->set_anchorMin({0.5f, 0.5f});
  dots->set_anchorMax({0.5f, 0.5f});
  dots->set_sizeDelta({600, 260});
  dots->set_anchoredPosition({0, -190});
  auto* text = dots->gameObject()->AddComponent<Text>();
  text->text = "\u2022 \u2022 \u2022";
  text->fontSize = 120;
  text->alignment = TextAnchor::MiddleCenter;
  text->color = Color(1, 1, 1, 0.9f);
  text->raycastTarget = false;
  // None of the overlay's graphics take touches; blocking is left to CanvasPanelsManager, which
  // the switcher calls.
  image->raycastTarget = false;

  auto* animator = root->gameObject()->AddComponent<Animator>();
  animator->set_runtimeAnimatorController(MakeController(slide));
  // Placed on the animator's own object, so that the events of the "Show" clip can reach it.
  root->gameObject()->AddComponent<game::ZizuVazUdivaz::SceneTransitionEventHandler>();
  // Must start inactive: ShowTransition takes an active overlay for one already on screen.
  root->gameObject()->SetActive(false);
  return root->gameObject();
}
}  // namespace

GameObject* BuildScenesSwitcher() {
  RegisterUiAnimationProperties();
  auto* go = GameObject::Create("ScenesSwitcher");
  auto* canvas = go->AddComponent<Canvas>();
  canvas->renderMode = RenderMode::ScreenSpaceOverlay;
  canvas->set_sortingOrder(31000);
  auto* scaler = go->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1280, 720};
  // 0.5 weighs width and height equally when the 1280 x 720 layout is scaled to another screen
  // shape.
  scaler->matchWidthOrHeight = 0.5f;
  auto* switcher = go->AddComponent<game::ScenesSwitcher>();
  // SwitchRoutine asks for this type on every scene change; without the entry the scene would
  // change uncovered.
  switcher->_transitionDictionary[Type::DefaultTransition] =
      BuildTransition(go->transform(), "DefaultTransition", true, Color(0.98f, 0.6f, 0.25f, 1));
  switcher->_transitionDictionary[Type::FadeTransition] =
      BuildTransition(go->transform(), "FadeTransition", false, Color(0.99f, 0.93f, 0.8f, 1));
  return go;
}

}  // namespace game
