// A stage for the 3D renderer: every model of the 3D games on a floor under a gradient sky,
// lit by the sun, the ambient light and a warm point light; a row of balls shows the surface
// shaders (lit, unlit, see-through, vertex colours, glowing). The chef waves (a clip from its
// model file bending the skinned arm), the belt scrolls, and tapping the pop-it presses its
// bubbles in one after another (blend shapes), springing them all back after the last.
#include <cmath>

#include "common/UiBuild.h"
#include "dev/KitScenes.h"
#include "engine/anim/animation.h"
#include "engine/anim/model_clips.h"
#include "engine/core/application.h"
#include "engine/core/gameobject.h"
#include "engine/core/transform.h"
#include "engine/input/event_system.h"
#include "engine/physics3d/physics3d.h"
#include "engine/physics3d/physics_raycaster.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_materials.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/tween/tween.h"

namespace game::KitScenes {
namespace {
using namespace engine;

std::shared_ptr<Model> LoadModel(const std::string& name) {
  return Model::LoadFromFile(Application::assetsPath() + "/Models/" + name + ".glb");
}

// An instance of a packaged model, placed; with `animate` its first clip loops on it.
GameObject* Place(const std::string& name, Vector3 at, float yaw = 0, float scale = 1, bool animate = false) {
  auto model = LoadModel(name);
  GameObject* go = model->Instantiate();
  go->set_name(name);
  go->transform()->set_position(at);
  go->transform()->set_eulerAngles({0, yaw, 0});
  go->transform()->set_localScale(Vector3(scale));
  auto clips = AnimationClipsOf(*model);
  if (animate && !clips.empty()) {
    auto* anim = go->AddComponent<Animation>();
    for (auto& c : clips) {
      c->wrapMode = WrapMode::Loop;
      anim->AddClip(c, c->name());
    }
    anim->clip = clips.front();
  }
  return go;
}

// A box the pointer can hit, around the object's renderers.
void Tappable(GameObject* go) {
  Bounds b = BoundsOfRenderersInChildren(go);
  auto* box = go->AddComponent<BoxCollider>();
  Vector3 s = go->transform()->lossyScale();
  box->set_center(go->transform()->InverseTransformPoint(b.center));
  box->set_size(b.size() / glm::max(s, Vector3(1e-3f)));
}

// Presses the next bubble in on each tap; after the last, they all spring back.
class PopItPresser : public Behaviour, public IPointerClickHandler {
 public:
  void OnPointerClick(PointerEventData&) override {
    auto* skin = GetComponentInChildren<SkinnedMeshRenderer>();
    if (!skin || !skin->sharedMesh()) return;
    const int n = skin->sharedMesh()->blendShapeCount();
    if (n == 0) return;
    if (next_ >= n) {
      for (int i = 0; i < n; ++i) Press(skin, i, 0.0f);
      next_ = 0;
      return;
    }
    Press(skin, next_++, 100.0f);
  }

