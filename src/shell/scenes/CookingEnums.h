#pragma once
// The categories of the catalogue and the shell's scenes (a value's name is its scene's name,
// its number the build index).
#include <string>

namespace game::DarazerIzod::Scripts {

struct CookingEnums {
  enum class GameType {
    Recipe = 0,
    Endless = 1,
    ThreeD = 2,
    PizzaGames = 3,
    JuicesAndSmoothies = 4,
    FastFood = 5,
    Western = 6,
    Desserts = 7,
    Asian = 8,
    IceCream = 9,
    SpecialGames = 10,
    ToddlersGames = 11,
    LearningGames = 12,
  };
  static constexpr int GameTypeCount = 13;

  enum class Scenes {
    SplashScene = 0,
    MoreAppsScene = 1,
    HomeScene = 2,
    SelectionScene = 3,
    GameScene = 4,
    // The one extra page scene; not built yet.
    PageScene = 5,
  };
};

// "HomeScene" for Scenes::HomeScene; "" for a value outside the enumeration.
std::string ToString(CookingEnums::Scenes scene);
std::string ToString(CookingEnums::GameType type);

}  // namespace game::DarazerIzod::Scripts
