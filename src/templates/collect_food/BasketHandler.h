#pragma once
// The catching basket: a piece that reaches it from above is taken into its storage and laid
// at the next fixed place (Sandwich) or on top of the stack (Burger); one that arrives below it
// is missed, drops away and is gone.
#include <vector>

#include "templates/collect_food/CollectFoodTypes.h"
#include "templates/collect_food/SpawnedTopping.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/core.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/particle_system.h"

namespace game::Scripts::MiniGames::CollectFood {

class BasketHandler : public engine::Behaviour {
 public:
  GameType _gameType = GameType::Sandwich;
  // Scale of a caught piece.
  float _objectScale = 0.75f;
  engine::Ref<engine::Transform> _storageParent;
  engine::Ref<engine::AudioClip> _catchSound;
  engine::Ref<engine::ParticleSystem> _landingFX;
  float _landingTransitionTime = 0.3f;
  float _landingEscapeTransitionTime = 1.0f;
  // Sandwich: the places of the caught pieces, local to the storage.
  std::vector<engine::Vector2> _fixedPositions;
  engine::Event<> OnLandingMissed;
  // Raised for every piece taken in.
  engine::Event<> OnLandingCaught;
  bool _hasCatchSound = true;
  int _fixedPositionCounter = 0;
  // Burger: the height of the stack.
  float _prevYOffsetValue = 0;

  static constexpr float MissDrop = 25.0f;

  void Start() override;
  // A collider that reached the basket.
  void HandleObject(engine::Collider2D* otherObject);
  // Sandwich.
  void HandleObject(engine::GameObject* objectToHandle);
  // Burger.
  void HandleObject(SpawnedTopping* objectToHandle);
  // The stack height after a piece of that kind.
  float GetNextYPosition(Topping topping) const { return ToppingThickness(topping) + _prevYOffsetValue; }
  void ResetGame();
  engine::Transform* StorageContainer() const { return _storageContainer ? _storageContainer->transform() : nullptr; }

 private:
  void MakeStorage();
  // Already caught or already missed: not handled again.
  bool Handled(engine::GameObject* g) const;
  void Miss(engine::GameObject* g);
  // No more falling or touching.
  void Stop(engine::GameObject* g);
  void Land(engine::Transform* t, engine::Vector3 local);
  engine::Ref<engine::Collider2D> _collider;
  engine::Ref<engine::GameObject> _storageContainer;
  std::vector<engine::Ref<engine::GameObject>> _missed;
};

}  // namespace game::Scripts::MiniGames::CollectFood
