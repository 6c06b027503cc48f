/*
 * Drives a real camera from virtual ones. VirtualCamera computes a pose in the stages Body, Aim,
 * Noise and Finalize, and CameraBrain picks the live camera each LateUpdate, blends on a change
 * and writes the result to its own transform. A timeline can take over for a frame through
 * SetOverride. Enabled cameras share one static list, from which priority and then the latest
 * enabling choose the live one. Updating a camera advances its damping and noise, so extra updates
 * in a frame speed both up.
 */
#include "engine/kits/camerarig/camerarig.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"

namespace engine::camerarig {

namespace {
std::vector<Ref<VirtualCamera>>& Enabled() {
  static std::vector<Ref<VirtualCamera>> list;
  return list;
}
// Counts enablings across all cameras, so of two with equal priority the later one wins.
uint64_t nextEnable = 0;

// The share of the way to the target covered this frame when `damping` seconds is how long it
// takes to get most (99%) of the way there; the same share per second at any frame rate.
float DampFactor(float damping, float dt) {
  // Zero damping means no lag; returning here also keeps the division below away from zero.
  if (damping <= 0 || dt <= 0) return 1.0f;
  // With damping 1, a step of 1 s covers 1 - e^-4.6 = 99%. Two steps of 0.5 s cover 90% each and
  // leave 10% of 10%, the same 1%.
  return 1.0f - std::exp(-4.6f * dt / damping);
}

// A phase in [0, 2π) from the seed, the octave and the axis.
float Phase(uint32_t seed, size_t octave, int axis) {
  // Unsigned arithmetic wraps by definition, so a seed gives the same phases on every run. Axes 0
  // to 2 are used for position and 3 to 5 for rotation.
  uint32_t h = seed * 2654435761u ^ static_cast<uint32_t>(octave * 40503u + static_cast<uint32_t>(axis) * 977u);
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  return static_cast<float>(h % 10000u) / 10000.0f * 2.0f * Mathf::PI;
}
}  // namespace

// Puts the mix into the raw fields and leaves the corrections at their defaults. LateUpdate also
// calls this with one state twice, to bring a single camera's pose into that form.
CameraState CameraState::Lerp(const CameraState& a, const CameraState& b, float t) {
  CameraState s;
  s.rawPosition = Vec3::LerpUnclamped(a.position(), b.position(), t);
  s.rawOrientation = Quat::Slerp(a.orientation(), b.orientation(), t);
  return s;
}

// Maps blend progress to the share of the new camera. At t = 0.25 Linear gives 0.25, EaseIn
// 0.0625, EaseOut 0.4375 and EaseInOut 0.15625.
float BlendDefinition::Weight(float t) const {
  if (isCut()) return 1.0f;
  t = Mathf::Clamp01(t);
  switch (style) {
    case Style::Linear: return t;
    case Style::EaseIn: return t * t;
    case Style::EaseOut: return 1 - (1 - t) * (1 - t);
    case Style::EaseInOut: return t * t * (3 - 2 * t);
    case Style::Cut: break;
  }
  return 1.0f;
}

NoiseProfile NoiseProfile::Handheld() {
  return {{{Vector3(0.05f, 0.05f, 0.02f), Vector3(0.6f, 0.8f, 0.2f), 0.4f},
           {Vector3(0.02f, 0.02f, 0.01f), Vector3(0.2f, 0.3f, 0.1f), 1.3f}}};
}

NoiseProfile NoiseProfile::Shake() {
  return {{{Vector3(0.3f, 0.3f, 0.1f), Vector3(1.5f, 1.5f, 0.8f), 9.0f},
           {Vector3(0.12f, 0.12f, 0.05f), Vector3(0.6f, 0.6f, 0.3f), 21.0f}}};
}

void Noise::Awake() { clock_ = 0; }

void Noise::Sample(float time, Vector3& position, Quaternion& rotation) const {
  position = Vector3(0.0f);
  Vector3 euler(0.0f);
  if (amplitudeGain == 0) {
    rotation = Quat::identity();
    return;
  }
  for (size_t i = 0; i < profile.octaves.size(); ++i) {
    const auto& o = profile.octaves[i];
    // One full cycle per 1 / frequency: an octave of 0.4 at gain 1 repeats every 2.5 units of
    // time.
    float w = 2.0f * Mathf::PI * o.frequency * frequencyGain * time;
    for (int a = 0; a < 3; ++a) {
      position[a] += o.positionAmplitude[a] * std::sin(w + Phase(seed, i, a));
      euler[a] += o.rotationAmplitude[a] * std::sin(w + Phase(seed, i, a + 3));
    }
  }
  position *= amplitudeGain;
  rotation = Quat::Euler(euler * amplitudeGain);
}

void VirtualCamera::OnEnable() {
  enabledAt_ = ++nextEnable;
  // Makes the next update snap to its targets instead of gliding from where they were before the
  // camera was disabled.
  hasPrevious_ = false;
  auto& list = Enabled();
  // Removing itself first keeps the camera in the list once; entries of destroyed cameras are
  // swept out on the way.
  list.erase(std::remove_if(list.begin(), list.end(), [this](const Ref<VirtualCamera>& v) { return !v || v.get() == this; }),
             list.end());
  list.emplace_back(this);
}

void VirtualCamera::OnDisable() {
  auto& list = Enabled();
  list.erase(std::remove_if(list.begin(), list.end(), [this](const Ref<VirtualCamera>& v) { return !v || v.get() == this; }),
             list.end());
}

std::vector<VirtualCamera*> VirtualCamera::AllEnabled() {
  std::vector<VirtualCamera*> out;
  for (const auto& ref : Enabled())
    if (VirtualCamera* v = ref.get(); v && v->isActiveAndEnabled()) out.push_back(v);
  return out;
}

VirtualCamera* VirtualCamera::Live() {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* v : AllEnabled())
    if (!best || v->priority > best->priority || (v->priority == best->priority && v->enabledAt_ > best->enabledAt_)) best = v;
  return best;
}

