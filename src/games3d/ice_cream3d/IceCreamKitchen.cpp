/*
 * Runs the touch and colour logic of the ice cream kitchen. A press and release that count as a
 * tap reach OnInteract, which for a door swings it the other way and tells its listeners. A
 * trigger reports the first entry of its one chosen collider, or a drag that ended without it. The
 * mixture remembers which of water, milk and juice were added; each addition recolours the
 * particles at once and blends the meshes to the colour worked out from those flags.
 */
#include "games3d/ice_cream3d/IceCreamKitchen.h"

#include "engine/input/input.h"
#include "engine/physics3d/collider.h"
#include "engine/render/gradient.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/tween/tween.h"

namespace game::IceCreamGame {

using namespace engine;

void IceCreamGameManager::Awake() {
  if (_frameRateTmp) _frameRateTmp->SetActive(false);
  // Saved before it is switched off, since OnDestroy puts this value back.
  _multiTouchWas = Input::multiTouchEnabled();
  Input::set_multiTouchEnabled(false);
}

// The other scenes keep the multi-touch they had.
void IceCreamGameManager::OnDestroy() { Input::set_multiTouchEnabled(_multiTouchWas); }

namespace InteractableObjects {

void Interactable::OnPointerDown(PointerEventData& e) {
  _pointerPosition = e.position;
  _startTime = static_cast<float>(Time::time());
}

// Counts as a tap only if the pointer ended within MOVE_THRESHOLD of where it went down and within
// _clickTime; a drag or a long hold does nothing.
void Interactable::OnPointerUp(PointerEventData& e) {
  if (glm::length(e.position - _pointerPosition) > MOVE_THRESHOLD) return;
  if (static_cast<float>(Time::time()) - _startTime > _clickTime) return;
  OnInteract();
}

void Door::OnInteract() {
  if (_isDoorOpen)
    CloseDoor();
  else
    OpenDoor();
}

// The flag changes and the event fires as the swing starts, not when it ends. Killing the running
// tween lets a door tapped in mid-swing turn back without two tweens pulling at it. A disabled
// door ignores both calls.
void Door::OpenDoor() {
  if (_isDoorOpen || _isDoorDisabled) return;
  _isDoorOpen = true;
  tween::Kill(transform());
  tween::LocalRotate(transform(), _doorOpenAngles, SwingSeconds).SetEase(_openEase);
  OnDoorOpen.Invoke();
}

void Door::CloseDoor() {
  if (!_isDoorOpen || _isDoorDisabled) return;
  _isDoorOpen = false;
  tween::Kill(transform());
  tween::LocalRotate(transform(), _doorCloseAngles, SwingSeconds).SetEase(_closeEase);
  OnDoorClose.Invoke();
}

// Fires once: after the chosen collider has entered, later entries and DragEnd do nothing.
void Trigger::OnTriggerEnter(Collider* other) {
  if (_isComplete || !other || other != _collider.get()) return;
  _isComplete = true;
  _onTriggerEnter.Invoke();
}

void Trigger::DragEnd() {
  if (!_isComplete) _onDragEnd.Invoke();
}

}  // namespace InteractableObjects

namespace {
// Opaque for the first 80% of a particle's life, then fading to nothing: with a life of 0.5 s the
// fade starts at 0.4 s.
Gradient FadingOut(Color c) {
  return Gradient({GradientColorKey(c, 0), GradientColorKey(c, 1)},
                  {GradientAlphaKey(1, 0), GradientAlphaKey(1, 0.8f), GradientAlphaKey(0, 1)});
}
void Paint(ParticleSystem* ps, Color c) {
  if (!ps) return;
  ps->main.startColor = c;
  ps->colorOverLifetime.enabled = true;
  ps->colorOverLifetime.color = FadingOut(c);
}
}  // namespace

void MixtureColours::ChangeParticleColor(Color c) {
  for (const auto& ps : _colorChangeParticles) Paint(ps.get(), c);
}

void MixtureColours::ColourPouringEffect() { Paint(_bowlPouringEffect.get(), _milkAndJuiceColor); }

void MixtureColours::SetAllColorToWater() {
  // The flag must be set before ChangeMeshColor, which reads it through MixtureColor. Particles
  // take the plain ingredient's colour, the meshes that of the whole mixture.
  _waterAdded = true;
  ChangeParticleColor(_waterColor);
  ChangeMeshColor();
}

void MixtureColours::SetAllColorToMilk() {
  _milkAdded = true;
  ChangeParticleColor(_milkColor);
  ChangeMeshColor();
}

void MixtureColours::SetAllColorToJuice() {
  _juiceAdded = true;
  ChangeParticleColor(_juiceColor);
  ChangeMeshColor();
}

Color MixtureColours::MixtureColor() const {
  Color c = _milkAdded && _juiceAdded ? _milkAndJuiceColor : _milkAdded ? _milkColor : _juiceAdded ? _juiceColor : _waterColor;
  // Half clear only while water is in and milk and juice are not both in: water with milk gives
  // 0.5, milk alone 1, all three 1.
  c.a = (_milkAdded && _juiceAdded) || !_waterAdded ? 1.0f : 0.5f;
  return c;
}

void MixtureColours::ChangeMeshColor() {
  // The target is fixed now, though the blend waits one second and then takes one more.
  const Color to = MixtureColor();
  for (const auto& r : _colorChangeMeshRenderers) {
    if (!r) continue;
    for (const auto& m : r->materials()) {
      Material* mat = m.get();
      tween::To<Color>(
          r.get(), [mat] { return mat->color(); }, [mat](Color c) { mat->set_color(c); }, to, 1.0f)
          .SetDelay(1.0f);
    }
  }
}

// Moves each channel 30% of the way to 1, so 0.5 becomes 0.65 and a full 1 stays.
Color MixtureColours::MilkAndJuiceFrom(Color juice) {
  return {juice.r + (1 - juice.r) * 0.3f, juice.g + (1 - juice.g) * 0.3f, juice.b + (1 - juice.b) * 0.3f,
          juice.a + (1 - juice.a) * 0.3f};
}

// Takes the juice colour from the mesh's first material, or keeps the one already set if there is
// none. The mixed colour must follow it, as the pouring effect is painted with that.
void MixtureColours::SetJuiceColor() {
  if (_juiceMesh) {
    const auto& mats = _juiceMesh->materials();
    if (!mats.empty() && mats[0]) _juiceColor = mats[0]->color();
  }
  _milkAndJuiceColor = MilkAndJuiceFrom(_juiceColor);
  // Only the recolouring of the start is wanted again, not a second banner or back action.
  ColourPouringEffect();
}

}  // namespace game::IceCreamGame
