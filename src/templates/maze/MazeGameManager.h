#pragma once
// One saved maze made a mini-game: placed with its entrance and exit decorations, popped in,
// an optional indicator on the path's head; when the maze is complete it either ends the
// mini-game at once or first walks an object along the correct path.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/core.h"
#include "engine/render/particle_system.h"

namespace game::MavoBase::Core::GameTemplates::Maze {

class MazeGenerator;
class MazeTile;

class MazeGameManager : public engine::Behaviour {
 public:
  static constexpr float HiddenSeconds = 0.33f;
  static constexpr float PopSeconds = 0.5f;

  // A maze or decoration is a scene object (used in place) or a template (copied).
  struct Placed {
    engine::Ref<engine::GameObject> object;
    engine::Prefab prefab;
  };

  int _mazeIndex = 0;
  std::vector<Placed> _mazeObjects;
  Placed _startObject;
  Placed _endObject;
  engine::Ref<engine::ParticleSystem> _sparkleParticle;
  engine::Ref<engine::AudioClip> _gameOverSound;
  engine::Ref<engine::Transform> _indicator;
  bool _moveObjectOnMaze = false;
  Placed _objectToMoveTemplate;
  float _moveStartDelay = 0.0f;
  float _moveSpeed = 1.0f;
  bool _rotateObject = false;
  engine::Event<> _onMovementStart;
  engine::Event<> _onMovementEnd;
  engine::Event<MazeTile*> OnPointerDown;
  engine::Event<MazeTile*> OnPointerUp;
  engine::Event<MazeTile*> OnMazeStart;
  engine::Event<MazeTile*> OnMazeComplete;
  engine::Event<MazeTile*> OnCorrectTileEnter;
  engine::Event<MazeTile*> OnIncorrectTileEnter;
  engine::Event<MazeTile*, MazeTile*> OnTileChanged;
  engine::Ref<engine::Transform> _mazeTransform;
  engine::Vector3 _initialScale{1.0f};
  engine::Ref<MazeGenerator> _mazeGenerator;
  engine::Vector3 _endObjectPosition{0.0f};

  void Awake() override;
  void Start() override;
  void OnGameInit();
  void OnGameComplete(MazeTile* tile);
  // The walker's turn about z for a leg along `d` (a unit vector); its artwork faces right at 0.
  static float FacingAngle(engine::Vector3 d);
  engine::Transform* Walker() const { return _walker.get(); }

 private:
  engine::Routine StartRoutine();
  engine::Routine Walk();
  engine::GameObject* Place(const Placed& p);
  void Face(engine::Vector3 from, engine::Vector3 to);
  engine::Ref<engine::Transform> _walker;
  bool _walking = false;
};

}  // namespace game::MavoBase::Core::GameTemplates::Maze
