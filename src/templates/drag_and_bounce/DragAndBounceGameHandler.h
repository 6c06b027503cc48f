#pragma once
// The drag-and-bounce toy: the characters are placed at shuffled places (the scene's first place
// always taken) and grow in, and their move, hit and expression animations are played here, by
// state name on each character's animator, with a random sound for taps and hits. There is no
// goal and no end.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/SingletonBehaviour.h"
#include "minigame/MiniGameAudioHandler.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/core.h"
#include "engine/core/random.h"
#include "engine/physics2d/collider2d.h"

namespace game::MavoBase::GameTemplates::DragAndBounceGame::Scripts {

class DragAndBounceGameHandler : public Orbly::GameUtils::SingletonBehaviour<DragAndBounceGameHandler> {
 public:
  // The characters, every one of which is placed.
  std::vector<engine::Prefab> spawnableObjects;
  // Grow each to its own scale instead of a random one.
  bool keepOriginalScale = false;
  float spawnableObjectMinScale = 0.8f;
  float spawnableObjectMaxScale = 1.2f;
  std::vector<std::string> hitAnimations, expressionAnimations, moveAnimations;
  engine::Event<> onTapEvent, onHitEvent;
  // Places for the characters; the first one is always used. At least as many as characters.
  std::vector<engine::Ref<engine::Transform>> spawnPositions;
  // Given to the screen's walls.
  std::shared_ptr<engine::PhysicsMaterial2D> physicMaterial;
  std::vector<engine::Ref<engine::AudioClip>> hitSoundClips, tapSoundClips;

  static constexpr float GrowSeconds = 0.5f;

  void Awake() override;
  // Places the characters and gives the walls their material.
  void StartGame();
  // A random move animation and tap sound, unless a move animation is playing.
  void PlayMovingAnimation(engine::GameObject* target);
  // A random hit animation and hit sound, unless a hit animation is playing.
  void PlayHitAnimation(engine::GameObject* target);
  // A random expression, unless a hit or move animation is playing; no sound.
  void PlayRandomExpressionAnimation(engine::GameObject* target);
  // True when a state of the group is the animator's current state on layer 0.
  static bool IsPlayingTheAnimationInGroup(const std::vector<std::string>& clips, const engine::Animator* animator);
  // From the last entry down to the second, each swaps with a random one at or before it.
  template <class T>
  static void ShuffleArray(std::vector<T>& array) {
    for (int i = static_cast<int>(array.size()) - 1; i >= 1; --i) {
      const int j = engine::Random::Range(0, i + 1);
      std::swap(array[static_cast<size_t>(i)], array[static_cast<size_t>(j)]);
    }
  }

  // The characters placed by StartGame, in placing order.
  const std::vector<engine::Ref<engine::GameObject>>& Characters() const { return _characters; }
  // Tap and hit sounds asked for so far (played when the mini-game's audio lets them).
  int SoundsPlayed() const { return _soundsPlayed; }

 private:
  // Plays a random state of `clips`, unless one of `busy` is playing; true when it played.
  bool PlayFrom(engine::GameObject* target, const std::vector<std::string>& clips, const std::vector<std::string>& busy,
                const std::vector<std::string>& alsoBusy);
  void PlayRandomSound(const std::vector<engine::Ref<engine::AudioClip>>& clips);
  engine::Ref<Core::Scripts::MiniGameAudioHandler> _audioHandler;
  std::vector<engine::Ref<engine::GameObject>> _characters;
  int _soundsPlayed = 0;
};

}  // namespace game::MavoBase::GameTemplates::DragAndBounceGame::Scripts
