// The camera rig on a timeline: a wide shot, a ride behind a ball flying a banked loop, then
// the cube that the child steers with the on-screen stick; the cameras blend from one to the
// next, the ride's camera shakes on a cue, and once the timeline is done the stick's cube keeps
// the camera. A button plays the timeline again.
#include <algorithm>
#include <cmath>

#include "common/UiBuild.h"
#include "dev/DevMeshes.h"
#include "dev/KitScenes.h"
#include "engine/core/gameobject.h"
#include "engine/core/time.h"
#include "engine/input/event_system.h"
#include "engine/kits/camerarig/camerarig.h"
#include "engine/kits/splines/spline_mesh.h"
#include "engine/kits/splines/splines.h"
#include "engine/kits/timeline/timeline.h"
#include "engine/kits/timeline/timeline_data.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/ui/joystick.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace game::KitScenes {
namespace {
using namespace engine;
using camerarig::CameraBrain;
using camerarig::VirtualCamera;

// Walks its object over the ground at `speed` by the stick, turning it the way it goes.
class StickDriver : public Behaviour {
 public:
  // In units per second at full stick; the stick's vector is not normalised, so half a tilt gives
  // half the speed.
  float speed = 6;
  // The ground is 40 units wide, so its edges lie at 20 on each side; 17 keeps the cube 3 units
  // short of them.
  float bound = 17;
  void Update() override {
    Joystick* stick = Joystick::current();
    Vector2 in = stick ? stick->input() : Vector2(0.0f);
    Vector3 move(in.x, 0, in.y);
    // A resting stick leaves the cube where it is, still facing its last way; a zero vector would
    // also give LookRotation no direction.
    if (glm::length(move) < 1e-4f) return;
    Transform* t = transform();
    Vector3 p = t->position() + move * speed * Time::deltaTime();
    // Each axis is clamped by itself, so a cube pushed diagonally into the border keeps sliding
    // along it.
    p.x = std::clamp(p.x, -bound, bound);
    p.z = std::clamp(p.z, -bound, bound);
    t->set_position(p);
    // Each frame closes a quarter of the angle that is left: a turn of 90 degrees has 67.5 left
    // after one frame and about 50.6 after two.
    t->set_rotation(Quat::Slerp(t->rotation(), Quat::LookRotation(move), 0.25f));
  }
};

// Shakes a virtual camera for a while, then stills it.
class Shaker : public Behaviour {
 public:
  Ref<camerarig::Noise> noise;
  // Sets the noise gain and the time left; Update does the stilling. A call during a shake
  // replaces both values, so times do not add up: 0.7 seconds asked for with 0.3 left gives 0.7,
  // not 1.0.
  void Shake(float amplitude, float seconds) {
    if (!noise) return;
    noise->amplitudeGain = amplitude;
    left_ = seconds;
  }
  void Update() override {
    if (left_ <= 0 || !noise) return;
    left_ -= Time::deltaTime();
    // The gain is zeroed once, on the frame where the time runs out. After that the early return
    // above leaves the gain alone until the next Shake.
    if (left_ <= 0) noise->amplitudeGain = 0;
  }

 private:
  float left_ = 0;
};

// The ball flies the loop over and over; the label names the live camera.
class RigStage : public Behaviour {
 public:
  Ref<splines::SplineController> flyer;
  Ref<splines::Spline> track;
  Ref<CameraBrain> brain;
  Ref<Text> label;
  void Update() override {
    // Handing over the same spline again once the flyer has stopped moving starts another lap.
    if (flyer && track && !flyer->isMoving) flyer->set_spline(track.get());
    if (label && brain) {
      VirtualCamera* live = brain->ActiveVirtualCamera();
      // No camera may be live, so the name is taken only from a non-null pointer.
      std::string name = live ? live->gameObject()->name() : "none";
      label->text = brain->IsBlending() ? "Blending to " + name : "Camera: " + name;
    }
  }
};

GameObject* Block(const std::string& name, const std::shared_ptr<Mesh>& mesh, Vector3 at, Vector3 size, Color color) {
  auto* g = GameObject::Create(name);
  g->transform()->set_position(at);
  g->transform()->set_localScale(size);
  DevMeshes::Draw(g, mesh, color);
  return g;
}

// Makes a virtual camera that follows and looks at the same target. With a null target it has
// nothing to follow, and the caller places and aims it by hand, as is done for WideCam.
VirtualCamera* Vcam(const char* name, int priority, Transform* follow, Vector3 offset) {
  auto* v = GameObject::Create(name)->AddComponent<VirtualCamera>();
  v->priority = priority;
  v->follow = follow;
  v->lookAt = follow;
  v->followOffset = offset;
  return v;
}
}  // namespace

