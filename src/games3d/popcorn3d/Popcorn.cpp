/*
 * Pours kernels from a pool, ages each one until it pops or fades, and adds the sounds and fog
 * around that. Spawner fills a queue with switched-off kernels; while a finger is down, Pour takes
 * one from the front, switches it on and puts it at the back. A live Pop runs on its own timer and
 * ends by being switched off, and its OnDisable restores the starting state for the next use.
 * AudioManager and FogEmitter are reached through static instances that may be null, so callers
 * test them first.
 */
#include "games3d/popcorn3d/Popcorn.h"

#include <algorithm>

#include "ads/TouchBlockBoolHandler.h"
#include "minigame/helpers3d/ScreenRay.h"
#include "services/core/PlayerPrefsHandler.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/physics3d/physics3d.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"

namespace game::Popcorn3D {

using namespace engine;

// --- sounds ---

void AudioManager::Awake() {
  if (instance_ && instance_.get() != this) {  // the first one wins
    Destroy(gameObject());
    return;
  }
  instance_ = this;
  // Each sound gets its own source, so different sounds can overlap and keep their own volume,
  // pitch and looping.
  for (Sound& s : sounds) {
    auto* src = gameObject()->AddComponent<AudioSource>();
    src->clip = s.clip;
    src->volume = s.volume;
    src->pitch = s.pitch;
    src->loop = s.loop;
    src->playOnAwake = false;
    src->outputAudioMixerGroup = mixerGroup;
    s.source = src;
  }
}

void AudioManager::Start() {
  // A duplicate turned away in Awake has no sources and must not start the theme.
  if (instance_.get() == this) Play("Theme");
}

void AudioManager::OnDestroy() {
  // A duplicate being destroyed must leave the surviving instance registered.
  if (instance_.get() == this) instance_ = nullptr;
}

void AudioManager::Play(const std::string& name) {
  auto it = std::find_if(sounds.begin(), sounds.end(), [&](const Sound& s) { return s.name == name; });
  if (it == sounds.end() || !it->source) {
    // Each missing name is logged once, however often it is asked for; a sound that has no source
    // yet counts as missing too.
    if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
      warned_.push_back(name);
      log::Warning("Popcorn sound \"" + name + "\" not found");
    }
    return;
  }
  // The setting is read at every call, so switching sounds off stops new plays but not one already
  // running.
  if (!PlayerPrefsHandler::GetStatus(PrefsAttribute::SoundsStatus)) return;
  // A little spread so a pour of kernels does not sound like one clip on repeat.
  it->source->volume = it->volume * (1 + Random::Range(-it->volumeVariance / 2, it->volumeVariance / 2));
  // Volume and pitch both start from the stored base, not the source's last value, so the spread
  // never builds up: pitch 1 with variance 0.2 stays between 0.9 and 1.1.
  it->source->pitch = it->pitch * (1 + Random::Range(-it->pitchVariance / 2, it->pitchVariance / 2));
  it->source->Play();
}

// The pause covers all audio, not just this manager's sources. Like unmute, it also makes this
// object outlive scene loads.
void AudioManager::mute() {
  AudioListener::set_pause(true);
  if (audiolistner)
    if (auto* l = audiolistner->GetComponent<AudioListener>()) l->set_enabled(false);
  DontDestroyOnLoad(gameObject());
}

void AudioManager::unmute() {
  AudioListener::set_pause(false);
  if (audiolistner)
    if (auto* l = audiolistner->GetComponent<AudioListener>()) l->set_enabled(true);
  DontDestroyOnLoad(gameObject());
}

// --- fog ---

void FogEmitter::Start() { instance_ = this; }

void FogEmitter::OnDestroy() {
  // Start lets the latest emitter take over the instance, so an older one must not clear it on its
  // way out.
  if (instance_.get() == this) instance_ = nullptr;
}

void FogEmitter::EmitFog() {
  if (particleSystem) StartCoroutine(EmitParticles());
}

// Emits one particle per frame for a random time, so the amount follows the frame rate: half a
// second at 60 fps gives about 30.
Routine FogEmitter::EmitParticles() {
  const float duration = Random::Range(0.0f, MaxBurstSeconds);
  for (float t = 0; t < duration; t += Time::deltaTime()) {
    // Checked every frame, since the particle system can be destroyed while the coroutine waits.
    if (!particleSystem) co_return;
    particleSystem->Emit(1);
    co_await WaitNextFrame();
  }
}

