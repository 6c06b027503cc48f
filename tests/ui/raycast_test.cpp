// What pointer raycasts hit, and widgets driven through the event system.
#include "ui_fixture.h"

namespace uitest {
namespace {

// Returns a string even for a miss, so a failed raycast shows up as a readable mismatch, and
// comparing with a literal compares text instead of pointers.
std::string NameOf(GameObject* g) { return g ? g->name() : "none"; }

// Each case changes one thing about the front image or its holder and probes a point on the front,
// which covers 100 to 300 on both axes. What the front does not catch must fall through to the
// full-screen back image, and a second probe at (350, 350) checks that the back is still hit
// beside it.
TEST_F(UIScene, RaycastTargetsAndCanvasGroupsDecideWhatIsHit) {
  struct Case {
    const char* name;
    std::function<void(GameObject* holder, Image* front)> setup;
    const char* hit;
  };
  const Case cases[] = {
      {"plain", [](GameObject*, Image*) {}, "front"},
      {"not a raycast target", [](GameObject*, Image* f) { f->raycastTarget = false; }, "back"},
      {"group lets raycasts through",
       [](GameObject* hold, Image*) { hold->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, "back"},
      {"own group ignores the parent's",
       [](GameObject* hold, Image* f) {
         hold->AddComponent<CanvasGroup>()->blocksRaycasts = false;
         // The front's own group cuts it off from the holder's, so the holder's blocksRaycasts no
         // longer reaches it.
         f->gameObject()->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
       },
       "front"},
      {"disabled group has no say",
       [](GameObject* hold, Image*) {
         auto* g = hold->AddComponent<CanvasGroup>();
         g->blocksRaycasts = false;
         // The flag stays false on the component; being disabled is what takes it out of the
         // decision.
         g->set_enabled(false);
       },
       "front"},
      {"invisible still blocks", [](GameObject* hold, Image*) { hold->AddComponent<CanvasGroup>()->alpha = 0; }, "front"},
      {"disabled graphic", [](GameObject*, Image* f) { f->set_enabled(false); }, "back"},
      {"inactive object", [](GameObject*, Image* f) { f->gameObject()->SetActive(false); }, "back"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas* canvas = MakeCanvas();
    ImageAt("back", canvas, {0, 0}, {800, 600});
    auto* holder = Fill("holder", canvas);
    Image* front = ImageAt("front", holder, {100, 100}, {200, 200});
    c.setup(holder->gameObject(), front);
    EXPECT_EQ(NameOf(TopHit({150, 150})), c.hit);
    EXPECT_EQ(NameOf(TopHit({350, 350})), "back");
    // Removed at once, so this canvas cannot be hit in the next case.
    DestroyImmediate(canvas->gameObject());
  }
}

// The first image covers 100 to 300 and the second 150 to 350, so (200, 200) lies on both and the
// sibling order decides. The child covers 100 to 160, clear of the second image, so the probe at
// (120, 120) compares it with its parent alone.
TEST_F(UIScene, LaterSiblingsAndChildrenAreOnTop) {
  Canvas* canvas = MakeCanvas();
  Image* a = ImageAt("a", canvas, {100, 100}, {200, 200});
  ImageAt("b", canvas, {150, 150}, {200, 200});
  ImageAt("a-child", a, {0, 0}, {60, 60});
  EXPECT_EQ(NameOf(TopHit({200, 200})), "b");
  EXPECT_EQ(NameOf(TopHit({120, 120})), "a-child");
  a->transform()->SetAsLastSibling();
  EXPECT_EQ(NameOf(TopHit({200, 200})), "a");
  EXPECT_EQ(NameOf(TopHit({320, 320})), "b");
}

// The point (400, 300) lies on both overlay images and on the world panel, so the winner there
// shows the order. The other probes step off one layer at a time: (310, 210) misses the small top
// image and (100, 100) misses both overlays.
TEST_F(UIScene, OverlayCanvasesGoBySortOrderAboveTheWorld) {
  auto* camGo = GameObject::Create("cam");
  camGo->set_tag("MainCamera");
  camGo->transform()->set_position({0, 0, -10});
  camGo->AddComponent<Camera>();
  // A world canvas of 20 x 15 units facing the camera, wider than its view.
  Canvas* world = MakeCanvas("world");
  world->renderMode = RenderMode::WorldSpace;
  world->rectTransform()->set_sizeDelta({2000, 1500});
  world->transform()->set_localScale(Vector3(0.01f));
  Fill("world-panel", world)->gameObject()->AddComponent<Image>();
  EXPECT_EQ(NameOf(TopHit({400, 300})), "world-panel");

  Canvas* top = MakeCanvas("top", 5);
  Canvas* low = MakeCanvas("low", 2);
  ImageAt("top-image", top, {350, 250}, {100, 100});
  ImageAt("low-image", low, {300, 200}, {200, 200});
  EXPECT_EQ(NameOf(TopHit({400, 300})), "top-image");
  EXPECT_EQ(NameOf(TopHit({310, 210})), "low-image");
  // Going from 5 to 1 drops it below the other overlay's 2, and the very next raycast has to
  // follow.
  top->set_sortingOrder(1);
  EXPECT_EQ(NameOf(TopHit({400, 300})), "low-image");
  EXPECT_EQ(NameOf(TopHit({100, 100})), "world-panel");
  // Hits on the world canvas come with where they are in the world.
  PointerEventData data;
  // Left of the screen's centre at mid height, so the hit must have a negative x on the panel's
  // plane at z 0. The camera is 10 units in front of that plane, which is why the distance has to
  // exceed 9.
  data.position = {100, 300};
  std::vector<RaycastResult> hits;
  EventSystem::current()->RaycastAll(data, hits);
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(NameOf(hits[0].gameObject.get()), "world-panel");
  EXPECT_NEAR(hits[0].worldPosition.z, 0.0f, 1e-3f);
  EXPECT_LT(hits[0].worldPosition.x, 0.0f);
  EXPECT_GT(hits[0].distance, 9.0f);
}

// The popup canvas is created first, so its higher sorting order, not the creation order, puts it
// on top. Its blocker is fully transparent and still takes the touch.
TEST_F(UIScene, AFullScreenBlockerOnATopCanvasEatsEveryTouch) {
  Canvas* popup = MakeCanvas("popup", 10);
  Canvas* game = MakeCanvas("game", 0);
  Image* img = ImageAt("button", game, {100, 100}, {100, 50});
  auto* button = img->gameObject()->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  auto* blocker = Fill("blocker", popup)->gameObject()->AddComponent<Image>();
  blocker->color = Color::clear();
  h.Step();
  pointer.Tap({150, 120});
  EXPECT_EQ(clicks, 0);
  blocker->gameObject()->SetActive(false);
  // No frame is run after hiding the blocker: the same tap has to reach the button straight away.
  pointer.Tap({150, 120});
  EXPECT_EQ(clicks, 1);
}

// The viewport covers 100 to 300 and its content 150 to 450. The point (350, 350) is on the
// content but outside the viewport, so it must fall through to the back image with either kind of
// mask.
TEST_F(UIScene, MasksMakeRaycastsOutsideThemMiss) {
  for (bool rectMask : {true, false}) {
    SCOPED_TRACE(rectMask ? "RectMask2D" : "Mask");
    Canvas* canvas = MakeCanvas();
    ImageAt("back", canvas, {0, 0}, {800, 600});
    auto* viewport = Box("viewport", canvas, {0, 0}, {100, 100}, {200, 200}, {0, 0});
    if (rectMask) {
      viewport->gameObject()->AddComponent<RectMask2D>();
    } else {
      // The mask gets an image for its shape. That image takes no raycasts itself, so a hit inside
      // the viewport can only come from the content.
      viewport->gameObject()->AddComponent<Image>()->raycastTarget = false;
      viewport->gameObject()->AddComponent<Mask>()->showMaskGraphic = false;
    }
    ImageAt("content", viewport, {50, 50}, {300, 300});
    EXPECT_EQ(NameOf(TopHit({250, 250})), "content");
    EXPECT_EQ(NameOf(TopHit({350, 350})), "back");
    DestroyImmediate(canvas->gameObject());
  }
}

// Sets up one button covering x 100 to 300 and y 100 to 200 and counts its clicks, so the tests
// can tap inside or outside it by plain screen positions.
class ButtonTest : public UIScene {
 protected:
  void SetUp() override {
    UIScene::SetUp();
    canvas = MakeCanvas();
    image = ImageAt("button", canvas, {100, 100}, {200, 100});
    button = image->gameObject()->AddComponent<Button>();
    button->onClick.AddListener([this] { ++clicks; });
    h.Step();
  }
  Canvas* canvas = nullptr;
  Image* image = nullptr;
  Button* button = nullptr;
  int clicks = 0;
};

TEST_F(ButtonTest, ATapClicksOnceAndAReleaseElsewhereDoesNot) {
  pointer.Tap({150, 150});
  EXPECT_EQ(clicks, 1);
  // The press starts on the button but the release is far off it, which must not count as a click.
  pointer.Drag({150, 150}, {500, 500});
  EXPECT_EQ(clicks, 1);
  pointer.Tap({50, 50});
  EXPECT_EQ(clicks, 1);
  // Raised from code, it runs the listeners too.
  button->onClick.Invoke();
  EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, ANonInteractableButtonOrGroupGetsNoClick) {
  button->set_interactable(false);
  pointer.Tap({150, 150});
  EXPECT_EQ(clicks, 0);
  button->set_interactable(true);
  // The group sits on the canvas, above the button, so it switches the button off although the
  // button's own flag is on again.
  auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
  group->interactable = false;
  pointer.Tap({150, 150});
  EXPECT_EQ(clicks, 0);
  // The tint is compared exactly, so the transition to the disabled colour gets these frames to
  // finish.
  h.Step(10);
  EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Disabled);
  EXPECT_EQ(image->tintColor(), button->colors.disabledColor);
  group->interactable = true;
  pointer.Tap({150, 150});
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, TransitionsShowThePress) {
  pointer.Press({150, 150});
  // Long enough for the transition to end; an exact colour comparison would fail halfway through
  // it.
  h.Advance(0.2);
  EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Pressed);
  EXPECT_EQ(image->tintColor(), button->colors.pressedColor);
  pointer.Release({150, 150});
  h.Advance(0.2);
  EXPECT_EQ(image->tintColor(), button->colors.normalColor);

  button->transition = Selectable::Transition::Scale;
  // A scale other than 1 shows that the press multiplies the button's own scale: 2 * 0.9 = 1.8,
  // and the release returns to 2 and not to 1.
  image->transform()->set_localScale({2, 2, 1});
  pointer.Press({150, 150});
  h.Advance(0.2);
  EXPECT_NEAR(image->transform()->localScale().x, 1.8f, 1e-4f);
  pointer.Release({150, 150});
  h.Advance(0.2);
  EXPECT_NEAR(image->transform()->localScale().x, 2.0f, 1e-4f);
}

// The counting listener was added first and runs on both taps. The exception must not leave Tap,
// and it must not stop the button from working afterwards.
TEST_F(ButtonTest, AThrowingListenerIsLoggedAndTheAppGoesOn) {
  button->onClick.AddListener([] { throw std::runtime_error("listener broke"); });
  pointer.Tap({150, 150});
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(h.LogContains("listener broke"));
  pointer.Tap({150, 150});
  EXPECT_EQ(clicks, 2);
}

TEST_F(UIScene, TogglesInAGroupKeepOneOnAndSameValuesRaiseNothing) {
  Canvas* canvas = MakeCanvas();
  auto* group = canvas->gameObject()->AddComponent<ToggleGroup>();
  std::vector<std::string> events;
  Toggle* toggles[2];
  Image* checks[2];
  for (int i = 0; i < 2; ++i) {
    Image* bg = ImageAt("toggle" + std::to_string(i), canvas, {100.0f + 200 * i, 100}, {100, 100});
    checks[i] = Fill("check", bg)->gameObject()->AddComponent<Image>();
    // The check mark covers its background, so it is kept out of raycasts to let taps land on the
    // toggle's own image.
    checks[i]->raycastTarget = false;
    toggles[i] = bg->gameObject()->AddComponent<Toggle>();
    toggles[i]->graphic = checks[i];
    // The index is captured by value because it changes with the loop, while the event list
    // outlives the toggles' use and is shared by reference.
    toggles[i]->onValueChanged.AddListener([&events, i](bool on) {
      events.push_back(std::to_string(i) + (on ? " on" : " off"));
    });
  }
  // Switched on silently and before joining, so the group starts with one toggle on and no event
  // has been raised.
  toggles[0]->SetIsOnWithoutNotify(true);
  toggles[0]->set_group(group);
  toggles[1]->set_group(group);
  h.Step();
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(checks[0]->tintColor().a, 1.0f);
  EXPECT_EQ(checks[1]->tintColor().a, 0.0f);

  pointer.Tap({350, 150});
  // The order matters to listeners: the old toggle reports off before the new one reports on.
  EXPECT_EQ(events, (std::vector<std::string>{"0 off", "1 on"}));
  EXPECT_FALSE(toggles[0]->isOn());
  EXPECT_EQ(checks[0]->tintColor().a, 0.0f);
  events.clear();
  toggles[1]->set_isOn(true);
  pointer.Tap({350, 150});  // the group keeps its last toggle on
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(toggles[1]->isOn());
  group->allowSwitchOff = true;
  pointer.Tap({350, 150});
  EXPECT_EQ(events, (std::vector<std::string>{"1 off"}));
  EXPECT_FALSE(group->AnyTogglesOn());
}

// The slider is 200 pixels wide for values 0 to 10, so one step is 20 pixels. The press 74 pixels
// in stands for 3.7 and rounds to 4, and the fill and handle anchors follow the rounded value, not
// the finger.
TEST_F(UIScene, ASliderFollowsTheFingerInWholeNumbers) {
  Canvas* canvas = MakeCanvas();
  Image* bg = ImageAt("slider", canvas, {300, 300}, {200, 20});
  auto* fill = Fill("fill", bg);
  fill->gameObject()->AddComponent<Image>()->raycastTarget = false;
  auto* handle = Box("handle", bg, {0, 0.5f}, {0, 0}, {20, 20});
  handle->gameObject()->AddComponent<Image>();
  auto* slider = bg->gameObject()->AddComponent<Slider>();
  slider->fillRect = fill;
  slider->handleRect = handle;
  slider->set_maxValue(10);
  slider->set_wholeNumbers(true);
  std::vector<float> values;
  // Added after the range is set up, so the list holds just the changes made from here on.
  slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
  h.Step();

  pointer.Press({300 + 74, 310});
  EXPECT_EQ(slider->value(), 4.0f);
  EXPECT_EQ(fill->anchorMax().x, 0.4f);
  EXPECT_EQ(handle->anchorMin().x, 0.4f);
  // Grabbing the handle keeps the value until the finger moves.
  pointer.Release({300 + 74, 310});
  // At value 4 the handle is centred on x 380 and 20 pixels wide, so 386 lies on it.
  pointer.Press({300 + 86, 310});
  EXPECT_EQ(slider->value(), 4.0f);
  // The track ends at x 500, so the last two moves go past it and the value has to hold at 10.
  for (int x = 100; x <= 300; x += 50) pointer.Move({300.0f + x, 310});
  pointer.Release({600, 310});
  EXPECT_EQ(slider->value(), 10.0f);
  EXPECT_EQ(values.front(), 4.0f);
  EXPECT_EQ(values.back(), 10.0f);
  // Same value, no event; out of range is clamped.
  values.clear();
  slider->set_value(10);
  slider->set_value(42);
  EXPECT_TRUE(values.empty());
  // The event carries the clamped 0, not the -3 that was asked for.
  slider->set_value(-3);
  EXPECT_EQ(values, std::vector<float>{0.0f});
}

}  // namespace
}  // namespace uitest
