/*
 * Builds round tappable badges with an icon, and a ready button on top of them that starts dimmed,
 * pulses once armed and can be pressed one time. Build wires the badge's Tappable to OnTap, whose
 * answer depends on the armed and pressed flags.
 */
#include "templates/helpers/BadgeButton.h"

#include "minigame/touch/Tappable.h"
#include "templates/helpers/FeedbackSounds.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/art.h"
#include "engine/tween/tween.h"

namespace game::MavoBase::GameTemplates::UtilityScripts {

using namespace engine;

namespace {
const Color kDim(0.7f, 0.7f, 0.7f, 0.8f);
}

GameObject* BadgeButton(const char* name, Transform* parent, float size) {
  auto* g = GameObject::Create(name, parent);
  auto* badge = g->AddComponent<SpriteRenderer>();
  badge->set_sprite(Art::GetFitted("ui.badge", {size, size}));
  badge->set_sortingLayerName("Foreground");
  badge->sortingOrder = 1;
  // The icon has no sprite yet; the caller sets it. It must stay the first child, since Build
  // finds it by index 0.
  auto* icon = GameObject::Create("Icon", g->transform())->AddComponent<SpriteRenderer>();
  icon->set_sortingLayerName("Foreground");
  icon->sortingOrder = 2;
  g->AddComponent<CircleCollider2D>()->set_radius(size * 0.5f);
  g->AddComponent<GameUtils::Scripts::Tappable>();
  return g;
}

ReadyButton* ReadyButton::Build(const char* name, Transform* parent, Vector3 at, const char* iconKey, float size) {
  GameObject* g = BadgeButton(name, parent, size);
  g->transform()->set_position(at);
  auto* badge = g->GetComponent<SpriteRenderer>();
  badge->set_color(kDim);
  g->transform()->GetChild(0)->GetComponent<SpriteRenderer>()->set_sprite(Art::GetFitted(iconKey, {size * 0.6f, size * 0.6f}));
  auto* button = g->AddComponent<ReadyButton>();
  button->badge = badge;
  g->GetComponent<GameUtils::Scripts::Tappable>()->onTap.AddPersistentListener<ReadyButton>(button, &ReadyButton::OnTap);
  return button;
}

// Later calls do nothing, so the pulse is not restarted. It swells to 1.12 and back without end,
// 0.6 seconds each way.
void ReadyButton::Arm() {
  if (_armed) return;
  _armed = true;
  if (badge) badge->set_color(Color::white());
  tween::Kill(transform(), true);
  tween::Scale(transform(), 1.12f, 0.6f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
}

void ReadyButton::OnTap() {
  if (_pressed) return;
  // A tap too early only shakes the button and leaves it waiting for Arm.
  if (!_armed) {
    FeedbackSounds::Wrong();
    tween::Kill(transform(), true);
    tween::ShakeRotation(transform(), 0.4f, Vector3{0, 0, 25}, 12);
    return;
  }
  // Set before the listeners run, so taps while the button shrinks are ignored.
  _pressed = true;
  FeedbackSounds::Right();
  // The endless pulse also drives the scale and would fight the shrink to zero.
  tween::Kill(transform());
  tween::Scale(transform(), 0.0f, 0.3f).SetEase(Ease::InBack);
  onPressed.Invoke();
}

}  // namespace game::MavoBase::GameTemplates::UtilityScripts
