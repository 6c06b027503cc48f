// The popcorn machine: a red cart with a wide pan on its stove. Holding a finger over the pan
// pours kernels under the finger; they pop after a few seconds, jump, land and burn if left,
// and any that fall off the pan go up in a puff of steam.
#include <optional>

#include "common/UiBuild.h"
#include "games3d/popcorn3d/Popcorn.h"
#include "minigame/helpers3d/SceneBuild3D.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/physics3d/physics3d.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui.h"

namespace game::Popcorn3D {

using namespace engine;
namespace B = MavoCore3d::SceneBuild3D;

namespace {

const Vector3 kCameraAt(0, 4.6f, -7.0f), kLookAt(0, -0.3f, 0.4f);
// The pan's floor; the kernels fall onto it from 1.8 above.
const Vector3 kPanAt(0, 0.08f, 0.2f);
// The finger's ray meets a sheet a third of the way from the camera to the pan, so three times
// the point's x is the pan's x under the finger.
const float kFingerSheetZ = kCameraAt.z + (kPanAt.z - kCameraAt.z) / 3;
// A kernel's mass: the pop's push leaves it at about 4.5 units a second up, well under one
// across, so most corn lands back in the pan.
constexpr float kKernelMass = 6;
constexpr float kPushLow = 1200, kPushHigh = 1500;

struct Meshes {
  std::shared_ptr<Mesh> kernel;
  std::shared_ptr<Material> kernelMaterial, cornMaterial;
  std::vector<std::shared_ptr<Mesh>> corn;
};

std::pair<std::shared_ptr<Mesh>, std::shared_ptr<Material>> FirstMesh(const Model& m) {
  if (m.meshes.empty() || !m.meshes[0].mesh) return {Mesh::Create(), std::make_shared<Material>()};
  const int mat = m.meshes[0].materials.empty() ? -1 : m.meshes[0].materials[0];
  auto material = mat >= 0 && mat < static_cast<int>(m.materials.size()) ? m.materials[static_cast<size_t>(mat)]
                                                                         : std::make_shared<Material>();
  return {m.meshes[0].mesh, material};
}

GameObject* Drawn(const char* name, Transform* parent, const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& m) {
  auto* g = GameObject::Create(name, parent);
  g->AddComponent<MeshFilter>()->set_sharedMesh(mesh);
  g->AddComponent<MeshRenderer>()->set_sharedMaterial(m);
  return g;
}

// A kernel: its body and life on the root, the popped corn (off, with its trail) as child 0 and
// the kernel's own mesh as child 1.
GameObject* Kernel(const Meshes& m, bool poppable) {
  auto* k = GameObject::Create(poppable ? "Kernel" : "Dud");
  k->AddComponent<SphereCollider>()->set_radius(0.09f);
  auto* body = k->AddComponent<Rigidbody>();
  body->set_mass(kKernelMass);
  body->set_angularDrag(0.5f);
  auto* corn = Drawn("Corn", k->transform(), m.corn.front(), m.cornMaterial);
  corn->transform()->set_localScale(Vector3(2.4f));
  auto* trail = corn->AddComponent<TrailRenderer>();
  trail->time = 0.25f;
  trail->startWidth = 0.12f;
  trail->endWidth = 0.0f;
  trail->set_startColor(Color(1, 0.97f, 0.85f, 0.6f));
  trail->set_endColor(Color(1, 0.97f, 0.85f, 0));
  trail->set_enabled(false);
  corn->SetActive(false);
  Drawn("Seed", k->transform(), m.kernel, m.kernelMaterial)->transform()->set_localScale(Vector3(1.8f));
  auto* pop = k->AddComponent<Pop>();
  pop->isPoppable = poppable;
  pop->seed = k;
  pop->_poppCornMesh = m.corn;
  pop->lowerLimit = kPushLow;
  pop->upperLimit = kPushHigh;
  return k;
}

// A static box; `tag` tells the kernels what they touched.
void Box(const char* name, Vector3 at, Vector3 size, const char* tag) {
  auto* g = GameObject::Create(name);
  g->set_tag(tag);
  g->transform()->set_position(at);
  g->AddComponent<BoxCollider>()->set_size(size);
}

// The pan, all "Player" (corn that lands there can burn): its own surface, and a thick floor
// under it so falling kernels never slip through.
void PanColliders(GameObject* pan) {
  for (auto* f : pan->GetComponentsInChildren<MeshFilter>()) {
    f->gameObject()->set_tag("Player");
    f->gameObject()->AddComponent<MeshCollider>()->set_sharedMesh(f->sharedMesh());
  }
  Box("PanFloor", kPanAt + Vector3(0, -0.15f, 0), {5.0f, 0.3f, 2.1f}, "Player");
  // Below the cart: what falls there is gone.
  Box("Floor", {0, -3.0f, 0}, {30, 0.2f, 30}, "Respawn");
}

ParticleSystem* Steam(Transform* parent) {
  auto* g = GameObject::Create("Steam", parent);
  g->transform()->set_position(kPanAt + Vector3(0, 0.3f, 0));
  g->transform()->set_eulerAngles({-90, 0, 0});
  auto* ps = g->AddComponent<ParticleSystem>();
  ps->main.playOnAwake = false;
  ps->main.loop = false;
  ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
  ps->main.startLifetime = MinMaxCurve(1.0f, 1.8f);
  ps->main.startSpeed = MinMaxCurve(0.6f, 1.2f);
  ps->main.startSize = MinMaxCurve(0.35f, 0.7f);
  ps->main.startColor = Color(1, 1, 1, 0.5f);
  ps->emission.rateOverTime = 0.0f;
  ps->shape.shapeType = ParticleSystemShapeType::Box;
  ps->shape.scale = {4.5f, 1.2f, 0.1f};
  ps->colorOverLifetime.enabled = true;
  ps->colorOverLifetime.color =
      Gradient({{Color::white(), 0.0f}, {Color::white(), 1.0f}}, {{0.0f, 0.0f}, {0.5f, 0.2f}, {0.0f, 1.0f}});
  B::SoftDots(ps);
  return ps;
}

Sound Named(const char* name, const char* clip, float volume, bool loop = false) {
  Sound s;
  s.name = name;
  s.clip = AudioClip::Load(clip);
  s.volume = volume;
  s.loop = loop;
  return s;
}

}  // namespace

void BuildPopcornScene(Scene&) {
  Camera* camera = B::MainCamera(Color(1.0f, 0.9f, 0.78f, 1), kCameraAt, kLookAt, 45);
  if (!camera->GetComponent<AudioListener>()) camera->gameObject()->AddComponent<AudioListener>();
  B::KitchenLight();

  auto* root = GameObject::Create("PopcornMachine");
  B::Place(*B::LoadModel("popcorn_cart"), "Cart", {0, -0.05f, 0}, {}, 1, root->transform());
  PanColliders(B::Place(*B::LoadModel("popcorn_pan"), "Pan", kPanAt, {}, 1, root->transform()));
  auto* sheet = GameObject::Create("FingerSheet", root->transform());
  sheet->transform()->set_position({0, 0, kFingerSheetZ});
  auto* sheetBox = sheet->AddComponent<BoxCollider>();
  sheetBox->set_size({40, 40, 0.01f});
  sheetBox->set_isTrigger(true);

  Meshes meshes;
  std::tie(meshes.kernel, meshes.kernelMaterial) = FirstMesh(*B::LoadModel("corn_kernel"));
  for (const char* name : {"popcorn_1", "popcorn_2", "popcorn_3"}) {
    auto [mesh, material] = FirstMesh(*B::LoadModel(name));
    meshes.corn.push_back(mesh);
    meshes.cornMaterial = material;
  }

  auto* fog = GameObject::Create("Fog", root->transform())->AddComponent<FogEmitter>();
  fog->particleSystem = Steam(fog->transform());

  auto* sounds = GameObject::Create("Sounds", root->transform())->AddComponent<AudioManager>();
  sounds->audiolistner = camera->gameObject();
  sounds->sounds = {Named("Theme", "Audio/Cooking/sizzle_loop", 0.3f, true), Named("pop", "Audio/Cooking/pop", 0.8f),
                    Named("pop2", "Audio/Cooking/sprinkle", 0.25f)};

  // The frame and what shows a child where to start.
  auto* manager = GameObject::Create("GameManager")->AddComponent<PopcornGameManager>();
  MavoCore3d::SceneBuild3D::BuildFrame(manager);
  RectTransform* canvas = UiBuild::Canvas(5);
  canvas->gameObject()->set_name("TapCanvas");
  Image* bag = UiBuild::ArtImage("CornBag", canvas->transform(), {0.5f, 1}, {0, -130}, {150, 150}, "ingredient.corn");
  bag->raycastTarget = false;
  tween::Scale(bag->transform(), 1.15f, 0.6f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);

  auto* holder = GameObject::Create("SeedHolder", root->transform());
  auto* spawner = GameObject::Create("Spawner", root->transform())->AddComponent<Spawner>();
  spawner->popableSeed = Prefab("Kernel", [meshes] { return Kernel(meshes, true); });
  spawner->unpopableSeed = Prefab("Dud", [meshes] { return Kernel(meshes, false); });
  spawner->seedHolder = holder->transform();
  spawner->tapCanvas = canvas->gameObject();

  // A child who waits is shown a press on the pan.
  B::BuildHint(root, []() -> std::optional<B::Gesture3D> {
    const Vector3 p = kPanAt + Vector3(0.6f, 0.2f, -0.6f);
    return B::Gesture3D{p, p};
  });
}

}  // namespace game::Popcorn3D
