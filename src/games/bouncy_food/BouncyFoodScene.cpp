/*
 * Builds the playroom: six kinds of throwable food, walls, nine places to spawn at, a touch target
 * and an idle hint. Character makes the recipe for one food, with its body, picture, face and
 * listeners for knocks and taps. The touch target's down and up events drive BouncyFoodPlay, which
 * starts the toy handler and supplies the hint's fling. Everything hangs under one inactive
 * object, and the root goes to PlayRoundsInTurn only when the wiring is done.
 */
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "games/bouncy_food/BouncyFoodGame.h"
#include "minigame/MiniGameAudioHandler.h"
#include "minigame/touch/IdleHint.h"
#include "templates/drag_and_bounce/DragAndBounce_Object.h"
#include "templates/drag_and_bounce/RigidBody2DCollisions.h"
#include "templates/drag_and_bounce/ScreenColliderHandler.h"
#include "templates/helpers/PlayScene.h"
#include "engine/anim/animator_data.h"
#include "engine/audio/audio_clip.h"
#include "engine/input/event_system.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/art.h"
#include "engine/render/sprite_renderer.h"

namespace game {

using namespace engine;
using BouncyFood::BouncyFoodPlay;
using MavoBase::Core::Scripts::MiniGame;
using MavoBase::Core::Scripts::MiniGameAudioHandler;
namespace DB = MavoBase::GameTemplates::DragAndBounceGame::Scripts;
namespace U = MavoBase::GameTemplates::UtilityScripts;

namespace {

// Picture, face and collider are all derived from this, so a change keeps them in proportion.
constexpr float kFoodSize = 1.8f;
// Given both to the walls and to each food's collision relay, so the two agree.
constexpr const char* kToyTag = "Toy";

// A food with a face: the body the finger throws about, its picture and face below it, which
// the animator moves; a tap plays a move, a hard knock a hit.
Prefab Character(const char* name, const char* art) {
  // The recipe keeps the bare pointers, not copies of the text, so name and art must outlive it;
  // string literals do.
  return Prefab(name, [name, art] {
    auto* g = GameObject::Create(name);
    auto* body = g->AddComponent<Rigidbody2D>();
    // Less than full gravity, so a thrown food hangs in the air a little longer.
    body->set_gravityScale(0.6f);
    // Radius 1.8 * 0.45 = 0.81, slightly inside the picture's half width of 0.9.
    g->AddComponent<CircleCollider2D>()->set_radius(kFoodSize * 0.45f);
    // The picture sits on a child, so moving it leaves the physics body and its collider where
    // they are.
    auto* picture = GameObject::Create("Body", g->transform());
    auto* sprite = picture->AddComponent<SpriteRenderer>();
    sprite->set_sprite(Art::GetFitted(art, {kFoodSize, kFoodSize}));
    sprite->sortingOrder = 20;
    auto* face = GameObject::Create("Face", picture->transform());
    face->transform()->set_localPosition({0, -0.05f, -0.01f});
    auto* faceSprite = face->AddComponent<SpriteRenderer>();
    faceSprite->set_sprite(Art::Get("bouncy_food.face_happy", kFoodSize * 0.47f));
    // One above the body's 20, so the face is drawn over it.
    faceSprite->sortingOrder = 21;
    g->AddComponent<Animator>()->set_runtimeAnimatorController(AnimatorData::Load("Animators/BouncyFood/Character"));
    auto* self = g->AddComponent<DB::DragAndBounce_Object>();
    auto* relay = g->AddComponent<DB::RigidBody2DCollisions>();
    relay->SetTag(kToyTag);
    // The event hands over the collision but OnHit takes no argument, so a small adapter drops it.
    relay->OnCollisionEnter.AddPersistentListener<DB::DragAndBounce_Object>(
        self, std::function<void(DB::DragAndBounce_Object&, const Collision2D&)>(
                  [](DB::DragAndBounce_Object& o, const Collision2D&) { o.OnHit(); }));
    // Bound to the press, not the release, so the food answers as soon as the finger lands.
    g->AddComponent<EventTrigger>()
        ->Add(EventTriggerType::PointerDown)
        .AddPersistentListener<DB::DragAndBounce_Object>(
            self, std::function<void(DB::DragAndBounce_Object&, PointerEventData*)>(
                      [](DB::DragAndBounce_Object& o, PointerEventData*) { o.OnTap(); }));
    return g;
  });
}

}  // namespace

// Sets up the walls, toys, touches and hint in turn, then hands over a single round.
void BuildBouncyFoodScene(Scene&) {
  auto* root = U::BuildPlayRoot("BouncyFoodSequence", "bouncy_food.playroom");
  auto* g = GameObject::Create("Playroom", root->transform());
  // Off while it is built: the walls and the toys wake with their settings in place.
  g->SetActive(false);
  g->AddComponent<MiniGame>();
  auto* play = g->AddComponent<BouncyFoodPlay>();

  auto* walls = GameObject::Create("Walls", g->transform())->AddComponent<DB::ScreenColliderHandler>();
  walls->tagOnColliders = kToyTag;
  // The ceiling just below the game screen's banner, so a food thrown up stays in sight.
  walls->_topColliderExtraOffset = -1.0f;

  auto* handlerObj = GameObject::Create("Toys", g->transform());
  handlerObj->AddComponent<MiniGameAudioHandler>();
  auto* handler = handlerObj->AddComponent<DB::DragAndBounceGameHandler>();
  handler->spawnableObjects = {Character("Donut", "food.donut"), Character("Cupcake", "food.cupcake"),
                               Character("Apple", "ingredient.apples"), Character("Burger", "food.burger"),
                               Character("Orange", "ingredient.orange"), Character("Cookie", "food.cookie")};
  // The range spreads the 1.8 foods from about 1.53 to 2.07 across.
  handler->spawnableObjectMinScale = 0.85f;
  handler->spawnableObjectMaxScale = 1.15f;
  handler->moveAnimations = {"Jump", "Spin"};
  handler->hitAnimations = {"Squash", "Dizzy"};
  handler->expressionAnimations = {"Blink", "Wow", "Wiggle"};
  handler->tapSoundClips = {AudioClip::Load("Audio/Cooking/pop"), AudioClip::Load("Audio/Cooking/bubble")};
  handler->hitSoundClips = {AudioClip::Load("Audio/Cooking/crack"), AudioClip::Load("Audio/Cooking/ding")};
  handler->physicMaterial = std::make_shared<PhysicsMaterial2D>("Bouncy", 0.3f, 0.6f);
  // Two rows of places across the room; the first, in the middle of the floor, is always taken.
  const std::vector<Vector3> places = {{0, -3.4f, 0}, {-6, -3.4f, 0}, {-3, -3.4f, 0}, {3, -3.4f, 0}, {6, -3.4f, 0},
                                       {-4.5f, 0.5f, 0}, {-1.5f, 1.0f, 0}, {1.5f, 0.5f, 0}, {4.5f, 1.0f, 0}};
  // Keeps the order of the list, so the middle of the floor stays the first entry; the names run
  // from Place1 to Place9.
  for (size_t i = 0; i < places.size(); ++i) {
    auto* p = GameObject::Create("Place" + std::to_string(i + 1), g->transform());
    p->transform()->set_position(places[i]);
    handler->spawnPositions.emplace_back(p->transform());
  }
  // BouncyFoodPlay starts the game through this and looks here for the lowest toy; left empty, it
  // would do neither.
  play->handler = handler;

  auto* target = GameObject::Create("Touches", g->transform())->AddComponent<DB::DragTarget>();
  target->drawDebugLine = false;
  // The two listeners belong together: down sets the holding flag and up clears it. Without the
  // first, every release would count as a miss.
  target->onPointerDownEvent.AddPersistentListener<BouncyFoodPlay>(play, &BouncyFoodPlay::OnGrab);
  target->onPointerUpEvent.AddPersistentListener<BouncyFoodPlay>(play, &BouncyFoodPlay::OnRelease);
  play->dragTarget = target;

  auto* hint = g->AddComponent<Common::Scripts::IdleHint>();
  // Holds a Ref rather than the raw pointer, so the hint can tell when the play object is gone. It
  // has no gesture either while a toy is held or when there are no toys.
  hint->gesture = [self = Ref<BouncyFoodPlay>(play)]() -> std::optional<Common::Scripts::IdleHint::Gesture> {
    if (!self) return std::nullopt;
    auto fling = self->FlingToShow();
    if (!fling) return std::nullopt;
    return Common::Scripts::IdleHint::Gesture{fling->first, fling->second};
  };
  U::PlayRoundsInTurn(root, 1);
}

}  // namespace game
