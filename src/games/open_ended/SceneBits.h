#pragma once
// Small builders both open-ended scenes use: pictures, sounds, the customer's animator, the
// sequence root with its one mini-game.
#include <functional>
#include <optional>
#include <string>

#include "minigame/touch/IdleHint.h"

#include "engine/audio/audio_clip.h"
#include "engine/core/core.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"

namespace game::OpenEnded {

engine::SpriteRenderer* Sprite(const std::string& name, engine::Transform* parent, std::shared_ptr<engine::Sprite> sprite,
                               engine::Vector2 at, int order);
engine::SpriteRenderer* Picture(const std::string& name, engine::Transform* parent, const std::string& key, float height,
                                engine::Vector2 at, int order);
// The game's own sounds ("Audio/OpenEnded/<name>") and the packaged cooking ones by name.
engine::AudioClip* OwnSound(const std::string& name);
engine::AudioClip* CookingSound(const std::string& name);
// A burst of little stars, played on demand.
engine::ParticleSystem* Sparkle(const std::string& name, engine::Transform* parent, int count, engine::Color a,
                                engine::Color b);
// The animator every customer shares: "Initial", "Drink", "Eating", "Drinking", "Burping",
// "Sad", "Funny"; a "Drink" trigger and a "Burp" flag.
void GiveCustomerAnimator(engine::GameObject* customer);
// The kit's hand tutorial under `parent` and the idle hint that drives it with `gesture`; a glint
// under the fingertip marks the very point meant.
Common::Scripts::IdleHint* AddIdleHint(engine::Transform* parent,
                                       std::function<std::optional<Common::Scripts::IdleHint::Gesture>()> gesture);
// The hand goes for good once the game is over (skipped to the next-games menu).
void HideHintAtTheEnd(engine::GameObject* game, engine::Behaviour* hint);
// The sequence root with the backdrop and one inactive mini-game object under it.
engine::GameObject* SequenceWithOneGame(const std::string& sequence, const std::string& game, const std::string& backdrop);

}  // namespace game::OpenEnded
