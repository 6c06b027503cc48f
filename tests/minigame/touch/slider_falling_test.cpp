// The shared slider that turns or scales the object touched last, and the coloured objects that
// fall from a spawner and burst.
#include <gtest/gtest.h>

#include <cmath>

#include "minigame/touch/FallingObjects.h"
#include "minigame/touch/SliderHelpers.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/testing/harness.h"
#include "engine/ui/canvas.h"
#include "touch_fixture.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// --- the shared slider -----------------------------------------------------------------------

constexpr Vector2 kShown{0, -250};
// Lies 250 units straight below the shown position, so a distance near zero to one of the two
// points tells clearly where the slider rests.
constexpr Vector2 kHidden{0, -500};

class SliderTest : public ::testing::Test {
 protected:
  // Builds a bare slider under a canvas, at the hidden position and without a handler. Tests that
  // need the handler add it through MakeHandler.
  void SetUp() override {
    engine::Screen::SetResolution(1280, 720);
    auto* canvasGo = engine::GameObject::Create("Canvas");
    canvasGo->AddComponent<engine::RectTransform>();
    canvasGo->AddComponent<engine::Canvas>();
    auto* rect = engine::RectTransform::Create("Slider", canvasGo->transform());
    rect->set_sizeDelta({400, 40});
    rect->set_anchoredPosition(kHidden);
    slider = rect->gameObject()->AddComponent<engine::Slider>();
  }

  // The tag decides which kind of object the slider serves: rotation by default, while the scaling
  // test passes its own. Each call adds another handler to the same slider, so a test calls this
  // once, before its first step, to have the fields in place by then.
  game::SliderHandler* MakeHandler(float min, float max, const char* tag = game::RotateWithSlider::SliderTag) {
    slider->set_maxValue(max);
    slider->set_minValue(min);
    slider->gameObject()->set_tag(tag);
    auto* handler = slider->gameObject()->AddComponent<game::SliderHandler>();
    handler->_initializeSliderAtStart = true;
    handler->_sliderEnabledAnchoredPosition = kShown;
    handler->_sliderDisabledAnchoredPosition = kHidden;
    return handler;
  }

  // Puts the component on a fresh object with no collider. That is enough here, because Touch does
  // not go through the pointer.
  template <class T>
  T* Touchable(const char* name) {
    auto* g = engine::GameObject::Create(name);
    return g->AddComponent<T>();
  }

  // Calls the handler directly with an empty event. No camera, raycaster or event system takes
  // part, so these tests depend only on what the object does once touched.
  static void Touch(engine::IPointerDownHandler* target) {
    engine::PointerEventData e;
    target->OnPointerDown(e);
  }

  // Straight-line distance in anchored units. One number covers both axes, so a sideways error
  // shows as well.
  static float DistanceTo(engine::RectTransform* rect, Vector2 to) {
    Vector2 d = rect->anchoredPosition() - to;
    return std::sqrt(d.x * d.x + d.y * d.y);
  }

  engine::test::Harness h;
  // The scene owns the slider; this is only a plain pointer to it, set in SetUp.
  engine::Slider* slider = nullptr;
};

TEST_F(SliderTest, StartsAtHalfTheMaximumAndReportsChanges) {
  // With a range from -2 to 4, half the maximum is 2, while the middle of the range would be 1.
  // The two rules give different answers only because the minimum is not zero.
  auto* handler = MakeHandler(-2, 4);
  h.Step();
  // Half the maximum, not the middle of the range.
  EXPECT_FLOAT_EQ(handler->initialSliderValue, 2.0f);
  EXPECT_FLOAT_EQ(slider->value(), 2.0f);
  int reports = 0;
  // The listener is added after the first step, so the setting of the starting value is not
  // counted.
  handler->onSliderValueChange.AddListener([&] { ++reports; });
  slider->set_value(3.0f);
  EXPECT_EQ(reports, 1);
  EXPECT_FLOAT_EQ(handler->CurrentSliderValue, 3.0f);
}

