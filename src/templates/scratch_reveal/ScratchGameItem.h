#pragma once
// A food under the scratch layer: it counts as revealed once the finger has passed over every one
// of its hidden checkpoints (small colliders on the children of `_colliderParent`), not by how
// much of the layer is gone. Then a tap collects it.
#include "minigame/hand_tutorial/HandTutorialHandler.h"
#include "templates/scratch_card/ColliderChecklist.h"
#include "engine/core/core.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"

namespace game::Scripts::MiniGames::ScratchGameManager {

class ScratchingGameManager;

class ScratchGameItem : public engine::Behaviour, public engine::IPointerClickHandler {
 public:
  static constexpr float ShrinkSeconds = 0.5f;
  static constexpr float DestroyDelay = 0.6f;

  engine::Ref<engine::Transform> _colliderParent;
  // Raised once, when the last checkpoint goes.
  engine::Event<> OnGameComplete;
  MavoBase::GameTemplates::ScratchCard::Scripts::ColliderChecklist _colliders;
  engine::Ref<engine::Camera> _mainCamera;
  engine::Ref<ScratchingGameManager> _scratchGameManager;
  // The tap hint, while it shows on this food.
  engine::Ref<MavoBase::Core::Hand_Tutorial::Scripts::HandTutorialHandler> _handTutorial;
  // How far around the finger a checkpoint is met (0: under the finger only).
  float checkRadius = 0;

  void Awake() override;
  void Start() override;
  void OnDisable() override;
  // Listens to the manager's touches from now on.
  void SetGameManager(ScratchingGameManager* manager);
  // The checkpoints the finger meets on its way since the last touch leave; the last one reveals.
  void CheckColliders(const engine::Touch& touch);
  void EndGame();
  // A press and release on the food without a drag.
  void OnPointerClick(engine::PointerEventData& e) override;
  void OnObjectTapped();
  bool revealed() const { return _revealed; }
  bool tapped() const { return _tapped; }

 private:
  void StopListening();
  engine::ListenerToken _listening{};
  bool _isListening = false;
  bool _revealed = false;
  bool _tapped = false;
  bool _hasLast = false;
  engine::Vector2 _last{0, 0};
};

}  // namespace game::Scripts::MiniGames::ScratchGameManager
