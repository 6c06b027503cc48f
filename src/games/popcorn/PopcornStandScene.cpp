#include "games/popcorn/PopcornStandScene.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "games/popcorn/OpenFlapEvent.h"
#include "games/popcorn/Popcorn.h"
#include "games/popcorn/PopcornGameManager.h"
#include "games/popcorn/PopcornPaperBag.h"
#include "games/popcorn/PopcornPaperBagCounter.h"
#include "games/popcorn/PopcornScoop.h"
#include "games/popcorn/PopcornStep.h"
#include "games/popcorn/RotateScoopEvent.h"
#include "minigame/bakery/BakerySceneParts.h"
#include "engine/core/random.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/art.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"

namespace game::PopcornStand {

using namespace engine;
using Bakery::Picture;

namespace {

constexpr float kPieceRadius = 0.2f;
const Vector2 kMachineAt{-5.6f, 0.1f};
const Vector2 kBagAt{5.2f, -2.3f};

int NoPointerLayer() { return LayerMask::NameToLayer("Ignore Raycast"); }

BoxCollider2D* Box(const std::string& name, Transform* parent, Vector2 at, Vector2 size, float degrees = 0,
                   bool trigger = false) {
  auto* g = GameObject::Create(name, parent);
  g->transform()->set_localPosition({at, 0});
  g->transform()->set_localEulerAngles({0, 0, degrees});
  auto* box = g->AddComponent<BoxCollider2D>();
  box->set_size(size);
  box->set_isTrigger(trigger);
  if (trigger) g->set_layer(NoPointerLayer());
  return box;
}

// A popped piece: it hops out of the kettle and tumbles down; pointer rays pass through it.
GameObject* Piece(const char* art, Ref<Collider2D> bottom) {
  auto* g = GameObject::Create("Popcorn");
  g->set_layer(NoPointerLayer());
  g->transform()->set_localPosition({Random::Range(-0.5f, 0.5f), 0, 0});
  g->transform()->set_localEulerAngles({0, 0, Random::Range(0.0f, 360.0f)});
  auto* sr = g->AddComponent<SpriteRenderer>();
  sr->set_sprite(Art::Get(art, kPieceRadius * 2.3f));
  sr->sortingOrder = 30;
  auto* shape = g->AddComponent<CircleCollider2D>();
  shape->set_radius(kPieceRadius);
  // Light and slippery, so that a pile rolls out of the open machine.
  static const auto puffed = std::make_shared<PhysicsMaterial2D>("Popcorn", 0.15f, 0.1f);
  shape->set_sharedMaterial(puffed);
  auto* body = g->AddComponent<Rigidbody2D>();
  body->set_mass(0.05f);
  body->set_velocity({Random::Range(-1.5f, 1.5f), Random::Range(1.0f, 3.0f)});
  g->AddComponent<Popcorn>()->_bottomBorder = bottom;
  return g;
}

}  // namespace

void BuildPopcornStandScene(Scene&) {
  Transform* root = Bakery::BuildSequenceRoot("PopcornStand", 1);

  // The machine is not to be pressed: the scoop and the bag are.
  auto* step = Bakery::StepObject<PopcornStep>("Popcorn", root, {1.5f, -1.0f}, 5.5f, true);
  GameObject* g = step->gameObject();
  step->_tableHalfSize = {8.9f, 5.0f};
  step->_tableCentre = {0, 0};
  Transform* r = g->transform();

  auto* bottom = Box("BottomBorder", r, {0, -7.0f}, {60, 1});

  // The machine: a glass box whose floor slopes to the flap on its right.
  auto* machine = Picture("Machine", r, "popcorn.machine", 6.2f, kMachineAt, 5);
  Transform* m = machine->transform();
  Box("Floor", m, {0.0f, -1.2f}, {4.3f, 0.2f}, -10.0f);
  Box("LeftWall", m, {-2.15f, 0.4f}, {0.2f, 3.6f});
  Box("RightGlass", m, {2.15f, 1.7f}, {0.2f, 1.0f});
  Box("Roof", m, {0, 2.2f}, {4.3f, 0.2f});
  auto* cooker = GameObject::Create("Cooker", m);
  cooker->transform()->set_localPosition({0.0f, 1.4f, 0});
  // A gate hinged at its top. Its mount is mirrored, so the flap's turn to -45 degrees swings its
  // lower edge out of the machine and the popcorn rolls out beneath it.
  auto* mount = GameObject::Create("FlapMount", m);
  mount->transform()->set_localPosition({2.15f, 1.2f, 0});
  mount->transform()->set_localScale({-1, 1, 1});
  auto* flapPivot = GameObject::Create("FlapPivot", mount->transform());
  flapPivot->AddComponent<Rigidbody2D>()->set_bodyType(RigidbodyType2D::Kinematic);
  auto* flap = Picture("Flap", flapPivot->transform(), "popcorn.flap", 2.6f, {0, -1.25f}, 31);
  flap->gameObject()->AddComponent<BoxCollider2D>()->set_size({0.2f, 2.5f});

  auto* manager = g->AddComponent<PopcornGameManager>();
  manager->_popcornCooker = cooker->transform();
  Ref<Collider2D> bottomRef(bottom);
  for (const char* art : {"popcorn.piece_1", "popcorn.piece_2", "popcorn.piece_3"})
    manager->_popcornTemplates.push_back(Prefab("Popcorn", [art, bottomRef] { return Piece(art, bottomRef); }));

  // The scoop, at scale 0 until the popcorn is out: its plate is the collider the machine and
  // the bag listen for.
  auto* scoop = GameObject::Create("Scoop", r);
  scoop->transform()->set_localPosition({0.5f, -1.9f, 0});
  scoop->transform()->set_localScale({0, 0, 1});
  auto* scoopBody = scoop->AddComponent<Rigidbody2D>();
  scoopBody->set_bodyType(RigidbodyType2D::Kinematic);
  auto* plate = scoop->AddComponent<BoxCollider2D>();
  plate->set_size({2.0f, 0.12f});
  Picture("Body", scoop->transform(), "popcorn.scoop", 0.9f, {0, 0}, 32, {0.33f, 0.13f});
  Box("LeftLip", scoop->transform(), {-0.94f, 0.1f}, {0.15f, 0.3f});
  Box("RightWall", scoop->transform(), {0.9f, 0.28f}, {0.15f, 0.69f});
  auto* grip = Box("Grip", scoop->transform(), {0.5f, 0.3f}, {3.2f, 1.0f}, 0, true);
  grip->gameObject()->set_layer(0);
  auto* scoopDrag = scoop->AddComponent<PopcornScoop>();
  scoopDrag->_rigidbody2D = scoopBody;
  scoopDrag->_leftBoundary = kMachineAt.x + 3.4f;
  manager->_popcornScoop = scoop->transform();

  auto* flapTrigger = Box("FlapTrigger", r, kMachineAt + Vector2(3.0f, -0.8f), {1.6f, 2.4f}, 0, true);
  auto* opener = flapTrigger->gameObject()->AddComponent<OpenFlapEvent>();
  opener->_popcornScoop = plate;
  opener->_flapPivot = flapPivot->transform();

  // The bag: open at the top, counting what falls in; above its right the scoop tips over.
  auto* bag = GameObject::Create("PaperBag", r);
  bag->transform()->set_localPosition({kBagAt, 0});
  auto* bagBody = bag->AddComponent<Rigidbody2D>();
  bagBody->set_bodyType(RigidbodyType2D::Kinematic);
  Picture("Body", bag->transform(), "popcorn.bag", 2.6f, {0, 0}, 20);
  Box("Bottom", bag->transform(), {0, -1.3f}, {2.0f, 0.3f});
  Box("LeftSide", bag->transform(), {-0.92f, 0}, {0.2f, 2.6f}, 5);
  Box("RightSide", bag->transform(), {0.92f, 0}, {0.2f, 2.6f}, -5);
  auto* bagGrip = Box("Grip", bag->transform(), {0, -0.1f}, {1.9f, 2.4f}, 0, true);
  bagGrip->gameObject()->set_layer(0);
  auto* inside = Box("Inside", bag->transform(), {0, -0.2f}, {1.6f, 2.0f}, 0, true);
  auto* counter = inside->gameObject()->AddComponent<PopcornPaperBagCounter>();
  counter->_paperBagRigidBody = bagBody;
  counter->_maxPopcorn = 3;
  auto* bagDrag = bag->AddComponent<PopcornPaperBag>();
  bagDrag->_paperBagRigidbody = bagBody;
  bagDrag->_popcornPaperBagCounter = counter;
  auto* pourZone = Box("PourZone", bag->transform(), {1.0f, 2.3f}, {2.0f, 1.4f}, 0, true);
  auto* tilt = pourZone->gameObject()->AddComponent<RotateScoopEvent>();
  tilt->_popcornScoop = plate;
  tilt->_zAngle = 50.0f;

  step->_manager = manager;
  step->_scoop = scoopDrag;
  step->_counter = counter;
  step->_flap = flapPivot->transform();
  step->_pourZone = pourZone->transform();
}

}  // namespace game::PopcornStand
