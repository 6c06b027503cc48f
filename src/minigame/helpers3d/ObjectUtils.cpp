/*
 * These scene behaviours each change one aspect of their own object, and several raise events or
 * log a warning when a component they need is missing. The spinner stores its rest angles at
 * start, turns in each update and then checks whether a pending reset has been met. For
 * checkpoints, the next-in-line call goes through the indexed one, which sets the flag and raises
 * the events. The clip loader is a coroutine begun at start.
 */
#include "minigame/helpers3d/ObjectUtils.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/render/mesh.h"

namespace game::MavoCore3d::Utils {

using namespace engine;

void RotateObject::Start() {
  _initialRotation = transform()->localEulerAngles();
  if (RotateOnStart) StartRotation();
}

void RotateObject::Update() {
  if (_isRotating) transform()->Rotate(RotationSpeed * Time::deltaTime(), Space::Self);
  if (!_resetRotation) return;
  // The gap is taken the short way round: on one axis, 359.5 against a start of 0 becomes 360 -
  // 359.5 = 0.5 and counts as back.
  float d = glm::length(transform()->localEulerAngles() - _initialRotation);
  if (d > 180) d = 360 - d;
  if (d > 1) return;
  // StopEvent is raised before the angles snap to the exact start and ResetEvent after. The flag
  // is cleared before ResetEvent, so its handlers can ask for another reset.
  StopRotation();
  _resetRotation = false;
  transform()->set_localEulerAngles(_initialRotation);
  ResetEvent.Invoke();
}

void RotateObject::StartRotation() {
  _isRotating = true;
  StartEvent.Invoke();
}

void RotateObject::StopRotation() {
  _isRotating = false;
  StopEvent.Invoke();
}

void CheckpointManager::CheckpointReached(int index) {
  if (index < 0 || index >= static_cast<int>(Checkpoints.size())) {
    log::Warning("CheckpointManager on " + gameObject()->name() + " has no checkpoint " + std::to_string(index));
    return;
  }
  Checkpoint& c = Checkpoints[static_cast<size_t>(index)];
  if (c.HasReached) return;
  // Set before the event is raised, so a handler reporting the same index again returns early.
  c.HasReached = true;
  c.OnReached.Invoke();
  for (const Checkpoint& other : Checkpoints)
    if (!other.HasReached) return;
  AllCheckpointsReached.Invoke();
}

void CheckpointManager::NextCheckpointReached() {
  for (size_t i = 0; i < Checkpoints.size(); ++i) {
    // Takes the lowest index not yet reached: with 0 and 2 done, this picks 1.
    if (!Checkpoints[i].HasReached) {
      CheckpointReached(static_cast<int>(i));
      return;
    }
  }
}

void CheckpointManager::ResetCheckpoint(int index) {
  if (index >= 0 && index < static_cast<int>(Checkpoints.size())) Checkpoints[static_cast<size_t>(index)].HasReached = false;
}

void CheckpointManager::ResetAllCheckpoints() {
  for (Checkpoint& c : Checkpoints) c.HasReached = false;
}

void FlipObject::Start() { _initialScale = transform()->localScale(); }

Vector3 FlipObject::Mirrored(Vector3 s) const {
  return {_x ? -s.x : s.x, _y ? -s.y : s.y, _z ? -s.z : s.z};
}

void FlipObject::Flip() { transform()->set_localScale(Mirrored(_initialScale)); }
// Mirrors the current scale, so a second call undoes the first, whereas Flip works from the stored
// scale and gives the same result however often it is called.
void FlipObject::FlipAgain() { transform()->set_localScale(Mirrored(transform()->localScale())); }
void FlipObject::RestoreOriginal() { transform()->set_localScale(_initialScale); }

void ExtendMeshBound::Awake() {
  auto* filter = GetComponent<MeshFilter>();
  if (!filter || !filter->sharedMesh()) {
    log::Warning("ExtendMeshBound on " + gameObject()->name() + " has no mesh");
    return;
  }
  auto mesh = filter->mesh();
  const Bounds b = mesh->bounds();
  // The centre stays put, so an extra size of 1 adds half a unit on each side.
  mesh->set_bounds(Bounds(b.center, b.size() + _extraBoundsSize));
}

void AudioSourceWrapper::Start() { StartCoroutine(LoadClip()); }

Routine AudioSourceWrapper::LoadClip() {
  _audioSource = GetComponent<AudioSource>();
  if (!_audioSource) {
    log::Warning("AudioSourceWrapper on " + gameObject()->name() + " has no audio source");
    co_return;
  }
  if (_audioClip.empty()) co_return;
  // Clips stay loaded for the run, so there is no handle to give back.
  AudioClip* clip = AudioClip::Load(_audioClip);
  co_await WaitNextFrame();
  // The source may have been destroyed during the frame's wait, so it is tested again.
  if (_audioSource) _audioSource->clip = clip;
}

}  // namespace game::MavoCore3d::Utils
