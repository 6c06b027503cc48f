#include "engine/kits/camerarig/camerarig.h"

#include <algorithm>

#include "engine/core/time.h"

namespace engine::camerarig {

namespace {
std::vector<Ref<VirtualCamera>>& Enabled() {
  static std::vector<Ref<VirtualCamera>> list;
  return list;
}
uint64_t nextEnable = 0;
}  // namespace

void VirtualCamera::OnEnable() {
  enabledAt_ = ++nextEnable;
  auto& list = Enabled();
  list.erase(std::remove_if(list.begin(), list.end(), [this](const Ref<VirtualCamera>& v) { return !v || v.get() == this; }),
             list.end());
  list.emplace_back(this);
}

void VirtualCamera::OnDisable() {
  auto& list = Enabled();
  list.erase(std::remove_if(list.begin(), list.end(), [this](const Ref<VirtualCamera>& v) { return !v || v.get() == this; }),
             list.end());
}

VirtualCamera* VirtualCamera::Live() {
  VirtualCamera* best = nullptr;
  for (const auto& ref : Enabled()) {
    VirtualCamera* v = ref.get();
    if (!v || !v->isActiveAndEnabled()) continue;
    if (!best || v->priority > best->priority || (v->priority == best->priority && v->enabledAt_ > best->enabledAt_)) best = v;
  }
  return best;
}

const CameraState& VirtualCamera::UpdateCameraState(float deltaTime) {
  std::vector<CameraRigExtension*> extensions;
  for (auto* e : GetComponents<CameraRigExtension>())
    if (e->isActiveAndEnabled()) extensions.push_back(e);
  auto after = [&](Stage stage) {
    for (auto* e : extensions) e->PostPipelineStageCallback(*this, stage, state_, deltaTime);
  };
  Transform* self = transform();
  state_.rawPosition = follow ? follow->position() + followOffset : self->position();
  after(Stage::Body);
  if (Transform* target = lookAt.get()) {
    Vector3 d = target->position() - state_.rawPosition;
    state_.rawOrientation = glm::length(d) > 1e-5f ? Quat::LookRotation(d) : self->rotation();
  } else {
    state_.rawOrientation = self->rotation();
  }
  after(Stage::Aim);
  after(Stage::Noise);
  after(Stage::Finalize);
  return state_;
}

void CameraBrain::LateUpdate() {
  VirtualCamera* live = VirtualCamera::Live();
  active_ = live;
  if (!live) return;
  const CameraState& s = live->UpdateCameraState(Time::deltaTime());
  transform()->set_position(s.rawPosition);
  transform()->set_rotation(s.rawOrientation);
}

}  // namespace engine::camerarig
