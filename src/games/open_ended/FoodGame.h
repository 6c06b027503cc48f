/*
 * Declares three behaviours: a manager that holds the dishes, the belt and a wish for each side, a
 * customer seat with its characters, bubble and container, and a dish with its body and drag
 * handling. None of them holds a reference to another. They are joined by static signals, which
 * carry a dish, a side or a tag between them, and by the Food record that the manager hands out
 * for a side. Because those signals belong to the program and not to a scene, the tokens kept in
 * each class are what lets a listener be taken off again.
 */
#pragma once
// The food belt: dishes ride a conveyor belt between two hungry customers who each think of the
// dish they want. A dish dragged to the customer who wants it is eaten or drunk; a customer
// done eating goes and another comes with a new wish. A dish let go anywhere else bounces off and
// falls away. No end and no score.
#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "minigame/cooking/CookingSoundsHandler.h"
#include "minigame/touch/Draggable.h"
#include "minigame/touch/basic/Container.h"
#include "engine/anim/animator.h"
#include "engine/core/core.h"
#include "engine/core/event.h"
#include "engine/input/event_system.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"

namespace game::DarazerIzod::OpenEndedGames::FoodGame::Scripts {

using engine::Ref;

class FoodGameItem;

class FoodGameManager : public engine::Behaviour {
 public:
  // Numbered from 0 in this order, Sandwich 0 up to FruitSalad 14. Dishes and customers hold the
  // type as a plain int, so a value inserted in the middle renumbers all those after it.
  enum class FoodType {
    Sandwich, VegRoll, Sushi, Foodart, TomatoSoup, Rice, BobaTea, Ramen, Juice, Hotdog, Cupcake, Cupcake2,
    Burger, Fries, FruitSalad,
  };
  // The type's name: the tag a dish and the customer who wants it share.
  static std::string Name(FoodType type);

  struct Food {
    engine::Prefab Template;
    FoodType foodType = FoodType::Sandwich;
    // The picture on the template's first child, shown in a thought bubble.
    std::shared_ptr<engine::Sprite> Sprite() const;
    // Sprite() is const and this field is not mutable, so Sprite() cannot fill it. Whoever wants a
    // picture kept here has to store it from outside.
    std::shared_ptr<engine::Sprite> _sprite;
  };

  // With the duration below this gives BeltSpeed: 2 * 27.2421 / 25 is about 2.18 units a second.
  // The factor 2 means the belt covers twice this value in one run. Changing either constant
  // changes the speed of the dishes too.
  static constexpr float CONVEYOR_BELT_END_VALUE = 27.2421f;
  static constexpr float CONVEYOR_BELT_TWEEN_DURATION = 25.0f;
  // Units a second the belt (and a dish on it) moves.
  static constexpr float BeltSpeed = 2 * CONVEYOR_BELT_END_VALUE / CONVEYOR_BELT_TWEEN_DURATION;

  std::vector<Food> _foods;
  Ref<engine::Transform> _conveyorBelt;
  Ref<engine::Transform> _foodSpawnPoint;
  float _spawnInterval = 2.0f;
  int _requiredFoodSpawnCounter = 3;
  int _spawnCounter = 0;
  bool _canSpawn = false;
  Ref<engine::GameObject> _spawnedFood;
  engine::Event<> OnGameStart;
  // Raw pointers used as keys for quick membership tests. Unlike the Ref list below, they cannot
  // tell that an object has been destroyed, so an entry has to go before its object does.
  std::set<engine::GameObject*> _allFoods, _foodsInUse;
  std::vector<Ref<engine::GameObject>> _allFoodsList;
  std::array<Food, 2> _requiredFoods{};
  // Starts at -1, which is no position in _foods, so a side without a wish cannot be confused with
  // one that wants the first food.
  std::array<int, 2> _requiredFoodsIndex{-1, -1};

  static inline Ref<CookingSoundsHandler> _cookingSoundsHandler;
  static inline float FoodsTweenDuration = 0.0f;
  // Static, so one signal serves the whole program and reaches listeners of any scene still alive.
  // A listener has to remove its token when it goes.
  static inline engine::Signal<engine::GameObject*, engine::Vector3> OnObjectSpawned;
  static inline std::string CharacterShowSound, CharacterHideSound, BurpSound, SlurpSound, EatingSound, DrinkingSound,
      SadSound, FunnySound, ObjectTouchSound, CorrectSound;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void StartTheGame();
  static void PlaySound(const std::string& name);
  void InstantiateFoods();
  void AnimateBelt();
  void CalculateFoodsTweenDuration();
  void SpawnFood();
  void DespawnObject(engine::GameObject* dish);
  void ChangeRequiredFood(bool isOnLeft);
  // Returns a copy, so the caller may keep the wish even after ChangeRequiredFood has put another
  // in its place.
  Food GetRequiredFood(bool isOnLeft) const;