TEST_F(SliderTest, AnEmptyRangeLogsAndNeverReports) {
  // Minimum and maximum are equal, the smallest case that the logged message covers.
  auto* handler = MakeHandler(1, 1);
  auto* a = Touchable<game::RotateWithSlider>("Pan");
  h.Step();
  EXPECT_TRUE(h.LogContains("Minimum Slider Value Cannot Be Equal To or Greater than Max Slider Value"));
  int reports = 0;
  handler->onSliderValueChange.AddListener([&] { ++reports; });
  // A touch and two direct changes of value each get a chance to report, and the count must still
  // be zero.
  Touch(a);
  h.Advance(1.0);
  slider->set_value(0.5f);
  slider->set_value(1.0f);
  EXPECT_EQ(reports, 0);
}

TEST_F(SliderTest, ShowsAndHidesWithMovesAndSaysWhenItIsAlreadyThere) {
  auto* handler = MakeHandler(0, 1);
  auto* rect = slider->gameObject()->GetComponent<engine::RectTransform>();
  h.Step();
  handler->ShowSlider();
  EXPECT_TRUE(handler->_sliderEnableTweenPlaying);
  // Half of the delay has passed, so the flag is already set while the slider has not moved yet.
  h.Advance(0.05);
  EXPECT_LT(DistanceTo(rect, kHidden), 0.01f) << "the move waits 0.1 s";
  h.Advance(0.9);
  EXPECT_LT(DistanceTo(rect, kShown), 0.01f);
  EXPECT_FALSE(handler->_sliderEnableTweenPlaying);
  // A second show at the shown position starts no move and only logs.
  handler->ShowSlider();
  EXPECT_TRUE(h.LogContains("Slider Already Displayed"));

  handler->HideSlider();
  h.Advance(1.0);
  EXPECT_LT(DistanceTo(rect, kHidden), 0.01f);
  EXPECT_TRUE(slider->gameObject()->activeSelf()) << "a hidden slider stays active";
  handler->HideSlider();
  EXPECT_TRUE(h.LogContains("Slider Already Hidden"));

  // Hiding half way through a show kills the show and ends hidden.
  handler->ShowSlider();
  // After 0.4 s the 0.1 s delay is over and the show is under way. The hide must stop it, or two
  // moves would pull the slider in opposite directions.
  h.Advance(0.4);
  handler->HideSlider();
  EXPECT_FALSE(handler->_sliderEnableTweenPlaying);
  h.Advance(1.2);
  EXPECT_LT(DistanceTo(rect, kHidden), 0.01f);
  EXPECT_FALSE(handler->_sliderDisableTweenPlaying);
}

TEST_F(SliderTest, TheObjectTouchedLastOwnsTheSlider) {
  MakeHandler(0, 1);
  auto* first = Touchable<game::RotateWithSlider>("First");
  auto* second = Touchable<game::RotateWithSlider>("Second");
  // Only the maximum is set. The minimum keeps its default, which the checks treat as 0 degrees,
  // so slider values 0 to 1 map to 0 to 90.
  for (auto* r : {first, second}) r->_maxtargetRotation = engine::Quat::Euler(0, 0, 90);
  h.Step();
  ASSERT_TRUE(first->_objectInitialized);

  Touch(first);
  h.Advance(1.0);  // the slider's value tweens from 0.5 to the remembered 0, reporting nothing
  EXPECT_NEAR(slider->value(), 0.0f, 1e-4f);
  EXPECT_NEAR(engine::Quat::EulerAngles(first->transform()->rotation()).z, 0.0f, 0.01f);
  // The object turns with a tween and not at once, so each change of value is followed by 0.6 s
  // before the angle is read.
  slider->set_value(1.0f);
  h.Advance(0.6);
  EXPECT_NEAR(engine::Quat::EulerAngles(first->transform()->rotation()).z, 90.0f, 0.05f);

  Touch(second);
  h.Advance(1.0);
  EXPECT_NEAR(slider->value(), 0.0f, 1e-4f) << "the slider moved to the second object's value";
  // Half of the slider gives half of 90, so 45 degrees. The first object must stay at 90, since it
  // has lost the slider.
  slider->set_value(0.5f);
  h.Advance(0.6);
  EXPECT_NEAR(engine::Quat::EulerAngles(second->transform()->rotation()).z, 45.0f, 0.05f);
  EXPECT_NEAR(engine::Quat::EulerAngles(first->transform()->rotation()).z, 90.0f, 0.05f)
      << "the first object no longer follows";

  // Back to the first: the slider shows its remembered value again.
  Touch(first);
  h.Advance(1.0);
  // The first object was left at 1 and the second at 0.5, so reading 1 shows that each object
  // keeps a value of its own.
  EXPECT_NEAR(slider->value(), 1.0f, 1e-4f);
}

