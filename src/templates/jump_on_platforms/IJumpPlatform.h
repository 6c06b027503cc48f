#pragma once
// A platform the climber can jump onto: where it stands, which row and column it holds, how many
// rows up or down a jump onto it may cross, and where on it the climber lands.
#include <utility>

#include "engine/core/core.h"

namespace game::MavoBase::GameTemplates::JumpOnPlatforms::Scripts {

class JumpCharacter;

// (row, column).
using RowColumn = std::pair<int, int>;

class IJumpPlatform {
 public:
  virtual ~IJumpPlatform() = default;
  virtual bool IsOccupied() const = 0;
  virtual RowColumn RowColumnValues() const = 0;
  virtual void set_RowColumnValues(RowColumn rc) = 0;
  virtual int ValidJumpRange() const = 0;
  virtual engine::Vector3 PlatformOffset() const = 0;
  virtual engine::Vector3 Position() const = 0;
  virtual void set_Position(engine::Vector3 p) = 0;
  virtual void OnPlatformReached(JumpCharacter* character) = 0;
  virtual void OnPlatformLeave(JumpCharacter* character) = 0;
  // The component behind the interface, to find and keep it.
  virtual engine::Behaviour* AsBehaviour() = 0;
};

// The plain platform: occupied while the climber stands on it.
class StandardJumpPlatform : public engine::Behaviour, public IJumpPlatform {
 public:
  int _validJumpRange = 1;
  engine::Vector3 _platformOffset{0.0f};

  bool IsOccupied() const override { return _isOccupied; }
  RowColumn RowColumnValues() const override { return _rowColumn; }
  void set_RowColumnValues(RowColumn rc) override { _rowColumn = rc; }
  int ValidJumpRange() const override { return _validJumpRange; }
  engine::Vector3 PlatformOffset() const override { return _platformOffset; }
  engine::Vector3 Position() const override { return _position; }
  void set_Position(engine::Vector3 p) override { _position = p; }
  void OnPlatformReached(JumpCharacter*) override { _isOccupied = true; }
  void OnPlatformLeave(JumpCharacter*) override { _isOccupied = false; }
  engine::Behaviour* AsBehaviour() override { return this; }

 private:
  bool _isOccupied = false;
  RowColumn _rowColumn{0, 0};
  engine::Vector3 _position{0.0f};
};

// The platform behind a platform object: the first component that implements the interface.
IJumpPlatform* FindJumpPlatform(engine::GameObject* object);

}  // namespace game::MavoBase::GameTemplates::JumpOnPlatforms::Scripts
