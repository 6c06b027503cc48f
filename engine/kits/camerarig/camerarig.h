#pragma once
// A camera rig: virtual cameras say where the real camera should be; the brain on the real
// camera follows the live one (the highest priority; of equals, the last enabled) after every
// frame's updates, blending whenever the live camera changes: from the outgoing camera as it
// goes on moving (while it stays enabled), else from where the camera was at the change. Each virtual
// camera works out its state in stages, and extensions on its object may change the state
// after each stage:
//   Body      the position: the follow target (plus the framing's tracked-object offset) plus
//             the follow offset, damped per axis; else the virtual camera's own;
//   Aim       the rotation: towards the look-at target (plus the tracked-object offset), damped;
//             else the virtual camera's own;
//   Noise     the shake of a Noise component on the object;
//   Finalize  the state as handed to the brain.
// A timeline's camera track may take the brain over for a frame (SetOverride), naming the shot
// or the two shots it blends.
#include <string>
#include <vector>

#include "engine/core/core.h"

namespace engine::camerarig {

enum class Stage { Body = 0, Aim = 1, Noise = 2, Finalize = 3 };

// Where the camera is and where it looks, as a virtual camera wants it. `correction*` is what
// the noise stage adds on top of the raw pose; `position()`/`orientation()` give the sum.
struct CameraState {
  Vector3 rawPosition{0.0f};
  Quaternion rawOrientation{1, 0, 0, 0};
  Vector3 positionCorrection{0.0f};
  Quaternion orientationCorrection{1, 0, 0, 0};
  Vector3 position() const { return rawPosition + positionCorrection; }
  Quaternion orientation() const { return rawOrientation * orientationCorrection; }
  // `t` of the way from `a` to `b` (positions straight, rotations the short way round).
  static CameraState Lerp(const CameraState& a, const CameraState& b, float t);
};

// How the brain goes from one camera to the next.
struct BlendDefinition {
  enum class Style { Cut, EaseInOut, EaseIn, EaseOut, Linear };
  Style style = Style::EaseInOut;
  float time = 2.0f;  // seconds; 0 (or a cut) switches at once
  bool isCut() const { return style == Style::Cut || time <= 0; }
  // The weight of the new camera at `t` (0..1) of the blend's time.
  float Weight(float t) const;
};

class VirtualCamera;

// Something added to a virtual camera's object that adjusts its state between stages.
class CameraRigExtension : public Behaviour {
 public:
  virtual void PostPipelineStageCallback(VirtualCamera& vcam, Stage stage, CameraState& state, float deltaTime) = 0;
};

// Framing of the tracked object: an offset from the follow (and look-at) target's position to
// the point the camera tracks, and how slowly (seconds, per axis) the body catches up with it.
class Framing : public Behaviour {
 public:
  Vector3 trackedObjectOffset{0.0f};
  Vector3 damping{0.0f};
  float aimDamping = 0;  // seconds
};

// A shake profile: a sum of sine waves per axis (frequency in Hz, amplitude in world units for
// position, degrees for rotation), each with its own phase so the axes do not move together.
struct NoiseProfile {
  struct Octave {
    Vector3 positionAmplitude{0.0f};
    Vector3 rotationAmplitude{0.0f};
    float frequency = 1;
  };
  std::vector<Octave> octaves;
  // A held camera's slow sway.
  static NoiseProfile Handheld();
  // A short sharp rattle.
  static NoiseProfile Shake();
};

// Shakes its virtual camera at the noise stage: the profile scaled by `amplitudeGain`, its
// frequencies by `frequencyGain`. An amplitude of 0 is still.
class Noise : public Behaviour {
 public:
  NoiseProfile profile = NoiseProfile::Shake();
  float amplitudeGain = 1;
  float frequencyGain = 1;
  // Position and rotation offsets at `time` seconds (deterministic, for a fixed seed).
  void Sample(float time, Vector3& position, Quaternion& rotation) const;
  uint32_t seed = 1;
  void Awake() override;

 private:
  friend class VirtualCamera;
  float clock_ = 0;
};

class VirtualCamera : public Behaviour {
 public:
  int priority = 10;
  Ref<Transform> follow;
  Vector3 followOffset{0, 0, -10};
  Ref<Transform> lookAt;

  // Runs the stages (and the enabled extensions after each) and keeps the result.
  const CameraState& UpdateCameraState(float deltaTime);
  const CameraState& state() const { return state_; }
  // Drops the damping memory: the next update lands on the target at once.
  void PreviousStateIsValid(bool valid) { hasPrevious_ = valid; }

  // The live virtual camera, or null when none is enabled.
  static VirtualCamera* Live();
  // Every enabled virtual camera, in the order enabled.
  static std::vector<VirtualCamera*> AllEnabled();

  void OnEnable() override;
  void OnDisable() override;

 private:
  CameraState state_;
  uint64_t enabledAt_ = 0;
  bool hasPrevious_ = false;
  Vector3 dampedTarget_{0.0f};
  Quaternion dampedAim_{1, 0, 0, 0};
};

// On the real camera: takes the live virtual camera's state every frame (frame step 10, after
// the timeline's camera track has spoken at the animation step).
class CameraBrain : public Behaviour {
 public:
  // Applies to changes of the live camera; a custom blend for the pair wins.
  BlendDefinition defaultBlend;
  struct CustomBlend {
    std::string from;  // virtual camera object names; "" matches any
    std::string to;
    BlendDefinition blend;
  };
  std::vector<CustomBlend> customBlends;
  // Scaled time unless set.
  bool ignoreTimeScale = false;

  void SetDefaultBlend(BlendDefinition::Style style, float time) { defaultBlend = {style, time}; }

  VirtualCamera* ActiveVirtualCamera() const { return active_.get(); }
  bool IsBlending() const { return blending_; }
  // The incoming camera's weight in the blend under way (1 when none).
  float BlendWeight() const { return blending_ ? blend_.Weight(blendElapsed_ / blend_.time) : 1.0f; }
  // What the brain put on its camera last frame.
  const CameraState& output() const { return output_; }
  // For this frame only: show `to`, blended from `from` with `to` weighing `weight` (from may
  // be null: `to` alone). Set by a timeline before the brain's LateUpdate.
  void SetOverride(VirtualCamera* from, VirtualCamera* to, float weight);

  void LateUpdate() override;

 private:
  BlendDefinition BlendFor(VirtualCamera* from, VirtualCamera* to) const;
  Ref<VirtualCamera> active_;
  CameraState output_;
  bool hasOutput_ = false;
  // A blend to the live camera from the outgoing one (`blendFromCam_` while it is enabled),
  // else from a frozen pose: where the camera was at the switch.
  bool blending_ = false;
  Ref<VirtualCamera> blendFromCam_;
  CameraState blendFrom_;
  BlendDefinition blend_;
  float blendElapsed_ = 0;
  // The timeline's shot for this frame.
  bool overridden_ = false, wasOverridden_ = false;
  Ref<VirtualCamera> overrideFrom_, overrideTo_;
  float overrideWeight_ = 1;
};

}  // namespace engine::camerarig
