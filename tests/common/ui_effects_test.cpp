// The button looks (shine, soft shadow) and the click and drag relays, as a child's finger and
// the screen see them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/UIEffects.h"
#include "engine/input/event_system.h"
#include "engine/input/physics2d_raycaster.h"
#include "engine/input/test_pointer.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"
#include "engine/ui/ui.h"
#include "engine/testing/main_camera.h"

using namespace engine;
using game::ClickHandler;
using game::DragDropHandler;
using game::UIButtonShineEffect;
using game::UISoftShadowEffect;

namespace {

// A 1280x720 overlay canvas at one pixel per unit, an event system and a 2D camera at 100 px per unit.
class UIEffects : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetResolution(1280, 720);
    // A half height of 3.6 units over 720 pixels gives the 100 pixels per unit.
    auto* camera = engine::test::MainCamera(3.6f);
    // Lets the pointer reach 2D colliders in the world; the GraphicRaycaster on the canvas does
    // the same for UI graphics.
    camera->gameObject()->AddComponent<Physics2DRaycaster>();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    canvas->gameObject()->AddComponent<GraphicRaycaster>();
  }
  // A 200x100 button centred at `at` (canvas pixels from the lower left), inactive until set up.
  Image* ButtonAt(const std::string& name, Vector2 at, std::shared_ptr<Material> material = nullptr) {
    auto* rt = RectTransform::Create(name, canvas->transform());
    rt->gameObject()->SetActive(false);
    // Anchored to the canvas's lower left corner, so the anchored position is directly a pixel
    // position.
    rt->set_anchorMin({0, 0});
    rt->set_anchorMax({0, 0});
    rt->set_sizeDelta({200, 100});
    rt->set_anchoredPosition(at);
    auto* image = rt->gameObject()->AddComponent<Image>();
    if (material) image->set_material(std::move(material));
    rt->gameObject()->AddComponent<Button>();
    return image;
  }
  // The overlay items drawn for `g` this frame and the box of their vertices.
  std::vector<const DrawItem*> ItemsOf(const Graphic* g) {
    // The result points into the current frame's list and copies nothing, so the tests collect it
    // again after stepping.
    std::vector<const DrawItem*> out;
    for (auto& d : RenderSystem::Get()->frame().overlay)
      if (d.owner == g) out.push_back(&d);
    return out;
  }
  // Walks the item's indices rather than the whole vertex array, which other items share. The box
  // starts inside out, so the first vertex sets both corners.
  std::pair<Vector2, Vector2> Box(const DrawItem& d) {
    const RenderFrame& f = RenderSystem::Get()->frame();
    Vector2 lo(1e9f), hi(-1e9f);
    for (uint32_t i = d.firstIndex; i < d.firstIndex + d.indexCount; ++i) {
      Vector2 p(f.vertices[f.indices[i]].position);
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    return {lo, hi};
  }
  // Starts at 1, full opacity, so an item without indices counts as opaque.
  float MinAlpha(const DrawItem& d) {
    const RenderFrame& f = RenderSystem::Get()->frame();
    float a = 1;
    for (uint32_t i = d.firstIndex; i < d.firstIndex + d.indexCount; ++i) a = std::min(a, f.vertices[f.indices[i]].color.a);
    return a;
  }
  test::Harness h;
  // Takes the harness by reference, so it has to be declared after it: members are initialised in
  // order of declaration.
  test::Pointer pointer{h};
  Canvas* canvas = nullptr;
};

TEST_F(UIEffects, EachButtonSweepsItsOwnShineOnceASecondThenRestsTwoAndBounces) {
  auto shared = Material::Create(UIButtonShineEffect::kShineShader);
  Image* a = ButtonAt("A", {300, 300}, shared);
  Image* b = ButtonAt("B", {700, 300}, shared);
  auto* shineA = a->gameObject()->AddComponent<UIButtonShineEffect>();
  a->gameObject()->SetActive(true);
  // One frame between the two activations puts A ahead of B, which the comparison of their shine
  // positions relies on.
  h.Step();
  b->gameObject()->AddComponent<UIButtonShineEffect>();
  b->gameObject()->SetActive(true);

  ASSERT_NE(a->material(), shared) << "a copy, so the shared material never moves";
  EXPECT_NE(a->material(), b->material());
  EXPECT_EQ(a->material()->shaderName(), UIButtonShineEffect::kShineShader);
  // Halfway through the one second sweep. The wide band from 0.2 to 0.8 leaves room for easing and
  // frame rounding.
  h.Advance(0.5);
  float midA = a->material()->GetFloat("_ShineLocation");
  EXPECT_GT(midA, 0.2f);
  EXPECT_LT(midA, 0.8f);
  EXPECT_LT(b->material()->GetFloat("_ShineLocation"), midA) << "started a frame later";
  EXPECT_FLOAT_EQ(shared->GetFloat("_ShineLocation"), 0.0f);
  EXPECT_NE(a->transform()->localScale(), Vector3(1.0f)) << "the button bounces while it shines";
  // About 1.1 s after the start: the sweep has just ended and the shine stays at the right edge.
  h.Advance(0.6);
  EXPECT_FLOAT_EQ(a->material()->GetFloat("_ShineLocation"), 1.0f);
  // About 2.6 s, still inside the two second rest.
  h.Advance(1.5);
  EXPECT_FLOAT_EQ(a->material()->GetFloat("_ShineLocation"), 1.0f) << "rests";
  EXPECT_NEAR(a->transform()->localScale().x, 1.0f, 1e-4f) << "the bounce ends where it began";
  // About 3.6 s. A cycle lasts 1 + 2 = 3 s, so this is some 0.6 s into the second sweep.
  h.Advance(1.0);
  float again = a->material()->GetFloat("_ShineLocation");
  EXPECT_GT(again, 0.0f);
  EXPECT_LT(again, 0.9f) << "the next sweep runs";

  // Animate starts over from the left edge.
  shineA->Animate();
  // Without the restart the shine would stay near where the second sweep had brought it, well
  // above 0.1.
  h.Step();
  EXPECT_LT(a->material()->GetFloat("_ShineLocation"), 0.1f);
}