 private:
  engine::Routine StartFoodsSpawn();
  bool IsIdle(int index) const;
  std::vector<engine::ListenerToken> _tokens;
};

class FoodGameCharacter : public engine::Behaviour, public engine::IPointerDownHandler {
 public:
  struct Character {
    Ref<engine::Animator> Animator;
    Ref<engine::Transform> MouthTransform;
    Ref<engine::Transform> DrinkingObjectsParent;
  };
  static constexpr const char* EATING_STATE_NAME_KEY = "Eating";
  static constexpr const char* DRINKING_STATE_NAME_KEY = "Drinking";
  static constexpr const char* SAD_STATE_NAME_KEY = "Sad";
  static constexpr const char* FUNNY_STATE_NAME_KEY = "Funny";
  static constexpr const char* INITIAL_STATE_NAME_KEY = "Initial";
  static constexpr const char* BURP_PARAM_KEY = "Burp";
  static int Burp();
  static int Eating();
  static int Drinking();
  static int Sad();
  static int Initial();
  static int Funny();

  std::vector<Character> _characters;
  std::vector<Ref<engine::GameObject>> _plateObjects;
  bool _isOnLeft = true;
  Ref<engine::Transform> _defaultMouth;
  Ref<engine::Transform> _thoughtBubble;
  Ref<engine::SpriteRenderer> _thoughtFood;
  Ref<MavoBase::GameUtils::Scripts::Basic::Container> _container;
  // An index into _characters; -1 until one has been chosen, so it must be checked before it is
  // used.
  int _activeCharacter = -1;
  // The initial value comes from a call, so Eating() runs whenever a seat is constructed and must
  // not depend on anything set up later.
  int _feedingAnimation = Eating();
  // Both enums start at 0, so -1 matches no food and no plate. A dish's own _foodTypeValue starts
  // at 0 instead, which is Sandwich.
  int _foodTypeValue = -1, _plateTypeValue = -1;
  Ref<engine::Transform> _interactedFood;
  bool _willBurp = false, _willEat = false, _setupDone = false;

  static inline engine::Signal<bool> OnCharacterSwapped;
  // Has the same signature as FoodGameManager::GetRequiredFood, so a seat can ask for its wish by
  // side and get it as the return value, without knowing the manager.
  static inline engine::Multicast<FoodGameManager::Food(bool)> OnCharacterSetup;

  void OnEnable() override;
  void OnDisable() override;
  void ShowCharacter();
  void OnPointerDown(engine::PointerEventData& e) override;
  // A seat without a container counts as not accepting, so callers need no null check of their
  // own.
  bool Accepting() const { return _container && _container->acceptObjects; }
  engine::Animator* CurrentAnimator() const;

 private:
  void SwapActiveCharacter();
  void SetupCharacter();
  void ShowThoughtBubble(bool show, std::function<void()> onComplete);
  void SetFeedingAnimation(engine::Transform* interactedFood, int foodTypeValue, int plateType);
  void OnFoodTaken(engine::Transform* food);
  void HandleInteractedFood();
  void SetupPlates();
  void EnableJuiceOrBobaTea(int foodValueType);
  engine::Routine PlayFeedingAnimation();
  engine::Routine CheckIfFeedingAnimationIsComplete();
  engine::Routine HideCharacter();
  void ResetCharacter();
  void PlaySadAnimation(const std::string& foodTag);
  void PlayFunnyAnimation();
  void DisableCharacterWorking();
  engine::Routine EnableCharacterWorking();
  bool InState(int state) const;
  std::vector<engine::ListenerToken> _tokens;
  engine::ListenerToken _containerToken;
};

class FoodGameItem : public engine::Behaviour {
 public:
  // Numbered from 0 to 5 in this order. OnCorrect passes the plate on as an int, so the order
  // matters as it does for FoodType.
  enum class PlateType { GreenPlate, PurplePlate, PurpleBowl, RedBowl, BlueBowl, BluePrintedBowl };
  Ref<engine::SpriteRenderer> _spriteRenderer;
  // _plateType has no value for an absent plate and starts as GreenPlate, so this flag is needed
  // to tell the two cases apart.
  bool _hasPlate = false;
  PlateType _plateType = PlateType::GreenPlate;
  int _foodTypeValue = 0;
  Ref<engine::Rigidbody2D> _rb2D;
  Ref<MavoBase::GameUtils::Scripts::Draggable> _draggable;
  // A dish starts out as not seen, so Seen() stays false until this has been cleared.
  bool isInvisible = true;
  // Downward speed a falling dish gains per second on top of gravity.
  static constexpr float ExtraGravity = 1.2f;
  // Seconds a dish out of view waits before it retires.
  static constexpr float RetireDelay = 2.0f;

  static inline engine::Signal<engine::GameObject*> OnDisableObject;
  static inline engine::Signal<const std::string&> OnIncorrect;
  // The arguments match SetFeedingAnimation: the dish, its food type and its plate type, in that
  // order. The two ints can be swapped without the compiler noticing.
  static inline engine::Signal<engine::Transform*, int, int> OnCorrect;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void FixedUpdate() override;
  // Takes the arguments of OnObjectSpawned. The signal goes to all its listeners, and obj says
  // which dish is meant.
  void EnableObject(engine::GameObject* obj, engine::Vector3 spawnPosition);
  void DisableObject();
  bool Seen() const { return !isInvisible; }

 private:
  bool InView() const;
  void OnTouched();
  void OnReleased();
  void OnAccepted();
  void OnRefused();
  engine::ListenerToken _spawnToken;
  std::vector<engine::ListenerToken> _dragTokens;
  // Starts at -1, a moment that a clock counted from zero cannot show, so it can stand for no
  // retirement being set.
  double _retireAt = -1.0;
  bool _falling = false;
};

}  // namespace game::DarazerIzod::OpenEndedGames::FoodGame::Scripts
