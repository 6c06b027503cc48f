/*
 * Counts the seconds without a touch, then asks nextHint for a gesture and plays it through
 * HandTutorial's static calls. A touch, a disable or a call to Restart hides the hand and begins
 * the count again.
 */
#include "templates/helpers/IdleHint.h"

#include "minigame/touch/HandTutorial.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/art.h"
#include "engine/render/sprite_renderer.h"

namespace game::MavoBase::GameTemplates::UtilityScripts {

using Common::Scripts::HandTutorial;

void IdleHint::Restart() {
  _idle = 0.0f;
  // Hide is static and not tied to one IdleHint, so it is called only for a hint this object
  // started.
  if (_showing) HandTutorial::Hide();
  _showing = false;
}

void IdleHint::OnDisable() { Restart(); }

void IdleHint::Update() {
  if (engine::Input::GetMouseButton(0) || engine::Input::touchCount() > 0) {
    Restart();
    return;
  }
  if (_showing) return;
  _idle += engine::Time::deltaTime();
  if (_idle < idleSeconds || !nextHint) return;
  Hint hint;
  if (!nextHint(hint)) {
    // A refusal costs a whole new wait, so nextHint is asked once per idleSeconds and not on every
    // frame.
    _idle = 0.0f;
    return;
  }
  _showing = true;
  if (hint.drag) {
    HandTutorial::Drag(hint.from, hint.to);
  } else {
    // A poke: the hand comes down onto the point again and again.
    HandTutorial::Drag(hint.from + engine::Vector3{0.5f, -0.5f, 0}, hint.from);
  }
}

engine::GameObject* IdleHint::BuildHand(engine::Transform* parent, float height) {
  auto* root = engine::GameObject::Create("HandTutorial", parent);
  // The root is switched on last, when the Hand child and HandTutorial are both in place.
  root->SetActive(false);
  auto* hand = engine::GameObject::Create("Hand", root->transform());
  hand->SetActive(false);
  auto* picture = engine::GameObject::Create("Picture", hand->transform())->AddComponent<engine::SpriteRenderer>();
  // The fingertip (near the top left of the drawing) on the point.
  picture->set_sprite(engine::Art::Get("icon.hand", height, {0.3f, 0.95f}));
  picture->set_sortingLayerName("Foreground");
  picture->sortingOrder = 500;
  root->AddComponent<HandTutorial>();
  root->SetActive(true);
  return root;
}

}  // namespace game::MavoBase::GameTemplates::UtilityScripts
