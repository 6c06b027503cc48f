#pragma once
// The ice-cream kitchen's round: water, milk and juice dragged into the bowl (milk and juice
// wait behind the fridge's door), each poured in its colour; then the child stirs, and the
// mixture becomes an ice cream in a cone before the scene completes.
#include <optional>
#include <vector>

#include "engine/core/core.h"
#include "minigame/helpers3d/SceneBuild3D.h"

namespace engine {
class AudioClip;
class ParticleSystem;
class Renderer;
}  // namespace engine

namespace game::MavoCore3d {
class DragDropHandler;
namespace Utils {
class MixingHandler;
}
}  // namespace game::MavoCore3d

namespace game::IceCreamGame {

class IceCreamGameManager;
class MixtureColours;
namespace InteractableObjects {
class Door;
class Trigger;
}  // namespace InteractableObjects

class IceCreamRound : public engine::Behaviour {
 public:
  enum class Kind { Water, Milk, Juice };
  enum class Stage { Adding, Stirring, Done };
  static constexpr float PourSeconds = 1.6f, EndSeconds = 3.0f;

  struct Ingredient {
    Kind kind = Kind::Water;
    engine::Ref<MavoCore3d::DragDropHandler> drag;
    engine::Ref<InteractableObjects::Trigger> trigger;
    bool behindDoor = false;
    bool added = false;
    engine::Vector3 home{0.0f};
    engine::Vector3 homeAngles{0.0f};
  };

  std::vector<Ingredient> ingredients;
  engine::Ref<InteractableObjects::Door> door;
  engine::Ref<MixtureColours> colours;
  engine::Ref<IceCreamGameManager> manager;
  engine::Ref<MavoCore3d::Utils::MixingHandler> mixer;
  engine::Ref<engine::Transform> bowl, mixture, spoon, iceCream;
  engine::Ref<engine::GameObject> stirBar;
  engine::Ref<engine::ParticleSystem> stream, celebration;
  engine::Ref<engine::Renderer> scoop;
  // Where the poured ingredient's spout sits over the bowl.
  engine::Vector3 pourAt{0.0f};
  engine::AudioClip *right = nullptr, *wrong = nullptr, *pour = nullptr, *door_ = nullptr, *stir = nullptr,
                    *done = nullptr;

  Stage stage() const { return _stage; }
  bool busy() const { return _busy; }
  // What the child is shown when idle: none while something plays.
  std::optional<MavoCore3d::SceneBuild3D::Gesture3D> Hint() const;

 protected:
  void Start() override;

 private:
  void DoorMoved(bool open);
  void Added(size_t i);
  void Missed(size_t i);
  engine::Routine Pour(size_t i);
  void StartStirring();
  engine::Routine Finish();
  void Play(engine::AudioClip* clip) const;

  Stage _stage = Stage::Adding;
  bool _busy = false;
  int _addedCount = 0;
};

}  // namespace game::IceCreamGame
