#pragma once
// The cream dispenser of the recipe scenes: a cream bottle that follows the finger tilted while
// the screen is pressed, the container area that makes one cream blob when the bottle first
// reaches it, and a trigger area that plays a sound for whatever enters it (the wrong place).
#include "engine/audio/audio_clip.h"
#include "engine/core/core.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"

namespace game {

class CreamDraggable : public engine::Behaviour {
 public:
  engine::Ref<engine::Camera> mainCamera;
  bool isDragging = false;
  engine::Quaternion originalRotation = engine::Quat::identity();
  engine::Quaternion targetRotation = engine::Quat::identity();
  // Interpolation per frame is rotationSpeed x 0.1, at most the whole way.
  float rotationSpeed = 100;
  float maxRotationAngle = 70;
  engine::Ref<engine::GameObject> HandTutorial;

  // Puts the bottle under the pointer (z 0).
  void DragObject();

 protected:
  void Start() override;
  void Update() override;
};

class CreamContainerController : public engine::Behaviour {
 public:
  engine::Prefab template_;
  engine::Ref<engine::Transform> parentTransform;
  bool hasObject = false;
  engine::Event<> onDraggableEnter;

  // A blob one unit below the container, under parentTransform when there is one.
  void InstantiateTemplate();

 protected:
  void OnTriggerEnter2D(engine::Collider2D* other) override;
};

class PLayWrongSFX : public engine::Behaviour {
 public:
  engine::Ref<engine::AudioClip> audioClip;

 protected:
  void OnTriggerEnter2D(engine::Collider2D* other) override;
};

}  // namespace game
