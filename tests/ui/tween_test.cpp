// Tween shortcuts on UI values.
#include "engine/tween/tween_animation.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

TEST_F(UIScene, TweenShortcutsDriveUIValues) {
  Canvas* canvas = MakeCanvas();
  Image* img = ImageAt("img", canvas, {0, 0}, {100, 100});
  RectTransform* rt = img->rectTransform();
  auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
  img->color = Color(1, 0, 0, 1);
  img->type = Image::Type::Filled;

  // Five tweens run side by side, two of them on the same RectTransform, and each must leave the
  // others' values alone.
  tween::AnchorPos(rt, {200, 50}, 1).SetEase(Ease::Linear);
  tween::Size(rt, {300, 20}, 1).SetEase(Ease::Linear);
  tween::FillAmount(img, 0.25f, 1).SetEase(Ease::Linear);
  tween::Fade(img, 0.0f, 1).SetEase(Ease::Linear);
  tween::Fade(group, 0.5f, 1).SetEase(Ease::Linear);
  h.Step();
  // The extra step before this puts the tweens slightly past half way, which the 0.05 tolerance on
  // the alpha allows for.
  h.Advance(0.5);
  // Half way, the alpha-only fade kept the red.
  EXPECT_NEAR(img->color.a, 0.5f, 0.05f);
  EXPECT_EQ(img->color.r, 1.0f);
  // The total is now over 1.1 seconds, past the one-second duration, so the values must sit on
  // their targets.
  h.Advance(0.6);
  ExpectNear2(rt->anchoredPosition(), {200, 50});
  // ImageAt puts anchor and pivot at the lower-left corner, so on this canvas the world position
  // equals the anchored one.
  ExpectNear2(Vector2(rt->transform()->position()), {200, 50});
  ExpectNear2(rt->sizeDelta(), {300, 20});
  EXPECT_FLOAT_EQ(img->fillAmount(), 0.25f);
  EXPECT_FLOAT_EQ(img->color.a, 0.0f);
  EXPECT_FLOAT_EQ(group->alpha, 0.5f);

  tween::Color(img, Color::blue(), 0.2f);
  tween::AnchorPosX(rt, -40, 0.2f);
  h.Advance(0.5);
  EXPECT_EQ(img->color, Color::blue());
  // The y of 50 is left from the first tween, as AnchorPosX moves x alone.
  ExpectNear2(rt->anchoredPosition(), {-40, 50});
  // Kill by target stops it where it is.
  tween::AnchorPosY(rt, 500, 1);
  h.Advance(0.3);
  // The count is 1 because the earlier tweens on rt have finished and no longer count.
  EXPECT_EQ(tween::Kill(rt), 1);
  float y = rt->anchoredPosition().y;
  h.Advance(0.5);
  EXPECT_EQ(rt->anchoredPosition().y, y);
}

TEST_F(UIScene, SlidersAndScrollViewsTween) {
  Canvas* canvas = MakeCanvas();
  auto* slider = ImageAt("slider", canvas, {0, 0}, {200, 20})->gameObject()->AddComponent<Slider>();
  // The range must reach past the tween's target of 8.
  slider->set_maxValue(10);
  int changes = 0;
  slider->onValueChanged.AddListener([&](float) { ++changes; });
  tween::Value(slider, 8, 0.5f);

  auto* view = Box("view", canvas, {0, 0}, {300, 0}, {100, 100}, {0, 0});
  auto* content = RectTransform::Create("content", view->transform());
  content->set_anchorMin({0, 1});
  content->set_anchorMax({1, 1});
  content->set_pivot({0.5f, 1});
  content->set_sizeDelta({0, 500});
  auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
  scroll->content = content;
  tween::VerticalNormalizedPos(scroll, 0, 0.5f);
  h.Advance(1.0);
  EXPECT_FLOAT_EQ(slider->value(), 8.0f);
  // The listener hears the steps on the way, not just the final value.
  EXPECT_GT(changes, 5);
  // Normalized position 0 is the bottom of the list: 500 of content less 100 of view leaves 400 to
  // scroll.
  EXPECT_NEAR(content->anchoredPosition().y, 400, 1e-3f);
}

TEST_F(UIScene, SceneTweenComponentsFadeGraphicsAndGroups) {
  Canvas* canvas = MakeCanvas();
  Image* img = ImageAt("img", canvas, {0, 0}, {10, 10});
  auto* group = Fill("group", canvas)->gameObject()->AddComponent<CanvasGroup>();
  for (Component* target : std::vector<Component*>{img, group}) {
    // The scope lasts for one pass of the loop, so it closes after the component's fields are set.
    BuildScope scope;
    auto* anim = target->gameObject()->AddComponent<TweenAnimation>();
    anim->type = TweenAnimationType::Fade;
    anim->endValueFloat = 0.25f;
    anim->duration = 0.2f;
  }
  // Nothing here starts the animations by hand; they must play on their own and end within 0.2
  // seconds.
  h.Advance(0.5);
  EXPECT_FLOAT_EQ(img->color.a, 0.25f);
  EXPECT_FLOAT_EQ(group->alpha, 0.25f);
}

}  // namespace
}  // namespace uitest
