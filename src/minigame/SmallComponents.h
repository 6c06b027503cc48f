#pragma once
// Small scene components of the mini-games: the canvas camera binder, the blur setter, the
// aspect-ratio switch and the identity marker.
#include "engine/core/core.h"
#include "engine/render/material.h"
#include "engine/ui/canvas.h"

namespace game::MavoBase::Core::Scripts {

// Binds its canvas to the main camera at start and whenever the active scene changes.
class CanvasCameraSetter : public engine::Behaviour {
 public:
  bool updateCameraOnStart = true;
  engine::Ref<engine::Canvas> _canvas;
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void UpdateCamera();

 private:
  engine::ListenerToken token_;
};

// Sets the blur intensity of a material.
class AIOBlurEffect : public engine::Behaviour {
 public:
  static constexpr const char* BlurIntensity = "_BlurIntensity";
  static void SetBlurValue(engine::Material* material, int value);
};

// Switches its object off on screens no wider than `minScreenRatioToDisable` (tablets).
class DisableByScreenAspectRatio : public engine::Behaviour {
 public:
  float minScreenRatioToDisable = 1.5f;
  void Awake() override;
};

// A marker without behaviour.
class UniqueIDHelper : public engine::Behaviour {};

}  // namespace game::MavoBase::Core::Scripts
