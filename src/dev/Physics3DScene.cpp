// A lit 3D stage for the physics module: a stack of boxes, balls dropped onto a ramp that roll
// down into a curb, a box dropped tilted, and rays cast down across the stage each frame, their
// hits marked. Tapping a body
// kicks it up.
#include <cmath>

#include "common/UiBuild.h"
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

// Adds the triangle so that it faces `outward` (front faces wind clockwise as seen).
void AddFacing(std::vector<Vector3>& v, std::vector<int>& t, int a, int b, int c, Vector3 outward) {
  Vector3 n = glm::cross(v[b] - v[a], v[c] - v[a]);
  if (glm::dot(n, outward) > 0) std::swap(b, c);
  t.insert(t.end(), {a, b, c});
}

// A unit cube centred on its origin, flat-shaded.
std::shared_ptr<Mesh> CubeMesh() {
  std::vector<Vector3> v, n;
  std::vector<int> t;
  const Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int a = 0; a < 3; ++a) {
    for (float s : {-1.0f, 1.0f}) {
      Vector3 nn = axes[a] * s, u = axes[(a + 1) % 3], w = axes[(a + 2) % 3];
      int base = static_cast<int>(v.size());
      for (Vector2 k : {Vector2(-1, -1), Vector2(1, -1), Vector2(1, 1), Vector2(-1, 1)}) {
        v.push_back((nn + u * k.x + w * k.y) * 0.5f);
        n.push_back(nn);
      }
      AddFacing(v, t, base, base + 1, base + 2, nn);
      AddFacing(v, t, base, base + 2, base + 3, nn);
    }
  }
  auto mesh = Mesh::Create();
  mesh->set_vertices(v);
  mesh->set_normals(n);
  mesh->set_triangles(t);
  return mesh;
}

// A sphere of radius 0.5.
std::shared_ptr<Mesh> BallMesh() {
  constexpr int kRings = 12, kSegments = 20;
  std::vector<Vector3> v, n;
  std::vector<int> t;
  for (int r = 0; r <= kRings; ++r) {
    float phi = Mathf::PI * r / kRings;
    for (int s = 0; s <= kSegments; ++s) {
      float theta = 2 * Mathf::PI * s / kSegments;
      Vector3 d(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
      v.push_back(d * 0.5f);
      n.push_back(d);
    }
  }
  for (int r = 0; r < kRings; ++r)
    for (int s = 0; s < kSegments; ++s) {
      int a = r * (kSegments + 1) + s, b = a + 1, c = a + kSegments + 1, d = c + 1;
      Vector3 out = glm::normalize(v[a] + v[d]);
      if (r > 0) AddFacing(v, t, a, c, b, out);
      if (r < kRings - 1) AddFacing(v, t, b, c, d, out);
    }
  auto mesh = Mesh::Create();
  mesh->set_vertices(v);
  mesh->set_normals(n);
  mesh->set_triangles(t);
  return mesh;
}

void Draw(GameObject* g, const std::shared_ptr<Mesh>& mesh, Color color) {
  g->AddComponent<MeshFilter>()->set_sharedMesh(mesh);
  auto mat = Material::Create("Standard");
  mat->set_color(color);
  g->AddComponent<MeshRenderer>()->set_sharedMaterial(mat);
}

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
  g_cube = CubeMesh();
  g_ball = BallMesh();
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