// Rebuilds state_ stage by stage, calling the enabled extensions after each one. Aim looks from
// the position Body has set, so the order matters. The returned reference is to the member and
// changes with the next update.
const CameraState& VirtualCamera::UpdateCameraState(float deltaTime) {
  std::vector<CameraRigExtension*> extensions;
  for (auto* e : GetComponents<CameraRigExtension>())
    if (e->isActiveAndEnabled()) extensions.push_back(e);
  auto after = [&](Stage stage) {
    for (auto* e : extensions) e->PostPipelineStageCallback(*this, stage, state_, deltaTime);
  };
  Framing* framing = GetComponent<Framing>();
  if (framing && !framing->isActiveAndEnabled()) framing = nullptr;
  Vector3 tracked = framing ? framing->trackedObjectOffset : Vector3(0.0f);
  Transform* self = transform();
  // Corrections are per frame; without the reset, the last noise would remain once the Noise
  // component is disabled.
  state_.positionCorrection = Vector3(0.0f);
  state_.orientationCorrection = Quat::identity();

  if (Transform* f = follow.get()) {
    // The tracked point is damped per axis, then the offset put on it.
    Vector3 target = f->position() + tracked;
    if (!hasPrevious_ || !framing) {
      dampedTarget_ = target;
    } else {
      for (int a = 0; a < 3; ++a)
        dampedTarget_[a] += (target[a] - dampedTarget_[a]) * DampFactor(framing->damping[a], deltaTime);
    }
    // Added after damping, so a changed followOffset takes effect at once.
    state_.rawPosition = dampedTarget_ + followOffset;
  } else {
    state_.rawPosition = self->position();
  }
  after(Stage::Body);

  if (Transform* target = lookAt.get()) {
    Vector3 d = target->position() + tracked - state_.rawPosition;
    // A target practically at the camera's position gives no direction to look in, so the object's
    // own rotation is used.
    Quaternion want = glm::length(d) > 1e-5f ? Quat::LookRotation(d) : self->rotation();
    float damping = framing ? framing->aimDamping : 0;
    // Without a Framing the damping is 0 and the factor 1, so the aim lands on the target each
    // frame.
    dampedAim_ = hasPrevious_ ? Quat::Slerp(dampedAim_, want, DampFactor(damping, deltaTime)) : want;
    state_.rawOrientation = dampedAim_;
  } else {
    state_.rawOrientation = self->rotation();
  }
  after(Stage::Aim);

  if (Noise* noise = GetComponent<Noise>(); noise && noise->isActiveAndEnabled()) {
    // Noise goes into the corrections, so it never feeds back into dampedTarget_ or dampedAim_.
    noise->clock_ += deltaTime;
    noise->Sample(noise->clock_, state_.positionCorrection, state_.orientationCorrection);
  }
  after(Stage::Noise);
  after(Stage::Finalize);
  hasPrevious_ = true;
  return state_;
}

