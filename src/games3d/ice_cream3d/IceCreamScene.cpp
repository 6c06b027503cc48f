// The ice-cream kitchen: a fridge on the left with milk and juice behind its door, a counter
// with the bowl in the middle and a jug of water. The child opens the door with a tap, drags the
// three into the bowl (each pours in its colour and the mixture changes), stirs it round, and
// the mixture comes out as an ice cream in a cone.
#include <cmath>
#include <optional>

#include "common/UiBuild.h"
#include "games3d/ice_cream3d/IceCreamKitchen.h"
#include "games3d/ice_cream3d/IceCreamRound.h"
#include "minigame/helpers3d/DragDropHandler.h"
#include "minigame/helpers3d/MixingHandler.h"
#include "minigame/helpers3d/SceneBuild3D.h"
#include "templates/helpers/Rewards.h"
#include "engine/anim/anim.h"
#include "engine/audio/audio_clip.h"
#include "engine/kits/splines/splines.h"
#include "engine/physics3d/collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_materials.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model.h"
#include "engine/render/particle_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui.h"

namespace game::IceCreamGame {

using namespace engine;
namespace B = MavoCore3d::SceneBuild3D;
using MavoCore3d::DragDropHandler;

namespace {

const Vector3 kBowlAt(0, 1.94f, 0);
constexpr float kBowlScale = 1.3f;
const Vector3 kFridgeAt(-3.0f, 0, 0.25f);
// Dragged things slide across this depth, in front of the fridge and the counter.
constexpr float kDragZ = -1.1f;

// A box collider around the object's drawing, in its own space; a trigger, as the drop checks
// want. The object is switched off after its drawing is measured: the handlers that go on next
// wake when it is switched on again, and copy the box then.
BoxCollider* BoxAround(GameObject* go) {
  Bounds b = BoundsOfRenderersInChildren(go);
  go->SetActive(false);
  auto* box = go->AddComponent<BoxCollider>();
  const Vector3 s = glm::max(go->transform()->lossyScale(), Vector3(1e-3f));
  box->set_center(go->transform()->InverseTransformPoint(b.center));
  box->set_size(b.size() / s);
  box->set_isTrigger(true);
  return box;
}

DragDropHandler* Draggable(const char* model, const char* name, Vector3 at, DragDropHandler* target) {
  GameObject* go = B::Place(*B::LoadModel(model), name, at);
  BoxAround(go);
  auto* d = go->AddComponent<DragDropHandler>();
  d->TouchInputLayer = B::DragSheetMask();
  d->TouchOffset = {0, -0.45f, 0};  // the finger holds it by the middle
  d->DropTarget = target;
  go->SetActive(true);
  return d;
}

std::shared_ptr<Mesh> Disc(float radius) {
  constexpr int kSides = 40;
  std::vector<Vector3> v = {{0, 0, 0}};
  std::vector<int> t;
  for (int i = 0; i <= kSides; ++i) {
    const float a = 2 * Mathf::PI * static_cast<float>(i) / kSides;
    v.push_back({radius * std::cos(a), 0, radius * std::sin(a)});
    if (i > 0) t.insert(t.end(), {0, i + 1, i});
  }
  auto mesh = Mesh::Create();
  mesh->set_vertices(v);
  mesh->set_normals(std::vector<Vector3>(v.size(), Vector3(0, 1, 0)));
  mesh->set_triangles(t);
  return mesh;
}

ParticleSystem* Stream(const char* name, Transform* parent, Vector3 at, Vector3 euler, float speed) {
  auto* g = GameObject::Create(name, parent);
  g->transform()->set_position(at);
  g->transform()->set_eulerAngles(euler);
  auto* ps = g->AddComponent<ParticleSystem>();
  ps->main.playOnAwake = false;
  ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
  ps->main.startLifetime = 0.45f;
  ps->main.startSpeed = MinMaxCurve(speed * 0.8f, speed);
  ps->main.startSize = MinMaxCurve(0.1f, 0.18f);
  ps->main.gravityModifier = 0.6f;
  ps->emission.rateOverTime = 90.0f;
  ps->shape.shapeType = ParticleSystemShapeType::Cone;
  ps->shape.angle = 6;
  ps->shape.radius = 0.05f;
  B::SoftDots(ps);
  return ps;
}

// The stirring bar: an animator whose one state fills it over a second, held by the stirring.
GameObject* StirBar(Transform* canvas) {
  RectTransform* bar = UiBuild::Rect("StirBar", canvas, {0.5f, 0}, {0, 80}, {420, 40});
  bar->gameObject()->AddComponent<Image>()->color = Color(1, 1, 1, 0.85f);
  RectTransform* fill = UiBuild::Rect("Fill", bar->transform(), {0, 0.5f}, {6, 0}, {408, 28});
  fill->set_pivot({0, 0.5f});
  fill->gameObject()->AddComponent<Image>()->color = UiBuild::kLettuce;
  fill->transform()->set_localScale({0, 1, 1});
  auto clip = std::make_shared<AnimationClip>("Fill");
  clip->SetCurve<Transform>("Fill", "localScale.x", AnimationCurve::Linear(0, 0, 1, 1));
  auto controller = std::make_shared<AnimatorController>();
  controller->AddLayer("Base Layer");
  controller->AddState("Filling", clip);
  bar->gameObject()->AddComponent<Animator>()->set_runtimeAnimatorController(controller);
  bar->gameObject()->SetActive(false);
  return bar->gameObject();
}

}  // namespace

void BuildIceCreamScene(Scene&) {
  B::MainCamera(Color(0.86f, 0.93f, 1.0f, 1), {0, 4.5f, -7.6f}, {-0.4f, 1.9f, 0}, 45);
  B::KitchenLight();

  auto* root = GameObject::Create("Kitchen");
  auto* floor = GameObject::Create("Floor", root->transform());
  floor->transform()->set_position({0, 0, 2});
  floor->transform()->set_localScale({24, 1, 12});
  floor->AddComponent<MeshFilter>()->set_sharedMesh(Disc(0.7f));
  floor->AddComponent<MeshRenderer>()->set_sharedMaterial(materials3d::Lit(Color(0.96f, 0.87f, 0.7f, 1)));
  B::Place(*B::LoadModel("kitchen_counter"), "Counter", {0.3f, 0, 0.25f}, {}, 1, root->transform());
  B::Place(*B::LoadModel("fridge"), "Fridge", kFridgeAt, {}, 1, root->transform());
  B::DragSheet(kDragZ);

  // The bowl: the drop target, and what the finger stirs.
  GameObject* bowlGo = B::Place(*B::LoadModel("bowl"), "Bowl", kBowlAt, {}, kBowlScale);
  bowlGo->SetActive(false);
  auto* bowlBox = bowlGo->AddComponent<BoxCollider>();
  // Out to the drag sheet in front, no wider than the bowl so it never covers the jug.
  bowlBox->set_center({0, 0.6f, -0.2f});
  bowlBox->set_size({1.6f, 1.2f, 1.7f});
  bowlBox->set_isTrigger(true);
  auto* bowl = bowlGo->AddComponent<DragDropHandler>();
  bowl->IsDropTarget = true;
  auto* mixer = bowlGo->AddComponent<MavoCore3d::Utils::MixingHandler>();
  bowlGo->SetActive(true);

  auto* mixture = GameObject::Create("Mixture", bowlGo->transform());
  mixture->transform()->set_localPosition({0, 0.12f, 0});
  mixture->transform()->set_localScale({0.7f, 1, 0.7f});
  mixture->AddComponent<MeshFilter>()->set_sharedMesh(Disc(0.72f));
  auto* mixtureLook = mixture->AddComponent<MeshRenderer>();
  mixtureLook->set_sharedMaterial(materials3d::Transparent(Color(0.7f, 0.85f, 1, 0.5f)));
  mixture->SetActive(false);

  // The door over the fridge's front, hinged on the left.
  GameObject* doorGo = B::Place(*B::LoadModel("fridge_door"), "FridgeDoor", kFridgeAt + Vector3(-1.0f, 0, -0.77f));
  BoxAround(doorGo)->set_isTrigger(false);
  auto* door = doorGo->AddComponent<InteractableObjects::Door>();
  door->_doorOpenAngles = {0, 115, 0};
  door->_clickTime = 0.4f;  // a child's tap is slower than a grown-up's
  doorGo->SetActive(true);

  auto* water = Draggable("water_jug", "Water", {1.45f, 1.94f, 0.1f}, bowl);
  auto* milk = Draggable("milk_carton", "Milk", kFridgeAt + Vector3(-0.45f, 1.33f, -0.1f), bowl);
  auto* juice = Draggable("juice_bottle", "Juice", kFridgeAt + Vector3(0.45f, 1.33f, -0.1f), bowl);

  // One trigger per ingredient on the bowl's drop collider.
  GameObject* bowlDrop = bowl->GetInteractionCollider() ? bowl->GetInteractionCollider()->gameObject() : bowlGo;
  auto* round = root->AddComponent<IceCreamRound>();
  auto add = [&](DragDropHandler* d, IceCreamRound::Kind kind, bool behindDoor) {
    auto* trigger = bowlDrop->AddComponent<InteractableObjects::Trigger>();
    trigger->_collider = d->GetInteractionCollider();
    IceCreamRound::Ingredient in;
    in.kind = kind;
    in.drag = d;
    in.trigger = trigger;
    in.behindDoor = behindDoor;
    round->ingredients.push_back(in);
  };
  add(water, IceCreamRound::Kind::Water, false);
  add(milk, IceCreamRound::Kind::Milk, true);
  add(juice, IceCreamRound::Kind::Juice, true);

  // The colours of what pours in, and of the mixture.
  const Vector3 pourAt = kBowlAt + Vector3(0, 1.5f, -0.3f);
  auto* colours = root->AddComponent<MixtureColours>();
  ParticleSystem* stream = Stream("PourStream", root->transform(), pourAt, {90, 0, 0}, 1.2f);
  colours->_colorChangeParticles = {stream};
  colours->_colorChangeMeshRenderers = {mixtureLook};
  colours->_juiceMesh = juice->GetComponentInChildren<MeshRenderer>();
  colours->SetJuiceColor();
  colours->_bowlPouringEffect = Stream("BowlPour", root->transform(), kBowlAt + Vector3(0.6f, 0.9f, -0.7f), {20, 0, 0}, 2.0f);
  colours->_bowlPouringEffect->main.duration = 0.8f;
  colours->_bowlPouringEffect->main.loop = false;

  // The spoon stirs round a circle inside the bowl.
  GameObject* spoon = B::Place(*B::LoadModel("spoon"), "Spoon", kBowlAt + Vector3(0.5f, 0.25f, 0));
  spoon->SetActive(false);
  auto* path = GameObject::Create("StirPath", root->transform());
  path->transform()->set_position(kBowlAt + Vector3(0, 0.25f, 0));
  auto* spline = path->AddComponent<splines::Spline>();
  spline->closed = true;
  for (int i = 0; i < 8; ++i) {
    const float a = -2 * Mathf::PI * static_cast<float>(i) / 8;
    spline->AddPoint({0.5f * std::cos(a), 0, 0.45f * std::sin(a)});
  }
  mixer->ObjectToMove = spoon->transform();
  mixer->Spline = spline;
  mixer->Duration = 2.5f;
  mixer->Speed = 0.8f;

  // The frame, the stirring bar and the frame-rate text the manager hides.
  auto* manager = GameObject::Create("GameManager")->AddComponent<IceCreamGameManager>();
  RectTransform* canvas = UiBuild::Canvas(5);
  canvas->gameObject()->set_name("KitchenCanvas");
  Text* fps = UiBuild::Label(UiBuild::Rect("FrameRate", canvas->transform(), {1, 0}, {-80, 30}, {140, 40})->transform(),
                             "60 fps", 24, UiBuild::kCocoa);
  manager->_frameRateTmp = fps->gameObject();
  mixer->ProgressBar = StirBar(canvas->transform())->GetComponent<Animator>();
  B::BuildFrame(manager);

  // The ice cream the mixture becomes, and the cheer.
  GameObject* cone = B::Place(*B::LoadModel("ice_cream_cone"), "IceCream", kBowlAt + Vector3(0, 0.1f, -2.4f), {}, 0.9f);
  round->scoop = cone->GetComponentInChildren<MeshRenderer>();
  cone->SetActive(false);
  ParticleSystem* cheer =
      MavoBase::GameTemplates::UtilityScripts::StarBurst("Cheer", root->transform(), 40, 4.0f, 0.35f, Color(1, 0.85f, 0.3f, 1), Color(1, 0.5f, 0.7f, 1));
  cheer->transform()->set_position(kBowlAt + Vector3(0, 1.6f, -1.9f));

  round->door = door;
  round->colours = colours;
  round->manager = manager;
  round->mixer = mixer;
  round->bowl = bowlGo->transform();
  round->mixture = mixture->transform();
  round->spoon = spoon->transform();
  round->iceCream = cone->transform();
  round->stirBar = mixer->ProgressBar ? mixer->ProgressBar->gameObject() : nullptr;
  round->stream = stream;
  round->celebration = cheer;
  round->pourAt = pourAt;
  round->right = AudioClip::Load("Audio/right_feedback");
  round->wrong = AudioClip::Load("Audio/wrong_feedback");
  round->pour = AudioClip::Load("Audio/Cooking/pour");
  round->door_ = AudioClip::Load("Audio/Cooking/whoosh");
  round->stir = AudioClip::Load("Audio/Cooking/stir_loop");
  round->done = AudioClip::Load("Audio/Cooking/ding");

  Ref<IceCreamRound> watched(round);
  B::BuildHint(root, [watched]() -> std::optional<B::Gesture3D> {
    return watched ? watched->Hint() : std::nullopt;
  });
}

}  // namespace game::IceCreamGame
