#pragma once
// The ice-cream kitchen's parts: taps that toggle doors, one-shot triggers for dropped
// ingredients, and the mixture's colour as water, milk and juice go in.
#include <vector>

#include "engine/core/core.h"
#include "engine/input/event_system.h"
#include "engine/tween/ease.h"
#include "minigame/helpers3d/Scene3DController.h"

namespace engine {
class Collider;
class MeshRenderer;
class ParticleSystem;
class Renderer;
}  // namespace engine

namespace game::IceCreamGame {

namespace InteractableObjects {

// A tap: a press released soon, without the finger wandering.
class Interactable : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  static constexpr float MOVE_THRESHOLD = 10;
  float _clickTime = 0.1f;

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  virtual void OnInteract() = 0;

 private:
  engine::Vector2 _pointerPosition{0.0f};
  float _startTime = 0;
};

class Door : public Interactable {
 public:
  static constexpr float SwingSeconds = 0.5f;
  engine::Vector3 _doorCloseAngles{0.0f}, _doorOpenAngles{0, 90, 0};
  engine::Ease _openEase = engine::Ease::OutBack, _closeEase = engine::Ease::OutQuad;
  engine::Event<> OnDoorOpen, OnDoorClose;

  bool IsDoorDisabled() const { return _isDoorDisabled; }
  void set_IsDoorDisabled(bool v) { _isDoorDisabled = v; }
  bool isDoorOpen() const { return _isDoorOpen; }

  void OnInteract() override;
  void OpenDoor();
  void CloseDoor();

 private:
  bool _isDoorDisabled = false;
  bool _isDoorOpen = false;
};

// Waits for one collider to enter it, once.
class Trigger : public engine::Behaviour {
 public:
  engine::Ref<engine::Collider> _collider;
  engine::Event<> _onTriggerEnter, _onDragStarted, _onDragEnd;

  bool isComplete() const { return _isComplete; }
  void OnTriggerEnter(engine::Collider* other) override;
  void DragStarted() { _onDragStarted.Invoke(); }
  // Sends an ingredient back only while it has not gone in.
  void DragEnd();

 private:
  bool _isComplete = false;
};

}  // namespace InteractableObjects

// The scene's frame; back sends "back_button" before "time_spent", and GoBack completes it.
class IceCreamGameManager : public MavoCore3d::Scene3DController {
 public:
  IceCreamGameManager() : Scene3DController(false) {}
  engine::Ref<engine::GameObject> _frameRateTmp;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  bool _multiTouchWas = true;
};

// The mixture's colours: the bowl's particles and meshes follow what was added.
class MixtureColours : public engine::Behaviour {
 public:
  engine::Color _waterColor{0.7f, 0.85f, 1, 1}, _milkColor{1, 1, 0.96f, 1}, _juiceColor{1, 0.55f, 0.2f, 1};
  engine::Color _milkAndJuiceColor{1, 0.7f, 0.45f, 1};
  std::vector<engine::Ref<engine::ParticleSystem>> _colorChangeParticles;
  engine::Ref<engine::ParticleSystem> _bowlPouringEffect;
  std::vector<engine::Ref<engine::Renderer>> _colorChangeMeshRenderers;
  engine::Ref<engine::Renderer> _juiceMesh;
  bool _waterAdded = false, _milkAdded = false, _juiceAdded = false;

  void SetAllColorToWater();
  void SetAllColorToMilk();
  void SetAllColorToJuice();
  void ChangeParticleColor(engine::Color c);
  void ChangeMeshColor();
  // The juice's colour from its mesh, and the mix of milk and juice from it.
  void SetJuiceColor();
  // Start colour and fading gradient of the bowl's pour in the milk-and-juice colour.
  void ColourPouringEffect();

  // The colour the mixture is heading to, alpha included.
  engine::Color MixtureColor() const;
  static engine::Color MilkAndJuiceFrom(engine::Color juice);

 protected:
  void Start() override { ColourPouringEffect(); }
};

}  // namespace game::IceCreamGame