TEST_F(SliderTest, ARangeAcrossZeroTurnsTheLongWayRound) {
  auto* handler = MakeHandler(0, 1);
  auto* r = Touchable<game::RotateWithSlider>("Lid");
  // The angles are mixed as plain numbers: half way between 350 and 10 is (350 + 10) / 2 = 180.
  // The short way through zero would have given 0.
  r->_mintargetRotation = engine::Quat::Euler(0, 0, 350);
  r->_maxtargetRotation = engine::Quat::Euler(0, 0, 10);
  h.Step();
  Touch(r);
  h.Advance(1.0);
  slider->set_value(0.5f);
  EXPECT_NEAR(r->GetUpdatedRotationValueFromSliderValue(game::RotateWithSlider::ScaleAxis::Z), 180.0f, 0.01f);
  h.Advance(0.6);
  EXPECT_NEAR(engine::Quat::EulerAngles(r->transform()->rotation()).z, 180.0f, 0.05f);
  EXPECT_FLOAT_EQ(handler->CurrentSliderValue, 0.5f);
}

TEST_F(SliderTest, ScalesPerAxisFromTheSlidersStartingValue) {
  MakeHandler(0, 2, game::ScaleWithSlider::SliderTag);
  auto* s = Touchable<game::ScaleWithSlider>("Dough");
  // Each axis has its own range: x grows by 2, y by 1, and z has equal ends and must not change.
  s->_mintargetScale = {1, 1, 1};
  s->_maxtargetScale = {3, 2, 1};
  h.Step();
  // The slider woke first here (it was made first), so its starting value is known.
  EXPECT_FLOAT_EQ(s->_currentSliderValueBasedOnObjectScale, 1.0f);
  Touch(s);
  h.Advance(1.0);
  // The slider runs from 0 to 2 and starts at half the maximum, so the touch leaves it at 1.
  EXPECT_NEAR(slider->value(), 1.0f, 1e-4f);
  slider->set_value(2.0f);
  h.Advance(0.6);
  Vector3 scale = s->transform()->localScale();
  EXPECT_NEAR(scale.x, 3.0f, 1e-3f);
  EXPECT_NEAR(scale.y, 2.0f, 1e-3f);
  EXPECT_NEAR(scale.z, 1.0f, 1e-3f);
  // 0.5 is a quarter of the range up to 2, so x becomes 1 + 0.25 * 2 = 1.5.
  slider->set_value(0.5f);
  h.Advance(0.6);
  EXPECT_NEAR(s->transform()->localScale().x, 1.5f, 1e-3f);
}

TEST_F(SliderTest, WithoutASliderTouchesAreIgnored) {
  // The slider object from SetUp is present, but MakeHandler was not called, so it has neither the
  // handler nor the tag.
  auto* r = Touchable<game::RotateWithSlider>("Lonely");
  auto* s = Touchable<game::ScaleWithSlider>("AlsoLonely");
  h.Step();
  EXPECT_FALSE(r->_objectInitialized);
  EXPECT_FALSE(s->_objectInitialized);
  Touch(r);
  Touch(s);
  h.Advance(0.6);
  EXPECT_EQ(r->transform()->rotation(), engine::Quat::identity());
}

// --- falling objects -------------------------------------------------------------------------

