/*
 * Turns scenes and game types into text, the first by a switch and the second by indexing a table
 * with the value's number.
 */
#include "shell/scenes/CookingEnums.h"

namespace game::DarazerIzod::Scripts {

std::string ToString(CookingEnums::Scenes scene) {
  switch (scene) {
    case CookingEnums::Scenes::SplashScene: return "SplashScene";
    case CookingEnums::Scenes::MoreAppsScene: return "MoreAppsScene";
    case CookingEnums::Scenes::HomeScene: return "HomeScene";
    case CookingEnums::Scenes::SelectionScene: return "SelectionScene";
    case CookingEnums::Scenes::GameScene: return "GameScene";
    case CookingEnums::Scenes::PageScene: return "PageScene";
  }
  return "";
}

std::string ToString(CookingEnums::GameType type) {
  // The order must follow the numbers of GameType: FastFood is 5, so its name sits at index 5.
  static const char* const names[] = {"Recipe", "Endless", "ThreeD", "PizzaGames", "JuicesAndSmoothies",
                                      "FastFood", "Western", "Desserts", "Asian", "IceCream",
                                      "SpecialGames", "ToddlersGames", "LearningGames"};
  int i = static_cast<int>(type);
  // The range is checked before the lookup, so a value cast from -1 or 13 never indexes the table.
  return i >= 0 && i < CookingEnums::GameTypeCount ? names[i] : "";
}

}  // namespace game::DarazerIzod::Scripts
