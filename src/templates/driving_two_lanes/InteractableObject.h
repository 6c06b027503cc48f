#pragma once
// A road object: a pickup or an obstacle that reacts once, the first frame its box touches the
// vehicle's contact area. A pickup plays its sound and effect; an obstacle its own and blinks the
// vehicle red. Then its picture goes and the manager hears of it.
#include "engine/audio/audio_clip.h"
#include "engine/core/core.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/particle_system.h"
#include "minigame/touch/SpriteRendererGroup.h"

namespace game::MavoBase::Core::GameTemplates::DrivingTwoLanes {

class DTLManager;

class InteractableObject : public engine::Behaviour {
 public:
  engine::Ref<engine::BoxCollider2D> _selfInteractionCol;
  engine::Ref<engine::GameObject> _graphics;
  engine::Ref<engine::AudioClip> _pickUpSound, _hitSound;
  engine::Ref<engine::ParticleSystem> _pickUpParticle, _hitParticle;

  static constexpr float BlinkSeconds = 0.1f;

  void Init(DTLManager* manager, engine::BoxCollider2D* interactionCollider,
            GameUtils::Scripts::SpriteRendererGroup* spriteRendererGroup, bool isPickable);
  void Update() override;

  bool IsPickable() const { return _isPickable; }
  bool Processed() const { return _processed; }

 private:
  void Interact();

  engine::Ref<DTLManager> _manager;
  engine::Ref<engine::BoxCollider2D> _vehicleInteractionCol;
  engine::Ref<GameUtils::Scripts::SpriteRendererGroup> _spriteRendererGroup;
  bool _isPickable = false;
  bool _processed = false;
  bool _playPickSound = false, _playHitSound = false;
  bool _playPickParticle = false, _playHitParticle = false;
};

}  // namespace game::MavoBase::Core::GameTemplates::DrivingTwoLanes
