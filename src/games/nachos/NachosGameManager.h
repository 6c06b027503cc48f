#pragma once
// The nachos' picks and effects: the plate, the four toppings restored and shown, sideways
// pushes that part cut pieces, and a skip that plays the topping spots' end animations.
#include <vector>

#include "minigame/recipe_choices/ChoiceShows.h"
#include "engine/physics2d/rigidbody2d.h"

namespace game::DarazerIzod::Scripts::Nachos {

class NachosGameManager : public RecipeChoices::ChoiceHolder {
 public:
  static inline int PlateSelected = 1;

  float _cuttingForce = 1.0f;
  RecipeChoices::ObjectList _plateList;
  RecipeChoices::RendererList _oliveToppingsList, _onionToppingsList, _chilliToppingsList, _parsleyToppingsList;
  // Parent of the spots; each carries its tweens: the first while it waits, the second its end.
  engine::Ref<engine::Transform> _shadowObjects;
  engine::Color _originalColor = engine::Color::white();

  // Switches the picked plate on.
  void EnablePlate();
  void EnableAllOlives();
  void EnableAllOnions();
  void EnableAllChillies();
  void EnableAllParsley();
  // All four kinds, in that order.
  void EnableAllShadows();
  void ChangeSpriteColor(engine::SpriteRenderer* renderer);
  // Up and to the left, and up and to the right, by the cutting force.
  void AddForceLeft(engine::Rigidbody2D* body);
  void AddForceRight(engine::Rigidbody2D* body);
  // Every spot with two tweens stops the first and plays the second from its start.
  void SkipToEnd();
};

}  // namespace game::DarazerIzod::Scripts::Nachos
