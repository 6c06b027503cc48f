#pragma once
// The juice bar: a customer thinks of a drink (a glass, a juice, a straw), the child makes it
// in the kitchen and carries it to the counter, and the customer drinks it and gives a star for
// each part that is as wished. Round after round, as long as the child likes.
#include <memory>
#include <string>
#include <vector>

#include "minigame/touch/Draggable.h"
#include "minigame/touch/Tappable.h"
#include "minigame/touch/basic/Container.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/core.h"
#include "engine/core/event.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"

namespace game::DarazerIzod::OpenEndedGames::JuiceGame::Scripts {

using engine::Ref;
using engine::Sprite;
using SpritePtr = std::shared_ptr<Sprite>;

struct Order {
  // Three pictures that make one glass; a glass is known by its front.
  struct GlassParts {
    SpritePtr Front, Back, Mask;
  };
  GlassParts Glass;
  engine::Color Juice = engine::Color::white();
  SpritePtr Straw;
};

// Channels closer than this are the same juice (the dispensers and the wishes share colours).
inline constexpr float JuiceChannelTolerance = 1.0f / 255.0f;
bool SameJuice(const engine::Color& a, const engine::Color& b);

class TheOrderStation;
class TheKitchen;

class JuiceGameManager : public engine::Behaviour {
 public:
  std::vector<Order::GlassParts> _glasses;
  std::vector<engine::Color> _juices;
  std::vector<SpritePtr> _straws;
  Ref<TheOrderStation> _theOrderStation;
  Ref<TheKitchen> _theKitchen;
  // 0 the counter, 1 the kitchen.
  std::vector<Ref<engine::GameObject>> _cameras;
  Ref<engine::AudioClip> _towardsKitchenViewSound, _towardsOrderStationViewSound;

  static Order& RequiredOrder();
  static inline engine::Signal<> OnNewOrderGenerated;

  void StartGame();
  void SwitchToKitchenView();
  void SwitchToOrderStationView();
  static void PlaySound(engine::AudioClip* clip);
  void GenerateNewOrder();
  void EnableCamera(int index);
  int Rounds() const { return _rounds; }

 private:
  engine::Routine KitchenView();
  engine::Routine OrderStationView();
  int _rounds = 0;
};

// A picture of the wish: the thought bubble, the order board.
class RequiredOrder : public engine::Behaviour {
 public:
  Ref<engine::SpriteRenderer> _glassFront, _glassBack;
  Ref<engine::SpriteMask> _mask;
  Ref<engine::SpriteRenderer> _juice, _straw;
  Order _order;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Setup();

 private:
  engine::ListenerToken _token;
};

// A picture of the drink being made, judged part by part against the wish.
class PreparedOrder : public engine::Behaviour {
 public:
  Ref<engine::SpriteRenderer> _glassFront, _glassBack;
  Ref<engine::SpriteMask> _mask;
  Ref<engine::SpriteRenderer> _juice, _straw;
  int _correctGlass = 0, _correctJuice = 0, _correctStraw = 0;
  // Where the juice sits when the glass is empty and when it is full (local y).
  float _emptyY = -2.0f, _fullY = 0.0f;
  static inline int StarCount = 0;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void SetupGlass(const Order::GlassParts& glass);
  void SetupJuice(engine::Color color);
  void SetupStraw(const SpritePtr& sprite);
  void CalculateStarCount();
  void ResetOrder();

