/*
 * StartGame pairs shuffled characters with shuffled places and keeps the copies it makes.
 * Afterwards the three animation methods go through PlayFrom, which reads the animator's current
 * state to decide whether a new one may start, so no playing flag is stored here. Taps and hits
 * ask for a sound only when PlayFrom reports success. The sounds need the audio handler found in
 * Awake; without it the animations still play silently.
 */
#include "templates/drag_and_bounce/DragAndBounceGameHandler.h"

#include <algorithm>

#include "common/extensions/AnimatorExtensions.h"
#include "templates/drag_and_bounce/ScreenColliderHandler.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"

namespace game::MavoBase::GameTemplates::DragAndBounceGame::Scripts {

using namespace engine;

void DragAndBounceGameHandler::Awake() {
  SingletonBehaviour::Awake();
  _audioHandler = GetComponent<Core::Scripts::MiniGameAudioHandler>();
}

void DragAndBounceGameHandler::StartGame() {
  std::vector<Ref<engine::Transform>> places;
  for (const Ref<engine::Transform>& p : spawnPositions)
    if (p) places.push_back(p);
  if (places.empty() || spawnableObjects.empty()) {
    log::Warning("DragAndBounceGameHandler: needs characters and places for them");
    return;
  }
  // Remembered before the shuffle, which loses the scene's order.
  const Ref<engine::Transform> first = places.front();
  std::vector<Prefab> objects = spawnableObjects;
  ShuffleArray(objects);
  ShuffleArray(places);
  if (objects.size() > places.size()) {
    log::Warning("DragAndBounceGameHandler: " + std::to_string(objects.size()) + " characters for " +
                 std::to_string(places.size()) + " places; the ones without a place are left out");
    // The list is already shuffled, so which characters are left out differs from game to game.
    objects.resize(places.size());
  }
  // Only as many leading places as there are characters get used. With two characters and places
  // A, B, C, D shuffled to C, D, A, B, the first place A falls outside, so it replaces C and the
  // characters stand at A and D. The second A further back is not reached by the loop.
  const bool firstUsed = std::any_of(places.begin(), places.begin() + static_cast<long>(objects.size()),
                                     [&](const Ref<engine::Transform>& p) { return p.get() == first.get(); });
  if (!firstUsed) places.front() = first;
  for (size_t k = 0; k < objects.size(); ++k) {
    engine::Transform* place = places[k].get();
    GameObject* copy = Instantiate(objects[k], place);
    if (!copy) continue;
    engine::Transform* t = copy->transform();
    // Read before the scale is zeroed below, or a character keeping its own scale would grow to
    // nothing.
    const Vector3 own = t->localScale();
    const Vector3 to = keepOriginalScale
                           ? own
                           : Vector3(Random::Range(std::min(spawnableObjectMinScale, spawnableObjectMaxScale),
                                                   std::max(spawnableObjectMinScale, spawnableObjectMaxScale)));
    t->set_localScale({0, 0, 0});
    tween::Scale(t, to, GrowSeconds).SetEase(Ease::OutBack);
    // The place serves only to position the new copy, which then hangs from this handler.
    t->SetParent(transform(), true);
    _characters.emplace_back(copy);
  }
  if (auto* walls = ScreenColliderHandler::Instance()) walls->SetScreenBoundariesColliderMaterial(physicMaterial);
}

bool DragAndBounceGameHandler::IsPlayingTheAnimationInGroup(const std::vector<std::string>& clips, const Animator* animator) {
  if (!animator) return false;
  return std::any_of(clips.begin(), clips.end(),
                     [&](const std::string& c) { return Library::Extensions::AnimatorExtensions::IsPlaying(animator, c, 0); });
}

// Returns false, changing nothing, for a null target, an empty clip list, a missing animator or a
// busy state. The empty check also keeps the random index valid. The state starts from its
// beginning on layer 0, the layer the busy test looks at.
bool DragAndBounceGameHandler::PlayFrom(GameObject* target, const std::vector<std::string>& clips,
                                        const std::vector<std::string>& busy, const std::vector<std::string>& alsoBusy) {
  if (!target || clips.empty()) return false;
  Animator* animator = target->GetComponentInChildren<Animator>();
  if (!animator) return false;
  if (IsPlayingTheAnimationInGroup(busy, animator) || IsPlayingTheAnimationInGroup(alsoBusy, animator)) return false;
  animator->Play(clips[static_cast<size_t>(Random::Range(0, static_cast<int>(clips.size())))], 0, 0.0f);
  return true;
}

void DragAndBounceGameHandler::PlayRandomSound(const std::vector<Ref<AudioClip>>& clips) {
  if (clips.empty()) return;
  Core::Scripts::MiniGameAudioHandler* audio = _audioHandler.get();
  if (!audio) return;
  // Counts requests, so it rises before the audio handler decides anything, but not when the list
  // is empty or the handler is missing.
  ++_soundsPlayed;
  audio->PlaySound(clips[static_cast<size_t>(Random::Range(0, static_cast<int>(clips.size())))].get());
}

// The move list is both the choice and the busy group: repeated taps during a move do nothing and
// stay silent, while a hit animation can be cut short by a move.
void DragAndBounceGameHandler::PlayMovingAnimation(GameObject* target) {
  if (PlayFrom(target, moveAnimations, moveAnimations, {})) PlayRandomSound(tapSoundClips);
}

void DragAndBounceGameHandler::PlayHitAnimation(GameObject* target) {
  if (PlayFrom(target, hitAnimations, hitAnimations, {})) PlayRandomSound(hitSoundClips);
}

// Expressions give way to hits and moves but not to each other, so a new one may replace one still
// playing.
void DragAndBounceGameHandler::PlayRandomExpressionAnimation(GameObject* target) {
  PlayFrom(target, expressionAnimations, hitAnimations, moveAnimations);
}

}  // namespace game::MavoBase::GameTemplates::DragAndBounceGame::Scripts
