#pragma once
// The cutting game's parts: a knife that chops while a finger is held down, slicing whatever
// its ray meets in two; items that must not be cut, which raise their own events instead; and
// the belt that carries the items from their spawner to the volume that removes them. Nothing
// here keeps a score or ends: the knife slices for as long as the scene runs.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/threading.h"

namespace engine {
class Collider;
class Material;
class Mesh;
}  // namespace engine

namespace game::AdsAreaBlocker {
class TouchBlockBoolHandler;
}

namespace game {
// Marks the cutting game's scene.
class CuttingGameManager : public engine::Behaviour {};
}  // namespace game

namespace game::CuttingGame {

class BladeController;

// The knife's down-stroke: the model goes down, `OnDown` at the bottom, back up, `OnUp` at
// the top. Restart() plays it again from wherever the knife is.
class KnifeStroke : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> knife;
  float depth = 1.2f;
  float downSeconds = 0.12f, upSeconds = 0.16f;
  engine::Event<> OnDown, OnUp;

  void Restart();
  bool playing() const { return _playing; }

 protected:
  void Start() override;
  void OnDisable() override;

 private:
  engine::Vector3 _rest{0.0f};
  bool _rested = false, _playing = false;
};

class Blade : public engine::Behaviour {
 public:
  struct SpecialItem {
    std::string Tag;
    engine::Event<> Event;
  };
  // Delays before the ray of a chop: a held finger chops sooner.
  static constexpr float LongChopDelay = 0.01f, ShortChopDelay = 0.03f;
  // A cut given up after this long.
  static constexpr double CutTimeout = 5.0;
  // A right piece of at most this many triangle indices gets a convex collider and a body.
  static constexpr size_t MaxConvexIndices = 2102;

  engine::Ref<BladeController> _bladeController;
  std::shared_ptr<engine::Material> CapMaterial;
  std::optional<engine::CancellationTokenSource> _previousTaskCancel;
  engine::Event<> OnItemCut;
  engine::Event<> OnNonSlicibleItemCut;
  std::vector<SpecialItem> _specialItemsEventsSetup;
  std::vector<SpecialItem> _nonSlicibleEventsSetup;

  bool invoking() const { return _invoke; }
  void CutEvent();
  void SetCapMaterieal(std::shared_ptr<engine::Material> material) { CapMaterial = std::move(material); }
  // Slices `target` along the knife's plane while the finger is held; see the source.
  void Cut(engine::GameObject* target, engine::CancellationToken cancellationToken);
  // The same without waiting for the slicer and without the hold check, the item's own cap
  // and events: both pieces get convex colliders and bodies when the cut is back.
  engine::Routine CutRoutine(engine::GameObject* target, engine::CancellationToken cancellationToken);
  // The two pieces of the last cut (null before one).
  engine::GameObject* lastLeft() const { return _lastLeft.get(); }
  engine::GameObject* lastRight() const { return _lastRight.get(); }

 protected:
  void Start() override;

 private:
  engine::Routine cutRutine();
  engine::Routine ShortCutRutine();
  engine::Routine Chop(float delay);
  void Hit(engine::GameObject* target);
  // The cut plane in `target`'s space: the knife's right as normal, through the knife.
  engine::Plane PlaneIn(engine::Transform* target) const;
  bool CutMaterials(engine::GameObject* target, std::vector<std::shared_ptr<engine::Material>>& materials,
                    int& capIndex) const;
  // The target made the left piece and a new right one beside it, both with colliders and
  // bodies (the right one only when small, unless `rightAlwaysMoves`); the right one.
  engine::GameObject* MakePieces(engine::GameObject* target,
                                 const std::pair<std::shared_ptr<engine::Mesh>, std::shared_ptr<engine::Mesh>>& pieces,
                                 const std::vector<std::shared_ptr<engine::Material>>& materials, bool rightAlwaysMoves);
  bool _invoke = false;
  std::map<std::string, size_t> _specialItemsDictionary;
  std::map<std::string, size_t> _nonSlicibleItemsDictionary;
  engine::Ref<engine::GameObject> _lastLeft, _lastRight;
};

class BladeController : public engine::Behaviour {
 public:
  static constexpr float LongHoldSeconds = 0.4f;
  // A lifted finger stops the knife this long after.
  static constexpr float ReleaseDelay = 0.05f;

  engine::Ref<Blade> _blade;
  engine::Ref<KnifeStroke> _downTweensAnimation;
  engine::Event<> OnCuttingStop, OnCuttingStart;
  float _currentFPS = 60, _deltaTime = 1.0f / 60;
  engine::Ref<AdsAreaBlocker::TouchBlockBoolHandler> touchBlockBoolHandler;

  void Cut();
  void OnBladeUp();
  bool IsHold() const { return _isHolding; }
  bool LongHold() const;
  static float CalculateValueBasedOnFPS(float fps);

 protected:
  void Update() override;

 private:
  void Press();
  void Lift();
  bool _isHolding = false;
  float _holdStartTime = 0;
  // Counts presses, so the delayed release of a lift never ends a later press.
  int _presses = 0;
};

class SliceableItem : public engine::Behaviour {
 public:
  std::shared_ptr<engine::Material> _insideMaterial;
  std::string _tag = "normal";
  const std::shared_ptr<engine::Material>& GetInsideMaterial() const { return _insideMaterial; }
  const std::string& GetTag() const { return _tag; }
};

class NonSliceableItem : public engine::Behaviour {
 public:
  std::string _tag = "normal";
  engine::Event<> OnCut;
  // Raises OnCut the first time only.
  void Cut();
  bool isInvoked() const { return _invoke; }
  const std::string& GetTag() const { return _tag; }

 private:
  bool _invoke = false;
};

// What a spawner picks from. Empty entries may stand in ItemsTemplates (they spawn nothing);
// every entry of ProbabilityItemsTemplates holds a template.
struct ItemContainer {
  std::vector<engine::Prefab> ItemsTemplates;
  std::vector<engine::Prefab> ProbabilityItemsTemplates;
};

class ItemSpawner : public engine::Behaviour {
 public:
  std::shared_ptr<ItemContainer> _itemContainer;
  float _probabilityItemChances = 0;  // percent
  engine::Ref<engine::Transform> _movingParent;
  float _distanceBetweenObjects = 2;
  engine::Ref<engine::GameObject> _lastSpawnedObject;

  void StartSpawning();
  void ChangeSpwaningDistance(float newDistance) { _distanceBetweenObjects = newDistance; }
  float GetDistance() const { return _distanceBetweenObjects; }
  // One item from the container at the spawner, on the belt; null when the pick was empty.
  engine::GameObject* Spawn();

 protected:
  void Update() override;
};

class MovingParent : public engine::Behaviour {
 public:
  float _movementSpeed = 2;
  void SetSpeed(float speed) { _movementSpeed = speed; }
  float speed() const { return _movementSpeed; }

 protected:
  void Update() override;
};

// A trigger at the belt's end: whatever enters it is gone.
class Destroyer : public engine::Behaviour {
 public:
  void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace game::CuttingGame
