#pragma once
// The pizza merger board: pieces lie on spawn points; two pieces of one kind that touch merge into
// a new piece; a handler clears the board and lays out a fresh, shuffled one.
#include <string>
#include <vector>

#include "templates/helpers/RestrictMovement.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/core.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/particle_system.h"

namespace game {

class SetPositionForSpawnObjects : public engine::Behaviour {
 public:
  // The first live board.
  static SetPositionForSpawnObjects* Instance() { return instance_.get(); }

  // Piece templates by level; at least eleven.
  std::vector<engine::Prefab> mergeObjects;
  std::vector<engine::Ref<engine::Transform>> position;
  engine::Ref<engine::ParticleSystem> particleSystem;
  // Merges since the last special piece.
  int NO = 0;
  engine::AudioClip* sound = nullptr;
  // Level of the last special piece.
  int count = 6;

  static constexpr int SpecialEvery = 9;
  static constexpr int HighestLevel = 10;

  // Raised with each new piece a merge makes.
  engine::Event<engine::GameObject*> onMerged;

  // Lays the board out at once.
  void InstantiateWithDelay();
  // The level the next merge makes; moves the counters on.
  int NextMergeLevel();
  // Two pieces of one kind touched: `actor` is the one that acts.
  void Merge(engine::GameObject* actor, engine::GameObject* other);
  // Spawn points in a new order (for i from first to last, swap with one drawn from i to last).
  void ShufflePositions();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static inline engine::Ref<SetPositionForSpawnObjects> instance_;
};

class PizzaMergerObject : public engine::Behaviour {
 public:
  std::string tag;
  engine::Ref<MavoBase::GameTemplates::UtilityScripts::RestrictMovement> _restrictMovement;

  void SetMovementRestrictions();
  // Merged already, on its way out.
  bool merged() const { return _merged; }

 protected:
  void Start() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;

 private:
  bool _merged = false;
};

class PizzaMergerHandler : public engine::Behaviour {
 public:
  float delay = 2.0f;
  float moveDuration = 1.0f;
  engine::Vector3 offscreenOffset{-10.0f, 0.0f, 0.0f};

  // Clears its object off the screen, then the board lays itself out again, shuffled.
  void PizzaMergerHandle();

 private:
  engine::Routine Clear();
};

}  // namespace game
