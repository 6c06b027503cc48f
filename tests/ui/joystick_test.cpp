// The on-screen stick under a finger: dead zone, clamping, the three modes, release and reset.
#include "engine/ui/joystick.h"

#include "ui_fixture.h"

namespace uitest {
namespace {

class Stick : public UIScene {
 protected:
  // A base 200 pixels wide centred at (150, 150) of an unscaled overlay canvas.
  Joystick* Make(Joystick::Mode mode, Vector2 area = {0, 0}) {
    canvas = MakeCanvas();
    return Joystick::Create(canvas->rectTransform(), mode, {0, 0}, {150, 150}, 200, area);
  }
  // Canvas units are pixels here, so the transform's position can be compared with finger
  // positions directly.
  static Vector2 BaseCentre(const Joystick* j) { return Vector2(j->background->transform()->position()); }
  test::Harness h;
  // Built from h, so it has to stay declared after it: members are initialised in declaration
  // order.
  test::Pointer finger{h};
  Canvas* canvas = nullptr;
};

// The radius is 100 pixels, so an offset of 50 reads 0.5: the dead zone is not subtracted from
// what lies beyond it. The offset (-75, 75) is 106 long and is scaled back to length 1, keeping
// its direction.
TEST_F(Stick, AFixedStickReadsTheFingerInBaseRadiiWithADeadZoneAndAtMostOne) {
  Joystick* j = Make(Joystick::Mode::Fixed);
  EXPECT_EQ(Joystick::current(), j);
  struct Case {
    Vector2 offset, input, knob;
  } cases[] = {
      {{5, 0}, {0, 0}, {5, 0}},             // inside the dead zone (10 pixels): nothing, the knob still moves
      {{-9, 4}, {0, 0}, {-9, 4}},
      {{50, 0}, {0.5f, 0}, {50, 0}},
      {{0, 100}, {0, 1}, {0, 100}},
      {{-60, -80}, {-0.6f, -0.8f}, {-60, -80}},
      {{300, 0}, {1, 0}, {100, 0}},          // past the ring: held to one
      {{-75, 75}, {-0.7071f, 0.7071f}, {-70.71f, 70.71f}},
  };
  for (const auto& c : cases) {
    // The press lands at a twentieth of the offset, so it starts on the stick even when the move
    // ends past the ring: for (300, 0) it is 15 pixels from the centre.
    finger.Press(Vector2(150, 150) + Vector2(c.offset.x * 0.05f, c.offset.y * 0.05f));
    finger.Move(Vector2(150, 150) + c.offset);
    EXPECT_TRUE(j->isJoysticTouched);
    ExpectNear2(j->input(), c.input);
    EXPECT_FLOAT_EQ(j->Horizontal(), j->input().x);
    EXPECT_FLOAT_EQ(j->Vertical(), j->input().y);
    EXPECT_LE(glm::length(j->Direction()), 1.0f + 1e-6f);
    ExpectNear2(j->handle->anchoredPosition(), c.knob, 0.05f);
    finger.Release(Vector2(150, 150) + c.offset);
    EXPECT_FALSE(j->isJoysticTouched);
    ExpectNear2(j->input(), {0, 0});
    ExpectNear2(j->handle->anchoredPosition(), {0, 0});
    ExpectNear2(BaseCentre(j), {150, 150});
  }
  finger.Press({400, 400});
  EXPECT_FALSE(j->isJoysticTouched) << "a touch off the stick is not its";
  finger.Release({400, 400});
}

// The base first jumps to the press, which makes the input zero there, and later moves are read
// from that spot: 60 pixels up gives 0.6.
TEST_F(Stick, AFloatingBaseComesToTheFingerAndADynamicOneIsDraggedAlong) {
  Joystick* j = Make(Joystick::Mode::Floating, {300, 300});
  auto* knob = j->handle->gameObject()->GetComponent<Image>();
  Color rest = knob->color;
  finger.Press({200, 100});
  ExpectNear2(BaseCentre(j), {200, 100});
  ExpectNear2(j->input(), {0, 0});
  EXPECT_NE(knob->color, rest) << "tinted while held";
  finger.Move({200, 160});
  ExpectNear2(j->input(), {0, 0.6f});
  finger.Move({200, 400});
  ExpectNear2(j->input(), {0, 1});
  {
    SCOPED_TRACE("a floating base stays put");
    ExpectNear2(BaseCentre(j), {200, 100});
  }
  finger.Release({200, 400});
  {
    SCOPED_TRACE("back at rest");
    ExpectNear2(BaseCentre(j), {150, 150});
  }
  EXPECT_EQ(knob->color, rest);

  j->mode = Joystick::Mode::Dynamic;
  finger.Press({150, 150});
  // The finger is 250 pixels from the base and the radius is 100, so the base follows by the 150
  // left over, from x 150 to 300.
  finger.Move({400, 150});
  ExpectNear2(j->input(), {1, 0});
  {
    SCOPED_TRACE("the ring's edge stays under the finger");
    ExpectNear2(BaseCentre(j), {300, 150});
  }
  finger.Move({250, 150});
  {
    SCOPED_TRACE("read against where the base went");
    ExpectNear2(j->input(), {-0.5f, 0});
  }
  finger.Release({250, 150});
  ExpectNear2(BaseCentre(j), {150, 150});
}

TEST_F(Stick, ResetInputReleasesAHeldStickUntilTheNextPressAndAxisOptionsDropAnAxis) {
  Joystick* j = Make(Joystick::Mode::Fixed);
  finger.Press({150, 150});
  finger.Move({200, 200});
  EXPECT_GT(glm::length(j->input()), 0.5f);
  j->ResetInput();
  EXPECT_FALSE(j->isJoysticTouched);
  // On a held stick this offset of 70 pixels would read 0.7.
  finger.Move({220, 150});
  {
    SCOPED_TRACE("still held, but released from code");
    ExpectNear2(j->input(), {0, 0});
  }
  finger.Release({220, 150});
  j->axisOptions = Joystick::AxisOptions::Horizontal;
  finger.Press({150, 150});
  // The offset (60, 80) is exactly one radius long. Dropping the vertical axis leaves 0.6, which
  // is not stretched back to 1.
  finger.Move({210, 230});
  ExpectNear2(j->input(), {0.6f, 0});
  finger.Release({210, 230});
  DestroyImmediate(j->gameObject());
  EXPECT_EQ(Joystick::current(), nullptr);
}

}  // namespace
}  // namespace uitest
