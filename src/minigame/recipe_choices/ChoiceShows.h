#pragma once
// The ways a recipe's later steps show a pick, shared by every choice holder: one variant of a
// list shown and the rest hidden, one switched on, a whole list switched on, the shape named,
// a colour given to renderers; and the holders' common base with the mask switches.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/selectable.h"

namespace game::RecipeChoices {

using ObjectList = std::vector<engine::Ref<engine::GameObject>>;
using RendererList = std::vector<engine::Ref<engine::SpriteRenderer>>;
using SpriteList = std::vector<std::shared_ptr<engine::Sprite>>;
using ButtonList = std::vector<engine::Ref<engine::Button>>;

// A shape of a dish and the objects that draw it (the donut's ring, the pizza's base).
struct ShapeRecord {
  std::string ShapeName;
  ObjectList ShapeObjects;
};

// Element i is active exactly when i == index (an index off the list hides them all).
void SelectByIndex(const ObjectList& list, int index);
// Switches element `index` on, nothing off; an index off the list does nothing.
void ActivateByIndex(const ObjectList& list, int index);
// Switches every element on.
void ActivateAll(const ObjectList& list);
// Every object of a record is active exactly when its name is `name` (ordinal, case-sensitive).
void SelectByName(const std::vector<ShapeRecord>& records, std::string_view name);
void ApplyColour(const RendererList& renderers, engine::Color colour);
// The renderer's colour, or `fallback` when there is no renderer.
engine::Color ColourOf(const engine::SpriteRenderer* renderer, engine::Color fallback);
// The sprite at `index` on the renderer; nothing when either is missing.
void ShowSprite(engine::SpriteRenderer* renderer, const SpriteList& sprites, int index);
// Button `index` becomes interactable; the two-index form also closes button `off`.
void OpenButton(const ButtonList& buttons, int index);
void SwapButtons(const ButtonList& buttons, int on, int off);
// Element `index` of a list, or null.
template <class T>
T* At(const std::vector<engine::Ref<T>>& list, int index) {
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
  return list[static_cast<size_t>(index)].get();
}

// The base of the holders: plain components whose operations scene events call.
class ChoiceHolder : public engine::Behaviour {
 public:
  // The renderer is drawn only outside sprite masks.
  void EnableMaskInteraction(engine::SpriteRenderer* renderer);
  // The renderer ignores sprite masks.
  void DisableMaskInteraction(engine::SpriteRenderer* renderer);
};

}  // namespace game::RecipeChoices
