/*
 * Runs a feeding game in which dishes ride a conveyor belt past customers on a left and a right
 * side, each wishing for one dish. FoodGameManager owns a fixed pool of dishes, picks the wishes
 * and sends idle dishes out; FoodGameItem moves a dish, reacts to dragging and reports its fate;
 * FoodGameCharacter shows the wish, plays the meal and then makes room for the next customer. They
 * talk mainly through static events, so each side must subscribe before the other invokes. A dish
 * leaves the pool when spawned and returns through OnDisableObject once it has been out of view
 * long enough.
 */
#include "games/open_ended/FoodGame.h"

#include <algorithm>

#include "common/extensions/CollectionsExtension.h"
#include "common/CustomExtensions.h"
#include "services/core/Log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"

namespace game::DarazerIzod::OpenEndedGames::FoodGame::Scripts {

using namespace engine;
using MavoBase::GameUtils::Scripts::Draggable;

namespace {
// An eaten dish is parked at this local offset from the mouth instead of being switched off at
// once. FoodGameItem::Update then finds it out of view and sends it back to the pool through the
// usual timer.
constexpr Vector3 kOutOfView{100, 100, 100};
}

// --- manager -----------------------------------------------------------------------------------

std::string FoodGameManager::Name(FoodType type) {
  // The order must follow the FoodType values, since the value is the index: 2 gives "Sushi". A
  // value outside the table yields an empty string rather than reading past the end. The result
  // becomes the customer's container tag, so changing a spelling here changes what dishes are
  // matched against.
  static const char* const names[] = {"Sandwich", "VegRoll", "Sushi",   "Foodart",  "TomatoSoup",
                                      "Rice",     "BobaTea", "Ramen",   "Juice",    "Hotdog",
                                      "Cupcake",  "Cupcake2", "Burger", "Fries",    "FruitSalad"};
  int i = static_cast<int>(type);
  return i >= 0 && i < static_cast<int>(std::size(names)) ? names[i] : "";
}

std::shared_ptr<engine::Sprite> FoodGameManager::Food::Sprite() const { return _sprite; }

void FoodGameManager::OnEnable() {
  CharacterShowSound = "Pannel Appear 1";
  CharacterHideSound = "Woosh Effect";
  BurpSound = "Burp2";
  SlurpSound = "Slurp";
  EatingSound = "EatingYum";
  DrinkingSound = "Sip Drink 1";
  SadSound = "Cartoon Expression - Disappointed Sigh";
  FunnySound = "Minion Saying Wee";
  ObjectTouchSound = "Object Touch";
  CorrectSound = "Small Win";
  // OnDisable removes these subscriptions by position, so the order of the three pushes must match
  // the indexes used there.
  _tokens.push_back(FoodGameItem::OnDisableObject.Add(this, [this](GameObject* dish) { DespawnObject(dish); }));
  _tokens.push_back(FoodGameCharacter::OnCharacterSwapped.Add(this, [this](bool left) { ChangeRequiredFood(left); }));
  // This event returns a value: the customer asks for its wish and gets the Food stored for its
  // side.
  _tokens.push_back(FoodGameCharacter::OnCharacterSetup.Add(this, [this](bool left) { return GetRequiredFood(left); }));
}

void FoodGameManager::OnDisable() {
  FoodGameItem::OnDisableObject.Remove(_tokens[0]);
  FoodGameCharacter::OnCharacterSwapped.Remove(_tokens[1]);
  FoodGameCharacter::OnCharacterSetup.Remove(_tokens[2]);
  _tokens.clear();
  _allFoods.clear();
  // The belt tween loops without end, so it has to be killed before the belt is put back at its
  // start.
  if (Transform* belt = _conveyorBelt.get()) {
    tween::Kill(belt);
    belt->set_localPosition({CONVEYOR_BELT_END_VALUE, -4.5f, 0});
  }
  for (auto& dish : _allFoodsList)
    if (dish) dish->SetActive(false);
  _foodsInUse.clear();
  // The idle set is rebuilt from the full list, so dishes that were out on the belt count as idle
  // again when the manager is next enabled.
  for (auto& dish : _allFoodsList)
    if (dish) _allFoods.insert(dish.get());
}

void FoodGameManager::Start() { InstantiateFoods(); }

// Dishes and customers call this without a manager instance, so it relies on the shared handler
// that InstantiateFoods looks up. With no handler, or a disabled one, the sound is dropped with a
// log line and play goes on.
void FoodGameManager::PlaySound(const std::string& name) {
  CookingSoundsHandler* handler = _cookingSoundsHandler.get();
  if (!handler) {
    Log::ToConsole("CookingSoundsHandler Was Null");
    return;
  }
  if (!handler->isActiveAndEnabled()) {
    Log::ToConsole("CookingSoundsHandler Was DISABLED");
    return;
  }
  handler->PlaySound(name);
}

void FoodGameManager::InstantiateFoods() {
  // Both Start and StartTheGame come through here, whichever runs first; the check keeps the
  // second call from building the pool twice.
  if (!_allFoodsList.empty()) return;
  _cookingSoundsHandler = GetComponent<CookingSoundsHandler>();
  for (auto& food : _foods) {
    GameObject* dish = Instantiate(food.Template, transform());
    dish->SetActive(false);
    // A food without its own picture borrows the one on its template's first child. The thought
    // bubble needs it: SetupCharacter treats a wish without a sprite as no wish.
    if (!food._sprite && dish->transform()->childCount() > 0)
      if (auto* r = dish->transform()->GetChild(0)->GetComponent<SpriteRenderer>()) food._sprite = r->sprite();
    _allFoods.insert(dish);
    // One dish is appended per entry of _foods, in the same order, so an index into _foods also
    // finds its dish here. The wish indexes depend on this.
    _allFoodsList.emplace_back(dish);
  }
}

void FoodGameManager::StartTheGame() {
  InstantiateFoods();
  OnGameStart.Invoke();
  _canSpawn = true;
  AnimateBelt();
  // The duration has to be known before the first spawn, because EnableObject reads it when it
  // starts a dish's ride.
  CalculateFoodsTweenDuration();
  StartCoroutine(StartFoodsSpawn());
}

void FoodGameManager::AnimateBelt() {
  Transform* belt = _conveyorBelt.get();
  if (!belt) return;
  tween::Kill(belt);
  Vector3 p = belt->localPosition();
  belt->set_localPosition({CONVEYOR_BELT_END_VALUE, p.y, p.z});
  // The belt slides from +CONVEYOR_BELT_END_VALUE to the negative of it and starts over, at
  // constant speed, so that the loop looks continuous.
  tween::LocalMoveX(belt, -CONVEYOR_BELT_END_VALUE, CONVEYOR_BELT_TWEEN_DURATION).SetEase(Ease::Linear).SetLoops(-1);
}

void FoodGameManager::CalculateFoodsTweenDuration() {
  float x = _foodSpawnPoint ? _foodSpawnPoint->localPosition().x : 0.0f;
  // A dish travels from x to -x, a distance of 2x. With a spawn point at x = 10 and a BeltSpeed of
  // 2, the ride lasts 2 * 10 / 2 = 10 seconds.
  FoodsTweenDuration = 2.0f * x / BeltSpeed;
}

Routine FoodGameManager::StartFoodsSpawn() {
  while (_canSpawn) {
    SpawnFood();
    co_await WaitForSeconds(_spawnInterval);
    _spawnedFood = nullptr;
  }
}

// Idle means the dish is in the pool set and also inactive. An index outside the list, or a dish
// that no longer exists, counts as not idle.
bool FoodGameManager::IsIdle(int index) const {
  if (index < 0 || index >= static_cast<int>(_allFoodsList.size())) return false;
  GameObject* dish = _allFoodsList[static_cast<size_t>(index)].get();
  return dish && _allFoods.count(dish) > 0 && !dish->activeSelf();
}

// Sends one idle dish onto the belt. Random picks are used until too many in a row have missed
// both wishes, then a wished dish is forced. With no idle dish nothing is spawned, though the
// counter has still been updated.
void FoodGameManager::SpawnFood() {
  auto randomIdle = [this]() -> GameObject* {
    if (_allFoods.empty()) return nullptr;
    std::vector<GameObject*> idle(_allFoods.begin(), _allFoods.end());
    return Library::Extensions::CollectionsExtension::GetRandomElement(idle);
  };
  GameObject* dish = nullptr;
  // _spawnCounter counts spawns since a wished dish last came. With a limit of 3, three misses
  // take it from 0 to 3, and the fourth spawn goes to the other branch. A random pick that happens
  // to be wished sets it back to 0.
  if (_spawnCounter < _requiredFoodSpawnCounter) {
    dish = randomIdle();
    bool wished = false;
    for (int index : _requiredFoodsIndex)
      if (dish && index >= 0 && index < static_cast<int>(_allFoodsList.size()) &&
          _allFoodsList[static_cast<size_t>(index)].get() == dish)
        wished = true;
    _spawnCounter = wished ? 0 : _spawnCounter + 1;
  } else {
    // A wished dish is due: either wish, in random order; a wish already on the belt or being
    // eaten lets the other one come, and only with both away does a random dish come.
    std::vector<int> order(_requiredFoodsIndex.begin(), _requiredFoodsIndex.end());
    game::CustomExtensions::Shuffle(order);
    std::copy(order.begin(), order.end(), _requiredFoodsIndex.begin());
    for (auto it = order.rbegin(); it != order.rend() && !dish; ++it)
      if (IsIdle(*it)) dish = _allFoodsList[static_cast<size_t>(*it)].get();
    if (!dish) dish = randomIdle();
    _spawnCounter = 0;
  }
  if (!dish) return;
  _spawnedFood = dish;
  // A dish subscribes to OnObjectSpawned in its OnEnable, so it must be active before the event is
  // invoked or it would never hear about its own spawn.
  dish->SetActive(true);
  Vector3 at = _foodSpawnPoint ? _foodSpawnPoint->localPosition() : Vector3(0.0f);
  OnObjectSpawned.Invoke(dish, at);
  // Taking the dish out of the idle set keeps it from being picked again until DespawnObject puts
  // it back.
  _allFoods.erase(dish);
  _foodsInUse.insert(dish);
}

// Returns a dish to the pool. Switching it off runs its OnDisable, which resets scale, physics,
// layers and listeners for the next ride.
void FoodGameManager::DespawnObject(GameObject* dish) {
  if (!dish) return;
  _allFoods.insert(dish);
  _foodsInUse.erase(dish);
  dish->SetActive(false);
  // An eaten dish was made a child of a customer's mouth, so it is brought back under the manager;
  // spawn positions are local and would otherwise be measured from the mouth.
  dish->transform()->SetParent(transform(), false);
}

void FoodGameManager::ChangeRequiredFood(bool isOnLeft) {
  if (_foods.empty()) return;
  // Both sides draw independently, so the two customers may wish for the same dish.
  int index = Random::Range(0, static_cast<int>(_foods.size()));
  size_t side = isOnLeft ? 0 : 1;
  // The food feeds the bubble and the container tag, while the index lets SpawnFood recognise the
  // matching dish.
  _requiredFoods[side] = _foods[static_cast<size_t>(index)];
  _requiredFoodsIndex[side] = index;
}

FoodGameManager::Food FoodGameManager::GetRequiredFood(bool isOnLeft) const { return _requiredFoods[isOnLeft ? 0 : 1]; }

// --- a customer --------------------------------------------------------------------------------

int FoodGameCharacter::Burp() {
  // The hash is computed on the first call and kept, as in the getters below, because the state
  // checks run repeatedly inside the coroutine waits.
  static const int id = Animator::StringToHash(BURP_PARAM_KEY);
  return id;
}
int FoodGameCharacter::Eating() {
  static const int id = Animator::StringToHash(EATING_STATE_NAME_KEY);
  return id;
}
int FoodGameCharacter::Drinking() {
  static const int id = Animator::StringToHash(DRINKING_STATE_NAME_KEY);
  return id;
}
int FoodGameCharacter::Sad() {
  static const int id = Animator::StringToHash(SAD_STATE_NAME_KEY);
  return id;
}
int FoodGameCharacter::Initial() {
  static const int id = Animator::StringToHash(INITIAL_STATE_NAME_KEY);
  return id;
}
int FoodGameCharacter::Funny() {
  static const int id = Animator::StringToHash(FUNNY_STATE_NAME_KEY);
  return id;
}

// Returns null when no character has been chosen or its animator is gone; callers treat that as a
// reason to skip the animation, and the waits as a reason not to hang.
Animator* FoodGameCharacter::CurrentAnimator() const {
  if (_activeCharacter < 0 || _activeCharacter >= static_cast<int>(_characters.size())) return nullptr;
  return _characters[static_cast<size_t>(_activeCharacter)].Animator.get();
}

bool FoodGameCharacter::InState(int state) const {
  Animator* a = CurrentAnimator();
  return a && a->GetCurrentAnimatorStateInfo(0).shortNameHash == state;
}

void FoodGameCharacter::OnEnable() {
  // This only picks an index and shows nothing. SwapActiveCharacter then moves away from it, so
  // with several characters the first one shown differs from this pick.
  if (!_characters.empty() && _activeCharacter < 0)
    _activeCharacter = Random::Range(0, static_cast<int>(_characters.size()));
  _tokens.push_back(FoodGameItem::OnCorrect.Add(
      this, [this](Transform* t, int kind, int plate) { SetFeedingAnimation(t, kind, plate); }));
  _tokens.push_back(FoodGameItem::OnIncorrect.Add(this, [this](const std::string& tag) { PlaySadAnimation(tag); }));
  if (_container) _containerToken = _container->onHandleInteraction.AddListener(this, [this](Transform* t) { OnFoodTaken(t); });
}

void FoodGameCharacter::OnDisable() {
  FoodGameItem::OnCorrect.Remove(_tokens[0]);
  FoodGameItem::OnIncorrect.Remove(_tokens[1]);
  _tokens.clear();
  if (_container) _container->onHandleInteraction.RemoveListener(_containerToken);
  for (auto& c : _characters)
    if (c.Animator) c.Animator->gameObject()->SetActive(false);
  Vector3 p = transform()->localPosition();
  tween::Kill(transform());
  // The customer is left below the scene at y = -5, the height HideCharacter also sinks to, so the
  // next ShowCharacter can raise it to 0.
  transform()->set_localPosition({p.x, -5.0f, 0});
}

void FoodGameCharacter::SwapActiveCharacter() {
  if (_characters.empty()) return;
  int next = _activeCharacter;
  // Redraws until the pick differs from the current character, so the same one does not come twice
  // running. The size check matters: with a single entry this loop would never end.
  if (_characters.size() > 1)
    while (next == _activeCharacter) next = Random::Range(0, static_cast<int>(_characters.size()));
  else
    next = 0;
  for (size_t i = 0; i < _characters.size(); ++i)
    if (_characters[i].Animator) _characters[i].Animator->gameObject()->SetActive(static_cast<int>(i) == next);
  _activeCharacter = next;
}

// Brings in the next customer. The swap event makes the manager choose a new wish, so it must come
// before SetupCharacter, which reads that wish. Dishes are accepted only after the rise and the
// bubble have both finished.
void FoodGameCharacter::ShowCharacter() {
  SwapActiveCharacter();
  OnCharacterSwapped.Invoke(_isOnLeft);
  Ref<FoodGameCharacter> self = this;
  tween::Kill(transform());
  tween::LocalMoveY(transform(), 0.0f, 0.5f).OnComplete([self] {
    if (!self) return;
    self->ShowThoughtBubble(true, [self] {
      if (self && self->_container) self->_container->SetAcceptObjects(true);
    });
  });
  FoodGameManager::PlaySound(FoodGameManager::CharacterShowSound);
  SetupCharacter();
}

void FoodGameCharacter::SetupCharacter() {
  FoodGameManager::Food wish;
  bool have = false;
  if (OnCharacterSetup) {
    if (auto answer = OnCharacterSetup.Invoke(_isOnLeft)) wish = *answer;
    // Having a wish is judged by its sprite, so the tag and the picture are set or cleared
    // together and the bubble matches what the container checks.
    have = static_cast<bool>(wish.Sprite());
  }
  if (_container) _container->tagToCompare = have ? FoodGameManager::Name(wish.foodType) : std::string();
  if (_thoughtFood) _thoughtFood->set_sprite(have ? wish.Sprite() : nullptr);
}

void FoodGameCharacter::ShowThoughtBubble(bool show, std::function<void()> onComplete) {
  Transform* bubble = _thoughtBubble.get();
  // Without a bubble the callback still runs, at once; otherwise the container would never be
  // opened for such a customer.
  if (!bubble) {
    if (onComplete) onComplete();
    return;
  }
  tween::Kill(bubble);
  auto t = tween::Scale(bubble, show ? 1.0f : 0.0f, 0.2f).SetEase(show ? Ease::OutBack : Ease::InBack);
  if (onComplete) t.OnComplete(std::move(onComplete));
}

// Starts the meal. Remembering the dish comes first because SetFeedingAnimation compares against
// it. From here a delayed move to the mouth and two coroutines run side by side, one starting the
// animation and one waiting for its end.
void FoodGameCharacter::OnFoodTaken(Transform* food) {
  _interactedFood = food;
  // Nothing more is taken from the moment one dish is: the bubble's closing is only its look.
  if (_container) _container->SetAcceptObjects(false);
  ShowThoughtBubble(false, nullptr);
  // With an animDuration of 0.3 the dish starts for the mouth after 0.8 seconds, once the
  // container's own animation has had its time.
  float delay = (_container ? _container->animDuration : 0.0f) + 0.5f;
  Ref<FoodGameCharacter> self = this;
  tween::DelayedCall(delay, [self] {
    if (self) self->HandleInteractedFood();
  });
  StartCoroutine(PlayFeedingAnimation());
  StartCoroutine(CheckIfFeedingAnimationIsComplete());
}

void FoodGameCharacter::SetFeedingAnimation(Transform* interactedFood, int foodTypeValue, int plateType) {
  // OnCorrect reaches both customers, so only the one holding this very dish reacts. OnFoodTaken
  // must have run before, or the call is ignored and _setupDone stays false. The -1 check lets
  // only the first report count until ResetCharacter.
  if (!interactedFood || interactedFood != _interactedFood.get() || _foodTypeValue != -1) return;
  _foodTypeValue = foodTypeValue;
  _plateTypeValue = plateType;
  // Kind 0 is eaten and other kinds are drunk; kinds 1 and 2 also choose which cup
  // EnableJuiceOrBobaTea shows.
  _willEat = foodTypeValue == 0;
  _feedingAnimation = _willEat ? Eating() : Drinking();
  _setupDone = true;
}

void FoodGameCharacter::HandleInteractedFood() {
  Transform* food = _interactedFood.get();
  if (!food) return;
  Transform* mouth = _defaultMouth.get();
  // Drinks go to the active character's own mouth point when it has one; eaten dishes go to the
  // shared default mouth.
  if (!_willEat && _activeCharacter >= 0 && _activeCharacter < static_cast<int>(_characters.size()))
    if (Transform* m = _characters[static_cast<size_t>(_activeCharacter)].MouthTransform.get()) mouth = m;
  // The world position is kept while the parent changes, so the dish glides from where it is;
  // local zero is then the mouth itself.
  if (mouth) food->SetParent(mouth, true);
  Ref<Transform> dish = food;
  Ref<FoodGameCharacter> self = this;
  // The kind is copied because ResetCharacter may set _foodTypeValue back to -1 while the
  // half-second move is still running.
  int kind = _foodTypeValue;
  tween::Kill(food);
  tween::LocalMove(food, Vector3(0.0f), 0.5f).OnComplete([dish, self, kind] {
    if (dish) dish->set_localPosition(kOutOfView);
    if (!self) return;
    if (kind == 1 || kind == 2)
      self->EnableJuiceOrBobaTea(kind);
    else if (self->_plateTypeValue >= 0)
      self->SetupPlates();
  });
}

void FoodGameCharacter::SetupPlates() {
  if (_plateObjects.empty() || !_plateObjects[0]) return;
  // The plates' common parent is found through the first plate, so without that one no plate is
  // shown.
  Transform* group = _plateObjects[0]->transform()->parent();
  if (group) {
    group->gameObject()->SetActive(true);
    if (_defaultMouth) group->set_position(_defaultMouth->position());
    group->set_localEulerAngles({0, 0, static_cast<float>(Random::Range(-10, 10))});
  }
  // _plateTypeValue is an index into this list: a value of 1 shows the second plate and hides the
  // others.
  for (size_t i = 0; i < _plateObjects.size(); ++i)
    if (_plateObjects[i]) _plateObjects[i]->SetActive(static_cast<int>(i) == _plateTypeValue);
}

void FoodGameCharacter::EnableJuiceOrBobaTea(int foodValueType) {
  if (_activeCharacter < 0 || _activeCharacter >= static_cast<int>(_characters.size())) return;
  Transform* cups = _characters[static_cast<size_t>(_activeCharacter)].DrinkingObjectsParent.get();
  if (!cups || cups->childCount() < 2) return;
  cups->GetChild(0)->gameObject()->SetActive(foodValueType == 1);
  cups->GetChild(1)->gameObject()->SetActive(foodValueType == 2);
}

Routine FoodGameCharacter::PlayFeedingAnimation() {
  co_await WaitForSeconds(0.175f);
  // The kind of meal arrives through OnCorrect, separately from the container's event, so the
  // animation waits until SetFeedingAnimation has chosen it.
  co_await WaitUntil([this] { return _setupDone; });
  Animator* a = CurrentAnimator();
  _willBurp = Random::Range(0, 2) == 1;
  if (a) {
    // The burp flag is set before the state is played so that the animator has it when the meal
    // ends; the closing sound uses the same flag.
    a->SetBool(Burp(), _willBurp);
    a->Play(_feedingAnimation, 0, 0.0f);
  }
  FoodGameManager::PlaySound(_foodTypeValue == 0 ? FoodGameManager::EatingSound : FoodGameManager::DrinkingSound);
}

Routine FoodGameCharacter::CheckIfFeedingAnimationIsComplete() {
  // Two waits are needed: the animation starts later than this coroutine, so testing only for its
  // absence would succeed at once and end the meal before it began. A missing animator passes
  // both.
  co_await WaitUntil([this] { return InState(Eating()) || InState(Drinking()) || !CurrentAnimator(); });
  co_await WaitUntil([this] { return !InState(Eating()) && !InState(Drinking()); });
  FoodGameManager::PlaySound(_willBurp ? FoodGameManager::BurpSound : FoodGameManager::SlurpSound);
  StartCoroutine(HideCharacter());
}

// Clears what one meal left behind. The -1 and the false flag are what allow SetFeedingAnimation
// to accept the next dish, and the cups are hidden while _activeCharacter still names the one who
// drank.
void FoodGameCharacter::ResetCharacter() {
  _foodTypeValue = -1;
  _plateTypeValue = -1;
  if (_activeCharacter >= 0 && _activeCharacter < static_cast<int>(_characters.size()))
    if (Transform* cups = _characters[static_cast<size_t>(_activeCharacter)].DrinkingObjectsParent.get())
      for (int i = 0; i < cups->childCount(); ++i) cups->GetChild(i)->gameObject()->SetActive(false);
  _interactedFood = nullptr;
  _setupDone = false;
}

Routine FoodGameCharacter::HideCharacter() {
  ResetCharacter();
  co_await WaitForSeconds(1.0f);
  if (!_plateObjects.empty() && _plateObjects[0])
    if (Transform* group = _plateObjects[0]->transform()->parent()) group->gameObject()->SetActive(false);
  FoodGameManager::PlaySound(FoodGameManager::CharacterHideSound);
  bool arrived = false;
  tween::Kill(transform());
  tween::LocalMoveY(transform(), -5.0f, 0.5f).OnComplete([&arrived] { arrived = true; });
  co_await WaitUntil([&arrived] { return arrived; });
  // The return to the initial state must finish before ShowCharacter, which switches this
  // character's object off and makes CurrentAnimator point to another one.
  if (Animator* a = CurrentAnimator()) a->Play(Initial(), 0, 0.0f);
  co_await WaitUntil([this] { return InState(Initial()) || !CurrentAnimator(); });
  ShowCharacter();
}

void FoodGameCharacter::PlaySadAnimation(const std::string& foodTag) {
  // A refusal is broadcast to both customers; the tag comparison picks out who reacts, and one not
  // accepting dishes stays as it is.
  if (!Accepting() || foodTag != (_container ? _container->tagToCompare : std::string())) return;
  if (Animator* a = CurrentAnimator()) a->Play(Sad(), 0, 0.0f);
  FoodGameManager::PlaySound(FoodGameManager::SadSound);
}

void FoodGameCharacter::OnPointerDown(PointerEventData& e) {
  Animator* a = CurrentAnimator();
  if (!a || !a->isActiveAndEnabled() || !Accepting()) return;
  // A finger on a dish in front of the customer is not a tap on the customer.
  if (GameObject* pressed = e.pointerPressRaycast.gameObject.get())
    if (pressed->GetComponentInParent<FoodGameItem>()) return;
  PlayFunnyAnimation();
}

void FoodGameCharacter::PlayFunnyAnimation() {
  // The container is closed and the bubble hidden for the length of the joke;
  // EnableCharacterWorking undoes both.
  DisableCharacterWorking();
  if (Animator* a = CurrentAnimator()) a->Play(Funny(), 0, 0.0f);
  FoodGameManager::PlaySound(FoodGameManager::FunnySound);
  StartCoroutine(EnableCharacterWorking());
}

void FoodGameCharacter::DisableCharacterWorking() {
  if (_container) _container->SetAcceptObjects(false);
  ShowThoughtBubble(false, nullptr);
}

Routine FoodGameCharacter::EnableCharacterWorking() {
  // The length has to be read once the funny state is current, or it would be that of the state
  // before it.
  co_await WaitUntil([this] { return InState(Funny()) || !CurrentAnimator(); });
  Animator* a = CurrentAnimator();
  float length = a ? a->GetCurrentAnimatorStateInfo(0).length : 0.0f;
  co_await WaitForSeconds(length);
  Ref<FoodGameCharacter> self = this;
  ShowThoughtBubble(true, [self] {
    if (self && self->_container) self->_container->SetAcceptObjects(true);
  });
}

// --- a dish ------------------------------------------------------------------------------------

void FoodGameItem::Awake() {
  if (!_draggable) _draggable = GetComponent<Draggable>();
  if (!_rb2D) _rb2D = GetComponent<Rigidbody2D>();
}

void FoodGameItem::OnEnable() {
  _spawnToken = FoodGameManager::OnObjectSpawned.Add(this, [this](GameObject* obj, Vector3 at) { EnableObject(obj, at); });
  if (Draggable* d = _draggable.get()) {
    // DisableObject removes these four by position, so both lists must keep the same order.
    _dragTokens = {d->onPointerDownEvent.AddListener(this, [this] { OnTouched(); }),
                   d->onPointerUpEvent.AddListener(this, [this] { OnReleased(); }),
                   d->onCorrectHandledEvent.AddListener(this, [this] { OnAccepted(); }),
                   d->onIncorrectHandledEvent.AddListener(this, [this] { OnRefused(); })};
  }
}

void FoodGameItem::OnDisable() { DisableObject(); }

void FoodGameItem::EnableObject(GameObject* obj, Vector3 spawnPosition) {
  // The event goes to each active dish, including those already riding, so a dish must ignore
  // spawns that are not its own.
  if (obj != gameObject()) return;
  Transform* t = transform();
  t->set_localPosition(spawnPosition);
  tween::LocalMoveX(t, -spawnPosition.x, FoodGameManager::FoodsTweenDuration).SetEase(Ease::Linear);
  isInvisible = true;
  // The timer also starts at spawn, so a dish that never comes into view is still returned to the
  // pool.
  _retireAt = Time::time() + RetireDelay;
}

// orthographicSize is half the view's height. With size 5 and aspect 2, a dish counts as seen
// within 10.5 units sideways and 5.5 up or down of the camera; the extra 0.5 allows for its width.
// With no camera it counts as seen, which stops the retire timer.
bool FoodGameItem::InView() const {
  Camera* cam = Camera::main();
  if (!cam) return true;
  Vector3 c = cam->transform()->position();
  Vector3 p = transform()->position();
  float halfH = cam->orthographicSize, halfW = halfH * cam->aspect();
  return std::abs(p.x - c.x) < halfW + 0.5f && std::abs(p.y - c.y) < halfH + 0.5f;
}

// Drives appearing and retiring. The first sight makes the dish pop up from scale 0; being seen
// cancels the timer, and leaving view starts it. A _retireAt of -1 means no timer runs. This one
// path collects missed, dropped and eaten dishes alike.
void FoodGameItem::Update() {
  bool seen = InView();
  if (seen) {
    if (isInvisible) {
      isInvisible = false;
      transform()->set_localScale({0, 0, 1});
      tween::Scale(transform(), 0.9f, 0.3f).SetEase(Ease::OutBack);
    }
    if (!isInvisible) _retireAt = -1.0;
  } else if (!isInvisible && _retireAt < 0) {
    _retireAt = Time::time() + RetireDelay;
  }
  if (_retireAt >= 0 && Time::time() >= _retireAt) {
    _retireAt = -1.0;
    // The manager answers by switching this dish off, which runs DisableObject, so nothing that
    // depends on the dish being active may follow.
    OnDisableObject.Invoke(gameObject());
  }
}

void FoodGameItem::FixedUpdate() {
  Rigidbody2D* body = _rb2D.get();
  // Only a refused dish falls; on the belt or in the hand the body is kinematic and is left alone.
  // The pull is scaled by the fixed step, so it adds ExtraGravity units of speed per second.
  if (!_falling || !body || body->isKinematic()) return;
  Vector2 v = body->velocity();
  v.y -= ExtraGravity * Time::fixedDeltaTime();
  body->set_velocity(v);
}

void FoodGameItem::OnTouched() {
  FoodGameManager::PlaySound(FoodGameManager::ObjectTouchSound);
  // Killing the ride along the belt keeps the tween from pulling the dish against the finger.
  tween::Kill(transform());
  if (Draggable* d = _draggable.get()) d->SetIsDraggable(true);
}

void FoodGameItem::OnReleased() {
  if (Draggable* d = _draggable.get()) d->SetIsDraggable(false);
}

void FoodGameItem::OnAccepted() {
  if (_spriteRenderer) _spriteRenderer->set_sortingLayerName("Midground");
  for (auto* r : GetComponentsInChildren<SpriteRenderer>()) r->set_sortingLayerName("Midground");
  // The transform lets the customer recognise its own dish; -1 stands for a dish without a plate,
  // and then no plate is shown.
  OnCorrect.Invoke(transform(), _foodTypeValue, _hasPlate ? static_cast<int>(_plateType) : -1);
  FoodGameManager::PlaySound(FoodGameManager::CorrectSound);
}

void FoodGameItem::OnRefused() {
  Draggable* d = _draggable.get();
  if (d) {
    // With its collider off and dragging disabled, the falling dish cannot be caught again;
    // DisableObject restores both.
    d->SetColliderActive(false);
    d->SetIsDraggable(false);
  }
  tween::Kill(transform());
  if (Rigidbody2D* body = _rb2D.get()) {
    // The body must stop being kinematic before the pushes, since forces do not move a kinematic
    // body. The dish hops up and tumbles, then falls out of view and is retired by Update.
    body->set_isKinematic(false);
    body->AddForce({0, 5}, ForceMode2D::Impulse);
    body->AddTorque(Random::Range(-0.5f, 0.5f), ForceMode2D::Impulse);
  }
  _falling = true;
  OnIncorrect.Invoke(d ? d->tagToCompare : std::string());
}

// Brings the dish back to its resting state for the next spawn, undoing what the ride, an accepted
// drop or a refusal changed. Scale 0 is what the pop-up in Update grows from.
void FoodGameItem::DisableObject() {
  tween::Kill(transform());
  transform()->set_localScale({0, 0, 1});
  transform()->set_localRotation(Quat::identity());
  // Inactive children are included so that none keeps the layer OnAccepted gave it.
  for (auto* r : GetComponentsInChildren<SpriteRenderer>(true)) r->set_sortingLayerName("Background");
  if (Draggable* d = _draggable.get()) {
    // Only this dish's own listeners go: the draggable keeps its reset and its sounds.
    if (_dragTokens.size() == 4) {
      d->onPointerDownEvent.RemoveListener(_dragTokens[0]);
      d->onPointerUpEvent.RemoveListener(_dragTokens[1]);
      d->onCorrectHandledEvent.RemoveListener(_dragTokens[2]);
      d->onIncorrectHandledEvent.RemoveListener(_dragTokens[3]);
    }
    _dragTokens.clear();
    d->SetIsDraggable(true);
    d->SetColliderActive(true);
  }
  FoodGameManager::OnObjectSpawned.Remove(_spawnToken);
  if (Rigidbody2D* body = _rb2D.get()) {
    body->set_velocity({0, 0});
    body->set_angularVelocity(0);
    body->set_isKinematic(true);
  }
  _falling = false;
  _retireAt = -1.0;
  isInvisible = true;
}

}  // namespace game::DarazerIzod::OpenEndedGames::FoodGame::Scripts