class FallingTest : public ::testing::Test {
 protected:
  // A coloured object with a short burst of three particle systems under it.
  game::ObjectController* MakeObject(const std::string& name, Vector2 at, engine::Transform* parent) {
    auto* g = engine::GameObject::Create(name, parent);
    // The object stays inactive while it is put together, so its components wake only once the
    // colour and the particle system are set.
    g->SetActive(false);
    // The position is set in world space after the parent is given, so a parent away from the
    // origin does not shift the object.
    g->transform()->set_position({at, 0});
    g->AddComponent<engine::SpriteRenderer>();
    g->AddComponent<engine::CircleCollider2D>()->set_radius(0.4f);
    // A kinematic body ignores gravity, so the object stays in place until something changes its
    // body type.
    g->AddComponent<engine::Rigidbody2D>()->set_bodyType(engine::RigidbodyType2D::Kinematic);
    auto* burst = engine::GameObject::Create("Burst", g->transform());
    burst->SetActive(false);
    auto* particle = burst->AddComponent<engine::ParticleSystem>();
    for (int i = 0; i < 3; ++i)
      engine::GameObject::Create("Part" + std::to_string(i), burst->transform())->AddComponent<engine::ParticleSystem>();
    // Passing true includes inactive objects, which is needed because the burst is switched off.
    // The search starts at the burst itself, so its own system is set along with those of the
    // three parts.
    for (engine::ParticleSystem* p : burst->GetComponentsInChildren<engine::ParticleSystem>(true)) {
      p->main.loop = false;
      // Particles are emitted for at most 0.3 s and live 0.2 s, so a burst is over after about
      // half a second. The waits in the tests build on that.
      p->main.duration = 0.3f;
      p->main.startLifetime = 0.2f;
      p->main.playOnAwake = false;
    }
    auto* c = g->AddComponent<game::ObjectController>();
    c->_color = engine::Color(1, 0.5f, 0, 1);
    c->_particle = particle;
    g->SetActive(true);
    return c;
  }

  engine::test::Harness h;
};

TEST_F(FallingTest, TheColourTintsTheSpriteAndTheBurst) {
  auto* c = MakeObject("Berry", {0, 0}, nullptr);
  h.Step();
  EXPECT_EQ(c->GetComponent<engine::SpriteRenderer>()->color(), c->_color);
  engine::Transform* burst = c->_particle->transform();
  const engine::Gradient& outer = c->_particle->colorOverLifetime.color;
  EXPECT_EQ(outer.Evaluate(0), engine::Color::white());
  // The outer gradient runs from white to the object's colour with alpha 0, so the green of 0.5 is
  // still there at the end while the particle has faded out.
  EXPECT_FLOAT_EQ(outer.Evaluate(1).a, 0.0f);
  EXPECT_FLOAT_EQ(outer.Evaluate(1).g, 0.5f);
  for (int i : {1, 2}) {
    const engine::Gradient& inner = burst->GetChild(i)->gameObject()->GetComponent<engine::ParticleSystem>()->colorOverLifetime.color;
    EXPECT_EQ(inner.Evaluate(1), c->_color) << "child " << i << " keeps full alpha";
  }
  // The first child is not one of the tinted two.
  EXPECT_EQ(burst->GetChild(0)->gameObject()->GetComponent<engine::ParticleSystem>()->colorOverLifetime.color.Evaluate(1),
            engine::Color::white());
}

TEST_F(FallingTest, ATapBurstsAtOnceAndTheDelayedCallThenDoesNothing) {
  // This test uses a real tap through the scene's pointer, unlike the slider tests, so the
  // object's collider takes part.
  touchkit::TouchScene scene(h);
  auto* parent = engine::GameObject::Create("Shelf")->transform();
  auto* c = MakeObject("Berry", {1, 1}, parent);
  h.Step();
  c->BurstAfter(3.0f);
  // The references turn empty when their target is destroyed, so they can be tested afterwards.
  // The particle system needs one of its own, because the burst leaves the object and ends
  // separately.
  engine::Ref<engine::GameObject> object = c->gameObject();
  engine::Ref<engine::ParticleSystem> particle = c->_particle;
  scene.pointer.Tap(touchkit::TouchScene::Screen(Vector2{1, 1}));
  h.Step(2);
  ASSERT_TRUE(c->_processed);
  EXPECT_FALSE(c->GetComponent<engine::SpriteRenderer>()->enabled());
  EXPECT_EQ(particle->transform()->parent(), parent) << "the burst leaves the object first";
  EXPECT_TRUE(particle->isPlaying());
  h.Advance(1.0);
  EXPECT_FALSE(object) << "gone once the burst played";
  EXPECT_FALSE(particle);
  // By now four seconds have passed since BurstAfter(3), so the delayed call has come due on an
  // object that is already gone.
  h.Advance(3.0);  // the delayed call's time passes without a second burst
}

