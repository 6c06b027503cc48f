/*
 * Drives the round one way through its stages, from Adding to Stirring to Done, out of callbacks
 * wired up in Start. A drop on the bowl or a trigger entry reaches Added, which claims the
 * ingredient and starts Pour; a Pour that ends with every ingredient claimed opens the stirring,
 * and the mixer's completion starts Finish, which hands over to the manager. Hint reads the same
 * stage and _busy flag to choose a gesture. The ingredients list must be filled before Start and
 * keep its order afterwards, because the callbacks hold indices into it.
 */
#include "games3d/ice_cream3d/IceCreamRound.h"

#include "games3d/ice_cream3d/IceCreamKitchen.h"
#include "minigame/helpers3d/DragDropHandler.h"
#include "minigame/helpers3d/MixingHandler.h"
#include "services/core/PluginManager.h"
#include "engine/physics3d/collider.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/tween/tween.h"

namespace game::IceCreamGame {

using namespace engine;
using InteractableObjects::Door;

namespace {
// Uses the middle of what is drawn, not the pivot, so hints point at the visible thing. A
// zero-sized box means nothing was measured, and the plain position is used instead.
Vector3 CentreOf(Transform* t) {
  if (!t) return Vector3(0.0f);
  Bounds b = BoundsOfRenderersInChildren(t->gameObject());
  return b.size() == Vector3(0.0f) ? t->position() : b.center;
}
}  // namespace

// Stays silent without a clip or a PluginManager, so callers need not check either.
void IceCreamRound::Play(AudioClip* clip) const {
  if (!clip) return;
  if (PluginManager* p = PluginManager::Instance()) p->PlaySound(clip);
}

void IceCreamRound::Start() {
  if (door) {
    door->OnDoorOpen.AddListener(this, [this] { DoorMoved(true); });
    door->OnDoorClose.AddListener(this, [this] { DoorMoved(false); });
  }
  for (size_t i = 0; i < ingredients.size(); ++i) {
    Ingredient& in = ingredients[i];
    if (!in.drag || !in.trigger) continue;
    // The starting pose is kept here because both Missed and Pour send the ingredient back to it.
    in.home = in.drag->transform()->position();
    in.homeAngles = in.drag->transform()->eulerAngles();
    // Things behind the door start locked unless it already stands open; with no door set they
    // stay locked.
    in.drag->set_IsDraggable(!in.behindDoor || (door && door->isDoorOpen()));
    InteractableObjects::Trigger* trigger = in.trigger.get();
    in.drag->PointerDownEvent.AddListener(this, [trigger] { trigger->DragStarted(); });
    // Let go off the bowl it goes back; on the bowl it goes in (when its entry was not seen yet).
    in.drag->IncorrectEvent.AddListener(this, [trigger] { trigger->DragEnd(); });
    // This event and the trigger's entry can both report the same drop; Added lets only the first
    // through.
    in.drag->CorrectEvent.AddListener(this, [this, i] { Added(i); });
    in.trigger->_onTriggerEnter.AddListener(this, [this, i] { Added(i); });
    in.trigger->_onDragEnd.AddListener(this, [this, i] { Missed(i); });
  }
  if (mixer) mixer->CompleteEvent.AddListener(this, [this] { StartCoroutine(Finish()); });
  if (mixer) mixer->PointerDownEvent.AddListener(this, [this] { Play(stir); });
}

void IceCreamRound::DoorMoved(bool open) {
  Play(door_);
  // Ingredients already poured are skipped, so opening the door again does not make them
  // draggable.
  for (Ingredient& in : ingredients)
    if (in.behindDoor && !in.added && in.drag) in.drag->set_IsDraggable(open);
}

void IceCreamRound::Missed(size_t i) {
  Ingredient& in = ingredients[i];
  if (in.added || !in.drag) return;
  Play(wrong);
  Transform* t = in.drag->transform();
  // Ends whatever tween still moves it, so the slide home has the transform to itself.
  tween::Kill(t);
  tween::Move(t, in.home, 0.4f).SetEase(Ease::OutQuad);
  tween::Rotate(t, in.homeAngles, 0.4f);
}

void IceCreamRound::Added(size_t i) {
  Ingredient& in = ingredients[i];
  // The flag is set before the coroutine starts, so a second report of the same drop returns here
  // and cannot pour twice.
  if (in.added || !in.drag || _stage != Stage::Adding) return;
  in.added = true;
  in.drag->set_IsDraggable(false);
  Play(right);
  StartCoroutine(Pour(i));
}

Routine IceCreamRound::Pour(size_t i) {
  _busy = true;
  Transform* t = ingredients[i].drag->transform();
  const Kind kind = ingredients[i].kind;
  tween::Kill(t);
  // Tipped over the bowl from its left, the spout above the middle.
  tween::Move(t, pourAt + Vector3(-0.55f, -0.35f, 0), 0.4f).SetEase(Ease::OutQuad);
  tween::Rotate(t, {0, 0, -110}, 0.4f);
  co_await WaitForSeconds(0.4f);
  if (colours) {
    if (kind == Kind::Water) colours->SetAllColorToWater();
    if (kind == Kind::Milk) colours->SetAllColorToMilk();
    if (kind == Kind::Juice) colours->SetAllColorToJuice();
  }
  Play(pour);
  if (stream) stream->Play();
  if (mixture) {
    mixture->gameObject()->SetActive(true);
    ++_addedCount;
    Vector3 level = mixture->localPosition();
    // The level follows the count: the first pour rises to 0.22 at width 0.8, the third to 0.42 at
    // full width 1.0.
    level.y = 0.12f + 0.1f * static_cast<float>(_addedCount);
    tween::LocalMove(mixture.get(), level, PourSeconds);
    tween::Scale(mixture.get(), Vector3(0.7f + 0.1f * static_cast<float>(_addedCount), 1, 0.7f + 0.1f * static_cast<float>(_addedCount)), PourSeconds);
  }
  co_await WaitForSeconds(PourSeconds);
  if (stream) stream->Stop();
  // Back where it stood, empty.
  tween::Move(t, ingredients[i].home, 0.5f).SetEase(Ease::InOutQuad);
  tween::Rotate(t, ingredients[i].homeAngles, 0.5f);
  co_await WaitForSeconds(0.5f);
  _busy = false;
  // The flags are read only after the container's way back, so the spoon does not appear while
  // this one is still moving.
  bool all = true;
  for (const Ingredient& in : ingredients) all = all && in.added;
  if (all) StartStirring();
}

void IceCreamRound::StartStirring() {
  _stage = Stage::Stirring;
  if (door) {
    door->CloseDoor();
    door->set_IsDoorDisabled(true);
  }
  if (spoon) {
    spoon->gameObject()->SetActive(true);
    spoon->set_localScale(Vector3(0.0f));
    tween::Scale(spoon.get(), 1.0f, 0.4f).SetEase(Ease::OutBack);
  }
  if (stirBar) stirBar->SetActive(true);
  if (mixer) mixer->set_IsMovable(true);
}

Routine IceCreamRound::Finish() {
  _stage = Stage::Done;
  Play(right);
  if (spoon) tween::Scale(spoon.get(), 0.0f, 0.3f);
  if (stirBar) stirBar->SetActive(false);
  if (colours && colours->_bowlPouringEffect) colours->_bowlPouringEffect->Play();
  co_await WaitForSeconds(0.8f);
  if (mixture) tween::Scale(mixture.get(), Vector3(0.3f, 1, 0.3f), 0.8f);
  if (scoop && colours) {
    Color c = colours->MixtureColor();
    // The mixture's colour carries its own alpha; the scoop has to be solid.
    c.a = 1;
    scoop->material()->set_color(c);
  }
  if (iceCream) {
    iceCream->gameObject()->SetActive(true);
    // The full size must be read before the scale is zeroed, or the tween would grow it to
    // nothing.
    const Vector3 full = iceCream->localScale();
    iceCream->set_localScale(Vector3(0.0f));
    tween::Scale(iceCream.get(), full, 0.6f).SetEase(Ease::OutBack);
    // The turn waits out the 0.6 s of growth and ends at 3.0 s; GoBack comes at 3.6 s, so the spin
    // is seen whole.
    tween::Rotate(iceCream.get(), {0, 360, 0}, 2.4f, RotateMode::FastBeyond360).SetDelay(0.6f).SetEase(Ease::InOutSine);
  }
  co_await WaitForSeconds(0.6f);
  if (celebration) celebration->Play();
  Play(done);
  co_await WaitForSeconds(EndSeconds);
  if (manager) manager->GoBack();
}

// Gives nothing during a pour or once done, and a sideways sweep over the bowl while stirring.
// Otherwise the first ingredient in list order not yet added decides: with water in and the door
// shut, milk is next, so the hint points at the door.
std::optional<MavoCore3d::SceneBuild3D::Gesture3D> IceCreamRound::Hint() const {
  using G = MavoCore3d::SceneBuild3D::Gesture3D;
  if (_busy || _stage == Stage::Done) return std::nullopt;
  const Vector3 bowlTop = bowl ? CentreOf(bowl.get()) + Vector3(0, 0.4f, 0) : Vector3(0.0f);
  if (_stage == Stage::Stirring) return G{bowlTop + Vector3(-0.8f, 0, 0), bowlTop + Vector3(0.8f, 0, 0)};
  for (const Ingredient& in : ingredients) {
    if (in.added || !in.drag) continue;
    if (in.behindDoor && door && !door->isDoorOpen()) {
      const Vector3 handle = CentreOf(door->transform()) + door->transform()->right() * 0.6f;
      // Start and end are the same point, which makes this a press in place, not a drag.
      return G{handle, handle};
    }
    return G{CentreOf(in.drag->transform()), bowlTop};
  }
  return std::nullopt;
}

}  // namespace game::IceCreamGame
