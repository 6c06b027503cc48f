// Driving two lanes: the drive to its end (slowing down or stopping dead), the lane taps, the
// hold control, the wrapping tiles, the road objects' layout and their one contact each.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "templates/driving_two_lanes/DTLManager.h"
#include "templates/driving_two_lanes/InteractableObjectHandler.h"
#include "minigame/touch/SpriteRendererGroup.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"
#include "engine/tween/tween.h"

using namespace engine;
namespace DTL = game::MavoBase::Core::GameTemplates::DrivingTwoLanes;
using game::MavoBase::GameUtils::Scripts::SpriteRendererGroup;

namespace {

// Each test builds its scene through MakeDrive and then moves time on with the harness. The
// vehicle carries the x position and its motor child carries lane height and tilt, so tests read
// X() for the drive and Motor() for the lane. The OnGameOver listener writes gameOvers and overAt;
// the camera, contact, picture and group pointers stay null until MakeDrive fills them.
class DrivingTwoLanes : public ::testing::Test {
 protected:
  // A vehicle with a motor that carries the contact box and the picture; a manager driving it.
  DTL::DTLManager* MakeDrive(float speed, float endX, bool stopInstantly = false, bool hold = false) {
    camera = test::MainCamera();
    auto* vehicle = GameObject::Create("Vehicle");
    // The motor starts at y -2, the same value as _minY below, so the vehicle begins in the bottom
    // lane. The contact box and the picture hang from the motor and so follow its lane changes and
    // tilt.
    auto* motor = GameObject::Create("Motor", vehicle->transform());
    motor->transform()->set_localPosition({0, -2, 0});
    contact = GameObject::Create("Contact", motor->transform());
    contact->AddComponent<BoxCollider2D>()->set_size({2, 1});
    picture = GameObject::Create("Picture", motor->transform())->AddComponent<SpriteRenderer>();
    group = game::MavoBase::GameUtils::Scripts::GroupOf(vehicle);
    auto* g = GameObject::Create("Drive");
    // The object stays inactive while the fields are filled in, so the manager's start-up, run by
    // the later SetActive(true), already sees the vehicle, the lanes and the tile template.
    g->SetActive(false);
    auto* m = g->AddComponent<DTL::DTLManager>();
    m->_vehicleTransform = vehicle->transform();
    m->_currentSpeed = speed;
    m->_minY = -2;
    m->_maxY = 1;
    m->_endPosition = {endX, 0, 0};
    m->_stopInstantlyOnGameOver = stopInstantly;
    m->_useAlternateControl = hold;
    m->_maxAngle = 15;
    m->_angleChange = 60;
    m->_ySpeedMultiplier = 0.5f;
    m->_background = Prefab("Tile", [] { return GameObject::Create("Tile"); });
    // The position is taken inside the listener, at the moment the event is raised, so a test can
    // tell where the drive ended even if it steps further afterwards.
    m->OnGameOver.AddListener([this, m] {
      ++gameOvers;
      overAt = m->_vehicleTransform->position().x;
    });
    g->SetActive(true);
    h.Step();
    return m;
  }
  float X(DTL::DTLManager* m) const { return m->_vehicleTransform->position().x; }

