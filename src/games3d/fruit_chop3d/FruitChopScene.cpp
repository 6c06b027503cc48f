// Fruit Chop: a long belt runs across a kitchen from left to right, a big knife stands over its
// middle, set at a slant, and fruit, vegetables, a present now and then and a stone come along.
// While a finger is down anywhere the knife chops; each chop cuts what is under it in two.
#include <optional>

#include "games3d/fruit_chop3d/CuttingGame.h"
#include "games3d/fruit_chop3d/FruitChop.h"
#include "minigame/helpers3d/SceneBuild3D.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_materials.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model.h"

namespace game::FruitChop {

using namespace engine;
namespace B = MavoCore3d::SceneBuild3D;
using namespace CuttingGame;

namespace {

// The belt's top; items stand on it at their model's base.
constexpr float kBeltTop = 1.08f;
constexpr float kBeltHalfLength = 8.0f, kBeltHalfWidth = 0.8f;
// The knife's edge when up, and the slant of its cut from across the belt (degrees).
constexpr float kKnifeEdge = 2.35f, kKnifeSlant = 40.0f;
constexpr float kBeltSpeed = 1.5f;
// One in five items comes from the special list: presents twice as often as stones.
constexpr float kSpecialChance = 20;

struct ItemLook {
  const char* name;
  const char* model;
  float scale;
  Color inside;
  const char* tag;  // null: not to be cut
};

const ItemLook kItems[] = {
    {"Tomato", "tomato", 1.0f, Color(0.97f, 0.5f, 0.45f, 1), "normal"},
    {"Carrot", "carrot", 1.0f, Color(1.0f, 0.72f, 0.38f, 1), "normal"},
    {"Cucumber", "cucumber", 1.0f, Color(0.86f, 0.96f, 0.7f, 1), "normal"},
    {"Watermelon", "watermelon", 0.95f, Color(0.98f, 0.38f, 0.45f, 1), "normal"},
    {"Lemon", "lemon", 1.0f, Color(1.0f, 0.97f, 0.62f, 1), "normal"},
    {"Eggplant", "eggplant", 1.0f, Color(0.97f, 0.94f, 0.8f, 1), "normal"},
    {"Gift", "gift_box", 1.0f, Color(1.0f, 0.85f, 0.35f, 1), "gift"},
    {"Stone", "stone", 1.0f, Color(0.6f, 0.6f, 0.6f, 1), nullptr},
};

const ItemLook* LookOf(const std::string& name) {
  for (const ItemLook& l : kItems)
    if (name == l.name) return &l;
  return nullptr;
}

int IgnoreRaycast() { return LayerMask::NameToLayer("Ignore Raycast"); }

// A flat rectangle facing `normal`, drawn from both sides.
std::shared_ptr<Mesh> Quad(Vector2 size, Vector3 normal) {
  auto mesh = Mesh::Create();
  const Vector3 n = glm::normalize(normal);
  const Vector3 u = std::abs(n.y) > 0.9f ? Vector3(1, 0, 0) : glm::normalize(glm::cross(Vector3(0, 1, 0), n));
  const Vector3 v = glm::cross(n, u);
  const Vector3 a = u * (size.x / 2), b = v * (size.y / 2);
  mesh->set_vertices({-a - b, a - b, a + b, -a + b});
  mesh->set_normals(std::vector<Vector3>(4, n));
  mesh->set_uv({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  mesh->set_triangles({0, 2, 1, 0, 3, 2, 0, 1, 2, 0, 2, 3});
  return mesh;
}

GameObject* Flat(const char* name, Vector3 at, Vector2 size, Vector3 normal, std::shared_ptr<Material> m) {
  auto* go = GameObject::Create(name);
  go->transform()->set_position(at);
  go->AddComponent<MeshFilter>()->set_sharedMesh(Quad(size, normal));
  go->AddComponent<MeshRenderer>()->set_sharedMaterial(std::move(m));
  return go;
}

// A static box the ray passes through: what the pieces land on.
void Ground(const char* name, Vector3 at, Vector3 size) {
  auto* go = GameObject::Create(name);
  go->set_layer(IgnoreRaycast());
  go->transform()->set_position(at);
  go->AddComponent<BoxCollider>()->set_size(size);
}

}  // namespace

GameObject* BuildItem(const std::string& name) {
  const ItemLook* look = LookOf(name);
  auto* go = GameObject::Create(name);
  if (!look) {
    log::Warning("Fruit Chop has no item named " + name);
    return go;
  }
  std::shared_ptr<Model> model = B::LoadModel(look->model);
  if (model->meshes.empty() || !model->meshes[0].mesh) return go;
  const ModelMesh& m = model->meshes[0];
  std::vector<std::shared_ptr<Material>> materials;
  for (int i : m.materials)
    materials.push_back(i >= 0 && i < static_cast<int>(model->materials.size()) ? model->materials[static_cast<size_t>(i)]
                                                                                : Material::defaultMaterial());
  go->transform()->set_localScale(Vector3(look->scale));
  go->AddComponent<MeshFilter>()->set_sharedMesh(m.mesh);
  go->AddComponent<MeshRenderer>()->set_sharedMaterials(materials);
  auto* collider = go->AddComponent<MeshCollider>();
  collider->set_convex(true);
  collider->set_sharedMesh(m.mesh);
  if (look->tag) {
    auto* item = go->AddComponent<SliceableItem>();
    item->_insideMaterial = materials3d::Lit(look->inside);
    item->_tag = look->tag;
  } else {
    go->AddComponent<NonSliceableItem>()->_tag = "stone";
  }
  return go;
}

void BuildFruitChopScene(Scene&) {
  Camera* camera = B::MainCamera(Color(0.83f, 0.93f, 1.0f, 1), {0, 6.6f, -6.4f}, {0, 1.85f, 0.5f}, 42);
  if (!camera->GetComponent<AudioListener>()) camera->gameObject()->AddComponent<AudioListener>();
  B::KitchenLight();
  auto* marker = GameObject::Create("CuttingGame");
  marker->AddComponent<CuttingGameManager>();

  // The kitchen: a tiled floor and a wall behind the belt.
  Flat("Floor", {0, 0, 2}, {40, 24}, {0, 1, 0}, materials3d::Lit(Color(0.96f, 0.87f, 0.7f, 1)));
  Flat("Wall", {0, 5, 3.5f}, {40, 12}, {0, 0, -1}, materials3d::Unlit(Color(0.82f, 0.93f, 0.88f, 1)));
  Ground("FloorGround", {0, -0.1f, 2}, {40, 0.2f, 20});
  B::Place(*B::LoadModel("long_conveyor_belt"), "Belt", {0, 0, 0});
  Ground("BeltGround", {0, kBeltTop - 0.1f, 0}, {2 * kBeltHalfLength + 0.4f, 0.2f, 2 * kBeltHalfWidth});
  // Low rails along both sides keep tumbling pieces on the belt.
  for (float side : {-1.0f, 1.0f})
    Ground("BeltRail", {0, kBeltTop + 0.15f, side * (kBeltHalfWidth + 0.1f)}, {2 * kBeltHalfLength + 0.4f, 0.5f, 0.2f});

  // The belt's load: items ride on a moving parent from the spawner to the end.
  auto* carrier = GameObject::Create("MovingParent");
  carrier->transform()->set_eulerAngles({0, 90, 0});  // forward along +x
  auto* moving = carrier->AddComponent<MovingParent>();
  moving->SetSpeed(kBeltSpeed);
  auto* spawnerGo = GameObject::Create("ItemSpawner");
  spawnerGo->transform()->set_position({-kBeltHalfLength - 0.6f, kBeltTop, 0});
  auto* spawner = spawnerGo->AddComponent<ItemSpawner>();
  auto container = std::make_shared<ItemContainer>();
  for (const ItemLook& l : kItems) {
    std::string name = l.name;
    Prefab p(name, [name] { return BuildItem(name); });
    if (l.tag && std::string(l.tag) == "normal") {
      container->ItemsTemplates.push_back(p);
    } else {
      container->ProbabilityItemsTemplates.push_back(p);
      if (l.tag) container->ProbabilityItemsTemplates.push_back(p);
    }
  }
  spawner->_itemContainer = container;
  spawner->_probabilityItemChances = kSpecialChance;
  spawner->_movingParent = carrier->transform();
  spawner->_distanceBetweenObjects = 2.2f;
  auto* end = GameObject::Create("Destroyer");
  end->transform()->set_position({kBeltHalfLength + 0.9f, 0, 0});
  auto* endBox = end->AddComponent<BoxCollider>();
  endBox->set_size({1, 14, 24});
  endBox->set_isTrigger(true);
  end->AddComponent<Rigidbody>()->set_isKinematic(true);
  end->AddComponent<Destroyer>();

  // The knife: the blade's ray looks straight down over the belt's middle, its right along the
  // cut's normal; the model above it goes down and up on each chop.
  const float slant = glm::radians(kKnifeSlant);
  const Vector3 normal(std::cos(slant), 0, -std::sin(slant)), down(0, -1, 0);
  auto* bladeGo = GameObject::Create("Blade");
  bladeGo->transform()->set_position({0, kKnifeEdge + 2, 0});
  bladeGo->transform()->set_rotation(Quat::LookRotation(down, glm::cross(down, normal)));
  auto* knife = GameObject::Create("Knife");
  knife->transform()->set_position({0, kKnifeEdge, 0});
  B::Place(*B::LoadModel("chef_knife"), "KnifeModel", {0, kKnifeEdge, 0}, {}, 1.2f, knife->transform())
      ->transform()
      ->set_rotation(Quat::LookRotation(-normal, {0, 1, 0}));
  auto* stroke = knife->AddComponent<KnifeStroke>();
  stroke->knife = knife->transform();
  stroke->depth = kKnifeEdge - kBeltTop - 0.02f;

  auto* blade = bladeGo->AddComponent<Blade>();
  auto* controller = bladeGo->AddComponent<BladeController>();
  blade->_bladeController = controller;
  blade->CapMaterial = materials3d::Lit(Color::white());
  controller->_blade = blade;
  controller->_downTweensAnimation = stroke;
  controller->OnCuttingStart.AddPersistentListener(stroke, &KnifeStroke::Restart);
  stroke->OnDown.AddPersistentListener(controller, &BladeController::Cut);
  stroke->OnUp.AddPersistentListener(controller, &BladeController::OnBladeUp);

  auto* feedback = bladeGo->AddComponent<ChopFeedback>();
  feedback->blade = blade;
  feedback->belt = moving;
  feedback->pieces = GameObject::Create("Pieces")->transform();
  feedback->source = bladeGo->AddComponent<AudioSource>();
  feedback->source->playOnAwake = false;
  feedback->chop = AudioClip::Load("Audio/Cooking/chop");
  feedback->bump = AudioClip::Load("Audio/wrong_feedback");
  blade->OnItemCut.AddPersistentListener(feedback, &ChopFeedback::ItemCut);
  blade->OnNonSlicibleItemCut.AddPersistentListener(feedback, &ChopFeedback::HardItemHit);

  auto* manager = GameObject::Create("GameManager")->AddComponent<FruitChopGameManager>();
  manager->spawner = spawner;
  B::BuildFrame(manager);

  // A child who waits is shown a press over the belt, just before the knife.
  B::BuildHint(marker, []() -> std::optional<B::Gesture3D> {
    const Vector3 p(-1.6f, kBeltTop + 0.3f, -0.4f);
    return B::Gesture3D{p, p};
  });
}

}  // namespace game::FruitChop
