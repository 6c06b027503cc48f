/*
 * Checks that one clip can drive a sprite renderer through an object curve that swaps sprites and
 * a float curve on a single colour channel, read back at two moments.
 */
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "fixture.h"

using namespace animtest;

TEST(RenderBindings, SpriteSwapAndColourAlphaCurves) {
  test::Harness h(Sixteenth());
  auto* go = GameObject::Create("face");
  auto* sr = go->AddComponent<SpriteRenderer>();
  sr->set_color({1, 0.5f, 0.25f, 1});
  auto open = Sprite::Create(nullptr, Rect(0, 0, 4, 4));
  auto shut = Sprite::Create(nullptr, Rect(0, 0, 4, 4));
  auto c = std::make_shared<AnimationClip>("blink");
  c->SetObjectCurve<SpriteRenderer>("", "sprite", {{0, open}, {0.5f, shut}});
  c->SetCurve<SpriteRenderer>("", "color.a", AnimationCurve::Linear(0, 1, 1, 0));
  c->set_length(1);
  auto ctrl = std::make_shared<AnimatorController>();
  ctrl->AddState("Blink", c);
  go->AddComponent<Animator>()->set_runtimeAnimatorController(ctrl);
  h.Step(5);  // 0.25
  EXPECT_EQ(sr->sprite(), open);
  EXPECT_EQ(sr->color(), Color(1, 0.5f, 0.25f, 0.75f));  // alpha only
  // Frame 8 is at 0.5 s, exactly on the second sprite key, which already counts; the alpha has
  // fallen halfway from 1 to 0.
  h.Step(4);
  EXPECT_EQ(sr->sprite(), shut);
  EXPECT_EQ(sr->color().a, 0.5f);
}
