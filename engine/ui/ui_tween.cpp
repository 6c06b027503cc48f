/*
 * Each shortcut builds a tween from a getter, a setter, an end value and a duration, with the
 * component itself as the target. The lambdas keep the raw component pointer, so they rely on the
 * tween ending together with its target. The resolver at the end offers the graphic and canvas
 * group tweens to TweenAnimation, which picks one by the target's class and the animation type.
 */
#include "engine/ui/ui_tween.h"

#include "engine/tween/tween_animation.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"

namespace engine::tween {

Tween AnchorPos(RectTransform* r, Vector2 to, float d) {
  return To<Vector2>(r, [r] { return r->anchoredPosition(); }, [r](Vector2 v) { r->set_anchoredPosition(v); }, to, d);
}
// The setter reads y afresh at every step and writes it back, so a tween of x and one of y can run
// on the same rect without undoing each other.
Tween AnchorPosX(RectTransform* r, float to, float d) {
  return To<float>(
      r, [r] { return r->anchoredPosition().x; },
      [r](float x) { r->set_anchoredPosition({x, r->anchoredPosition().y}); }, to, d);
}
Tween AnchorPosY(RectTransform* r, float to, float d) {
  return To<float>(
      r, [r] { return r->anchoredPosition().y; },
      [r](float y) { r->set_anchoredPosition({r->anchoredPosition().x, y}); }, to, d);
}
Tween Size(RectTransform* r, Vector2 to, float d) {
  return To<Vector2>(r, [r] { return r->sizeDelta(); }, [r](Vector2 v) { r->set_sizeDelta(v); }, to, d);
}
Tween FillAmount(Image* i, float to, float d) {
  return To<float>(i, [i] { return i->fillAmount(); }, [i](float v) { i->set_fillAmount(v); }, to, d);
}
Tween Fade(Graphic* g, float to, float d) {
  return ToAlpha(g, [g] { return g->color; }, [g](engine::Color c) { g->color = c; }, to, d);
}
// The type is written engine::Color because plain Color names this function inside the tween
// namespace.
Tween Color(Graphic* g, engine::Color to, float d) {
  return To<engine::Color>(g, [g] { return g->color; }, [g](engine::Color c) { g->color = c; }, to, d);
}
Tween Fade(CanvasGroup* g, float to, float d) {
  return To<float>(g, [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, to, d);
}
Tween NormalizedPos(ScrollRect* s, Vector2 to, float d) {
  return To<Vector2>(s, [s] { return s->normalizedPosition(); }, [s](Vector2 v) { s->set_normalizedPosition(v); }, to,
                     d);
}
Tween HorizontalNormalizedPos(ScrollRect* s, float to, float d) {
  return To<float>(
      s, [s] { return s->horizontalNormalizedPosition(); }, [s](float v) { s->set_horizontalNormalizedPosition(v); },
      to, d);
}
Tween VerticalNormalizedPos(ScrollRect* s, float to, float d) {
  return To<float>(
      s, [s] { return s->verticalNormalizedPosition(); }, [s](float v) { s->set_verticalNormalizedPosition(v); }, to,
      d);
}
Tween Value(Slider* s, float to, float d) {
  return To<float>(s, [s] { return s->value(); }, [s](float v) { s->set_value(v); }, to, d);
}

}  // namespace engine::tween

namespace engine::detail {
// The flag keeps a second call from adding the same resolver again.
void RegisterUITweenResolver() {
  static bool done = false;
  if (done) return;
  done = true;
  TweenAnimation::AddResolver([](TweenAnimation& a, Component* target) -> Tween {
    if (auto* g = dynamic_cast<Graphic*>(target)) {
      if (a.type == TweenAnimationType::Fade) return tween::Fade(g, a.endValueFloat, a.duration);
      if (a.type == TweenAnimationType::Color) return tween::Color(g, a.endValueColor, a.duration);
    }
    if (auto* cg = dynamic_cast<CanvasGroup*>(target); cg && a.type == TweenAnimationType::Fade)
      return tween::Fade(cg, a.endValueFloat, a.duration);
    // An empty tween is the answer for everything else, such as Color on a canvas group.
    return {};
  });
}
}  // namespace engine::detail
