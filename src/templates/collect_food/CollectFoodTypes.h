#pragma once
// The two ways the catching template lays out what it catches, and the pieces of a burger.
namespace game::Scripts::MiniGames::CollectFood {

// Sandwich: caught pieces go to fixed places; Burger: they stack one on another.
enum class GameType { Sandwich = 0, Burger = 1 };

enum class Topping { None = -1, Leaf = 0, Patty = 1, Cheese = 2, BurgerTop = 3 };

// World units a piece adds to a burger's stack; 0 for anything else.
float ToppingThickness(Topping topping);

}  // namespace game::Scripts::MiniGames::CollectFood