 private:
  static void Press(SkinnedMeshRenderer* skin, int i, float to) {
    tween::To<float>(
        skin, [skin, i] { return skin->GetBlendShapeWeight(i); }, [skin, i](float w) { skin->SetBlendShapeWeight(i, w); },
        to, 0.15f);
  }
  int next_ = 0;
};

std::shared_ptr<Mesh> BallMesh(bool rainbow) {
  constexpr int kRings = 14, kSegments = 24;
  std::vector<Vector3> v;
  std::vector<Color> c;
  std::vector<int> t;
  for (int r = 0; r <= kRings; ++r)
    for (int s = 0; s <= kSegments; ++s) {
      float phi = Mathf::PI * r / kRings, theta = 2 * Mathf::PI * s / kSegments;
      v.push_back({0.5f * std::sin(phi) * std::cos(theta), 0.5f * std::cos(phi), 0.5f * std::sin(phi) * std::sin(theta)});
      float hue = static_cast<float>(s) / kSegments;
      c.push_back(Color(0.5f + 0.5f * std::cos(6.28318f * hue), 0.5f + 0.5f * std::cos(6.28318f * (hue - 0.33f)),
                        0.5f + 0.5f * std::cos(6.28318f * (hue - 0.67f)), 1));
    }
  for (int r = 0; r < kRings; ++r)
    for (int s = 0; s < kSegments; ++s) {
      int a = r * (kSegments + 1) + s, b = a + 1, cc = a + kSegments + 1, d = cc + 1;
      t.insert(t.end(), {a, b, cc, b, d, cc});
    }
  auto mesh = Mesh::Create();
  mesh->set_vertices(v);
  std::vector<Vector3> n;
  for (Vector3 p : v) n.push_back(glm::normalize(p));
  mesh->set_normals(n);
  if (rainbow) mesh->set_colors(c);
  mesh->set_triangles(t);
  return mesh;
}

void Ball(const std::string& name, Vector3 at, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat) {
  auto* g = GameObject::Create(name);
  g->transform()->set_position(at);
  g->transform()->set_localScale(Vector3(0.7f));
  g->AddComponent<MeshFilter>()->set_sharedMesh(std::move(mesh));
  g->AddComponent<MeshRenderer>()->set_sharedMaterial(std::move(mat));
}

}  // namespace

void BuildRender3DScene(engine::Scene&) {
  auto* camera = UiBuild::MainCamera(Color(0.78f, 0.86f, 0.95f, 1));
  camera->orthographic = false;
  camera->fieldOfView = 45;
  camera->clearFlags = CameraClearFlags::Skybox;
  camera->transform()->set_position({0, 6.5f, -13});
  camera->transform()->LookAt(Vector3(0, 1.0f, 0));
  camera->gameObject()->AddComponent<PhysicsRaycaster>();
  if (!EventSystem::current()) GameObject::Create("EventSystem")->AddComponent<EventSystem>();

  RenderSettings::ambientLight = Color(0.85f, 0.9f, 1.0f, 1);
  RenderSettings::ambientIntensity = 0.5f;
  RenderSettings::skybox.reset();
  auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
  sun->transform()->set_rotation(Quat::LookRotation(glm::normalize(Vector3(0.45f, -0.8f, 0.4f))));
  sun->color = Color(1.0f, 0.96f, 0.88f, 1);
  sun->intensity = 0.7f;
  auto* lamp = GameObject::Create("Lamp")->AddComponent<Light>();
  lamp->type = LightType::Point;
  lamp->transform()->set_position({-3.2f, 3.2f, -1.6f});
  lamp->color = Color(1.0f, 0.7f, 0.4f, 1);
  lamp->intensity = 0.8f;
  lamp->range = 5.0f;

  // The floor.
  auto floor = Mesh::Create();
  floor->set_vertices({{-12, 0, -8}, {-12, 0, 10}, {12, 0, 10}, {12, 0, -8}});
  floor->set_normals(std::vector<Vector3>(4, Vector3(0, 1, 0)));
  floor->set_triangles({0, 1, 2, 0, 2, 3});
  auto* ground = GameObject::Create("Floor");
  ground->AddComponent<MeshFilter>()->set_sharedMesh(floor);
  ground->AddComponent<MeshRenderer>()->set_sharedMaterial(materials3d::Lit(Color(0.96f, 0.87f, 0.7f, 1)));

  // The kitchen: a counter with a bowl and fruit on it.
  Place("kitchen_counter", {-3.2f, 0, 1.2f});
  Place("bowl", {-3.9f, 1.94f, 1.1f}, 0, 0.9f);
  Place("apple", {-2.9f, 1.94f, 0.9f}, 30, 0.7f);
  Place("orange", {-2.2f, 1.94f, 1.3f}, 0, 0.65f);
  Place("banana", {-4.0f, 2.35f, 1.1f}, 20, 0.55f);
  Place("strawberry", {-2.45f, 1.94f, 0.5f}, 0, 0.55f);
  // The chef waves beside it.
  Place("character", {-0.4f, 0, 0.6f}, 180 + 15, 1, true);
  // Farm and games.
  Place("conveyor_belt", {3.0f, 0, 2.0f}, 0, 0.9f);
  Place("hay_block", {5.6f, 0, -0.6f}, -20);
  Place("car", {2.6f, 0, -1.6f}, -35, 0.8f);
  // A block of earth standing on the floor, the hole going down into it.
  Place("hole_tile", {-5.6f, 1.2f * 0.9f + 0.01f, -2.2f}, 0, 0.9f);
  GameObject* popIt = Place("pop_it", {0.6f, 0.02f, -2.6f}, 10, 0.8f);
  popIt->AddComponent<PopItPresser>();
  Tappable(popIt);

  // The surface shaders, one ball each.
  auto plain = BallMesh(false), rainbow = BallMesh(true);
  auto glow = materials3d::Lit(Color(0.2f, 0.2f, 0.25f, 1));
  glow->SetColor(props::kEmissionColor, Color(0.9f, 0.75f, 0.2f, 1));
  Ball("LitBall", {-2.4f, 0.35f, -4.0f}, plain, materials3d::Lit(Color(0.35f, 0.71f, 0.91f, 1)));
  Ball("UnlitBall", {-1.4f, 0.35f, -4.2f}, plain, materials3d::Unlit(Color(0.96f, 0.61f, 0.72f, 1)));
  Ball("ClearBall", {-0.4f, 0.35f, -4.4f}, plain, materials3d::Transparent(Color(0.3f, 0.76f, 0.65f, 0.5f)));
  Ball("RainbowBall", {3.6f, 0.35f, -4.0f}, rainbow, materials3d::VertexColor());
  Ball("GlowBall", {4.6f, 0.35f, -3.8f}, plain, glow);
}

}  // namespace game::KitScenes
