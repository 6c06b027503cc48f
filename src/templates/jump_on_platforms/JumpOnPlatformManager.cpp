/*
 * Spawns a grid of tappable platforms from level data and holds the game-over flag. Start places
 * the character, sizes the JumpPlatforms table and fills it through SpawnLevel. A tap on a
 * platform goes to the character's TryJumpCharacter, and a landing in the top row comes back
 * through set_IsGameOver, which raises OnGameOverEvent. Level data, templates and references must
 * be set before Start.
 */
#include "templates/jump_on_platforms/JumpOnPlatformManager.h"

#include <string>

#include "minigame/touch/Tappable.h"
#include "engine/core/log.h"

namespace game::MavoBase::GameTemplates::JumpOnPlatforms::Scripts {

using namespace engine;
using GameUtils::Scripts::Tappable;

float JumpOnPlatformManager::FloorY() const { return _floorTransform ? _floorTransform->position().y : 0.0f; }

void JumpOnPlatformManager::Start() {
  // With 4 rows the character starts at {3, 0}, so platforms with a range of 1 can be reached in
  // columns 1 and 2 of rows 3 and 2.
  if (JumpCharacter* c = _character.get()) {
    if (engine::Transform* body = c->_characterTransform.get())
      body->set_position({c->StartOffset.x - _platformXDeviation, FloorY() + c->StartOffset.y, c->StartOffset.z});
    // Below the bottom row, counted as standing in its left column.
    c->CurrentCoords = {Rows() - 1, 0};
  }
  JumpPlatforms.assign(_levelData.size(), {});
  SpawnLevel();
}

void JumpOnPlatformManager::set_IsGameOver(bool over) {
  _isGameOver = over;
  // Each call with true raises the event; TryJumpCharacter refuses jumps once the flag is set, so
  // the character makes that call once.
  if (over) OnGameOverEvent.Invoke();
}

void JumpOnPlatformManager::SpawnLevel() {
  // Lets SpawnLevel run without Start, since the writes below index the table by the rows of the
  // level data.
  if (JumpPlatforms.size() != _levelData.size()) JumpPlatforms.assign(_levelData.size(), {});
  for (int row = Rows() - 1; row >= 0; --row)
    for (int column = 0; column < 3; ++column) {
      const int type = _levelData[static_cast<size_t>(row)][static_cast<size_t>(column)];
      if (type <= 0) continue;
      IJumpPlatform* p = SpawnPlatform(row, column, type);
      JumpPlatforms[static_cast<size_t>(row)][static_cast<size_t>(column)] = p ? p->AsBehaviour() : nullptr;
    }
}

IJumpPlatform* JumpOnPlatformManager::SpawnPlatform(int row, int column, int platformType) {
  auto it = _platformTemplates.find(platformType);
  // A type without a template costs only its own cell: the error is logged, the entry becomes null
  // and SpawnLevel goes on.
  if (it == _platformTemplates.end() || !it->second) {
    log::Error("JumpOnPlatformManager: no platform template for type " + std::to_string(platformType));
    return nullptr;
  }
  GameObject* copy = Instantiate(it->second, _platformParent.get());
  if (!copy) return nullptr;
  // Rows count down from the top: with 4 rows and a spacing of 2.5, row 3 lies 2.5 above the floor
  // and row 0 lies 10 above it. A deviation of 5 puts the columns at x -5, 0 and 5.
  copy->transform()->set_localPosition({_platformXDeviation * static_cast<float>(column - 1),
                                        FloorY() + _platformSpacing * static_cast<float>(Rows() - row), 0.0f});
  IJumpPlatform* platform = FindJumpPlatform(copy);
  if (!platform) {
    log::Error("JumpOnPlatformManager: the platform template " + it->second.name() + " lacks an IJumpPlatform component");
    return nullptr;
  }
  // Read after the local placement so that the parent's transform is included. Jumps aim at the
  // position the platform reports; a StandardJumpPlatform returns this stored value, so moving one
  // later needs another set_Position.
  platform->set_Position(copy->transform()->position());
  platform->set_RowColumnValues({row, column});
  Tappable* tap = copy->GetComponent<Tappable>();
  // A Tappable already on the template is reused, which keeps its own settings.
  if (!tap) tap = copy->AddComponent<Tappable>();
  Ref<Behaviour> behind = platform->AsBehaviour();
  tap->onTap.AddListener([self = Ref<JumpOnPlatformManager>(this), behind] {
    if (!self || !behind || !self->_character) return;
    if (auto* p = dynamic_cast<IJumpPlatform*>(behind.get())) self->_character->TryJumpCharacter(p);
  });
  return platform;
}

IJumpPlatform* JumpOnPlatformManager::JumpPlatform(int row, int column) const {
  // Cells outside the grid give null, like empty ones, so callers may ask for neighbours without
  // checking bounds.
  if (row < 0 || row >= static_cast<int>(JumpPlatforms.size()) || column < 0 || column > 2) return nullptr;
  Behaviour* b = JumpPlatforms[static_cast<size_t>(row)][static_cast<size_t>(column)].get();
  return b ? dynamic_cast<IJumpPlatform*>(b) : nullptr;
}

}  // namespace game::MavoBase::GameTemplates::JumpOnPlatforms::Scripts