  test::Harness h;
  Camera* camera = nullptr;
  GameObject* contact = nullptr;
  SpriteRenderer* picture = nullptr;
  SpriteRendererGroup* group = nullptr;
  int gameOvers = 0;
  float overAt = 0;
};

// Both cases drive at 8 towards x = 60. Slowing down must end just short of it, between 59.7 and
// 59.95; stopping dead ends about 10 units earlier, near 50. The same objects are built afresh for
// each case.
TEST_F(DrivingTwoLanes, TheDriveKeepsItsSpeedThenSlowsToTheEndOrStopsDead) {
  struct Case {
    bool stopInstantly;
    float overFrom, overTo;  // where the vehicle stands when the drive ends
  };
  for (const Case c : {Case{false, 59.7f, 59.95f}, Case{true, 49.8f, 50.2f}}) {
    SCOPED_TRACE(c.stopInstantly ? "stops dead" : "slows down");
    gameOvers = 0;
    DTL::DTLManager* m = MakeDrive(8, 60, c.stopInstantly);
    // MakeDrive has already put 8 into _currentSpeed, yet CurrentSpeed() must read 0 until
    // StartVehicle: the field is the speed to drive at, not the speed at this moment.
    EXPECT_EQ(m->CurrentSpeed(), 0.0f) << "it stands until started";
    h.Advance(1.0);
    EXPECT_EQ(X(m), 0.0f);
    m->StartVehicle();
    h.Advance(0.6);
    EXPECT_FLOAT_EQ(m->CurrentSpeed(), 8.0f);
    // The large start value stands for "no slower frame seen", so the check against 50 below still
    // passes if the drive ends without one.
    float lowestAtEight = 1e9f;
    // Stops at the first frame slower than 8, at the end of the drive, or when 20 seconds pass
    // without either. At speed 8 the 50 units before the slowdown take about 6.3 seconds, well
    // inside that limit.
    while (gameOvers == 0 && h.StepUntil([&] { return gameOvers > 0 || m->CurrentSpeed() < 8.0f; }, 20)) {
      if (m->CurrentSpeed() < 8.0f) {
        lowestAtEight = X(m);
        break;
      }
    }
    EXPECT_TRUE(h.StepUntil([&] { return gameOvers > 0; }, 30));
    EXPECT_GT(lowestAtEight, 50.0f) << "full speed until near the end";
    EXPECT_GE(overAt, c.overFrom);
    EXPECT_LE(overAt, c.overTo);
    EXPECT_EQ(m->CurrentSpeed(), 0.0f);
    // Two more seconds after the end show that the event is not raised again and that the vehicle
    // does not creep on.
    const float stood = X(m);
    h.Advance(2.0);
    EXPECT_EQ(gameOvers, 1) << "the end is raised once";
    EXPECT_EQ(X(m), stood);
    // Both cases share one harness, so the first drive is cleared before the second is built. The
    // motor, contact box and picture go with the vehicle as its children, and the step lets the
    // pending destruction take effect.
    Destroy(m->_vehicleTransform->gameObject());
    Destroy(m->gameObject());
    Destroy(camera->gameObject());
    h.Step();
  }
}

// Follows one vehicle through the states in which a tap is refused (before the start, in
// mid-change, while stopping) and those in which it counts. IsInBottomLane() switches as soon as a
// tap is accepted, while the motor's height takes time to follow, so both are checked.
TEST_F(DrivingTwoLanes, ATapSwitchesLanesButNotDuringAChangeNorOnceTheDriveEnds) {
  DTL::DTLManager* m = MakeDrive(8, 200);
  Transform* motor = m->Motor();
  m->OnTap();
  h.Advance(0.6);
  EXPECT_FLOAT_EQ(motor->position().y, -2.0f) << "a tap before the vehicle has its lane does nothing";
  ASSERT_NE(motor, nullptr);
  EXPECT_TRUE(m->IsInBottomLane());
  EXPECT_FLOAT_EQ(motor->position().y, -2.0f);
  m->StartVehicle();
  m->OnTap();
  EXPECT_FALSE(m->IsInBottomLane());
  // The second tap comes 0.25 seconds into the change, and the height is read 0.65 seconds after
  // the first tap. Had the second tap counted, the motor would be heading back to -2 instead of
  // resting at 1.
  h.Advance(0.25);
  m->OnTap();  // mid-change: nothing
  EXPECT_FALSE(m->IsInBottomLane());
  h.Advance(0.4);
  EXPECT_NEAR(motor->position().y, 1.0f, 1e-4f) << "up one lane, not back";
  m->OnTap();
  h.Advance(0.6);
  EXPECT_NEAR(motor->position().y, -2.0f, 1e-4f);
  // The stop is set 5 units ahead with false as the second argument. Taps are refused from this
  // call on, and no game over is raised once the vehicle has come to rest.
  m->StopVehicle(X(m) + 5, false);
  m->OnTap();
  h.Advance(0.6);
  EXPECT_TRUE(m->IsInBottomLane()) << "no lane change once slowing down";
  EXPECT_NEAR(motor->position().y, -2.0f, 1e-4f);
  h.Advance(3);
  EXPECT_EQ(gameOvers, 0) << "a stop that is not the end raises nothing";
  m->StartVehicle();
  m->OnTap();
  EXPECT_FALSE(m->IsInBottomLane()) << "driving again, taps count again";
}

// Here the height follows the pointer being held instead of single taps. The end is put at 500 so
// that the drive of a few seconds, at 8 units each, never comes near its slowdown.
TEST_F(DrivingTwoLanes, HeldTheVehicleRisesTiltedAndLevelsAtTheTopLetGoItSinks) {
  DTL::DTLManager* m = MakeDrive(8, 500, false, true);
  Transform* motor = m->Motor();
  h.Advance(0.6);
  EXPECT_FLOAT_EQ(motor->position().y, -2.0f) << "the hold control does not set the lane";
  m->StartVehicle();
  h.Advance(0.6);
  m->OnPointerDown();
  h.Advance(0.2);
  // Sampled early to catch the tilt while it grows: with _angleChange at 60 degrees a second, 0.2
  // seconds give about 12, inside the window from 5 to _maxAngle, which is 15.
  const float tilt = motor->localEulerAngles().z;
  EXPECT_GT(tilt, 5.0f);
  EXPECT_LE(tilt, 15.01f);
  h.Advance(0.5);
  EXPECT_NEAR(motor->localEulerAngles().z, 15.0f, 0.01f) << "held to the largest tilt";
  h.Advance(2);
  EXPECT_FLOAT_EQ(motor->position().y, 1.0f) << "no higher than the upper lane";
  EXPECT_NEAR(motor->localEulerAngles().z, 0.0f, 0.01f) << "level at the top";
  m->OnPointerUp();
  h.Advance(0.3);
  float down = motor->localEulerAngles().z;
  // Euler angles are reported from 0 to 360, so a nose-down tilt of -15 reads as 345. Taking off
  // 360 brings it back to -15, and the sign can be tested.
  if (down > 180) down -= 360;
  EXPECT_LT(down, -5.0f) << "nose down while sinking";
  h.Advance(3);
  EXPECT_FLOAT_EQ(motor->position().y, -2.0f);
  down = motor->localEulerAngles().z;
  if (down > 180) down -= 360;
  EXPECT_NEAR(down, 0.0f, 0.01f) << "level at the bottom";
}

// The vehicle is never started, so only the camera positions set here decide which tiles move. The
// tiles are 25.6 wide, and index 1 starts as the leftmost one.
TEST_F(DrivingTwoLanes, TilesBehindTheCameraJumpAheadAndNeverBack) {
  DTL::DTLManager* m = MakeDrive(8, 500);
  h.Step();
  auto xs = [&] {
    std::vector<float> out;
    // A missing tile is listed as -999, so it shows up as a wrong position in the comparison
    // instead of crashing the test.
    for (const auto& t : m->Backgrounds()) out.push_back(t ? t->position().x : -999.0f);
    return out;
  };
  EXPECT_EQ(xs(), (std::vector<float>{0.0f, -25.6f, 25.6f}));
  EXPECT_EQ(m->Backgrounds()[1]->position().z, -1.0f);
  Transform* cam = camera->transform();
  cam->set_position({24.0f, 0, -10});
  h.Step();
  EXPECT_EQ(xs(), (std::vector<float>{0.0f, -25.6f, 25.6f})) << "49.6 behind: stays";
  // One unit further and the tile at -25.6 is past the wrap distance, which therefore lies between
  // 49.6 and 50.6. It moves on by three widths, 76.8, to 51.2, the place just right of the tile at
  // 25.6.
  cam->set_position({25.0f, 0, -10});
  h.Step();
  EXPECT_NEAR(xs()[1], 51.2f, 1e-4f) << "50.6 behind: three widths ahead";
  // With the camera at -60, tile 1 is 111.2 ahead of it. Wrapping works forwards only, so even
  // this distance must leave the tiles where they are.
  cam->set_position({-60.0f, 0, -10});
  h.Advance(0.5);
  EXPECT_NEAR(xs()[1], 51.2f, 1e-4f) << "far ahead of the camera: never moved back, nor further";
  EXPECT_NEAR(xs()[2], 25.6f, 1e-4f);
}

TEST_F(DrivingTwoLanes, RoadObjectsTakeTheTemplatesInTurnAlongTheLanes) {
  DTL::DTLManager* m = MakeDrive(8, 500);
  auto* g = GameObject::Create("Pickups");
  g->SetActive(false);
  auto* handler = g->AddComponent<DTL::InteractableObjectHandler>();
  for (const char* name : {"A", "B", "C"})
    handler->_interactableObjectTemplates.emplace_back(name, [name] {
      auto* o = GameObject::Create(name);
      o->AddComponent<DTL::InteractableObject>()->_selfInteractionCol = o->AddComponent<BoxCollider2D>();
      return o;
    });
  // Seven objects from three templates make the turn start again twice, giving A B C A B C A. With
  // _startX 10 and _deltaX 4 they stand at x = 10, 14 and so on up to 34.
  handler->_count = 7;
  handler->_startX = 10;
  handler->_deltaX = 4;
  handler->_minY = -2;
  handler->_maxY = 1;
  handler->_manager = m;
  handler->_vehicleInteractable = contact;
  g->SetActive(true);
  h.Step();
  ASSERT_EQ(handler->Objects().size(), 7u);
  const std::vector<std::string> expected = {"A", "B", "C", "A", "B", "C", "A"};
  int low = 0;
  for (size_t i = 0; i < 7; ++i) {
    GameObject* o = handler->Objects()[i]->gameObject();
    EXPECT_EQ(o->name(), expected[i] + "(Clone)");
    EXPECT_FLOAT_EQ(o->transform()->position().x, 10.0f + 4.0f * static_cast<float>(i));
    const float y = o->transform()->position().y;
    EXPECT_TRUE(y == -2.0f || y == 1.0f) << y;
    // Counts the objects in the bottom lane. A count of 0 or 7 would mean that one lane was never
    // used; the exact comparison works because y is one of the two lane values, not something in
    // between.
    low += y == -2.0f;
  }
  EXPECT_GT(low, 0);
  EXPECT_LT(low, 7) << "both lanes are used";

  // A handler that is asked for three objects but has no templates must create nothing and log the
  // reason.
  auto* none = GameObject::Create("Empty");
  none->SetActive(false);
  auto* empty = none->AddComponent<DTL::InteractableObjectHandler>();
  empty->_count = 3;
  none->SetActive(true);
  h.Step();
  EXPECT_TRUE(empty->Objects().empty());
  EXPECT_TRUE(h.LogContains("no template"));
}

TEST_F(DrivingTwoLanes, AContactIsHandledOnceAPickupCountsAnObstacleBlinksTheVehicle) {
  DTL::DTLManager* m = MakeDrive(8, 500);
  int picks = 0, hits = 0;
  m->OnPickObject.AddListener([&] { ++picks; });
  m->OnHitObject.AddListener([&] { ++hits; });
  // Places an object at y = -2, the lane the vehicle starts in, so it is reached without a tap.
  // Init hands over the manager, the vehicle's contact box, the group that blinks, and whether the
  // object is a pickup or an obstacle.
  auto make = [&](const char* name, float x, bool pickable) {
    auto* o = GameObject::Create(name);
    o->transform()->set_position({x, -2, 0});
    auto* object = o->AddComponent<DTL::InteractableObject>();
    object->_selfInteractionCol = o->AddComponent<BoxCollider2D>();
    object->_graphics = GameObject::Create("Graphics", o->transform());
    object->Init(m, contact->GetComponent<BoxCollider2D>(), group, pickable);
    return object;
  };
  DTL::InteractableObject* pickup = make("Burger", 3, true);
  // The obstacle stands 6 units behind the pickup, so the two contacts come one after the other
  // and the picture's colour can be checked between them.
  DTL::InteractableObject* obstacle = make("Cone", 9, false);
  h.Advance(0.6);
  m->StartVehicle();
  EXPECT_TRUE(h.StepUntil([&] { return picks > 0; }, 5));
  EXPECT_FALSE(pickup->_graphics->activeSelf());
  EXPECT_TRUE(pickup->Processed());
  EXPECT_EQ(hits, 0);
  EXPECT_EQ(picture->color(), Color(1, 1, 1, 1)) << "a pickup does not blink";
  EXPECT_TRUE(h.StepUntil([&] { return hits > 0; }, 5));
  EXPECT_EQ(picture->color(), Color(1, 0, 0, 1));
  // The picture is red at the hit and changes about every 0.1 seconds: white at 0.12, red at 0.22,
  // white at 0.32. The extra 0.02 keeps each sample away from the moment of change.
  h.Advance(0.12);
  EXPECT_EQ(picture->color(), Color(1, 1, 1, 1));
  h.Advance(0.1);
  EXPECT_EQ(picture->color(), Color(1, 0, 0, 1));
  h.Advance(0.1);
  EXPECT_EQ(picture->color(), Color(1, 1, 1, 1));
  EXPECT_FALSE(obstacle->_graphics->activeSelf());
  h.Advance(2);
  EXPECT_EQ(picks, 1);
  EXPECT_EQ(hits, 1) << "each object reacts once, however long the contact lasts";
}

// Looks for objects or tweens that pile up over time, with lane changes and wrapping tiles going
// on throughout. The end at one million units keeps the drive from finishing.
TEST_F(DrivingTwoLanes, ALongDriveKeepsTheSameObjectsAndTweensFromTheFirstMinuteToTheFifth) {
  DTL::DTLManager* m = MakeDrive(8, 1e6f);
  h.Advance(0.6);
  m->StartVehicle();
  auto live = [] { return FindObjectsOfType<Transform>().size(); };
  auto drive = [&](double seconds) {
    // A lane change every two seconds, the camera riding along.
    for (double t = 0; t < seconds; t += 2.0) {
      m->OnTap();
      // These 120 steps make up the two seconds that the outer loop counts. The camera is moved in
      // each of them, 6 units ahead of the vehicle, because the tiles wrap by the camera's
      // position.
      for (int i = 0; i < 120; ++i) {
        camera->transform()->set_position({X(m) + 6, 0, -10});
        h.Step();
      }
    }
  };
  drive(60);
  // The reference counts are taken after a minute of driving, so whatever is created once at the
  // beginning is already included. Four more minutes may add nothing; 300 seconds at speed 8 come
  // to about 2400 units.
  const size_t objectsAtOne = live();
  const int tweensAtOne = tween::ActiveCount();
  drive(240);
  EXPECT_GT(X(m), 2000.0f);
  EXPECT_EQ(live(), objectsAtOne);
  EXPECT_LE(tween::ActiveCount(), tweensAtOne);
  // The allowance of 26 is just over one tile width, so a tile left behind without wrapping would
  // soon break this limit.
  for (const auto& t : m->Backgrounds())
    EXPECT_LT(std::abs(t->position().x - camera->transform()->position().x), DTL::DTLManager::WrapDistance + 26)
        << "the tiles kept up";
}

}  // namespace
