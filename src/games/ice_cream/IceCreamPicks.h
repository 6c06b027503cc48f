#pragma once
// What the ice-cream step family shares: showing the variant the child picked in an earlier
// step, and carrying a built dish to a later step of the same sequence.
#include <string>
#include <vector>

#include "minigame/GameSequenceHandler.h"
#include "minigame/recipe_choices/ChoiceShows.h"
#include "engine/core/core.h"
#include "engine/render/sprite_renderer.h"

namespace game::IceCreamPicks {

using engine::GameObject;
using engine::Ref;
using engine::Transform;

using RecipeChoices::ActivateByIndex;
// Activates child `index` of `parent`.
void ActivateChild(GameObject* parent, int index);
// Each transform is active exactly when its child index under its own parent is `index`.
void SelectBySibling(const std::vector<Ref<Transform>>& variants, int index);
// The same over the children of every parent.
void SelectChildrenBySibling(const std::vector<Ref<Transform>>& parents, int index);
// Tweens every renderer's colour to colours[index]; an index outside changes nothing.
void TweenColours(const std::vector<Ref<engine::SpriteRenderer>>& renderers, const std::vector<engine::Color>& colours,
                  int index, float duration);
// Every renderer shows sprites[index] (tinted when a tint is given); an index outside changes nothing.
void ShowSprites(const RecipeChoices::RendererList& renderers, const RecipeChoices::SpriteList& sprites, int index,
                 const engine::Color* tint = nullptr);
// colours[index] or null.
const engine::Color* ColourAt(const std::vector<engine::Color>& colours, int index);

// Keeps `built` in the sequence's pool under `key` (nothing without a sequence or an object).
void SaveToPool(MavoBase::Core::Scripts::GameSequenceHandler* sequence, const std::string& key, GameObject* built);
// Takes what the pool keeps under `key` and shows it under `place` at local zero and scale one;
// nothing stored, nothing happens. Returns what it placed.
GameObject* LoadFromPool(MavoBase::Core::Scripts::GameSequenceHandler* sequence, const std::string& key, Transform* place);

}  // namespace game::IceCreamPicks
