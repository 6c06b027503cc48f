#pragma once
// Paying by card: the terminal's screen shows a short pattern of symbols, one after another with
// a pop; the child presses the keypad buttons showing them, in order. A right press marks the
// symbol and the next one pulses; 2 s after the last one gameOverEvent is raised. Scene data
// starts it (StartGame) and wires the end onwards.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "minigame/MiniGameAudioHandler.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/core.h"
#include "engine/core/random.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"

namespace game::MavoBase::GameTemplates::PaymentGame::Scripts {

class CardPaymentHandler : public engine::Behaviour {
 public:
  static constexpr float GameOverDelaySeconds = 2.0f;
  static constexpr float AppearSeconds = 0.5f;
  static constexpr float PulseSeconds = 0.5f;

  engine::Event<> gameOverEvent;
  // The keypad buttons; each carries a PaymentButtonClickHandler, a 2D collider and a sprite
  // named "<anything>_<symbol>[_...]"; its first child has a 2D collider too.
  std::vector<engine::Ref<engine::GameObject>> buttonObjects;
  // The symbols, each sprite named after its symbol; shuffled at start, the first ones fill the slots.
  std::vector<std::shared_ptr<engine::Sprite>> patternSpritesList;
  // The slots on the terminal's screen, in keying order. A slot's first child is its mark,
  // shown once the slot is keyed.
  std::vector<engine::Ref<engine::SpriteRenderer>> patternSequenceList;
  engine::Ref<MavoBase::Core::Scripts::MiniGameAudioHandler> miniGameAudioHandler;
  engine::Ref<engine::AudioClip> appearingAudioClip;

  // The handler the keypad reports to: the first one awake in the scene.
  static CardPaymentHandler* Instance() { return _instance.get(); }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Shows the slots and plays their appearing; the keypad opens when the last has popped up.
  void StartGame();
  // A press on `button`: true when its symbol is the one of the slot to key now (the slot is
  // marked, the next one pulses). A wrong symbol changes nothing.
  bool CheckPattern(engine::GameObject* button);
  // Switches the colliders of every keypad button and of its first child.
  void SetButtons(bool enabled);
  // Whether a press means anything now: the keypad is open and a slot is left to key.
  bool Keying() const { return _buttonsEnabled && _counter < SlotCount(); }
  int Counter() const { return _counter; }
  // Slots in play: those that got a symbol (all, unless scene data gave too few symbols).
  int SlotCount() const { return _slotCount; }
  // The symbol of the slot to key now; empty when none is left.
  std::string CurrentSymbol() const;
  // The symbol a keypad button shows: the second "_"-separated part of its sprite's name.
  static std::string ButtonSymbol(engine::GameObject* button);

  // Uniform in-place shuffle: each place from the first takes an element drawn from itself on.
  template <class T>
  static void ShuffleObjects(std::vector<T>& list) {
    const int count = static_cast<int>(list.size());
    for (int i = 0; i < count; ++i) {
      const int j = engine::Random::Range(i, count);
      std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
    }
  }

 private:
  // Keypad shut, symbols shuffled into the slots, the appearing built and paused; once.
  void Prepare();
  void Pulse(int slot);
  static engine::Ref<CardPaymentHandler> _instance;
  int _counter = 0;
  int _slotCount = 0;
  bool _buttonsEnabled = false;
  bool _prepared = false;
  bool _started = false;
  bool _gameOverRaised = false;
  std::vector<engine::Vector3> _slotScales;
  engine::Sequence _sequence;
};

}  // namespace game::MavoBase::GameTemplates::PaymentGame::Scripts
