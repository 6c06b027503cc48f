/*
 * Builds the Fruit Dash scene in code: a play root holding one race with its lanes, hurdles,
 * finish, manager, camera view, hand and star burst. The lane table drives it, so runners, their
 * stacks and the manager's character list all follow the same order. BuildRace wires the parts
 * into FruitDashRace and hands the race back inactive; the scene builder then passes the root to
 * PlayRoundsInTurn.
 */
#include <string>
#include <vector>

#include "games/fruit_dash/FruitDashGame.h"
#include "minigame/hand_tutorial/HandTutorialHandler.h"
#include "templates/helpers/PlayScene.h"
#include "templates/helpers/Rewards.h"
#include "engine/anim/animator_data.h"
#include "engine/render/art.h"
#include "engine/render/sprite_renderer.h"

namespace game {

using namespace engine;
using FruitDash::FruitDashRace;
using MavoBase::Core::Scripts::MiniGame;
namespace CR = MavoBase::GameTemplates::CharacterRacing::Scripts;
namespace HT = MavoBase::Core::Hand_Tutorial::Scripts;
namespace U = MavoBase::GameTemplates::UtilityScripts;

namespace {

// World units along x. With the values below the stacks stand at 14, 28, 42, 56 and 70, which
// leaves 14 clear units before the finish at 84.
constexpr float kDistance = 84.0f;
constexpr float kFirstHurdle = 14.0f;
constexpr float kHurdleGap = 14.0f;
constexpr int kHurdles = 5;

// One runner's setup. The orders lie ten apart to leave room for the lane's stacks, drawn at order
// - 1: the lemon's stack at 9, the blueberry's at 19, in front of the lemon at 10.
struct Lane {
  const char* name;
  const char* art;
  float feetY;
  float scale;
  int order;
  float speed;
  bool player;
};

// Back to front: the child's strawberry runs in the front lane.
const std::vector<Lane>& Lanes() {
  // The player's lane must stay last, because BuildRace takes runners.back() as the one to follow.
  static const std::vector<Lane> lanes = {{"Lemon", "fruit_dash.lemon", -1.4f, 0.82f, 10, 5.6f, false},
                                          {"Blueberry", "fruit_dash.blueberry", -2.6f, 0.9f, 20, 6.3f, false},
                                          {"Strawberry", "fruit_dash.strawberry", -3.85f, 1.0f, 30, 6.0f, true}};
  return lanes;
}

CR::CharacterRacing::CharacterController* BuildRunner(Transform* parent, const Lane& lane) {
  auto* g = GameObject::Create(lane.name, parent);
  g->transform()->set_position({0, lane.feetY, 0});
  // The scale sits on the runner, so its picture shrinks with it: the lemon's 1.25 by 1.5 becomes
  // 1.025 by 1.23.
  g->transform()->set_localScale({lane.scale, lane.scale, 1});
  U::ArtPicture("Picture", g->transform(), lane.art, {1.25f, 1.5f}, {0, 0, 0}, lane.order, {0.5f, 0.0f});
  auto* animator = g->AddComponent<Animator>();
  animator->set_runtimeAnimatorController(AnimatorData::Load("Animators/FruitDash/Runner"));
  auto* runner = g->AddComponent<CR::CharacterRacing::CharacterController>();
  runner->_characterAnim = animator;
  runner->IsPlayer = lane.player;
  runner->_characterSpeed = lane.speed;
  // The same distance for each runner, and the finish picture is placed from it too, so changing
  // kDistance moves both together.
  runner->_distanceToTravel = kDistance;
  runner->_jumpDuration = 0.55f;
  runner->_obstacleCollisionPenaltyTime = 1.0f;
  return runner;
}

// A row of pancake stacks across the lanes, one obstacle for every runner.
void BuildHurdle(Transform* parent, int index, const std::vector<CR::CharacterRacing::CharacterController*>& runners) {
  auto* g = GameObject::Create("Hurdle" + std::to_string(index + 1), parent);
  // Index 0 gives x = 14 and index 4 gives 14 + 14 * 4 = 70.
  g->transform()->set_position({kFirstHurdle + kHurdleGap * static_cast<float>(index), 0, 0});
  auto* o = g->AddComponent<CR::RacingObstacle>();
  o->JumpRange = -3.2f;
  o->HitRange = -0.9f;
  o->EndRange = 2.2f;
  for (size_t i = 0; i < runners.size(); ++i) {
    // Runner i is paired with Lanes()[i] below, so the runners must come in lane order and must
    // not outnumber the lanes.
    o->CharacterList.emplace_back(runners[i]);
    const Lane& lane = Lanes()[i];
    U::ArtPicture(lane.name, g->transform(), "fruit_dash.hurdle", {1.2f * lane.scale, 1.0f * lane.scale}, {0, lane.feetY + 0.45f * lane.scale, 0},
            lane.order - 1);
  }
}

// The race's hand: it taps beside the strawberry while the race waits at the first stack.
HT::HandTutorialHandler* BuildRaceHand(Transform* parent, Transform* tapPoint) {
  auto* root = GameObject::Create("RaceHand", parent);
  // The hand hangs two levels below the handler's root, with its own Animator on the innermost
  // object, so a clip that moves the hand leaves the root and Offset where they are.
  auto* offset = GameObject::Create("Offset", root->transform());
  auto* hand = GameObject::Create("Hand", offset->transform());
  auto* sr = hand->AddComponent<SpriteRenderer>();
  sr->set_sprite(Art::Get("icon.hand", 2.0f, {0.3f, 0.95f}));
  sr->set_sortingLayerName("Foreground");
  sr->sortingOrder = 500;
  hand->AddComponent<Animator>()->set_runtimeAnimatorController(AnimatorData::Load("Animators/FruitDash/Hand"));
  auto* handler = root->AddComponent<HT::HandTutorialHandler>();
  handler->touchPanel = GameObject::Create("TouchPanel", root->transform());
  HT::HandAnimation tap;
  tap.handTutorialType = HT::HandTutorialType::Tap;
  // The hand is given a transform rather than a fixed point, because the tap point rides along
  // with the view.
  tap.fromPositionTransform = tapPoint;
  handler->handAnimations.push_back(tap);
  return handler;
}

GameObject* BuildRace(Transform* parent) {
  auto* g = GameObject::Create("Race", parent);
  // MiniGame shares the object with FruitDashRace, whose Awake looks it up there with
  // GetComponent.
  g->AddComponent<MiniGame>();
  auto* race = g->AddComponent<FruitDashRace>();
  auto* backdrop = GameObject::Create("Backdrop", g->transform())->AddComponent<U::WrappingTiles>();
  backdrop->tile = U::TilePicture("Track", "fruit_dash.track", backdrop->width, 11.52f);

  std::vector<CR::CharacterRacing::CharacterController*> runners;
  // Runners come before hurdles, since each hurdle stores a pointer to every runner.
  for (const Lane& lane : Lanes()) runners.push_back(BuildRunner(g->transform(), lane));
  for (int i = 0; i < kHurdles; ++i) BuildHurdle(g->transform(), i, runners);
  U::ArtPicture("Finish", g->transform(), "fruit_dash.finish", {1.2f, 3.6f}, {kDistance - 0.8f, -2.3f, 0}, 5);

  auto* manager = GameObject::Create("Manager", g->transform())->AddComponent<CR::CharacterRacingManager>();
  for (auto* r : runners) manager->_characters.emplace_back(r);
  manager->ShowTutorial = true;
  // The last runner is the strawberry, the lane marked as player.
  Transform* player = runners.back()->transform();
  // Uses the same CameraAhead as the ride started in FruitDashRace::OnEnable, so the view's
  // children keep their place on screen.
  Transform* view = U::RidingView(g->transform(), player, FruitDashRace::CameraAhead);
  auto* tapPoint = GameObject::Create("TapPoint", view);
  tapPoint->transform()->set_localPosition({-1.5f, -1.2f, 0});
  manager->HandTutorial = BuildRaceHand(g->transform(), tapPoint->transform());
  // The race finds its player through the manager, so without this link there is no camera ride,
  // no listener and no start.
  race->manager = manager;
  race->burst = U::StarBurst("Burst", g->transform(), 30, 4.0f, 0.5f, Color(1, 0.85f, 0.3f, 1), Color(1, 0.4f, 0.4f, 1));
  g->SetActive(false);
  return g;
}

}  // namespace

void BuildFruitDashScene(Scene&) {
  auto* root = U::BuildPlayRoot("FruitDashSequence", "fruit_dash.track");
  BuildRace(root->transform());
  U::PlayRoundsInTurn(root, 1);
}

}  // namespace game
