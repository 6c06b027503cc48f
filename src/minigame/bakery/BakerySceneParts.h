#pragma once
// Building blocks of the bakery and pizza games' scenes: pictures from the art catalogue,
// see-through layers to stamp into or show a saved painting on, tapped buttons, the decoration
// palette, and a step's mini-game object with its sounds and idle hand.
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "minigame/bakery/BakeryStep.h"
#include "minigame/bakery/DecorationGame.h"
#include "minigame/touch/IdleHint.h"
#include "engine/core/core.h"
#include "engine/render/sprite_renderer.h"

namespace game::Bakery {

// A picture `height` world units tall at a local position.
engine::SpriteRenderer* Picture(const std::string& name, engine::Transform* parent, const std::string& art,
                                float height, engine::Vector2 at, int order, engine::Vector2 pivot = {0.5f, 0.5f});
// A see-through picture the size of `art` drawn `height` tall, at the parent's place.
engine::SpriteRenderer* Layer(const std::string& name, engine::Transform* parent, const std::string& art, float height,
                              int order);
// A round button picture that calls `onTap` when tapped.
engine::GameObject* TapButton(const std::string& name, engine::Transform* parent, const std::string& art,
                              engine::Vector3 at, std::function<void()> onTap);

// One palette button: its icon and the decorations it picks, drawn `size` units across.
struct PaletteKind {
  std::string name, icon;
  std::vector<std::string> arts;
  float size = 0.8f;
};
// The palette down the left edge, below the back button, with the delete button under it, wired
// into `game`; on its own canvas named `name`, hidden until the step shows it.
engine::GameObject* BuildPalette(const std::string& name, DecorationGame* game, const std::vector<PaletteKind>& kinds);

// The root of a game's steps before the kitchen backdrop: the sequence that plays its `steps`
// mini-games (hung under it next), the idle hand, and a main camera whose pointer rays pass
// through the "Ignore Raycast" and "Interaction Layer" layers (the spots a finger passes over,
// the touch kit's copies of colliders).
engine::Transform* BuildSequenceRoot(const std::string& name, int steps);

// The object of one step: its mini-game (the cheer only when `cheer`), the packaged cooking
// sounds, the step component and an idle hand that shows the step's hint. Built inactive.
template <class S>
S* StepObject(const std::string& name, engine::Transform* sequence, engine::Vector2 work, float radius, bool cheer) {
  static_assert(std::is_base_of_v<BakeryStep, S>);
  auto* g = engine::GameObject::Create(name, sequence);
  auto* miniGame = g->AddComponent<MavoBase::Core::Scripts::MiniGame>();
  miniGame->playConfettiOnEnd = cheer;
  auto* sounds = g->AddComponent<CookingSoundsHandler>();
  sounds->_soundsAsset = SoundsAsset::AllPackaged();
  auto* step = g->template AddComponent<S>();
  step->_miniGame = miniGame;
  step->_sounds = sounds;
  step->_workCentre = work;
  step->_workRadius = radius;
  engine::Ref<S> ref(step);
  g->AddComponent<Common::Scripts::IdleHint>()->gesture = [ref]() -> std::optional<Common::Scripts::IdleHint::Gesture> {
    if (!ref) return std::nullopt;
    return ref->Hint();
  };
  g->SetActive(false);
  return step;
}

}  // namespace game::Bakery
