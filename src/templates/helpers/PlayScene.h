#pragma once
// The frame of a play-template game's scene: a camera that takes touches on colliders, the
// sequence root with its backdrop and the kit's hand, and the sequence that plays the rounds
// built under it in turn.
#include <memory>
#include <string>

#include "minigame/MiniGame.h"
#include "engine/core/core.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

namespace game::MavoBase::GameTemplates::UtilityScripts {

// The root object `name` with `backgroundKey` (art) covering the view behind everything, at
// `backgroundSize` (world units; larger for art that must still cover a wider screen).
engine::GameObject* BuildPlayRoot(const char* name, const char* backgroundKey,
                                  engine::Vector2 backgroundSize = {18, 10.2f});
// Plays the first `rounds` children of `root` that carry a MiniGame, one after another.
void PlayRoundsInTurn(engine::GameObject* root, int rounds);
// A plain white rectangle `size` world units big, to be tinted: cards, frames, slots, bars.
std::shared_ptr<engine::Sprite> PlainSprite(engine::Vector2 size);
// `sprite` on a new child `name` of `parent`, on `layer` at `order`, tinted.
engine::SpriteRenderer* Drawing(const std::string& name, engine::Transform* parent, std::shared_ptr<engine::Sprite> sprite,
                                const char* layer, int order, engine::Color tint = engine::Color::white());

// Shrinks `t` away, then destroys its object: what is left of a round as the round ends.
void ShrinkAway(engine::Transform* t, float seconds = 0.4f);
// Ends the round's mini-game after `delay`; a round played without one (a test) says so.
void EndRound(Core::Scripts::MiniGame* miniGame, float delay, const std::string& round);

}  // namespace game::MavoBase::GameTemplates::UtilityScripts