void BuildRigScene(engine::Scene&) {
  auto cube = DevMeshes::Cube(), ball = DevMeshes::Ball();
  auto* camera = UiBuild::MainCamera(Color(0.78f, 0.88f, 0.97f, 1));
  camera->orthographic = false;
  camera->fieldOfView = 50;
  camera->transform()->set_position({0, 12, -22});
  auto* brain = camera->gameObject()->AddComponent<CameraBrain>();
  brain->SetDefaultBlend(camerarig::BlendDefinition::Style::EaseInOut, 1.5f);
  if (!EventSystem::current()) GameObject::Create("EventSystem")->AddComponent<EventSystem>();

  // One unit thick and centred at -0.5, so its top is at y = 0, the height that the crates and the
  // player stand on.
  Block("Ground", cube, {0, -0.5f, 0}, {40, 1, 40}, Color(0.55f, 0.76f, 0.45f, 1));
  const Color crates[] = {{0.9f, 0.45f, 0.3f, 1}, {0.95f, 0.75f, 0.3f, 1}, {0.5f, 0.7f, 0.9f, 1}, {0.65f, 0.5f, 0.85f, 1}};
  for (int i = 0; i < 8; ++i) {
    // Eight crates at 45 degree steps on a circle of radius 13, outside the track. Sizes cycle
    // through 0.8, 0.95 and 1.1, and half the size as height rests each one on the ground.
    float a = static_cast<float>(i) * Mathf::PI / 4 + 0.3f;
    float s = 0.8f + 0.15f * static_cast<float>(i % 3);
    Block("Crate" + std::to_string(i), cube, {std::cos(a) * 13, s * 0.5f, std::sin(a) * 13}, Vector3(s), crates[i % 4]);
  }

  // A banked loop: each point leans its up into the turn.
  auto* trackGo = GameObject::Create("Track");
  auto* track = trackGo->AddComponent<splines::Spline>();
  track->closed = true;
  for (int i = 0; i < 8; ++i) {
    float a = static_cast<float>(i) * Mathf::PI / 4;
    // An ellipse 18 units wide and 12 deep with two rises and two dips per lap: height 4.5 at 45
    // degrees, 1.5 at 135, and 3 where it crosses the axes.
    Vector3 p(std::cos(a) * 9, 3.0f + 1.5f * std::sin(2 * a), std::sin(a) * 6);
    // Points level towards the centre. Adding 0.45 of it to straight up tilts the track by about
    // 24 degrees.
    Vector3 inward = -glm::normalize(Vector3(p.x, 0, p.z));
    track->AddPoint(p, glm::normalize(Vector3(0, 1, 0) + inward * 0.45f));
  }
  auto* ribbon = trackGo->AddComponent<splines::SplineMeshGenerator>();
  ribbon->spline = track;
  ribbon->width = 1.1f;
  // The ribbon is built once, by the Rebuild call below, so the points, width and material are set
  // before it. A later change to the track needs another Rebuild.
  ribbon->autoRebuild = false;
  ribbon->material = Material::Create("Standard");
  ribbon->material->set_color(Color(0.96f, 0.6f, 0.25f, 1));
  ribbon->Rebuild();

  // The flyer rides the track; its ball sits on the ribbon along the spline's up.
  auto* flyerGo = GameObject::Create("Flyer");
  auto* flyer = flyerGo->AddComponent<splines::SplineController>();
  flyer->orientToPath3D = true;
  flyer->speed = 5;
  flyer->set_spline(track);
  auto* body = Block("Body", ball, {0, 0, 0}, Vector3(0.9f), Color(0.95f, 0.35f, 0.45f, 1));
  body->transform()->SetParent(flyerGo->transform(), false);
  // Half the ball's 0.9 diameter, so it touches the path instead of being cut by it.
  body->transform()->set_localPosition({0, 0.45f, 0});
  // A fin on top shows which way is up on the banked loop.
  auto* fin = Block("Fin", cube, {0, 0, 0}, {0.15f, 0.6f, 0.5f}, Color(1, 1, 1, 1));
  fin->transform()->SetParent(flyerGo->transform(), false);
  // The fin spans heights 0.7 to 1.3 while the ball's top is at 0.9, so its foot is sunk into the
  // ball.
  fin->transform()->set_localPosition({0, 1.0f, -0.1f});

  auto* player = Block("Player", cube, {0, 0.5f, -5}, Vector3(1), Color(0.3f, 0.55f, 0.95f, 1));
  player->AddComponent<StickDriver>();
  auto* nose = Block("Nose", cube, {0, 0, 0}, {0.35f, 0.35f, 0.35f}, Color(1, 0.85f, 0.35f, 1));
  nose->transform()->SetParent(player->transform(), false);
  // Sticks out of the cube's front face at z = 0.5, so it shows which way StickDriver has turned
  // the player.
  nose->transform()->set_localPosition({0, 0.1f, 0.6f});

  auto* flag = GameObject::Create("Flag");
  flag->transform()->set_position({0, 0, 2});
  // Pole and banner are placed in world coordinates, and SetParent with true keeps them there;
  // from then on, moving or turning the flag carries both.
  Block("Pole", cube, {0, 2, 2}, {0.12f, 4, 0.12f}, Color(0.45f, 0.3f, 0.2f, 1))->transform()->SetParent(flag->transform(), true);
  auto* banner = Block("Banner", cube, {0.5f, 2.2f, 2}, {1, 0.6f, 0.05f}, Color(0.95f, 0.3f, 0.3f, 1));
  banner->transform()->SetParent(flag->transform(), true);

  // Shown by the timeline only; bound below, as a name finds no inactive object.
  auto* sparkles = GameObject::Create("Sparkles");
  for (int i = 0; i < 12; ++i) {
    // Twelve sparks in a ring of radius 4 around the flag at z = 2, their height waving three
    // times around between 4.9 and 6.1.
    float a = static_cast<float>(i) * Mathf::PI / 6;
    Block("Spark" + std::to_string(i), cube, {std::cos(a) * 4, 5.5f + 0.6f * std::sin(3 * a), std::sin(a) * 4 + 2},
          Vector3(0.3f), Color(1, 0.9f, 0.3f, 1))
        ->transform()
        ->SetParent(sparkles->transform(), true);
  }

  // The stick's cube keeps the camera once the timeline is done; the timeline's shots lead.
  auto* playerCam = Vcam("PlayerCam", 20, player->transform(), {0, 6, -9});
  auto* framing = playerCam->gameObject()->AddComponent<camerarig::Framing>();
  framing->trackedObjectOffset = {0, 1, 0};
  framing->damping = {0.35f, 0.5f, 0.35f};
  framing->aimDamping = 0.2f;
  auto* flyerCam = Vcam("FlyerCam", 5, flyerGo->transform(), {0, 5, -9});
  auto* shaker = flyerCam->gameObject()->AddComponent<Shaker>();
  shaker->noise = flyerCam->gameObject()->AddComponent<camerarig::Noise>();
  // The ride is steady until the shake cue raises this gain.
  shaker->noise->amplitudeGain = 0;
  auto* wideCam = Vcam("WideCam", 1, nullptr, {0, 0, 0});
  wideCam->transform()->set_position({0, 10, -17});
  wideCam->transform()->LookAt(Vector3(0, 1, 0));
  auto* sway = wideCam->gameObject()->AddComponent<camerarig::Noise>();
  sway->profile = camerarig::NoiseProfile::Handheld();

  auto* canvas = UiBuild::Canvas(10);
  auto* stick = Joystick::Create(canvas, Joystick::Mode::Dynamic, {0, 0}, {200, 200}, 220, {400, 400});
  stick->deadZone = 0.12f;
  auto* labelRt = UiBuild::Rect("CameraLabel", canvas->transform(), {0.5f, 1}, {0, -44}, {620, 60});
  auto* label = UiBuild::Label(labelRt->transform(), "Camera", 34, UiBuild::kCocoa, true);
  auto* freeRoam = UiBuild::Rect("FreeRoam", canvas->transform(), {0.5f, 0}, {0, 70}, {700, 60});
  UiBuild::Label(freeRoam->transform(), "Steer the blue cube with the stick!", 32, UiBuild::kCocoa, true);
  freeRoam->gameObject()->SetActive(false);

  auto* director = GameObject::Create("RigTimeline")->AddComponent<timeline::PlayableDirector>();
  director->set_playableAsset(TimelineData::Load("Timelines/RigTest"));
  // Camera tracks are found by their kind, so each one in the timeline is bound to the same brain,
  // whatever its name.
  for (timeline::TimelineTrack* t : director->playableAsset()->GetOutputTracks())
    if (t->kind() == timeline::TrackKind::CameraRig) director->SetGenericBinding(t, brain);
  if (auto* t = director->playableAsset()->FindTrack("Sparkles")) director->SetGenericBinding(t, sparkles);
  sparkles->SetActive(false);
  // The cue shakes the ride's camera at gain 1.6 for 0.7 seconds; signals with other names are
  // ignored.
  director->signalReceived.AddListener(director, [shaker](std::string cue) {
    if (cue == "Shake") shaker->Shake(1.6f, 0.7f);
  });
  // The listeners hold this reference and look the hint up when they run, so they do nothing if it
  // is gone.
  Ref<GameObject> roam(freeRoam->gameObject());
  director->stopped.AddListener(director, [roam](timeline::PlayableDirector*) {
    if (GameObject* g = roam.get()) g->SetActive(true);
  });
  auto* replay = UiBuild::ArtButton("ReplayButton", canvas->transform(), {1, 1}, {-80, -80}, {120, 120}, "button.replay");
  Ref<timeline::PlayableDirector> dir(director);
  replay->onClick.AddListener(replay, [dir, roam] {
    timeline::PlayableDirector* d = dir.get();
    // A tap while the timeline is playing is ignored. Otherwise the hint is hidden before the
    // replay, and the stopped listener shows it again at the end.
    if (!d || d->state() == timeline::PlayState::Playing) return;
    if (GameObject* g = roam.get()) g->SetActive(false);
    d->Play();
  });
  // Comes after the bindings and listeners, so the first run already has its targets and its cues
  // are heard.
  director->Play();

  auto* stage = GameObject::Create("RigStage")->AddComponent<RigStage>();
  stage->flyer = flyer;
  stage->track = track;
  stage->brain = brain;
  stage->label = label;
}

}  // namespace game::KitScenes
