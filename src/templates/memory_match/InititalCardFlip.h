#pragma once
// Shows every card face up for a moment before play, then turns them all back with a shake.
#include <vector>

#include "templates/memory_match/MemoryCard.h"
#include "engine/audio/audio_source.h"
#include "engine/core/core.h"

namespace game::Scripts::MiniGames::MemoryCardGame {

class InititalCardFlip : public engine::Behaviour {
 public:
  static constexpr float PreviewSeconds = 2.0f;

  engine::Ref<engine::GameObject> _cardObjectParent;
  std::vector<engine::Ref<MavoBase::GameTemplates::MemoryMatch::Scripts::MemoryCard>> _memoryCards;
  engine::Ref<engine::AudioSource> _audioSource;

  void FlipAllCards();
  void UpdateAudioPlayerStatus();
  bool Previewing() const { return _previewing; }

 private:
  engine::Routine Preview();
  bool _previewing = false;
};

}  // namespace game::Scripts::MiniGames::MemoryCardGame
