// Chopping Belt: a long belt runs across a kitchen from left to right, a big knife stands over its
// middle, set at a slant, and fruit, vegetables, a present now and then and a stone come along.
// While a finger is down anywhere the knife chops; each chop cuts what is under it in two, juice
// splatters in the food's colour and the score goes up. A present is worth more, speeds the belt
// up for a moment and brings another knife; a stone costs points and slows the belt down.
#include <cctype>
#include <iterator>
#include <optional>

#include "common/UiBuild.h"
#include "games3d/chopping_belt3d/CuttingGame.h"
#include "games3d/chopping_belt3d/CustomCutting3D.h"
#include "games3d/chopping_belt3d/ChoppingBelt.h"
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
#include "engine/render/art.h"
#include "engine/render/particle_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"

namespace game::ChoppingBelt {

using namespace engine;
namespace B = MavoCore3d::SceneBuild3D;
using namespace CuttingGame;
using namespace CustomCutting3D;

namespace {

// The belt's top; items stand on it at their model's base.
constexpr float kBeltTop = 1.08f;
constexpr float kBeltHalfLength = 8.0f, kBeltHalfWidth = 0.8f;
// The knife's edge when up, and the slant of its cut from across the belt (degrees).
constexpr float kKnifeEdge = 2.35f, kKnifeSlant = 40.0f;
constexpr float kBeltSpeed = 1.5f;
// One in five items comes from the special list: presents twice as often as stones.
constexpr float kSpecialChance = 20;
// Points: a cut, a cut present, a stone hit.
constexpr int kCutPoints = 1, kGiftPoints = 5, kStonePoints = -3;

enum class Kind { Food, Gift, Stone };

// Each item's tag is its name in lower case; its place here is its splatter colour's index.
struct ItemLook {
  const char* name;
  const char* model;
  float scale;
  Color inside, juice;
  Kind kind;
};

const ItemLook kItems[] = {
    {"Tomato", "tomato", 1.0f, Color(0.97f, 0.5f, 0.45f, 1), Color(0.93f, 0.2f, 0.15f, 1), Kind::Food},
    {"Carrot", "carrot", 1.0f, Color(1.0f, 0.72f, 0.38f, 1), Color(1.0f, 0.55f, 0.1f, 1), Kind::Food},
    {"Cucumber", "cucumber", 1.0f, Color(0.86f, 0.96f, 0.7f, 1), Color(0.55f, 0.85f, 0.3f, 1), Kind::Food},
    {"Watermelon", "watermelon", 0.95f, Color(0.98f, 0.38f, 0.45f, 1), Color(0.95f, 0.2f, 0.35f, 1), Kind::Food},
    {"Lemon", "lemon", 1.0f, Color(1.0f, 0.97f, 0.62f, 1), Color(1.0f, 0.9f, 0.2f, 1), Kind::Food},
    {"Eggplant", "eggplant", 1.0f, Color(0.97f, 0.94f, 0.8f, 1), Color(0.85f, 0.8f, 0.55f, 1), Kind::Food},
    {"Gift", "gift_box", 1.0f, Color(1.0f, 0.85f, 0.35f, 1), Color(1.0f, 0.8f, 0.2f, 1), Kind::Gift},
    {"Stone", "stone", 1.0f, Color(0.6f, 0.6f, 0.6f, 1), Color(0.6f, 0.6f, 0.6f, 1), Kind::Stone},
};

std::string TagOf(const ItemLook& l) {
  std::string tag = l.name;
  for (char& c : tag) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tag;
}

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

// Juice thrown up from the cut.
ParticleSystem* Splatter(const char* name, Transform* parent, Vector3 at, int count, float speed, Vector2 size) {
  auto* g = GameObject::Create(name, parent);
  g->transform()->set_position(at);
  g->transform()->set_eulerAngles({-90, 0, 0});  // up
  auto* ps = g->AddComponent<ParticleSystem>();
  ps->main.playOnAwake = false;
  ps->main.loop = false;
  ps->main.duration = 0.2f;
  ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
  ps->main.startLifetime = MinMaxCurve(0.4f, 0.7f);
  ps->main.startSpeed = MinMaxCurve(speed * 0.5f, speed);
  ps->main.startSize = MinMaxCurve(size.x, size.y);
  ps->main.gravityModifier = 1.0f;
  ps->emission.rateOverTime = 0.0f;
  ps->emission.bursts = {ParticleBurst(0, static_cast<float>(count))};
  ps->shape.shapeType = ParticleSystemShapeType::Cone;
  ps->shape.angle = 55;
  ps->shape.radius = 0.1f;
  B::SoftDots(ps);
  return ps;
}

// The score and the best so far at the top right, in digit sprites.
ScoreController* ScoreBoard() {
  RectTransform* canvas = UiBuild::Canvas(6);
  canvas->gameObject()->set_name("ScoreCanvas");
  auto digits = std::make_shared<TextSpriteSet>();
  for (int d = 0; d <= 9; ++d) digits->sprites.push_back(Art::GetPixels("chopping_belt.digit_" + std::to_string(d), {60, 96}));
  auto row = [&](const char* icon, const char* art, const char* text, float y, int size) {
    UiBuild::ArtImage(icon, canvas->transform(), {1, 1}, {-300, y}, {size * 1.5f, size * 1.5f}, art)->raycastTarget = false;
    Text* t = UiBuild::Label(UiBuild::Rect(text, canvas->transform(), {1, 1}, {-140, y}, {240, static_cast<float>(size)})->transform(), "", size,
                             Color::white());
    t->alignment = TextAnchor::MiddleLeft;
    // A line of digits is taller than the font size: let it stand out of its rect.
    t->verticalOverflow = VerticalWrapMode::Overflow;
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    t->spriteSet = digits;
    return t;
  };
  auto* score = canvas->gameObject()->AddComponent<ScoreController>();
  score->scoreText = row("ScoreStar", "icon.star", "ScoreText", -125, 46);
  score->highScoreText = row("BestCrown", "chopping_belt.crown", "HighScoreText", -200, 32);
  return score;
}

}  // namespace

GameObject* BuildItem(const std::string& name) {
  const ItemLook* look = LookOf(name);
  auto* go = GameObject::Create(name);
  if (!look) {
    log::Warning("Chopping Belt has no item named " + name);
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
  if (look->kind == Kind::Stone) {
    go->AddComponent<NonSliceableItem>()->_tag = TagOf(*look);
  } else {
    auto* item = go->AddComponent<SliceableItem>();
    item->_insideMaterial = materials3d::Lit(look->inside);
    item->_tag = TagOf(*look);
  }
  return go;
}

void BuildChoppingBeltScene(Scene&) {
  Camera* camera = B::MainCamera(Color(0.83f, 0.93f, 1.0f, 1), {0, 6.6f, -6.4f}, {0, 1.85f, 0.5f}, 42);
  if (!camera->GetComponent<AudioListener>()) camera->gameObject()->AddComponent<AudioListener>();
  B::KitchenLight();
  auto* marker = GameObject::Create("CuttingGame");
  marker->AddComponent<CuttingGameManager>();

  // The kitchen: a tiled floor and a wall behind the belt.
  Flat("Floor", {0, 0, 2}, {40, 24}, {0, 1, 0}, materials3d::Lit(Color(0.96f, 0.87f, 0.7f, 1)));
  Flat("Wall", {0, 5, 3.5f}, {40, 12}, {0, 0, -1}, materials3d::Unlit(Color(0.82f, 0.93f, 0.88f, 1)));
  Ground("FloorGround", {0, -0.1f, 2}, {40, 0.2f, 20});
  GameObject* beltModel = B::Place(*B::LoadModel("long_conveyor_belt"), "Belt", {0, 0, 0});
  ConveyorBeltController* beltLook = nullptr;
  if (auto* r = beltModel->GetComponentInChildren<MeshRenderer>()) {
    beltLook = r->gameObject()->AddComponent<ConveyorBeltController>();
    beltLook->defaultSpeed = kBeltSpeed;
  }
  Ground("BeltGround", {0, kBeltTop - 0.1f, 0}, {2 * kBeltHalfLength + 0.4f, 0.2f, 2 * kBeltHalfWidth});
  // Low rails along both sides keep tumbling pieces on the belt.
  for (float side : {-1.0f, 1.0f})
    Ground("BeltRail", {0, kBeltTop + 0.15f, side * (kBeltHalfWidth + 0.1f)}, {2 * kBeltHalfLength + 0.4f, 0.5f, 0.2f});

  // The belt's load: items ride on a moving parent from the spawner to the end.
  auto* carrier = GameObject::Create("MovingParent");
  carrier->transform()->set_eulerAngles({0, 90, 0});  // forward along +x
  auto* moving = carrier->AddComponent<MovingParent>();
  auto* spawnerGo = GameObject::Create("ItemSpawner");
  spawnerGo->transform()->set_position({-kBeltHalfLength - 0.6f, kBeltTop, 0});
  auto* spawner = spawnerGo->AddComponent<ItemSpawner>();
  auto container = std::make_shared<ItemContainer>();
  for (const ItemLook& l : kItems) {
    std::string name = l.name;
    Prefab p(name, [name] { return BuildItem(name); });
    if (l.kind == Kind::Food) {
      container->ItemsTemplates.push_back(p);
    } else {
      container->ProbabilityItemsTemplates.push_back(p);
      if (l.kind == Kind::Gift) container->ProbabilityItemsTemplates.push_back(p);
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
  GameObject* knifeModel = B::Place(*B::LoadModel("chef_knife"), "KnifeModel", {0, kKnifeEdge, 0}, {}, 1.2f, knife->transform());
  knifeModel->transform()->set_rotation(Quat::LookRotation(-normal, {0, 1, 0}));
  KnifeChanger* knives = nullptr;
  if (auto* f = knifeModel->GetComponentInChildren<MeshFilter>()) {
    knives = f->gameObject()->AddComponent<KnifeChanger>();
    for (const char* name : {"chef_knife", "cleaver", "round_knife"}) {
      std::shared_ptr<Model> m = B::LoadModel(name);
      if (!m->meshes.empty() && m->meshes[0].mesh) knives->knifeMeshes.push_back(m->meshes[0].mesh);
    }
  }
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
  blade->OnItemCut.AddPersistentListener(feedback, &ChopFeedback::ItemCut);
  blade->OnNonSlicibleItemCut.AddPersistentListener(feedback, &ChopFeedback::HardItemHit);

  auto* soundsGo = GameObject::Create("CuttingSounds");
  auto* sounds = soundsGo->AddComponent<CuttingSoundManager>();
  sounds->_audioSource = soundsGo->AddComponent<AudioSource>();
  sounds->_audioSource->playOnAwake = false;
  sounds->cutSound = AudioClip::Load("Audio/Cooking/chop");
  for (const char* clip : {"Audio/Cooking/ding", "Audio/Cooking/sprinkle", "Audio/right_feedback"})
    sounds->giftSounds.emplace_back(AudioClip::Load(clip));
  for (const char* clip : {"Audio/wrong_feedback", "Audio/error"}) sounds->badSounds.emplace_back(AudioClip::Load(clip));
  blade->OnItemCut.AddPersistentListener(sounds, &CuttingSoundManager::PlayCutSound);

  auto* manager = GameObject::Create("GameManager")->AddComponent<ChoppingBeltGameManager>();
  manager->spawner = spawner;
  B::BuildFrame(manager);

  // The arcade layer: belt speeds, knives, splatter and the score, wired to the blade's tags.
  auto* layer = manager->gameObject()->AddComponent<CustomCuttingGameManager>();
  layer->movingParent = moving;
  layer->conveyorBeltController = beltLook;
  layer->defaultSpeed = kBeltSpeed;
  layer->speedUp = 2.4f;
  layer->speedDown = 0.8f;
  layer->_knifeChanger = knives;
  layer->splatterParticle = Splatter("Splatter", nullptr, {0, kBeltTop + 0.35f, 0}, 26, 3.2f, {0.07f, 0.15f});
  layer->splatterParticle2 = Splatter("SplatterBlobs", layer->splatterParticle->transform(), {0, kBeltTop + 0.35f, 0}, 8, 2.0f, {0.18f, 0.3f});
  for (const ItemLook& l : kItems) layer->_colorArray.push_back(l.juice);
  layer->_scoreController = ScoreBoard();
  for (size_t i = 0; i < std::size(kItems); ++i) {
    const ItemLook& l = kItems[i];
    const int colour = static_cast<int>(i);
    Blade::SpecialItem& e = l.kind == Kind::Stone ? blade->_nonSlicibleEventsSetup.emplace_back()
                                                  : blade->_specialItemsEventsSetup.emplace_back();
    e.Tag = TagOf(l);
    if (l.kind == Kind::Stone) {
      e.Event.AddPersistentListener(sounds, &CuttingSoundManager::PlayRandomBadAudio);
      e.Event.AddPersistentListener<CustomCuttingGameManager>(layer, [](CustomCuttingGameManager& m) { m.ScoreUp(kStonePoints); });
      e.Event.AddPersistentListener(layer, &CustomCuttingGameManager::SpeedDown);
      continue;
    }
    e.Event.AddPersistentListener<CustomCuttingGameManager>(layer, [colour](CustomCuttingGameManager& m) { m.ChangeParticleColor(colour); });
    const int points = l.kind == Kind::Gift ? kGiftPoints : kCutPoints;
    e.Event.AddPersistentListener<CustomCuttingGameManager>(layer, [points](CustomCuttingGameManager& m) { m.ScoreUp(points); });
    if (l.kind == Kind::Gift) {
      e.Event.AddPersistentListener(sounds, &CuttingSoundManager::PlayRandomGiftAudio);
      e.Event.AddPersistentListener(layer, &CustomCuttingGameManager::KnifeChange);
      e.Event.AddPersistentListener(layer, &CustomCuttingGameManager::SpeedUp);
    }
  }

  // A child who waits is shown a press over the belt, just before the knife.
  B::BuildHint(marker, []() -> std::optional<B::Gesture3D> {
    const Vector3 p(-1.6f, kBeltTop + 0.3f, -0.4f);
    return B::Gesture3D{p, p};
  });
}

}  // namespace game::ChoppingBelt
