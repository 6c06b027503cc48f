#pragma once
// Tween shortcuts for UI values, on the tween library. Each tween's target is the component
// passed, so tween::Kill(component) ends it and it dies with the component.
#include "engine/tween/tween.h"

namespace engine {
class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class ScrollRect;
class Slider;
}  // namespace engine

namespace engine::tween {
Tween AnchorPos(RectTransform* rect, Vector2 to, float duration);
Tween AnchorPosX(RectTransform* rect, float to, float duration);
Tween AnchorPosY(RectTransform* rect, float to, float duration);
// sizeDelta.
Tween Size(RectTransform* rect, Vector2 to, float duration);
Tween FillAmount(Image* image, float to, float duration);
// The colour's alpha only; its other channels are left as they are.
Tween Fade(Graphic* graphic, float to, float duration);
Tween Color(Graphic* graphic, engine::Color to, float duration);
Tween Fade(CanvasGroup* group, float to, float duration);
Tween NormalizedPos(ScrollRect* scroll, Vector2 to, float duration);
Tween HorizontalNormalizedPos(ScrollRect* scroll, float to, float duration);
Tween VerticalNormalizedPos(ScrollRect* scroll, float to, float duration);
// Through set_value (clamped, raising onValueChanged), not snapped to whole numbers on the way.
Tween Value(Slider* slider, float to, float duration);
}  // namespace engine::tween

namespace engine::detail {
// Lets scene tween components fade and colour graphics and canvas groups (done once).
void RegisterUITweenResolver();
}  // namespace engine::detail
