/*
 * Puts a pick on screen by switching variants on or off, tinting renderers, swapping sprites and
 * opening buttons. The helpers keep no state: the caller passes in its own list with the index,
 * name or colour it holds. Empty references are passed over silently, so a scene may leave slots
 * unfilled.
 */
#include "minigame/recipe_choices/ChoiceShows.h"

namespace game::RecipeChoices {

using namespace engine;

void SelectByIndex(const ObjectList& list, int index) {
  // An empty slot still counts as a position, so a gap does not shift the variants after it.
  for (size_t i = 0; i < list.size(); ++i)
    if (GameObject* g = list[i].get()) g->SetActive(static_cast<int>(i) == index);
}

void ActivateByIndex(const ObjectList& list, int index) {
  if (GameObject* g = At(list, index)) g->SetActive(true);
}

void ActivateAll(const ObjectList& list) {
  for (const auto& g : list)
    if (g) g->SetActive(true);
}

void SelectByName(const std::vector<ShapeRecord>& records, std::string_view name) {
  // There is no early stop: records that share a name all show, and an object listed in two
  // records ends up as the later one sets it.
  for (const ShapeRecord& r : records)
    for (const auto& g : r.ShapeObjects)
      if (g) g->SetActive(r.ShapeName == name);
}

void ApplyColour(const RendererList& renderers, Color colour) {
  for (const auto& r : renderers)
    if (r) r->set_color(colour);
}

Color ColourOf(const SpriteRenderer* renderer, Color fallback) { return renderer ? renderer->color() : fallback; }

void ShowSprite(SpriteRenderer* renderer, const SpriteList& sprites, int index) {
  if (!renderer || index < 0 || static_cast<size_t>(index) >= sprites.size()) return;
  renderer->set_sprite(sprites[static_cast<size_t>(index)]);
}

void OpenButton(const ButtonList& buttons, int index) {
  if (Button* b = At(buttons, index)) b->set_interactable(true);
}

void SwapButtons(const ButtonList& buttons, int on, int off) {
  // The closing comes second, so when both indexes are the same the button ends up closed.
  OpenButton(buttons, on);
  if (Button* b = At(buttons, off)) b->set_interactable(false);
}

void ChoiceHolder::EnableMaskInteraction(SpriteRenderer* renderer) {
  if (renderer) renderer->maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
}

void ChoiceHolder::DisableMaskInteraction(SpriteRenderer* renderer) {
  if (renderer) renderer->maskInteraction = SpriteMaskInteraction::None;
}

}  // namespace game::RecipeChoices
