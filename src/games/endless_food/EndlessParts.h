#pragma once
// What the endless food games' scenes share: one mini-game under a sequence (the skip button
// ends it), the waiting hand, the characters that eat, the game's own sounds.
#include <string>

#include "minigame/MiniGame.h"
#include "minigame/touch/IdleHint.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/core.h"

namespace game::EndlessFood {

// The sequence root "<name>Sequence" with its backdrop and the one mini-game "<name>" under it
// (inactive until the sequence starts it); returns the mini-game's object.
engine::GameObject* EndlessGame(const std::string& name, const std::string& backdropKey);

// A hand picture `name` under `parent`, drawn over everything, its fingertip at its origin.
engine::GameObject* HandPicture(const std::string& name, engine::Transform* parent);

// The hand tutorial that shows a child who idles the gesture the game waits for.
Common::Scripts::IdleHint* Hand(engine::GameObject* game, float idleSeconds);

// A character of `colour` ("pink", "green", ...), `height` tall with its feet at its origin: its
// animator plays "Idle" and "Eating" on the child "Pose" (pictures "Body" and "Chew").
engine::GameObject* Monster(const std::string& name, engine::Transform* parent, const std::string& colour, float height,
                            int order);

// One of this folder's sounds ("chomp", "yum", "boing", "chime").
engine::AudioClip* Sound(const std::string& name);
// One of the packaged cooking sounds ("pop", "whoosh", "ding", "bubble").
engine::AudioClip* CookingSound(const std::string& name);

// The colours the characters come in.
inline constexpr const char* kMonsterColours[] = {"pink", "green", "blue", "orange", "purple"};

}  // namespace game::EndlessFood
