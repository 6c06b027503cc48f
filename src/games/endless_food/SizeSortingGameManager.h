#pragma once
// Size sorting: each round a big character (left) and a small one (right) come up behind the
// table, and one food lies there twice, big and small. The big portion goes to the big one, the
// small to the small one; when both have eaten they leave and the next round comes. Endless.
#include <string>
#include <vector>

#include "minigame/cooking/CookingSoundsHandler.h"
#include "minigame/touch/basic/Container.h"
#include "engine/anim/animator.h"
#include "engine/core/core.h"
#include "engine/render/particle_system.h"

namespace game::DarazerIzod::EndlessMiniGames::SizeSorting::Scripts {

namespace SizeSorting {
enum class FoodType { None = 0, Fruits = 1, Food = 2 };
enum class Size { None = 0, Small = 1, Big = 2 };

struct Food {
  engine::Prefab Template;
  engine::Color MouthCrumColorMinGradient = engine::Color::white();
  engine::Color MouthCrumColorMaxGradient = engine::Color::white();
  FoodType foodType = FoodType::None;
};
}  // namespace SizeSorting

class SizeSortingCharacter : public engine::Behaviour {
 public:
  std::string _eatingAnimStateName = "Eating";
  engine::Ref<MavoBase::GameUtils::Scripts::Basic::Container> _container;
  std::vector<engine::Ref<engine::ParticleSystem>> _mouthCrumEffectList;

  MavoBase::GameUtils::Scripts::Basic::Container* FeedContainer() const { return _container.get(); }
  void UpdateColorOfMouthCrumEffect(engine::Color min, engine::Color max);
  // The eating state, and the crumbs it drops.
  void PlayCharacterAnimation();

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  engine::Ref<engine::Animator> _animator;
};

class SizeSortingGameManager : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> _characterSpawnPoints;
  engine::Ref<engine::Transform> _foodSpawnPoints;
  float _smallScale = 0.75f;
  float _bigScale = 1.3f;
  float _characterExitDelay = 3.0f;
  float _characterExitEndPoint = -8.0f;
  engine::Ref<engine::Transform> _bgSpriteParent, _tableSpriteParent;
  std::vector<engine::Prefab> _characters;
  std::vector<SizeSorting::Food> _foodItems;
  engine::Event<> OnFoodItemSpawned, OnCharacterEnter, OnCharacterExit;

  // Starts a round; each finished round calls it again.
  void InitializeGame();

  // For the hand and tests.
  SizeSortingCharacter* LeftCharacter() const { return _leftCharacter.get(); }
  SizeSortingCharacter* RightCharacter() const { return _rightCharacter.get(); }
  int PrevRandomValue() const { return _prevRandomValue; }
  int FoodEaten() const { return _foodEaten; }
  int Rounds() const { return _spawnedFoodCount; }
  // The round's portions (null before the first round).
  engine::GameObject* BigFood() const { return _bigFood.get(); }
  engine::GameObject* SmallFood() const { return _smallFood.get(); }
  // Which character pool entries play now, left and right.
  int LeftIndex() const { return _leftIndex; }
  int RightIndex() const { return _rightIndex; }
  int FoodIndex() const { return _foodIndex; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  struct PooledFood {
    engine::Ref<engine::GameObject> small, big;
    engine::Color min, max;
    SizeSorting::FoodType type = SizeSorting::FoodType::None;
  };
  struct PooledCharacter {
    engine::Ref<SizeSortingCharacter> left, right;
  };

  void InitializeFoodPool();
  void InitializeCharacterPool();
  SizeSorting::FoodType GetFoodItemFromPool(engine::Color& minColor, engine::Color& maxColor);
  void SetupFoodItem(engine::GameObject* foodItem, SizeSorting::Size objSize, engine::Transform* parent);
  void GetCharacterFromPool(engine::Color minColor, engine::Color maxColor, SizeSorting::FoodType foodType);
  void SetupCharacter(SizeSortingCharacter* character, SizeSorting::Size objSize, SizeSorting::FoodType foodType);
  void OnFed(SizeSortingCharacter* character, SizeSorting::FoodType foodType);
  void CheckCountForFoodEaten();
  void PlayEatingSound(SizeSorting::FoodType foodType);
  int GetNonRepeatingRandomInt(int min, int max) const;

  int _counterFood = 0;
  int _foodEaten = 0;
  int _spawnedFoodCount = 0;
  int _prevRandomValue = 0;
  int _leftIndex = -1, _rightIndex = -1, _foodIndex = -1;
  engine::Ref<SizeSortingCharacter> _leftCharacter, _rightCharacter;
  engine::Ref<engine::GameObject> _bigFood, _smallFood;
  engine::Ref<CookingSoundsHandler> _cookingSoundsHandler;
  std::vector<PooledFood> _foodPool;
  std::vector<PooledCharacter> _characterPool;
  engine::ListenerToken _leftToken, _rightToken;
};

}  // namespace game::DarazerIzod::EndlessMiniGames::SizeSorting::Scripts
