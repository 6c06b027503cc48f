#pragma once
// The evade-and-collect game: at start obstacles and pickups are scattered over free places of
// the screen; each stroke the child draws from the character sends it along the path, a red
// flash answers an obstacle it touches and a particle each pickup. The game has no end of its
// own: scene data decides (by counting pickups, say).
#include <vector>

#include "common/SingletonBehaviour.h"
#include "engine/core/core.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tween_animation.h"

namespace game::MavoBase::GameTemplates::EvadeAndCollectPathTracingGame::Scripts {

class EvadeAndCollectTracingCharacterController;

class EvadeAndCollectPathTracingGameHandler
    : public Orbly::GameUtils::SingletonBehaviour<EvadeAndCollectPathTracingGameHandler> {
 public:
  // Nothing closer than this to a placed object's centre may hold a collider.
  static constexpr float PLACEMENT_CLEARANCE = 2.0f;
  // Tries for a free place before the object is left out (a crowded screen has none).
  static constexpr int MAX_PLACEMENT_TRIES = 500;
  static constexpr const char* FLASH_ID = "TracingRedFlash";

  engine::Ref<engine::Transform> characterParent;
  // The character's object; the controller sits on it or below it.
  engine::Ref<engine::GameObject> tracingObject;
  std::vector<engine::Prefab> pickupTemplates;
  // Each carries a PathTracingObstacle.
  std::vector<engine::Prefab> obstacleTemplates;
  engine::Ref<engine::ParticleSystem> pickUpParticle;
  int maxPickupsToSpawn = 5;
  int maxObstaclesToSpawn = 5;
  // Carries the tween animation with the id FLASH_ID.
  engine::Ref<engine::GameObject> screenFlashObject;
  engine::Event<> onCharacterSpawnEvent;
  engine::Event<> onCharacterEndReachedEvent;
  // Kept clear of placements, in world units from each side of the screen (left, right,
  // bottom, top): room for the game's buttons and a row of stars.
  engine::Vector4 spawnInset{0, 0, 0, 0};

  engine::Ref<engine::GameObject> _currentTracingObject;
  std::vector<engine::Vector3> _pathPoints;
  engine::Ref<engine::LineRenderer> _lineRenderer;
  float _screenLeft = 0, _screenRight = 0, _screenBottom = 0, _screenTop = 0;
  engine::Ref<engine::Camera> _camera;
  engine::Ref<engine::TweenAnimation> _tweenAnimation;

  void Awake() override;
  void Start() override;
  void InitializeGame();
  void GetScreenBoundaries();
  void SpawnCharacter();
  void GenerateLevel();
  // A copy of `templ` at a free place, under this object; null when no free place was found.
  engine::GameObject* SpawnObject(const engine::Prefab& templ);
  engine::Vector3 GetSpawnPosition(bool& found);
  // Whether a collider (other than this object's own) lies within PLACEMENT_CLEARANCE of `point`.
  bool CheckForOverlap(engine::Vector3 point) const;
  // The stroke handed over: the character follows it.
  void MoveCharacter(std::vector<engine::Vector3> points, engine::LineRenderer* lineRenderer);
  void OnImpactParticle(engine::ParticleSystem* particle, engine::Transform* at);
  void PlayPickupParticle(engine::Transform* playPos) { OnImpactParticle(pickUpParticle.get(), playPos); }
  void SetPointsAndRenderer(std::vector<engine::Vector3> points, engine::LineRenderer* lineRenderer);
  void PlayIncorrectFlash();
  EvadeAndCollectTracingCharacterController* Controller() const;
  // What GenerateLevel placed, in order (obstacles first).
  const std::vector<engine::Ref<engine::GameObject>>& placed() const { return _placed; }

 private:
  bool _initialized = false;
  bool _responsesAttached = false;
  std::vector<engine::Ref<engine::GameObject>> _placed;
};

}  // namespace game::MavoBase::GameTemplates::EvadeAndCollectPathTracingGame::Scripts
