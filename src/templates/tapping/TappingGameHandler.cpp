/*
 * Runs the endless spawning loop and serves the followers with drawing orders and particle
 * effects. Ending the tutorial starts a coroutine that places a copy of the template on a screen
 * edge, then hands the new follower a sprite, a path and a trail gradient. Followers call back
 * into the handler when they start and when they are tapped.
 */
#include "templates/tapping/TappingGameHandler.h"

#include "templates/tapping/TappingGamePathFollower.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/screen.h"

namespace game::MavoBase::GameTemplates::TappingGame::Scripts {

namespace {
// One shared particle system is moved to the spot and played again, so nothing is created per tap.
void PlayAt(engine::ParticleSystem* particle, engine::Transform* at) {
  if (!particle || !at) return;
  particle->transform()->set_position(at->position());
  particle->Play();
}
}  // namespace

void TappingGameHandler::StartGame() { StartCoroutine(SpawnObjectAtRandomEdge()); }

void TappingGameHandler::StopTutorialAndStartGame() {
  if (!_isTutorialOn) return;
  // Cleared before the start, so a second call returns above. Another StartGame would add a second
  // loop and double the rate of spawning.
  _isTutorialOn = false;
  StartGame();
}

// The field starts at 1 and is raised before it is returned, so the first follower gets 2.
int TappingGameHandler::GetSortingOrder() { return ++_sortingOrder; }

void TappingGameHandler::PlayLightParticle(engine::Transform* gameObj) { PlayAt(lightTapParticle.get(), gameObj); }

void TappingGameHandler::PlayDestroyParticle(engine::Transform* gameObj) { PlayAt(destroyParticle.get(), gameObj); }

void TappingGameHandler::SpawningLogicAtRandomEdge(engine::GameObject*& obj) {
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  float x = 0, y = 0;
  // Yields 0 to 3, so the default case is exactly the right edge. The chosen edge fixes one
  // coordinate and the other is random along it, in screen pixels with y = 0 at the bottom.
  switch (engine::Random::Range(0, 4)) {
    case 0:  // top
      x = engine::Random::Range(0.0f, w);
      y = h;
      break;
    case 1:  // bottom
      x = engine::Random::Range(0.0f, w);
      y = 0;
      break;
    case 2:  // left
      x = 0;
      y = engine::Random::Range(0.0f, h);
      break;
    default:  // right
      x = w;
      y = engine::Random::Range(0.0f, h);
      break;
  }
  // The base class looks the camera up in its Start; this second lookup covers a camera that was
  // not there then.
  if (!camera) camera = engine::Camera::main();
  engine::Vector3 at{0.0f};
  if (engine::Camera* cam = camera.get())
    at = cam->ScreenToWorldPoint({x, y, 0});
  else
    engine::log::Warning("TappingGameHandler: no main camera, spawning at the origin");
  obj = engine::Instantiate(spawnableObject, at, engine::Quat::identity());
  if (obj) obj->transform()->SetParent(transform(), true);
}

engine::Routine TappingGameHandler::SpawnObjectAtRandomEdge() {
  while (true) {
    engine::GameObject* obj = nullptr;
    SpawningLogicAtRandomEdge(obj);
    auto* follower = obj ? obj->GetComponent<TappingGamePathFollower>() : nullptr;
    if (follower) {
      std::shared_ptr<engine::Sprite> sprite = AssignSprite();
      // Without curves the follower still gets its picture and trail, only with a null path.
      engine::splines::Spline* path =
          curves.empty() ? nullptr : curves[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(curves.size())))].get();
      engine::Gradient gradient =
          trailGradients.empty()
              ? engine::Gradient()
              : trailGradients[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(trailGradients.size())))];
      follower->SetUpThePathFollower(sprite, path, gradient);
    } else {
      engine::log::Warning("TappingGameHandler: the spawned object has no TappingGamePathFollower");
    }
    // The wait is reached after a failed spawn too, so the endless loop gives up control in each
    // round.
    co_await engine::WaitForSeconds(SpawnIntervalSeconds);
  }
}

}  // namespace game::MavoBase::GameTemplates::TappingGame::Scripts
