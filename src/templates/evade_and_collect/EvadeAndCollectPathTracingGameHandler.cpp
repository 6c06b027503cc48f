/*
 * Sets up the level once and then links strokes to the character and the character's events to
 * their effects. InitializeGame measures the screen, places the objects and starts listening for
 * strokes; each finished stroke reaches the controller through MoveCharacter. Obstacle hits are
 * passed on through the controller's onInCorrectPickup, so the flash and the controller's own
 * scale reset answer the same event.
 */
#include "templates/evade_and_collect/EvadeAndCollectPathTracingGameHandler.h"

#include <string>

#include "templates/evade_and_collect/EvadeAndCollectDrawSwipeHandler.h"
#include "templates/evade_and_collect/EvadeAndCollectTracingCharacterController.h"
#include "templates/evade_and_collect/PathTracingObstacle.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"

namespace game::MavoBase::GameTemplates::EvadeAndCollectPathTracingGame::Scripts {

using namespace engine;

namespace {
// The flash is a picture over the screen: its tween animations of kind Fade act on a sprite.
void RegisterSpriteFade() {
  // The resolver is registered with TweenAnimation as a whole, not with one game object, so a
  // later instance of the game must not add it again.
  static bool done = false;
  if (done) return;
  done = true;
  TweenAnimation::AddResolver([](TweenAnimation& a, Component* target) -> Tween {
    auto* sprite = dynamic_cast<SpriteRenderer*>(target);
    if (!sprite || a.type != TweenAnimationType::Fade) return {};
    // The tween reads and writes the colour after this function has returned, so both lambdas go
    // through a Ref and cope with a sprite that has gone.
    Ref<SpriteRenderer> s = sprite;
    return tween::ToAlpha(
        sprite, [s] { return s ? s->color() : Color::white(); },
        [s](Color c) {
          if (s) s->set_color(c);
        },
        a.endValueFloat, a.duration);
  });
}
}  // namespace

void EvadeAndCollectPathTracingGameHandler::Awake() {
  SingletonBehaviour::Awake();
  RegisterSpriteFade();
}

void EvadeAndCollectPathTracingGameHandler::Start() { InitializeGame(); }

void EvadeAndCollectPathTracingGameHandler::InitializeGame() {
  // A second run would scatter another set of objects and add a second stroke listener, sending
  // every stroke to the character twice.
  if (_initialized) return;
  _initialized = true;
  _camera = Camera::main();
  // Must come before GenerateLevel, which draws its positions from these bounds.
  GetScreenBoundaries();
  SpawnCharacter();
  GenerateLevel();
  if (GameObject* flash = screenFlashObject.get()) {
    _tweenAnimation = flash->GetComponent<TweenAnimation>();
    if (!_tweenAnimation) log::Warning("EvadeAndCollectPathTracingGameHandler: the flash object has no tween animation");
  }
  if (auto* swipe = GetComponent<EvadeAndCollectDrawSwipeHandler>())
    swipe->PointerUpAction.AddListener(this, [this](std::vector<Vector3> points, LineRenderer* line) {
      MoveCharacter(std::move(points), line);
    });
}

void EvadeAndCollectPathTracingGameHandler::GetScreenBoundaries() {
  const Camera* cam = _camera.get();
  if (!cam) {
    log::Warning("EvadeAndCollectPathTracingGameHandler: no main camera; nothing can be placed on the screen");
    return;
  }
  // Two opposite corners are enough: pixel (0, 0) gives left and bottom, (width, height) gives
  // right and top. They are measured once, so a later change of screen size is not followed.
  const Vector3 lowerLeft = cam->ScreenToWorldPoint({0, 0, cam->nearClipPlane});
  const Vector3 upperRight =
      cam->ScreenToWorldPoint({static_cast<float>(Screen::width()), static_cast<float>(Screen::height()), cam->nearClipPlane});
  _screenLeft = lowerLeft.x;
  _screenBottom = lowerLeft.y;
  _screenRight = upperRight.x;
  _screenTop = upperRight.y;
}

// Creates nothing: the character already stands in the scene, and this makes it the current one
// and announces it.
void EvadeAndCollectPathTracingGameHandler::SpawnCharacter() {
  _currentTracingObject = tracingObject;
  onCharacterSpawnEvent.Invoke();
}

void EvadeAndCollectPathTracingGameHandler::GenerateLevel() {
  // Only the list is emptied; objects placed earlier are not destroyed.
  _placed.clear();
  auto place = [this](const std::vector<Prefab>& templates, int count) {
    if (templates.empty()) return;
    for (int i = 0; i < count; ++i) {
      // Drawn anew for each object, so one template may come up several times and another not at
      // all.
      const Prefab& t = templates[static_cast<size_t>(Random::Range(0, static_cast<int>(templates.size())))];
      if (GameObject* g = SpawnObject(t)) _placed.emplace_back(g);
    }
  };
  // Obstacles go first and take their space, so on a crowded screen it is rather the pickups that
  // find no place. The counts are upper limits, as a failed placement is not made up for.
  place(obstacleTemplates, maxObstaclesToSpawn);
  place(pickupTemplates, maxPickupsToSpawn);
}

// Tries random points inside the screen less its insets until one is clear. With a screen from -9
// to 9 and insets of 1 on the left and 2 on the right, x is drawn between -8 and 7. When `found`
// comes back false, the returned point is just the last one refused and must not be used.
Vector3 EvadeAndCollectPathTracingGameHandler::GetSpawnPosition(bool& found) {
  const float left = _screenLeft + spawnInset.x, right = _screenRight - spawnInset.y;
  const float bottom = _screenBottom + spawnInset.z, top = _screenTop - spawnInset.w;
  Vector3 p{0, 0, 0};
  for (int i = 0; i < MAX_PLACEMENT_TRIES; ++i) {
    p = {Random::Range(left, right), Random::Range(bottom, top), 0};
    if (!CheckForOverlap(p)) {
      found = true;
      return p;
    }
  }
  found = false;
  return p;
}

// The fixed circle stands in for the size of the new object, which is not looked at. The
// character's collider counts as well, so nothing is placed right beside it.
bool EvadeAndCollectPathTracingGameHandler::CheckForOverlap(Vector3 point) const {
  for (Collider2D* c : Physics2D::OverlapCircleAll({point.x, point.y}, PLACEMENT_CLEARANCE))
    // This object's own collider takes the strokes over the whole screen.
    if (c && c->gameObject() != gameObject()) return true;
  return false;
}

// Gives null for an empty template, for a screen without a free place and for a failed copy;
// GenerateLevel leaves such objects out of its list.
GameObject* EvadeAndCollectPathTracingGameHandler::SpawnObject(const Prefab& templ) {
  if (!templ) return nullptr;
  bool found = false;
  const Vector3 p = GetSpawnPosition(found);
  if (!found) {
    log::Warning("EvadeAndCollectPathTracingGameHandler: no free place for " + templ.name() + " after " +
                 std::to_string(MAX_PLACEMENT_TRIES) + " tries; it is left out");
    return nullptr;
  }
  GameObject* copy = Instantiate(templ, p, Quat::identity(), transform());
  if (!copy) return nullptr;
  if (auto* obstacle = copy->GetComponent<PathTracingObstacle>())
    obstacle->HitAction.AddListener(this, [this] {
      // The controller is looked up at the moment of the hit, so the obstacle holds no pointer to
      // it.
      if (auto* c = Controller()) c->onInCorrectPickup.Invoke();
    });
  return copy;
}

EvadeAndCollectTracingCharacterController* EvadeAndCollectPathTracingGameHandler::Controller() const {
  GameObject* g = _currentTracingObject.get();
  return g ? g->GetComponentInChildren<EvadeAndCollectTracingCharacterController>() : nullptr;
}

void EvadeAndCollectPathTracingGameHandler::MoveCharacter(std::vector<Vector3> points, LineRenderer* lineRenderer) {
  // The points are passed by value, so the stored path is a copy and `points` is still whole for
  // Initialize below.
  SetPointsAndRenderer(points, lineRenderer);
  if (!tracingObject) return;
  EvadeAndCollectTracingCharacterController* c = Controller();
  if (!c) return;
  c->Initialize(points, lineRenderer);
  // The controller stays the same from stroke to stroke, so its listeners are added only with the
  // first one; adding them again would answer each event several times.
  if (_responsesAttached) return;
  _responsesAttached = true;
  c->onReachingEnd.AddListener(this, [this] { onCharacterEndReachedEvent.Invoke(); });
  c->onInCorrectPickup.AddListener(this, [this] { PlayIncorrectFlash(); });
  Ref<EvadeAndCollectTracingCharacterController> ref = c;
  // The particle needs the character's position at the time of the pickup, so the callback keeps
  // the character and not a point.
  c->onCorrectPickup.AddListener(this, [this, ref] {
    if (ref) PlayPickupParticle(ref->transform());
  });
}

// One particle system serves all pickups: it is moved to the spot and played again, so a quick
// second pickup takes it away from the first.
void EvadeAndCollectPathTracingGameHandler::OnImpactParticle(ParticleSystem* particle, engine::Transform* at) {
  if (!particle || !at) return;
  particle->transform()->set_position(at->position());
  particle->Play();
}

void EvadeAndCollectPathTracingGameHandler::SetPointsAndRenderer(std::vector<Vector3> points, LineRenderer* lineRenderer) {
  _pathPoints = std::move(points);
  _lineRenderer = lineRenderer;
}

void EvadeAndCollectPathTracingGameHandler::PlayIncorrectFlash() {
  if (screenFlashObject && _tweenAnimation) TweenAnimation::PlayById(screenFlashObject.get(), FLASH_ID);
}

}  // namespace game::MavoBase::GameTemplates::EvadeAndCollectPathTracingGame::Scripts