TEST_F(FallingTest, LongContactWithThePlayerBurstsIt) {
  auto* c = MakeObject("Berry", {0, 0}, nullptr);
  // The object is static and the player below has a dynamic body without gravity, so the contact
  // is not lost by either of them falling.
  c->GetComponent<engine::Rigidbody2D>()->set_bodyType(engine::RigidbodyType2D::Static);
  auto* player = engine::GameObject::Create("Basket");
  player->set_tag("Player");
  // The box reaches down to 0.6 - 0.25 = 0.35 and the circle up to 0.4, so the two touch from the
  // start.
  player->transform()->set_position({0, 0.6f, 0});
  player->AddComponent<engine::BoxCollider2D>()->set_size({1, 0.5f});
  auto* body = player->AddComponent<engine::Rigidbody2D>();
  body->set_gravityScale(0);
  engine::Ref<game::ObjectController> ref = c;
  // 1.5 s lies between the two limits checked: more than 1 s of contact is counted, but the 2 s
  // for a burst are not reached.
  h.Advance(1.5);
  EXPECT_GT(c->_timeElapsed, 1.0f);
  EXPECT_FALSE(c->_processed);
  h.Advance(1.5);
  EXPECT_FALSE(ref) << "burst after 2 s of contact";
}

TEST_F(FallingTest, TheSpawnerDropsItsObjectsOnceWhenThePlayerArrives) {
  auto* world = engine::GameObject::Create("World")->transform();
  auto* spawnerGo = engine::GameObject::Create("Tree", world);
  // The spawner stays inactive until its list of bodies is filled, and the apples under it wake
  // together with it.
  spawnerGo->SetActive(false);
  spawnerGo->transform()->set_position({0, 2, 0});
  spawnerGo->AddComponent<engine::BoxCollider2D>()->set_isTrigger(true);
  auto* spawner = spawnerGo->AddComponent<game::ObjectSpawner>();
  spawner->_force = 2.0f;
  std::vector<engine::Ref<engine::GameObject>> objects;
  for (int i = 0; i < 3; ++i) {
    // The apples hang at x = -1, 0 and 1, level with the spawner, and begin as its children.
    auto* c = MakeObject("Apple" + std::to_string(i), {static_cast<float>(i) - 1, 2}, spawnerGo->transform());
    spawner->_rigidbodies.push_back(c->GetComponent<engine::Rigidbody2D>());
    objects.push_back(c->gameObject());
  }
  spawnerGo->SetActive(true);

  auto* player = engine::GameObject::Create("Child");
  player->set_tag("Player");
  // The player starts five units below the trigger, so the first step can show that nothing
  // happens without contact.
  player->transform()->set_position({0, -3, 0});
  player->AddComponent<engine::BoxCollider2D>()->set_size({0.5f, 0.5f});
  auto* playerBody = player->AddComponent<engine::Rigidbody2D>();
  playerBody->set_bodyType(engine::RigidbodyType2D::Kinematic);
  h.Step();
  EXPECT_FALSE(spawner->_processed) << "nothing falls before the player arrives";
  player->transform()->set_position({0, 2, 0});
  h.Advance(0.5);
  ASSERT_TRUE(spawner->_processed);
  // Released apples move up to the spawner's parent, become dynamic and have already dropped below
  // their starting height.
  for (auto& o : objects) {
    ASSERT_TRUE(o);
    EXPECT_EQ(o->transform()->parent(), world);
    EXPECT_EQ(o->GetComponent<engine::Rigidbody2D>()->bodyType(), engine::RigidbodyType2D::Dynamic);
    EXPECT_LT(o->transform()->position().y, 2.0f);
  }
  // 0.5 + 9 = 9.5 s after the arrival, still before the earliest burst.
  h.Advance(9.0);
  for (auto& o : objects) EXPECT_TRUE(o) << "no burst before 10 s";
  // That makes 16.5 s in all: the latest burst at 15 s plus its half second, with a second to
  // spare.
  h.Advance(7.0);
  for (auto& o : objects) EXPECT_FALSE(o) << "all burst by 15 s and their bursts ended";
}

}  // namespace
