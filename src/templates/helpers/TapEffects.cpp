/*
 * Plays short effects on sprites with tweens. A ripple is built once, hidden, and replayed by
 * PlayRipple as often as needed, whereas HopAway makes a throwaway copy for each call and destroys
 * it at the end. Callbacks hold a Ref, since the object may be gone before its tween ends.
 */
#include "templates/helpers/TapEffects.h"

#include "engine/render/art.h"
#include "engine/tween/tween.h"

namespace game::MavoBase::GameTemplates::UtilityScripts {

using namespace engine;

namespace {
// Growth and fade share this length, so the ring reaches full size just as it vanishes.
constexpr float kRippleSeconds = 0.45f;
}

SpriteRenderer* BuildRipple(Transform* parent, float size, int order) {
  auto* ripple = GameObject::Create("Ripple", parent)->AddComponent<SpriteRenderer>();
  ripple->set_sprite(Art::GetFitted("ui.ring", {size, size}));
  ripple->sortingOrder = order;
  ripple->gameObject()->SetActive(false);
  return ripple;
}

void PlayRipple(SpriteRenderer* r, Vector3 at) {
  if (!r) return;
  Transform* t = r->transform();
  // The scale tween belongs to the transform and the fade to the renderer, so both are stopped.
  // They are killed without completing, or the old fade's end would hide the ring that is starting
  // again.
  tween::Kill(t, false);
  tween::Kill(r, false);
  // Only x and y come from the tap; the ring keeps its own depth.
  t->set_position({at.x, at.y, t->position().z});
  t->set_localScale(Vector3(0.3f));
  r->set_color(Color(1, 0.45f, 0.4f, 0.9f));
  r->gameObject()->SetActive(true);
  tween::Scale(t, 1.0f, kRippleSeconds).SetEase(Ease::OutQuad);
  Ref<SpriteRenderer> ref(r);
  tween::ToAlpha(
      r, [ref] { return ref ? ref->color() : Color::white(); },
      [ref](Color c) {
        if (ref) ref->set_color(c);
      },
      0.0f, kRippleSeconds)
      .OnComplete([ref] {
        if (ref) ref->gameObject()->SetActive(false);
      });
}

void HopAway(Transform* parent, const SpriteRenderer* picture, Vector3 at, Vector3 scale, int orderAbove, float rise,
             float seconds) {
  if (!picture) return;
  // The hop is a separate object, so the caller may hide or move the original picture straight
  // away.
  auto* hop = GameObject::Create(picture->gameObject()->name(), parent);
  hop->transform()->set_position(at);
  hop->transform()->set_localScale(scale);
  auto* copy = hop->AddComponent<SpriteRenderer>();
  copy->set_sprite(picture->sprite());
  copy->set_sortingLayerName(picture->sortingLayerName());
  copy->sortingOrder = picture->sortingOrder + orderAbove;
  Ref<GameObject> g(hop);
  // `rise` is relative: from y 1 with a rise of 2 the copy ends at y 3. Both tweens last equally
  // long, so the copy is destroyed at the top, shrunk to nothing.
  tween::MoveY(hop->transform(), rise, seconds).SetRelative().SetEase(Ease::OutQuad);
  tween::Scale(hop->transform(), 0.0f, seconds).SetEase(Ease::InBack).OnComplete([g] {
    if (g) Destroy(g.get());
  });
}

}  // namespace game::MavoBase::GameTemplates::UtilityScripts
