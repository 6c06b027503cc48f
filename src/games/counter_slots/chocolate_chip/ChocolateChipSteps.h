#pragma once
// Chocolate-chip cookies: a mould picked for each of six cookies and the dough pressed onto the
// tray in that shape, the tray baked, whipped cream squirted into a bowl for dipping, then a
// topping picked for the whole batch and served.
#include <vector>

#include "games/counter_slots/ChocolateChipCookiesManager.h"
#include "minigame/cooking/CreamDispenser.h"
#include "minigame/recipe/RecipeStep.h"

namespace game::ChocolateChip {

using engine::Ref;
using engine::Transform;

class CookieStep : public RecipeKit::RecipeStep {
 public:
  Ref<ChocolateChipCookiesManager> _holder;
};

class MouldStep : public CookieStep {
 public:
  std::vector<Ref<Transform>> _mouldButtons;
  // One dough piece per tray place, each with its "Variants" (one per mould).
  std::vector<Ref<Transform>> _dough;
  std::vector<engine::Vector3> _places;
  Ref<Transform> _shadows;
  void Awake() override;
};

class BakeStep : public CookieStep {
 public:
  Ref<Transform> _tray;
  std::vector<Ref<engine::SpriteRenderer>> _cookies;
  Ref<engine::GameObject> _glow;
  void Awake() override;
};

// The favourite cookie (the fifth one's shape) big, painted with a finger: a colour or a pattern
// for the brush, a wipe to start again, done when the child likes.
class PaintStep : public CookieStep {
 public:
  Ref<Transform> _bigCookie;
  // Per mould, the painting of its shape (variant order).
  std::vector<Ref<engine::paint::PaintManager>> _paints;
  std::vector<Ref<MavoBase::GameTemplates::Coloring::BrushSetter>> _brushes;
  std::vector<Ref<Transform>> _colorButtons, _patternButtons;
  std::vector<std::shared_ptr<engine::Sprite>> _patterns;
  Ref<Transform> _clearButton, _doneButton;
  Ref<engine::SpriteRenderer> _brushTip;
  engine::Event<> _done;
  void Awake() override;
  // A colour button: the brush paints in it, plain.
  void PickColor(int index);
  void PickPattern(int index);
};

// Whipped cream for dipping: the can follows the finger, tilted, and the first time it reaches
// the bowl the cream is in.
class CreamStep : public CookieStep {
 public:
  Ref<CreamContainerController> _bowl;
  Ref<Transform> _hand;
  void Awake() override;
};

class ToppingStep : public CookieStep {
 public:
  std::vector<Ref<Transform>> _toppingButtons;
  std::vector<Ref<Transform>> _stars;
  void Awake() override;
};

// The colour of a baked cookie: the dough drawing tinted.
inline const engine::Color kBaked(0.93f, 0.7f, 0.45f, 1);

}  // namespace game::ChocolateChip
