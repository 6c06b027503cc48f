#pragma once
// Builds a climb from its level data: rows of three columns of platforms above the floor, the top
// row first; the climber starts below the bottom row's left column. A tap on a platform asks the
// climber to jump there; reaching the top row is the game's end.
#include <array>
#include <map>
#include <vector>

#include "common/SingletonBehaviour.h"
#include "engine/core/core.h"
#include "templates/jump_on_platforms/IJumpPlatform.h"
#include "templates/jump_on_platforms/JumpCharacter.h"

namespace game::MavoBase::GameTemplates::JumpOnPlatforms::Scripts {

// Platform type to its template.
using PlatformDictionary = std::map<int, engine::Prefab>;
// The platform types of one row's left, middle and right column; 0 or less: none.
using RowTypes = std::array<int, 3>;

class JumpOnPlatformManager : public Orbly::GameUtils::SingletonBehaviour<JumpOnPlatformManager> {
 public:
  engine::Ref<engine::Transform> _floorTransform;
  engine::Ref<JumpCharacter> _character;
  engine::Ref<engine::Transform> _platformParent;
  PlatformDictionary _platformTemplates;
  float _platformSpacing = 2.5f;
  float _platformXDeviation = 5.0f;
  std::vector<RowTypes> _levelData;
  engine::Event<> OnGameOverEvent;

  void Start() override;
  bool IsGameOver() const { return _isGameOver; }
  void set_IsGameOver(bool over);
  void SpawnLevel();
  IJumpPlatform* SpawnPlatform(int row, int column, int platformType);
  // [row][column]; null where there is no platform.
  IJumpPlatform* JumpPlatform(int row, int column) const;
  int Rows() const { return static_cast<int>(_levelData.size()); }

 private:
  float FloorY() const;
  bool _isGameOver = false;
  std::vector<std::array<engine::Ref<engine::Behaviour>, 3>> JumpPlatforms;
};

}  // namespace game::MavoBase::GameTemplates::JumpOnPlatforms::Scripts
