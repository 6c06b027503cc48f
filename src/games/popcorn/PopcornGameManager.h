#pragma once
// Pours the popcorn out of the cooker, one piece every 0.2 s, and slides the scoop in once the
// pieces are out.
#include <vector>

#include "engine/core/core.h"

namespace game {

class PopcornGameManager : public engine::Behaviour {
 public:
  static constexpr int kPieces = 50;
  static constexpr float kInterval = 0.2f;

  engine::Ref<engine::Transform> _popcornCooker;
  engine::Ref<engine::Transform> _popcornScoop;
  std::vector<engine::Prefab> _popcornTemplates;
  // The scoop has slid in (for the step's hint and its end).
  engine::Event<> OnScoopShown;

  void SpawnPopcorn();
  bool Spawning() const { return _isSpawning; }
  bool ScoopVisible() const { return _isScoopVisible; }
  int Spawned() const { return _spawned; }
  void Start() override;

 private:
  engine::Routine Pour();
  bool _isSpawning = false;
  bool _isScoopVisible = false;
  int _spawned = 0;
};

}  // namespace game
