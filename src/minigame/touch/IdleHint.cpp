#include "minigame/touch/IdleHint.h"

#include <cmath>

#include "engine/anim/anim.h"
#include "engine/input/input.h"
#include "engine/render/art.h"
#include "engine/render/sprite_renderer.h"

namespace game::Common::Scripts {

using namespace engine;

namespace {
// Where the kit's click puts the hand from the point it is given.
constexpr Vector2 kClickOffset{1.0f, -0.3087255f};

bool Touched() { return Input::touchCount() > 0 || Input::GetMouseButton(0) || Input::GetMouseButtonDown(0); }

// A gesture is a drag when its ends are this far apart.
constexpr float kDragDistance = 0.3f;
// A shown gesture is played again from its new place once its target has gone this far: less
// would restart the hand over and over on a target that keeps moving (a dish on a belt, a balloon).
constexpr float kFollowDistance = 1.0f;

float Apart(Vector3 p, Vector3 q) { return std::abs(p.x - q.x) + std::abs(p.y - q.y); }

bool Moved(const IdleHint::Gesture& a, const IdleHint::Gesture& b, float distance) {
  return Apart(a.from, b.from) > distance || Apart(a.to, b.to) > distance;
}
}  // namespace

void IdleHint::Update() {
  if (Touched()) {
    idle_ = 0;
    Hide();
    return;
  }
  idle_ += static_cast<float>(Time::deltaTime());
  if (idle_ < idleSeconds) return;
  std::optional<Gesture> g = gesture ? gesture() : std::nullopt;
  if (!g) {
    Hide();
    return;
  }
  // A moving target is followed once it has gone a little way, not every frame.
  if (showing_ && !Moved(*g, shown_, kFollowDistance)) return;
  shown_ = *g;
  showing_ = true;
  Gesture w = *g;
  if (Transform* f = frame.get()) w = {f->TransformPoint(g->from), f->TransformPoint(g->to)};
  if (Apart(w.from, w.to) > kDragDistance) {
    HandTutorial::Drag(w.from, w.to);
  } else {
    // A tap: the hand stays and presses (the kit's click puts the hand beside the point it is given).
    HandTutorial::Hide();
    HandTutorial::Click({w.from.x - kClickOffset.x, w.from.y - kClickOffset.y, 0});
  }
}

void IdleHint::OnDisable() { Hide(); }

void IdleHint::Hide() {
  if (!showing_) return;
  showing_ = false;
  HandTutorial::Hide();
}

GameObject* BuildPointingHand(Transform* parent, std::initializer_list<const char*> triggers) {
  auto* hand = GameObject::Create("Hand", parent);
  // The drawing's fingertip is near its top left: the picture hangs below and right of it.
  auto* picture = GameObject::Create("Picture", hand->transform());
  auto* sprite = picture->AddComponent<SpriteRenderer>();
  sprite->set_sprite(Art::Get("icon.hand", 2.0f, {0.3f, 0.95f}));
  sprite->set_sortingLayerName("Foreground");
  sprite->sortingOrder = 500;
  // A press, over and over, while the hand is shown.
  auto clip = std::make_shared<AnimationClip>("Press");
  clip->SetCurve<Transform>("Picture", "localScale.x", AnimationCurve::EaseInOut(0, 1, 0.4f, 0.85f));
  clip->SetCurve<Transform>("Picture", "localScale.y", AnimationCurve::EaseInOut(0, 1, 0.4f, 0.85f));
  clip->wrapMode = WrapMode::PingPong;
  auto controller = std::make_shared<AnimatorController>();
  controller->AddLayer("Base Layer");
  for (const char* t : triggers) controller->AddParameter(t, AnimatorControllerParameterType::Trigger);
  controller->AddState("Idle", clip);
  controller->AddState("Click", clip);
  auto* animator = hand->AddComponent<Animator>();
  animator->set_runtimeAnimatorController(controller);
  hand->SetActive(false);
  return hand;
}

HandTutorial* BuildHandTutorial(Transform* parent) {
  auto* root = GameObject::Create("HandTutorial", parent);
  BuildPointingHand(root->transform());
  return root->AddComponent<HandTutorial>();
}

}  // namespace game::Common::Scripts