// --- one kernel ---

namespace {
void Tint(GameObject* g, Color c) {
  if (!g) return;
  if (auto* r = g->GetComponent<MeshRenderer>()) r->material()->set_color(c);
}
// Gives null when there are too few children, which callers have to allow for.
GameObject* Child(GameObject* g, int i) {
  return g->transform()->childCount() > i ? g->transform()->GetChild(i)->gameObject() : nullptr;
}
}  // namespace

void Pop::Awake() {
  // OnDisable puts the kernel back to this pose, so it has to be recorded before the first
  // switch-off.
  initPos = transform()->localPosition();
  initAngle = transform()->localRotation();
}

void Pop::Update() {
  timer += Time::deltaTime();
  if (transform()->localPosition().y < FloorY) {
    Retire();
    // The kernel's turn is over and its state reset, so the ageing below must not touch it.
    return;
  }
  // Child 0 is the popped corn and child 1 the raw kernel; the steps below swap which of them
  // shows.
  GameObject* corn = Child(gameObject(), 0);
  GameObject* kernel = Child(gameObject(), 1);
  if (isPoppable) {
    if (timer > PopStart && timer < PopEnd) {
      if (corn) corn->SetActive(true);
      if (kernel)
        if (auto* r = kernel->GetComponent<MeshRenderer>()) r->set_enabled(false);
      // The window spans many frames; the flag keeps the sound and the push to a single time.
      if (!poped) PopNow(corn);
    }
    // Only corn that touched the pan after popping burns; the rest keeps its colour.
    if (timer > BurnAfter && inPan) Tint(corn, Burnt());
    // Switched off directly and not through Retire, so ageing out makes no fog.
    if (timer > GoneAfter) gameObject()->SetActive(false);
  } else {
    if (timer > DudGreyAfter) Tint(kernel, DudGrey());
    if (timer > DudGoneAfter) Retire();
  }
}

void Pop::PopNow(GameObject* corn) {
  poped = true;
  // The index relies on the integer Range leaving out its upper end, since size() is one past the
  // last mesh.
  if (corn && !_poppCornMesh.empty())
    if (auto* f = corn->GetComponent<MeshFilter>())
      f->set_sharedMesh(_poppCornMesh[static_cast<size_t>(Random::Range(0, static_cast<int>(_poppCornMesh.size())))]);
  if (AudioManager* a = AudioManager::instance()) a->Play("pop");
  if (seed)
    if (auto* rb = seed->GetComponent<Rigidbody>())
      rb->AddForce({static_cast<float>(Random::Range(50, 100)), Random::Range(lowerLimit, upperLimit),
                    static_cast<float>(Random::Range(-250, 350))});
  if (corn)
    if (auto* trail = corn->GetComponent<TrailRenderer>()) trail->set_enabled(true);
  if (_poppadFX) _poppadFX->Play();
}

void Pop::OnCollisionEnter(const Collision& c) {
  GameObject* other = c.gameObject();
  if (!other) return;
  // A raw kernel lying in the pan does not count; the contact has to come after the pop.
  if (poped && other->CompareTag("Player")) inPan = true;
  if (other->CompareTag("Respawn")) Retire();
}

void Pop::OnBecameInvisible() {
  // Switching the object off can itself make it invisible; the check keeps that from retiring it
  // twice and making fog again.
  if (gameObject()->activeSelf()) Retire();
}

void Pop::Retire() {
  // The burst runs as a coroutine on the emitter, so switching this object off next does not cut
  // it short.
  if (FogEmitter* f = FogEmitter::instance()) f->EmitFog();
  gameObject()->SetActive(false);
}