// The first matching entry wins, so specific pairs must come before wildcards. An empty name in an
// entry matches any camera, including none.
BlendDefinition CameraBrain::BlendFor(VirtualCamera* from, VirtualCamera* to) const {
  std::string a = from ? from->gameObject()->name() : "", b = to ? to->gameObject()->name() : "";
  for (const auto& c : customBlends)
    if ((c.from.empty() || c.from == a) && (c.to.empty() || c.to == b)) return c.blend;
  return defaultBlend;
}

// Lasts for one LateUpdate, which clears the flag, so a timeline must call it every frame. A null
// `to` withdraws the override.
void CameraBrain::SetOverride(VirtualCamera* from, VirtualCamera* to, float weight) {
  overridden_ = to != nullptr;
  overrideFrom_ = from;
  overrideTo_ = to;
  overrideWeight_ = Mathf::Clamp01(weight);
}

void CameraBrain::LateUpdate() {
  float dt = ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
  CameraState out;
  bool any = false;
  if (overridden_ && overrideTo_) {
    // The timeline's shot: its blend is the timeline's, no brain blend under way.
    VirtualCamera* to = overrideTo_.get();
    VirtualCamera* from = overrideFrom_.get();
    const CameraState& b = to->UpdateCameraState(dt);
    // At full weight the outgoing camera is not updated at all.
    out = from && overrideWeight_ < 1 ? CameraState::Lerp(from->UpdateCameraState(dt), b, overrideWeight_)
                                      : CameraState::Lerp(b, b, 1);
    active_ = to;
    blending_ = false;
    any = true;
    wasOverridden_ = true;
  } else {
    VirtualCamera* live = VirtualCamera::Live();
    // Coming back from an override counts as a change even if the same camera is live, so the
    // brain blends away from the timeline's last pose.
    if (live != active_.get() || wasOverridden_) {
      BlendDefinition blend = BlendFor(active_.get(), live);
      // A first camera, or a cut: straight there. Else from where the camera is now.
      if (live && hasOutput_ && !blend.isCut()) {
        // Mid-blend the camera is at a mix of two: that mix is frozen and blended from.
        blendFromCam_ = blending_ || wasOverridden_ ? nullptr : active_.get();
        blending_ = true;
        // Start from the last pose shown. It stays the source if blendFromCam_ is null or gets
        // disabled during the blend.
        blendFrom_ = output_;
        blend_ = blend;
        blendElapsed_ = 0;
      } else {
        blending_ = false;
      }
      active_ = live;
    }
    wasOverridden_ = false;
    if (live) {
      const CameraState& s = live->UpdateCameraState(dt);
      if (blending_) {
        // The outgoing camera keeps moving while it fades. The check against `live` avoids
        // updating one camera twice in a frame.
        if (VirtualCamera* from = blendFromCam_.get(); from && from != live && from->isActiveAndEnabled())
          blendFrom_ = from->UpdateCameraState(dt);
        blendElapsed_ += dt;
        out = CameraState::Lerp(blendFrom_, s, blend_.Weight(blendElapsed_ / blend_.time));
        // This frame already used weight 1, so ending the blend here causes no jump.
        if (blendElapsed_ >= blend_.time) blending_ = false;
      } else {
        out = CameraState::Lerp(s, s, 1);
      }
      any = true;
    }
  }
  overridden_ = false;
  // With no camera the transform stays put, and output_ is kept so that the next camera can blend
  // from it.
  if (!any) return;
  output_ = out;
  hasOutput_ = true;
  transform()->set_position(out.position());
  transform()->set_rotation(out.orientation());
}

}  // namespace engine::camerarig
