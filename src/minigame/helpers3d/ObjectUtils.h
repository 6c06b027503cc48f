#pragma once
// Small 3D scene components: spinning and spinning back, checkpoints reached in any order,
// mirrored scales, grown mesh bounds and an audio source whose clip loads when the scene starts.
#include <string>
#include <vector>

#include "engine/core/core.h"

namespace engine {
class AudioSource;
}

namespace game::MavoCore3d::Utils {

class RotateObject : public engine::Behaviour {
 public:
  engine::Vector3 RotationSpeed{0.0f};  // degrees per second about the local axes
  bool RotateOnStart = false;
  engine::Event<> StartEvent, StopEvent, ResetEvent;

  void StartRotation();
  void StopRotation();
  // Spins on until the angles are back within a degree of the start, then stops there.
  void ResetRotation() { _resetRotation = true; }
  bool isRotating() const { return _isRotating; }

 protected:
  void Start() override;
  void Update() override;

 private:
  bool _isRotating = false, _resetRotation = false;
  engine::Vector3 _initialRotation{0.0f};
};

class CheckpointManager : public engine::Behaviour {
 public:
  struct Checkpoint {
    bool HasReached = false;
    engine::Event<> OnReached;
  };
  std::vector<Checkpoint> Checkpoints;
  engine::Event<> AllCheckpointsReached;

  void CheckpointReached(int index);
  void NextCheckpointReached();
  void ResetCheckpoint(int index);
  void ResetAllCheckpoints();
};

class FlipObject : public engine::Behaviour {
 public:
  bool _x = false, _y = false, _z = false;
  void Flip();
  void FlipAgain();
  void RestoreOriginal();

 protected:
  void Start() override;

 private:
  engine::Vector3 Mirrored(engine::Vector3 s) const;
  engine::Vector3 _initialScale{1.0f};
};

// Grows the bounds of its mesh so it is not culled while a shader or a stretch pushes it out.
class ExtendMeshBound : public engine::Behaviour {
 public:
  engine::Vector3 _extraBoundsSize{1.0f};

 protected:
  void Awake() override;
};

class AudioSourceWrapper : public engine::Behaviour {
 public:
  std::string _audioClip;  // packaged path of the clip
  bool _isSfx = true;

 protected:
  void Start() override;

 private:
  engine::Routine LoadClip();
  engine::Ref<engine::AudioSource> _audioSource;
};

}  // namespace game::MavoCore3d::Utils
