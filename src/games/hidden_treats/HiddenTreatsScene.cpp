/*
 * Builds the hidden treats scene: a tray, a frosting layer that is rubbed away, and treats that
 * wait beneath it. The scratching manager gets the layer, the treat prefabs, the spawn points and
 * the hint hands, while HiddenTreatsRound gets the manager and the star row. Each treat reports
 * its uncovering to the round and its place reports taps that came too early. All of it hangs
 * under one object that stays inactive during the building, and PlayRoundsInTurn takes over at the
 * end.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drawing/coloring/BrushSetter.h"
#include "games/hidden_treats/HiddenTreatsRound.h"
#include "minigame/MiniGame.h"
#include "minigame/hand_tutorial/HandTutorialHandler.h"
#include "minigame/touch/Counter.h"
#include "minigame/touch/IdleHint.h"
#include "minigame/touch/SpriteRendererGroup.h"
#include "templates/helpers/PlayScene.h"
#include "templates/helpers/Rewards.h"
#include "templates/scratch_reveal/ScratchingGameManager.h"
#include "engine/kits/paint/paint_manager.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/art.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"

namespace game {

using namespace engine;
using HiddenTreats::CoveredTreat;
using HiddenTreats::HiddenTreatsRound;
using MavoBase::Core::Scripts::MiniGame;
namespace SR = Scripts::MiniGames::ScratchGameManager;
namespace HT = MavoBase::Core::Hand_Tutorial::Scripts;
namespace U = MavoBase::GameTemplates::UtilityScripts;
using MavoBase::GameUtils::Scripts::Counter;
using MavoBase::GameUtils::Scripts::SpriteRendererGroup;

namespace {

// The tray, the layer, the spawn spots and the rubbing hand are all placed from this point, so
// they move together.
const Vector3 kTrayAt{0, -0.7f, 0};
const Vector2 kLayerSize{12.0f, 6.5f};
constexpr float kLayerPixelsPerUnit = 50.0f;
constexpr float kTreatSize = 2.3f;

// The position is set in world space after parenting, so it does not depend on where the parent
// stands.
SpriteRenderer* Drawn(const char* name, Transform* parent, std::shared_ptr<Sprite> sprite, Vector3 at, const char* layer,
                      int order) {
  auto* sr = U::Drawing(name, parent, std::move(sprite), layer, order);
  sr->transform()->set_position(at);
  return sr;
}

// Gives 12 x 50 = 600 by 6.5 x 50 = 325 pixels. Frosting and cocoa share this size, so either one
// fits the collider made from kLayerSize.
std::shared_ptr<Sprite> Layer(const char* key) {
  return Art::GetPixels(key, {static_cast<int>(kLayerSize.x * kLayerPixelsPerUnit), static_cast<int>(kLayerSize.y * kLayerPixelsPerUnit)},
                        kLayerPixelsPerUnit);
}

// A treat on its place: the picture that takes the tap once uncovered, and its hidden
// checkpoints beside it (so a press on them reaches the place, not the treat).
Prefab Treat(const char* art, HiddenTreatsRound* round) {
  // The lambda keeps art as a bare pointer, so the key must outlive the prefab; the string
  // literals passed in do. The round is held by Ref and tested before its listener is added.
  return Prefab("Treat", [art, r = Ref<HiddenTreatsRound>(round)] {
    auto* slot = GameObject::Create("Treat");
    // Takes a tap on the treat while it is covered.
    slot->AddComponent<CircleCollider2D>()->set_radius(kTreatSize * 0.45f);
    auto* food = GameObject::Create("Food", slot->transform());
    auto* picture = food->AddComponent<SpriteRenderer>();
    picture->set_sprite(Art::GetFitted(art, {kTreatSize, kTreatSize}));
    picture->set_sortingLayerName("Midground");
    // Below the layer's order of 20 in the same Midground layer, so the frosting covers the treat.
    picture->sortingOrder = 10;
    auto* tap = food->AddComponent<CircleCollider2D>();
    tap->set_radius(kTreatSize * 0.45f);
    // Off until OnRevealed turns it on. Until then a tap falls to the equally large circle on the
    // place, where CoveredTreat counts it as a miss.
    tap->set_enabled(false);
    auto* checkpoints = GameObject::Create("Checkpoints", slot->transform());
    // The centre and four points around it. An outer one lies about 0.78 from the middle and
    // reaches 0.98 with its radius of 0.2, still inside the treat's tap circle of 1.035.
    const Vector3 at[] = {{0, 0, 0}, {-0.6f, 0.5f, 0}, {0.6f, 0.5f, 0}, {-0.6f, -0.5f, 0}, {0.6f, -0.5f, 0}};
    for (int i = 0; i < 5; ++i) {
      auto* c = GameObject::Create("Checkpoint" + std::to_string(i + 1), checkpoints->transform());
      c->transform()->set_localPosition(at[i]);
      c->AddComponent<CircleCollider2D>()->set_radius(0.2f);
    }
    auto* item = food->AddComponent<SR::ScratchGameItem>();
    item->_colliderParent = checkpoints->transform();
    item->checkRadius = 0.3f;
    if (r)
      item->OnGameComplete.AddPersistentListener<HiddenTreatsRound>(
          r.get(), std::function<void(HiddenTreatsRound&)>(
                       [i = Ref<SR::ScratchGameItem>(item)](HiddenTreatsRound& round) { round.OnRevealed(i.get()); }));
    // Sits on the place rather than on the food, since the place's collider is the one that takes
    // taps while the treat is covered.
    auto* covered = slot->AddComponent<CoveredTreat>();
    covered->round = r;
    covered->item = item;
    return slot;
  });
}

// Sparkles that follow the finger while it rubs.
ParticleSystem* Trail(Transform* parent) {
  auto* ps = GameObject::Create("Trail", parent)->AddComponent<ParticleSystem>();
  ps->main.playOnAwake = false;
  ps->main.loop = true;
  // In world space the sparkles stay where they were born while the emitter moves on, which leaves
  // a trail behind the finger.
  ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
  ps->main.startLifetime = MinMaxCurve(0.3f, 0.6f);
  ps->main.startSpeed = MinMaxCurve(0.3f, 1.0f);
  ps->main.startSize = MinMaxCurve(0.15f, 0.35f);
  ps->main.startColor = MinMaxGradient(Color(1, 1, 1, 1), Color(1, 0.9f, 0.4f, 1));
  // With lifetimes of 0.3 to 0.6 seconds, 40 a second keeps about 18 sparkles alive at a time.
  ps->emission.rateOverTime = 40.0f;
  ps->shape.shapeType = ParticleSystemShapeType::Circle;
  ps->shape.radius = 0.3f;
  ps->colorOverLifetime.enabled = true;
  // White throughout, with alpha going from 1 to 0, so each sparkle keeps its start colour and
  // fades out.
  ps->colorOverLifetime.color = Gradient({{Color::white(), 0.0f}, {Color::white(), 1.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
  ps->set_sortingLayerName("Foreground");
  ps->sortingOrder = 100;
  if (auto sparkle = Art::GetPixels("icon.sparkle", {32, 32})) {
    // The material is copied before its texture is changed; setting it on the shared one would
    // alter whatever else draws with it. Without the sparkle picture the default material stays.
    auto material = std::make_shared<Material>(*ps->sharedMaterial());
    material->set_mainTexture(sparkle->texture());
    ps->set_sharedMaterial(material);
  }
  return ps;
}

// The hand that rubs to and fro over the tray at the start.
GameObject* RubHint(Transform* parent) {
  auto* hand = GameObject::Create("RubHint", parent);
  hand->transform()->set_position(kTrayAt + Vector3{-2.0f, -0.6f, 0});
  Drawn("Drawing", hand->transform(), Art::GetFitted("icon.hand", {1.6f, 1.6f}, {0.3f, 0.9f}), hand->transform()->position(),
        "Foreground", 300);
  // Swings without end between (-2, -1.3) and (2, -0.3), 0.9 seconds each way; it stops being seen
  // when the object is switched off.
  tween::Move(hand->transform(), kTrayAt + Vector3{2.0f, 0.4f, 0}, 0.9f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
  return hand;
}

// The hand that points at the last treat uncovered on the first tray.
HT::HandTutorialHandler* TapHint(Transform* parent) {
  auto* root = GameObject::Create("TapHint", parent);
  auto* rig = GameObject::Create("Rig", root->transform());
  Common::Scripts::BuildPointingHand(rig->transform(), {"TAP", "DOWN"});
  auto* handler = root->AddComponent<HT::HandTutorialHandler>();
  auto* panel = GameObject::Create("TouchPanel", root->transform());
  panel->SetActive(false);
  handler->touchPanel = panel;
  handler->handAnimations = {HT::HandAnimation{}};
  return handler;
}

// The points are offsets from the tray's middle: Set2's first, (-3.6, 1.3), ends up at (-3.6, 0.6)
// in the world.
Transform* SpawnSet(const char* name, Transform* parent, const std::vector<Vector3>& at) {
  auto* set = GameObject::Create(name, parent);
  for (size_t i = 0; i < at.size(); ++i) {
    auto* spot = GameObject::Create("Spot" + std::to_string(i + 1), set->transform());
    spot->transform()->set_position(kTrayAt + at[i]);
  }
  return set->transform();
}

}  // namespace

void BuildHiddenTreatsScene(Scene&) {
  auto* root = U::BuildPlayRoot("HiddenTreatsSequence", "background.home");

  auto* g = GameObject::Create("Treats", root->transform());
  // Switched off before any component is added, because the round's Start loads treats at once and
  // needs the manager's lists, layer and hints to be in place by then.
  g->SetActive(false);
  g->AddComponent<MiniGame>();
  auto* round = g->AddComponent<HiddenTreatsRound>();
  // The manager takes presses on its layer; the treats lie outside it, so their taps stay theirs.
  auto* scratch = GameObject::Create("Scratch", g->transform());
  auto* manager = scratch->AddComponent<SR::ScratchingGameManager>();
  // Two counters are needed: HiddenTreatsRound::Start takes the second on this object for the
  // taps, and with just one it would hear of no collected treat.
  scratch->AddComponent<Counter>();
  scratch->AddComponent<Counter>();
  round->manager = manager;

  // Stays null when the root has no Background child.
  manager->_currentBGSprite = root->transform()->Find("Background") ? root->transform()->Find("Background")->GetComponent<SpriteRenderer>() : nullptr;
  manager->_bgSprites = {Art::GetFitted("background.kitchen", {18, 10.2f})};
  manager->_adOverlaySprite = Drawn("Tray", g->transform(), Art::GetFitted("hidden_treats.tray", {13.0f, 7.5f}), kTrayAt, "Background", 1);
  MavoBase::GameUtils::Scripts::GroupOf(manager->_adOverlaySprite->gameObject());
  manager->_adOverlayColors = {Color(1, 1, 1, 1), Color(0.85f, 0.95f, 1, 1)};

  auto* layer = Drawn("ScratchLayer", scratch->transform(), Layer("hidden_treats.frosting"), kTrayAt, "Midground", 20);
  // Has the layer's full size, so a press anywhere on the frosting can be picked up.
  layer->gameObject()->AddComponent<BoxCollider2D>()->set_size(kLayerSize);
  MavoBase::GameUtils::Scripts::GroupOf(layer->gameObject());
  auto* brush = layer->gameObject()->AddComponent<MavoBase::GameTemplates::Coloring::BrushSetter>();
  brush->BrushData.BrushColor = Color::white();
  brush->BrushData.BrushSize = 1.0f;
  auto* paint = layer->gameObject()->AddComponent<paint::PaintManager>();
  paint->ObjectForPainting = layer->gameObject();
  paint->Erases = true;
  paint->PaintObject().ProcessingInput = true;
  manager->_bgPaintManager = paint;
  manager->_currentFGSprite = layer;
  manager->_fgSprites = {Layer("hidden_treats.cocoa"), Layer("hidden_treats.frosting")};

  const char* treats[] = {"food.cupcake", "food.donut", "food.ice_cream", "food.cookie", "food.pizza", "food.burger"};
  for (const char* t : treats) manager->_scratchGameItemList.push_back(Treat(t, round));
  // Two sets of three spots hold the six treats listed above. That also matches the round's
  // default of two trays and the six stars in the row, so a change to one of these numbers calls
  // for the others.
  manager->_spawnPoints = {SpawnSet("Set1", g->transform(), {{-4, 0, 0}, {0, 0, 0}, {4, 0, 0}}),
                           SpawnSet("Set2", g->transform(), {{-3.6f, 1.3f, 0}, {0, -1.3f, 0}, {3.6f, 1.3f, 0}})};
  manager->_trailEffect._trailSpeed = 0.6f;
  manager->_trailEffect.ParticleSystems = {Trail(g->transform())};
  manager->_handRevealTimer = 3.0f;
  // HintGesture looks at this same object and keeps the idle hint quiet for as long as it is
  // active.
  manager->_handRevealAnimation = RubHint(g->transform());
  manager->_handTapPointer = TapHint(g->transform());

  round->starRow = U::StarRow::Build(g->transform(), 6);
  auto* hint = g->AddComponent<Common::Scripts::IdleHint>();
  // Holds the round by Ref, so a hint asked for after the round is gone yields no gesture.
  hint->gesture = [self = Ref<HiddenTreatsRound>(round)]() -> std::optional<Common::Scripts::IdleHint::Gesture> {
    return self ? self->HintGesture() : std::nullopt;
  };
  U::PlayRoundsInTurn(root, 1);
}

}  // namespace game
