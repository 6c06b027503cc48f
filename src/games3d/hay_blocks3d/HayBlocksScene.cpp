// The hay field: a farm under a blue sky seen straight on, the grid of whole units over the
// grass, and a wooden panel on the right with four hay shapes. The child drags a shape onto
// the field, where it falls until it rests; a placed block is picked up with whatever rests on
// it and let fall again elsewhere; the red button clears the field. No goal: the child builds.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/UiBuild.h"
#include "games3d/hay_blocks3d/BlockInputHandler.h"
#include "games3d/hay_blocks3d/BlockMovementController.h"
#include "games3d/hay_blocks3d/CreateDraggable.h"
#include "games3d/hay_blocks3d/HayBlocksField.h"
#include "games3d/hay_blocks3d/HayStackGridHandler.h"
#include "minigame/helpers3d/SceneBuild3D.h"
#include "engine/anim/anim.h"
#include "engine/audio/audio_clip.h"
#include "engine/physics3d/collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/model.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_art.h"

namespace game::HayBlocksGame::Scripts {

using namespace engine;
namespace B = MavoCore3d::SceneBuild3D;

namespace {

// Half the view's height: a 1280 x 720 screen is 16 by 9 units, a cell 80 pixels.
constexpr float kViewHalfHeight = 4.5f;
// The field's top face, just under the bottom row of cells.
constexpr float kGroundY = -3.5f;
// The field model is 20 units wide; it ends a little past the last column.
constexpr float kGroundHalfWidth = 10, kGroundRightEdge = 4.6f;

struct Shape {
  const char* name;
  std::vector<Vector2Int> cells;  // from the block's anchor, the lower-left box
  Color twine;
  Vector2 picture;  // the panel picture's size
};

const std::vector<Shape>& Shapes() {
  static const std::vector<Shape> all = {
      {"single", {{0, 0}}, Color(0.91f, 0.34f, 0.29f, 1), {66, 66}},
      {"bar", {{0, 0}, {1, 0}}, Color(0.35f, 0.71f, 0.91f, 1), {112, 56}},
      {"tower", {{0, 0}, {0, 1}}, Color(0.63f, 0.4f, 0.78f, 1), {50, 100}},
      {"corner", {{0, 0}, {1, 0}, {0, 1}}, Color(0.3f, 0.76f, 0.65f, 1), {100, 100}},
  };
  return all;
}

// The hay cube's materials with its twine in `tint`, shared by every cube of a shape.
std::vector<std::shared_ptr<Material>> TintedCube(const Renderer& cube, Color tint) {
  std::vector<std::shared_ptr<Material>> mats = cube.sharedMaterials();
  for (auto& m : mats) {
    if (!m || !m->mainTexture()) continue;
    m = std::make_shared<Material>(*m);
    m->set_color(tint);
  }
  return mats;
}

// A wiggle of the drawing about z: the keys in degrees, a fifth of a second apart.
std::shared_ptr<AnimationClip> Wiggle(const char* name, std::vector<float> degrees, float step, bool loop) {
  auto clip = std::make_shared<AnimationClip>(name);
  std::vector<Keyframe> keys;
  for (size_t i = 0; i < degrees.size(); ++i) keys.emplace_back(step * static_cast<float>(i), degrees[i]);
  clip->SetCurve<Transform>("Look", "localEulerAngles.z", AnimationCurve(keys));
  if (loop) clip->wrapMode = WrapMode::Loop;
  return clip;
}

std::shared_ptr<RuntimeAnimatorController> BlockAnimations() {
  static std::weak_ptr<AnimatorController> shared;
  if (auto c = shared.lock()) return c;
  auto controller = std::make_shared<AnimatorController>();
  controller->AddLayer("Base Layer");
  controller->AddState("Idle", Wiggle("Idle", {0, 0}, 0.2f, false));
  controller->AddState("Anim_01", Wiggle("Anim_01", {0, 7, -6, 3, 0}, 0.08f, false));    // let go
  controller->AddState("Anim_02", Wiggle("Anim_02", {0, 4, 0, -4, 0}, 0.15f, true));     // carried
  controller->AddState("Anim_03", Wiggle("Anim_03", {0, 0}, 0.1f, false));              // resting
  shared = controller;
  return controller;
}

ParticleSystem* Dust(Transform* parent) {
  auto* go = GameObject::Create("Dust", parent);
  go->transform()->set_localPosition({0.5f, -0.5f, -0.6f});
  go->transform()->set_localEulerAngles({-90, 0, 0});
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->main.playOnAwake = false;
  ps->main.loop = false;
  ps->main.duration = 0.4f;
  ps->main.startLifetime = MinMaxCurve(0.35f, 0.6f);
  ps->main.startSpeed = MinMaxCurve(1.0f, 2.2f);
  ps->main.startSize = MinMaxCurve(0.15f, 0.3f);
  ps->main.startColor = Color(0.95f, 0.82f, 0.5f, 0.9f);
  ps->main.gravityModifier = 0.2f;
  ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
  ps->emission.rateOverTime = 0.0f;
  ps->emission.bursts = {ParticleBurst(0, 14.0f)};
  ps->shape.shapeType = ParticleSystemShapeType::Cone;
  ps->shape.angle = 70;
  ps->shape.radius = 0.6f;
  B::SoftDots(ps);
  return ps;
}

// One block of `shape`: the boxes the grid reads, the hay cubes drawn apart from them, dust and
// the animator of the drawing.
GameObject* BuildBlock(const Shape& shape) {
  static std::shared_ptr<Model> cube;
  if (!cube) cube = B::LoadModel("hay_cube");
  auto* root = GameObject::Create(std::string("HayBlock_") + shape.name);
  auto* boxes = GameObject::Create("Boxes", root->transform());
  // The drawing's pivot is the middle of the shape's foot: it squashes onto the ground and
  // wiggles about where it stands.
  float left = 0, right = 0;
  for (Vector2Int c : shape.cells) {
    left = std::min(left, static_cast<float>(c.x));
    right = std::max(right, static_cast<float>(c.x));
  }
  const Vector3 foot((left + right) / 2, -0.5f, 0);
  auto* look = GameObject::Create("Look", root->transform());
  look->transform()->set_localPosition(foot);
  auto* block = root->AddComponent<BlockSmoothMovementController>();
  std::vector<std::shared_ptr<Material>> tinted;
  for (size_t i = 0; i < shape.cells.size(); ++i) {
    const Vector3 at(static_cast<float>(shape.cells[i].x), static_cast<float>(shape.cells[i].y), 0);
    auto* boxGo = GameObject::Create("Box" + std::to_string(i), boxes->transform());
    boxGo->transform()->set_localPosition(at);
    auto* collider = boxGo->AddComponent<BoxCollider>();
    collider->set_size({0.96f, 0.96f, 0.96f});
    block->boxes.emplace_back(boxGo->AddComponent<Box>());
    GameObject* drawn = B::Place(*cube, "Cube" + std::to_string(i), at, {}, 1, look->transform());
    drawn->transform()->set_localPosition(at - foot);
    for (Renderer* r : drawn->GetComponentsInChildren<Renderer>()) {
      if (tinted.empty()) tinted = TintedCube(*r, shape.twine);
      r->set_sharedMaterials(tinted);
      if (!block->mySprite) block->mySprite = r;
    }
  }
  block->boxesParent = boxes->transform();
  block->look = look->transform();
  block->fallSpeed = 2.5f;
  block->tweenScale = {0.3f, -0.25f, 0};
  block->dustParticles = Dust(root->transform());
  root->AddComponent<Animator>()->set_runtimeAnimatorController(BlockAnimations());
  root->AddComponent<BlockSmoothInputHandler>();
  return root;
}

// One panel item: a pale slot the finger takes, the shape's picture on it, popping in when
// the panel has slid in.
GameObject* BuildItem() {
  RectTransform* item = RectTransform::Create("HayItem");
  item->set_sizeDelta({150, 108});
  auto* slot = item->gameObject()->AddComponent<Image>();
  slot->color = Color(1, 0.96f, 0.86f, 0.55f);
  RectTransform* pictureRect = UiBuild::Centred("Picture", item->transform(), {0, 0}, {100, 100});
  auto* picture = pictureRect->gameObject()->AddComponent<Image>();
  picture->raycastTarget = false;
  picture->preserveAspect = true;
  auto* draggable = item->gameObject()->AddComponent<CreateSmoothDraggable>();
  draggable->imageComponent = picture;
  draggable->duration = 0.5f;
  draggable->strength = 0.35f;
  draggable->vibrato = 12;
  draggable->randomness = 10;
  auto* pop = item->gameObject()->AddComponent<TweenAnimation>();
  pop->type = TweenAnimationType::Scale;
  pop->endValueV3 = Vector3(0.0f);
  pop->from = true;
  pop->duration = 0.35f;
  pop->ease = Ease::OutBack;
  pop->autoPlay = false;
  return item->gameObject();
}

}  // namespace

void BuildHayBlocksScene(Scene&) {
  Camera* camera = B::MainCamera(Color(0.49f, 0.78f, 0.95f, 1), {0, 0, -10}, {0, 0, 0}, 40);
  camera->orthographic = true;
  camera->orthographicSize = kViewHalfHeight;
  B::KitchenLight();
  SpriteRenderer* sky = UiBuild::Backdrop(camera, "hay_blocks.field");
  sky->transform()->set_position({0, 0, 30});

  auto* root = GameObject::Create("HayField");
  // The field ends under the panel's edge, so the panel's foot is not hidden behind it.
  B::Place(*B::LoadModel("hay_field"), "Ground", {kGroundRightEdge - kGroundHalfWidth, kGroundY, 0}, {}, 1, root->transform());
  B::Place(*B::LoadModel("barn"), "Barn", {-5.2f, kGroundY, 6}, {}, 1.1f, root->transform());
  auto* blocks = GameObject::Create("Blocks", root->transform());

  // The frame, and the panel on the right.
  auto* manager = GameObject::Create("GameManager")->AddComponent<HayBlocksGameManager>();
  B::BuildFrame(manager);
  RectTransform* canvas = UiBuild::Canvas(5);
  canvas->set_name("HayCanvas");
  // Seen by the main camera behind the field's plane, so a block under the finger is drawn over
  // the panel it comes from; the barn and the sky stay behind it.
  auto* panelCanvas = canvas->GetComponent<Canvas>();
  panelCanvas->renderMode = RenderMode::ScreenSpaceCamera;
  panelCanvas->worldCamera = camera;
  panelCanvas->planeDistance = 12;
  // Under the banner's room at the top.
  Image* board = UiBuild::ArtImage("ItemsPanel", canvas->transform(), {1, 0.5f}, {-140, -40}, {260, 620}, "hay_blocks.panel");
  auto* slide = board->gameObject()->AddComponent<TweenAnimation>();
  slide->type = TweenAnimationType::Scale;
  slide->endValueV3 = Vector3(0.2f, 0.2f, 1);
  slide->from = true;
  slide->duration = 0.45f;
  slide->ease = Ease::OutBack;
  Button* clear = UiBuild::ArtButton("DeleteButton", board->transform(), {0.5f, 0}, {0, 64}, {92, 92}, "hay_blocks.delete");

  auto* gridGo = GameObject::Create("HayStackGridHandler", root->transform());
  auto* grid = gridGo->AddComponent<HayStackGridHandler>();
  // The grid gives up the half cells at the screen's edges, the sky above the sixth row and
  // the panel's width on the right.
  grid->leftOffset = -1;
  grid->rightOffset = 2;
  grid->topOffset = -2;
  grid->bottomOffset = -1;
  grid->deleteButton = clear;
  grid->itemsPanel = board->transform();
  grid->itemTemplate = Prefab("HayItem", BuildItem);
  for (const Shape& s : Shapes())
    grid->blocksData.push_back({std::string("hay_blocks.") + s.name, Prefab(std::string("HayBlock_") + s.name, [&s] { return BuildBlock(s); })});
  grid->blocksGroup = blocks->transform();

  auto* field = root->AddComponent<HayBlocksField>();
  for (const Shape& s : Shapes()) field->pictureSizes.push_back(s.picture);
  field->pick = AudioClip::Load("Audio/item_pick");
  field->right = AudioClip::Load("Audio/right_feedback");
  field->wrong = AudioClip::Load("Audio/wrong_feedback");
  field->land = AudioClip::Load("Audio/Cooking/chop");
  field->clear = AudioClip::Load("Audio/Cooking/whoosh");

  Ref<HayBlocksField> watched(field);
  B::BuildHint(root, [watched]() -> std::optional<B::Gesture3D> { return watched ? watched->Hint() : std::nullopt; });
}

}  // namespace game::HayBlocksGame::Scripts
