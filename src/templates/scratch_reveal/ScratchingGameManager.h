#pragma once
// Scratch to reveal: foods hide under a scratch layer that the finger rubs away (the painting
// kit erases it with the brush the layer's BrushSetter applies) while a particle trail follows
// the finger. A batch places one food at each point of a spawn-point set; each food is revealed
// when the finger has passed its checkpoints and is then tapped to collect it. The two counters
// on this object count the revealed and the tapped foods; their target events (scene data)
// start the next batch or end the mini-game.
#include <memory>
#include <vector>

#include "drawing/coloring/BrushSetter.h"
#include "minigame/hand_tutorial/HandTutorialHandler.h"
#include "minigame/touch/Counter.h"
#include "minigame/touch/SpriteRendererGroup.h"
#include "templates/scratch_reveal/ScratchGameItem.h"
#include "engine/core/core.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/kits/paint/paint_manager.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"

namespace game::Scripts::MiniGames::ScratchGameManager {

struct TrailEffect {
  // The share of the way to the finger the trail covers each frame (held to 0..1).
  float _trailSpeed = 0.5f;
  std::vector<engine::Ref<engine::ParticleSystem>> ParticleSystems;
};

class ScratchingGameManager : public engine::Behaviour, public engine::IPointerDownHandler {
 public:
  static constexpr float FadeSeconds = 0.5f;

  // The scratch layer; its object also carries the front overlay group, the brush setter and the
  // collider that keeps the foods from taps until the first press.
  engine::Ref<engine::paint::PaintManager> _bgPaintManager;
  TrailEffect _trailEffect;
  float _handRevealTimer = 3;
  // The rub hint shown at start.
  engine::Ref<engine::GameObject> _handRevealAnimation;
  // The tap hint shown on the last food revealed in the first batch.
  engine::Ref<MavoBase::Core::Hand_Tutorial::Scripts::HandTutorialHandler> _handTapPointer;
  engine::Ref<engine::SpriteRenderer> _currentBGSprite, _currentFGSprite;
  engine::Ref<engine::SpriteRenderer> _adOverlaySprite;
  // Foods, used in turn.
  std::vector<engine::Prefab> _scratchGameItemList;
  // Spawn-point sets, used in turn; each child of a set is one food's place.
  std::vector<engine::Ref<engine::Transform>> _spawnPoints;
  std::vector<std::shared_ptr<engine::Sprite>> _bgSprites, _fgSprites;
  std::vector<engine::Color> _adOverlayColors;
  // Every frame a finger is down (while the trail is on).
  engine::Event<engine::Touch> OnTouch;

  engine::Ref<MavoBase::GameUtils::Scripts::SpriteRendererGroup> _scratchingFrontOverlay;
  std::vector<engine::Ref<ScratchGameItem>> _activeInstances;
  engine::Ref<MavoBase::GameUtils::Scripts::Counter> _foodRevealedCounter, _foodTappedCounter;
  bool _isHandTapTutorialRequired = true;
  int _scratchingGameItemCounter = 0, _spawnPtCounter = 0, _adOverlayColorCounter = 0, _fgCounter = 0, _bgCounter = 0;
  engine::Ref<MavoBase::GameTemplates::Coloring::BrushSetter> _brushSetter;
  engine::Ref<engine::Camera> camera;
  float _timer = 0;

  int FoodRevealedCount() const { return _foodRevealedCounter ? _foodRevealedCounter->currValue : 0; }
  int TotalFoodCount() const { return _foodRevealedCounter ? _foodRevealedCounter->targetValue : 0; }
  bool IsHandTutorialRequired() const { return _isHandTapTutorialRequired; }
  bool IsTouchTrailOn() const { return _touchTrail; }
  // Off stops the trail's particles.
  void set_IsTouchTrailOn(bool on);

  void Start() override;
  void Update() override;
  void OnPointerDown(engine::PointerEventData& e) override;

  // Places the next batch: a copy of the next food at each point of the next set.
  void LoadFruitsScratchingTemplate();
  // A new scratch layer over the next batch.
  void ReinitializeEnviroment();
  void ChangeBG();
  void IncrementOnReveal();
  void IncrementOnTap();
  void RemoveFromList(ScratchGameItem* item);
  // Shows the tap hint at `position`; returns it (null when there is none).
  MavoBase::Core::Hand_Tutorial::Scripts::HandTutorialHandler* AddHandTutorial(engine::Vector3 position);
  void TrailFollowInputTouch(const engine::Touch& touch);

 private:
  void FetchCounters();
  void ResetPainterTools();
  void ChangeAdOverlaySpriteColor();
  void HandTutorialTimerHandler();
  void MoveTrail(engine::Vector3 to);
  bool _touchTrail = true;
};

}  // namespace game::Scripts::MiniGames::ScratchGameManager