TEST_F(UIEffects, ASoftShadowFallsDownRightUnderTheButtonAndSinksInWhilePressed) {
  // A 200x100 button centred here covers x from 540 to 740 and y from 310 to 410, the numbers the
  // boxes below start from.
  Image* button = ButtonAt("Button", {640, 360});
  button->gameObject()->AddComponent<UISoftShadowEffect>();
  button->gameObject()->SetActive(true);
  h.Step();
  auto items = ItemsOf(button);
  ASSERT_EQ(items.size(), 1u);
  // Five copies of the quad: four shadow layers, then the button itself on top.
  ASSERT_EQ(items[0]->indexCount, 5u * 6u);
  auto [lo, hi] = Box(*items[0]);
  // The shadow is displaced by 5 units along the diagonal, so by 5 x 0.7071, about 3.54, on each
  // axis.
  const float off = 5.0f * 0.70710678f;
  // The outermost layer reaches 10 pixels beyond the button before it is displaced. The box
  // therefore runs from 533.54 to 753.54 in x and from 296.46 to 416.46 in y.
  EXPECT_NEAR(lo.x, 540 - 10 + off, 0.01f);
  EXPECT_NEAR(hi.x, 740 + 10 + off, 0.01f);
  EXPECT_NEAR(lo.y, 310 - 10 - off, 0.01f);
  EXPECT_NEAR(hi.y, 410 + 10 - off, 0.01f);
  EXPECT_LT(MinAlpha(*items[0]), 0.2f) << "the outer layer is faint";

  pointer.Press({640, 360});
  h.Step(2);
  items = ItemsOf(button);
  ASSERT_EQ(items.size(), 1u);
  // Pressing removes both the displacement and the spread, so the box of all five quads shrinks to
  // the button itself.
  std::tie(lo, hi) = Box(*items[0]);
  EXPECT_NEAR(lo.x, 540, 0.01f) << "pressed: the shadow lies right under the button";
  EXPECT_NEAR(hi.y, 410, 0.01f);
  pointer.Release({640, 360});
  h.Step(2);
  std::tie(lo, hi) = Box(*ItemsOf(button)[0]);
  EXPECT_NEAR(lo.x, 530 + off, 0.01f) << "and back after the release";

  // A second effect on the same object adds no second shadow.
  button->gameObject()->AddComponent<UISoftShadowEffect>();
  // Counts the SoftShadow components, since two of them would draw the layers twice.
  EXPECT_EQ(button->gameObject()->GetComponents<SoftShadow>().size(), 1u);
}

TEST_F(UIEffects, ClickHandlerReportsItsObjectUntilClicksAreSwitchedOff) {
  auto* go = GameObject::Create("Pan");
  // One unit square at the origin, where the taps below land. This object is reached through the
  // camera's physics raycaster, not through the canvas.
  go->AddComponent<BoxCollider2D>()->set_size({1, 1});
  auto* click = go->AddComponent<ClickHandler>();
  std::vector<GameObject*> clicked;
  click->OnClick.AddListener([&](GameObject* g) { clicked.push_back(g); });
  h.Step();
  pointer.TapAt({0, 0, 0});
  h.Step();
  ASSERT_EQ(clicked, std::vector<GameObject*>{go});
  click->DisableClick();
  pointer.TapAt({0, 0, 0});
  h.Step();
  // The count stays at 1: a tap made while clicks are off is dropped, and enabling them again does
  // not deliver it late.
  EXPECT_EQ(clicked.size(), 1u);
  click->EnableClick();
  pointer.TapAt({0, 0, 0});
  h.Step();
  EXPECT_EQ(clicked.size(), 2u);
}

TEST_F(UIEffects, DragDropHandlerRelaysStartStepsAndEndInScreenPixels) {
  Image* handle = ButtonAt("Handle", {200, 200});
  auto* relay = handle->gameObject()->AddComponent<DragDropHandler>();
  handle->gameObject()->SetActive(true);
  std::vector<std::string> seen;
  std::vector<Vector3> at;
  // Builds a listener that notes its label and the reported point. The label is captured by value
  // because the parameter is gone once record returns; the two vectors outlive the listeners' use
  // and are shared by reference.
  auto record = [&](const char* what) {
    return [&, what](GameObject*, Vector3 p) {
      seen.push_back(what);
      at.push_back(p);
    };
  };
  relay->OnStart.AddListener(record("start"));
  relay->OnDragUpdate.AddListener(record("drag"));
  relay->OnComplete.AddListener(record("end"));
  h.Step();
  // Starts at the handle's centre and ends 300 pixels to the right, well outside its 200x100
  // rectangle, so the relay has to keep following the pointer after it has left.
  pointer.Drag({200, 200}, {500, 260}, 6);
  h.Step();
  // At least one start, one step and one end; this also makes the iterator range below valid.
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen.front(), "start");
  EXPECT_EQ(seen.back(), "end");
  // Leaves out the first and last entries, which were checked above, so a second start or an early
  // end in between would fail.
  EXPECT_TRUE(std::all_of(seen.begin() + 1, seen.end() - 1, [](const std::string& s) { return s == "drag"; }));
  EXPECT_EQ(at.back(), Vector3(500, 260, 0));
  for (const Vector3& p : at) EXPECT_EQ(p.z, 0.0f);
}

}  // namespace