// Runs however the kernel was switched off, which makes it the one place where reuse is prepared.
// State added to Pop that changes during a turn needs its reset here.
void Pop::OnDisable() {
  timer = 0;
  transform()->set_localPosition(initPos);
  transform()->set_localRotation(initAngle);
  // A reused kernel starts still, not with the speed it was switched off at.
  if (auto* rb = GetComponent<Rigidbody>()) {
    rb->set_velocity(Vector3(0.0f));
    rb->set_angularVelocity(Vector3(0.0f));
  }
  poped = false;
  inPan = false;
  if (GameObject* corn = Child(gameObject(), 0)) {
    corn->SetActive(false);
    corn->transform()->set_localPosition(Vector3(0.0f));
    Tint(corn, Color::white());
  }
  if (GameObject* kernel = Child(gameObject(), 1)) {
    if (auto* r = kernel->GetComponent<MeshRenderer>()) r->set_enabled(true);
    Tint(kernel, Color::white());
  }
}

// --- the pool and the pour ---

void Spawner::Start() {
  touchBlockBoolHandler = AdsAreaBlocker::TouchBlockBoolHandler::Instance();
  if (!popableSeed || !unpopableSeed) {
    log::Warning("Popcorn spawner has no kernel templates; nothing will pour");
    return;
  }
  for (int i = 0; i < PoolSize; ++i) {
    // Kernels 0, 5, 10 and so on are duds, one in five. The queue keeps its order, so the same mix
    // comes round on every lap.
    const bool dud = i % 5 == 0;
    const Vector3 at(Random::Range(-2.0f, 2.0f), dud ? Random::Range(1.8f, 2.4f) : 1.8f, Random::Range(0.0f, 0.375f));
    const Quaternion rot = Quat::Euler(90, static_cast<float>(Random::Range(0, 360)), 0);
    GameObject* k = Instantiate(dud ? unpopableSeed : popableSeed, at, rot, seedHolder.get());
    if (!k) continue;
    k->SetActive(false);
    // Held still until poured. The search has to include inactive objects, because the kernel was
    // switched off just above.
    if (auto* rb = k->GetComponentInChildren<Rigidbody>(true)) rb->set_isKinematic(true);
    seedsObjectPool.emplace_back(k);
  }
}

void Spawner::Update() {
  // The banner strip may come after the spawner started.
  if (!touchBlockBoolHandler) touchBlockBoolHandler = AdsAreaBlocker::TouchBlockBoolHandler::Instance();
  if (touchBlockBoolHandler && touchBlockBoolHandler->isOnTouchBlock) return;
  if (Input::touchCount() <= 0) return;
  const Touch t = Input::GetTouch(0);
  switch (t.phase) {
    case TouchPhase::Began:
      down = true;
      // Lifting and tapping again within one PourInterval would leave the old Pour waiting, and it
      // would find down true again; stopping it keeps a single stream.
      StopAllCoroutines();
      if (tapCanvas) tapCanvas->SetActive(false);
      hitPoint = MavoCore3d::PointUnder(t.position);
      StartCoroutine(Pour());
      break;
    case TouchPhase::Moved:
      // Pour reads hitPoint for each kernel, so a running stream follows the finger.
      hitPoint = MavoCore3d::PointUnder(t.position);
      break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      down = false;
      break;
    default:
      break;
  }
}

Routine Spawner::Pour() {
  while (down && !seedsObjectPool.empty()) {
    Ref<GameObject> k = seedsObjectPool.front();
    seedsObjectPool.pop_front();
    // A destroyed kernel is dropped and not queued again, so the pool shrinks, and the loop ends
    // if it runs empty.
    if (k) {
      const float x = 3 * hitPoint.x;
      // A zero hitPoint is taken as no hit. The bounds apply after tripling: a hit at 0.5 pours at
      // 1.5, while 0.7 gives 2.1 and the kernel keeps its own place.
      if (hitPoint != Vector3(0.0f) && x > -2 && x < 2) {
        Vector3 p = k->transform()->position();
        p.x = x;
        k->transform()->set_position(p);
      }
      k->SetActive(true);
      if (auto* rb = k->GetComponentInChildren<Rigidbody>()) rb->set_isKinematic(false);
      seedsObjectPool.push_back(k);
      if (AudioManager* a = AudioManager::instance()) a->Play("pop2");
    }
    co_await WaitForSeconds(PourInterval);
  }
}

void Spawner::deleteFinished() {
  // Objects are switched off, not destroyed, so they can be switched on again later.
  for (GameObject* g : GameObject::FindGameObjectsWithTag("Finish")) g->SetActive(false);
}

}  // namespace game::Popcorn3D