 private:
  std::vector<engine::ListenerToken> _tokens;
};

class TheKitchen : public engine::Behaviour {
 public:
  struct GlassButton {
    Ref<MavoBase::GameUtils::Scripts::Tappable> Button;
    Ref<engine::SpriteRenderer> Front, Back, Mask;
  };
  struct StrawButton {
    Ref<MavoBase::GameUtils::Scripts::Tappable> Button;
    Ref<engine::SpriteRenderer> Straw;
  };
  Ref<JuiceGameManager> _juiceGameManager;
  Ref<engine::Transform> _orderBoard;
  Ref<engine::SpriteRenderer> _glassesPanel;
  Ref<MavoBase::GameUtils::Scripts::Tappable> _glassesDoneButton;
  std::vector<GlassButton> _glassButtons;
  std::vector<Ref<MavoBase::GameUtils::Scripts::Tappable>> _juiceTappables;
  Ref<MavoBase::GameUtils::Scripts::Tappable> _juicesDoneButton;
  Ref<engine::ParticleSystem> _juiceParticleEffect;
  bool _tappableTapped = false;
  Ref<engine::SpriteRenderer> _strawsPanel;
  Ref<MavoBase::GameUtils::Scripts::Tappable> _strawsDoneButton;
  std::vector<StrawButton> _strawButtons;
  Ref<engine::AudioClip> _glassClickSound, _buttonClickSound, _juicePourSound, _strawClickSound, _panelShowSound,
      _panelHideSound;
  // Local y of a panel in view and put away.
  float _panelShownY = -3.1f, _panelHiddenY = -9.0f;

  static inline engine::Signal<const Order::GlassParts&> OnGlassSelected;
  static inline engine::Signal<engine::Color> OnJuiceSelected;
  static inline engine::Signal<const SpritePtr&> OnStrawSelected;

  void Start() override;
  void ShowOrderBoard();
  void SetupGlassButtons();
  void SetupJuiceTappables();
  void SetupStrawButtons();
  void ShowGlassesPanel();
  void HideGlassesPanel();
  void EnableJuiceTappables();
  void DisableJuiceTappables();
  void ShowStrawsPanel();
  void HideStrawsPanel();
  // What the child has to do now, for the idle hand: the object to tap, or null.
  engine::Transform* Awaited() const;

 private:
  enum class Stage { Waiting, Glasses, Juices, Straws };
  void OnGlassTapped(size_t index);
  void OnJuiceTapped(size_t index);
  void OnStrawTapped(size_t index);
  void OnGlassesDone();
  void OnJuicesDone();
  void OnStrawsDone();
  engine::Routine AnimateJuiceTappables();
  void OpenPanel(engine::SpriteRenderer* panel, float pulseAlpha);
  void ClosePanel(engine::SpriteRenderer* panel, std::function<void()> then);
  std::vector<Order::GlassParts> _glassParts;
  Stage _stage = Stage::Waiting;
  bool _picked = false;
};

class TheOrderStation : public engine::Behaviour {
 public:
  struct Character {
    Ref<engine::GameObject> MainObject;
    Ref<engine::Animator> Animator;
    Ref<engine::Transform> ContainerParent;
  };
  Ref<JuiceGameManager> _juiceGameManager;
  Ref<engine::Transform> _characterParent;
  // Where the drink stands at the counter (and comes back to once drunk).
  Ref<engine::Transform> _counter;
  std::vector<Character> _characters;
  Ref<engine::Transform> _thoughtBubble;
  Ref<MavoBase::GameUtils::Scripts::Draggable> _preparedOrder;
  Ref<engine::Transform> _juiceTransform;
  Ref<MavoBase::GameUtils::Scripts::Basic::Container> _container;
  std::vector<Ref<engine::GameObject>> _stars;
  Ref<engine::ParticleSystem> _particleSystem;
  Ref<engine::AudioClip> _characterShowSound, _characterHideSound, _thoughtBubbleSound, _drinkSound, _starPopSound;
  Ref<engine::Animator> _currentAnimator;
  Ref<engine::Transform> _currentContainerParent;
  float _emptyJuiceY = -2.0f;

  static int Drink();
  static inline engine::Signal<> OnReset;

  void Start() override;
  void ShowCharacter();
  void AnimatePreparedOrder();
  void SwitchCharacter();
  // True while the drink waits at the counter for the child to carry it over.
  bool AwaitsDelivery() const { return _awaitsDelivery; }

 private:
  engine::Routine AnimateThoughtBubble();
  engine::Routine DrinkArrives();
  engine::Routine AnimateStars();
  engine::Routine HideCharacter();
  void OnDelivered();
  void ResetPreparedOrder();
  bool _awaitsDelivery = false;
};

}  // namespace game::DarazerIzod::OpenEndedGames::JuiceGame::Scripts
