// A lit 3D stage for the physics module: a stack of boxes, balls dropped onto a ramp that roll
// down into a curb, a box dropped tilted, and rays cast down across the stage each frame, their
// hits marked. Tapping a body
// kicks it up.
#include <cmath>

#include "common/UiBuild.h"
#include "dev/DevMeshes.h"
#include "dev/KitScenes.h"
#include "engine/core/gameobject.h"
#include "engine/core/transform.h"
#include "engine/input/event_system.h"
#include "engine/physics3d/physics3d.h"
#include "engine/physics3d/physics_raycaster.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace game::KitScenes {
namespace {
using namespace engine;

using DevMeshes::Draw;

// The stage's meshes, made once per build of the scene.
std::shared_ptr<Mesh> g_cube, g_ball;

GameObject* Block(const std::string& name, Vector3 at, Vector3 size, Color color, bool body) {
  auto* g = GameObject::Create(name);
  g->transform()->set_position(at);
  g->transform()->set_localScale(size);
  g->AddComponent<BoxCollider>();
  Draw(g, g_cube, color);
  if (body) g->AddComponent<Rigidbody>();
  return g;
}

GameObject* Ball(const std::string& name, Vector3 at, float radius, Color color) {
  auto* g = GameObject::Create(name);
  g->transform()->set_position(at);
  g->transform()->set_localScale(Vector3(radius * 2));
  g->AddComponent<SphereCollider>();
  Draw(g, g_ball, color);
  g->AddComponent<Rigidbody>();
  return g;
}

// Kicks its body up when tapped.
class Kick : public Behaviour, public IPointerClickHandler {
 public:
  void OnPointerClick(PointerEventData&) override {
    if (auto* rb = GetComponent<Rigidbody>()) rb->AddForce({0, 6, 0}, ForceMode::VelocityChange);
  }
};

// Casts rays straight down along a line across the stage and puts a marker at each hit.
class RayRow : public Behaviour {
 public:
  std::vector<Transform*> markers;
  void Update() override {
    for (size_t i = 0; i < markers.size(); ++i) {
      Vector3 from(-6.0f + 12.0f * static_cast<float>(i) / static_cast<float>(markers.size() - 1), 12, 0.2f);
      RaycastHit hit;
      bool any = Physics::Raycast(from, {0, -1, 0}, hit, 20);
      markers[i]->gameObject()->SetActive(any);
      if (any) markers[i]->set_position(hit.point + hit.normal * 0.05f);
    }
  }
};
}  // namespace

void BuildPhysics3DScene(engine::Scene&) {
  g_cube = DevMeshes::Cube();
  g_ball = DevMeshes::Ball();
  auto* camera = UiBuild::MainCamera(Color(0.78f, 0.86f, 0.95f, 1));
  camera->orthographic = false;
  camera->fieldOfView = 50;
  camera->transform()->set_position({0, 7, -15});
  camera->transform()->LookAt(Vector3(0, 1.5f, 0));
  camera->gameObject()->AddComponent<PhysicsRaycaster>();
  if (!EventSystem::current()) GameObject::Create("EventSystem")->AddComponent<EventSystem>();

  Block("Floor", {0, -0.5f, 0}, {16, 1, 10}, Color(0.55f, 0.75f, 0.45f, 1), false);
  auto* ramp = Block("Ramp", {3.5f, 1.2f, 0}, {4, 0.3f, 3}, Color(0.8f, 0.65f, 0.45f, 1), false);
  ramp->transform()->set_rotation(Quat::AngleAxis(25, {0, 0, 1}));
  // The balls roll down the ramp into this curb.
  Block("Curb", {0.9f, 0.2f, 0}, {0.3f, 0.4f, 3}, Color(0.7f, 0.7f, 0.75f, 1), false);

  // A stack of five boxes, each a little smaller than the one below.
  const Color warm[] = {{0.9f, 0.4f, 0.3f, 1}, {0.95f, 0.6f, 0.3f, 1}, {0.95f, 0.8f, 0.35f, 1},
                        {0.5f, 0.7f, 0.9f, 1}, {0.6f, 0.5f, 0.85f, 1}};
  float y = 0;
  for (int i = 0; i < 5; ++i) {
    float s = 1.2f - i * 0.12f;
    Block("Stack" + std::to_string(i), {-3.5f, y + s * 0.5f, 0}, Vector3(s), warm[i], true)->AddComponent<Kick>();
    y += s;
  }
  // Balls dropped from the sky over the ramp's high end; they roll down onto the floor.
  for (int i = 0; i < 4; ++i) {
    Ball("Ball" + std::to_string(i), {4.6f + 0.15f * i, 4.0f + 1.5f * i, -0.6f + 0.4f * i}, 0.3f,
         Color(0.95f, 0.95f, 0.95f, 1))
        ->AddComponent<Kick>();
  }
  // A box dropped tilted next to the stack.
  auto* tumbler = Block("Tumbler", {-1.5f, 5, -1.2f}, Vector3(0.8f), Color(0.35f, 0.75f, 0.7f, 1), true);
  tumbler->transform()->set_rotation(Quat::AngleAxis(35, glm::normalize(Vector3(1, 0.3f, 0.5f))));
  tumbler->AddComponent<Kick>();

  auto* rays = GameObject::Create("Rays")->AddComponent<RayRow>();
  for (int i = 0; i < 21; ++i) {
    auto* m = GameObject::Create("RayHit" + std::to_string(i));
    m->transform()->set_localScale(Vector3(0.12f));
    Draw(m, g_cube, Color(0.85f, 0.1f, 0.2f, 1));
    rays->markers.push_back(m->transform());
  }
  // The renderers hold the meshes from here on.
  g_cube.reset();
  g_ball.reset();
}

}  // namespace game::KitScenes
