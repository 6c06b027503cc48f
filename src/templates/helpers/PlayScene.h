#pragma once
// The frame of a play-template game's scene: a camera that takes touches on colliders, the
// sequence root with its backdrop and the kit's hand, and the sequence that plays the rounds
// built under it in turn.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "minigame/MiniGame.h"
#include "minigame/touch/IdleHint.h"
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
// The kit's idle hand on `round`: a tap where `where` says, or a drag from and to where `drag`
// says; nothing while they say none.
void HintTaps(engine::GameObject* round, std::function<std::optional<engine::Vector3>()> where);
void HintDrags(engine::GameObject* round,
               std::function<std::optional<std::pair<engine::Vector3, engine::Vector3>>()> drag);
// A plain white rectangle `size` world units big, to be tinted: cards, frames, slots, bars.
std::shared_ptr<engine::Sprite> PlainSprite(engine::Vector2 size);
// `sprite` on a new child `name` of `parent`, on `layer` at `order`, tinted.
engine::SpriteRenderer* Drawing(const std::string& name, engine::Transform* parent, std::shared_ptr<engine::Sprite> sprite,
                                const char* layer, int order, engine::Color tint = engine::Color::white());

// The art `key` fitted in `box` on a new child `name` of `parent`, at local `at` and `order`
// (`pivot` the sprite's, its middle by default).
engine::SpriteRenderer* ArtPicture(const std::string& name, engine::Transform* parent, const char* key, engine::Vector2 box,
                                   engine::Vector3 at, int order, engine::Vector2 pivot = {0.5f, 0.5f});

// The idle hand on `round`'s object, showing what `next` (a member of the round) says the
// round waits for: a gesture, or a point to tap; nothing once the round is gone.
template <class R>
Common::Scripts::IdleHint* HintFrom(R* round, std::optional<Common::Scripts::IdleHint::Gesture> (R::*next)() const) {
  auto* hint = round->gameObject()->template AddComponent<Common::Scripts::IdleHint>();
  hint->gesture = [self = engine::Ref<R>(round), next]() -> std::optional<Common::Scripts::IdleHint::Gesture> {
    if (!self) return std::nullopt;
    return (self.get()->*next)();
  };
  return hint;
}
template <class R>
Common::Scripts::IdleHint* HintFrom(R* round, std::optional<engine::Vector3> (R::*tapAt)() const) {
  auto* hint = round->gameObject()->template AddComponent<Common::Scripts::IdleHint>();
  hint->gesture = [self = engine::Ref<R>(round), tapAt]() -> std::optional<Common::Scripts::IdleHint::Gesture> {
    if (!self) return std::nullopt;
    std::optional<engine::Vector3> p = (self.get()->*tapAt)();
    if (!p) return std::nullopt;
    return Common::Scripts::IdleHint::Gesture{*p, *p};
  };
  return hint;
}

// The backdrop of `root` (as BuildPlayRoot made it) takes the taps that miss everything in front
// of it and hands `onMiss` the world point; a trigger, so nothing that moves bumps into it.
void CatchMissedTaps(engine::GameObject* root, std::function<void(engine::Vector3)> onMiss);
// The same, handing each miss to `OnMiss(point)` of the round of type `Round` in play.
template <class Round>
void CatchMissedTapsFor(engine::GameObject* root) {
  CatchMissedTaps(root, [](engine::Vector3 at) {
    for (Round* r : engine::FindObjectsOfType<Round>())
      if (r->gameObject()->activeInHierarchy()) r->OnMiss(at);
  });
}

// Shrinks `t` away, then destroys its object: what is left of a round as the round ends.
void ShrinkAway(engine::Transform* t, float seconds = 0.4f);
// Ends the round's mini-game after `delay`; a round played without one (a test) says so.
void EndRound(Core::Scripts::MiniGame* miniGame, float delay, const std::string& round);

}  // namespace game::MavoBase::GameTemplates::UtilityScripts
