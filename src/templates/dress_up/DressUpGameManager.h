#pragma once
// A guided dress-up in four steps, hat, top, bottom, shoes: for each step a stand slides in with
// one garment icon, the child drags it onto the character, the garment shows there with a
// sparkle, the stand slides away and the next one comes. The drag and drop is the touch kit's:
// each step builds its own draggable icon and drop area, matched by the step's tag, so only the
// step's icon is taken and any other drop shakes back.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "minigame/touch/Draggable.h"
#include "minigame/touch/basic/Container.h"

namespace game::MavoBase::GameTemplates::DressUp {

class DressUpGameManager : public engine::Behaviour {
 public:
  // Scene data.
  std::shared_ptr<engine::Sprite> _hatIcon, _topIcon, _bottomIcon, _shoesIcon;
  // The garment pieces on the character, shown when the step's icon is dropped.
  std::vector<engine::Ref<engine::GameObject>> _hatParts, _topParts, _bottomParts, _shoesParts;
  // Parents of each step's drop area; the area is a box of the parent's scale.
  engine::Ref<engine::Transform> _hatPosition, _topPosition, _bottomPosition, _shoesPosition;
  // Seconds before the step's stand slides in.
  float _hatDelay = 0, _topDelay = 0, _bottomDelay = 0, _shoesDelay = 0;
  // Played at the drop area on every right drop; may be empty.
  engine::Ref<engine::ParticleSystem> _particleEffect;
  engine::Event<> OnHatPlaced, OnTopPlaced, OnBottomPlaced, OnShoesPlaced;
  // Raised once the shoes' stand has left.
  engine::Event<> OnGameComplete;
  // The hat stand (child 0 holds the hat icon), the hanger (child 0 the top, child 1 the
  // bottom) and the shoe rack (child 0 the shoes).
  engine::Ref<engine::Transform> _clothStand, _hanger, _shoeRack;

  static constexpr float StandOffset = 5.0f;
  static constexpr float SlideSeconds = 0.5f;
  static constexpr const char* Tags[4] = {"Hat", "Top", "Bottom", "Shoes"};

  void Start() override;
  // Bound to the mini-game's start: begins with the hat. Once only; before the stands are out of
  // view it waits for them.
  void OnGameInit();
  // One step: a drop area named tag + " Container" under `containerParent` and an icon named
  // tag + " Draggable" under `draggableParent`, both matched by `tag`; then `onStart`. The drop
  // shows `parts`, sparkles and runs `onComplete`.
  void ShowPart(const std::string& tag, const std::vector<engine::Ref<engine::GameObject>>& parts,
                engine::Transform* containerParent, engine::Transform* draggableParent,
                std::shared_ptr<engine::Sprite> icon, std::function<void()> onStart, std::function<void()> onComplete);

  // The step under way, 0 (hat) to 3 (shoes); 4 once complete; -1 before the start.
  int Step() const { return _step; }
  // The icon and the drop area of the step under way; null between steps.
  GameUtils::Scripts::Draggable* CurrentDraggable() const { return _draggable.get(); }
  GameUtils::Scripts::Basic::Container* CurrentContainer() const { return _container.get(); }
  // The step's stand is at rest and its icon can be taken.
  bool StandReady() const { return _standReady; }

 private:
  void RunStep(int step);
  void Slide(engine::Transform* stand, bool vertical, float by, float delay, bool in, std::function<void()> done);
  bool _started = false;
  bool _initRequested = false;
  bool _standReady = false;
  int _step = -1;
  engine::Ref<GameUtils::Scripts::Draggable> _draggable;
  engine::Ref<GameUtils::Scripts::Basic::Container> _container;
};

}  // namespace game::MavoBase::GameTemplates::DressUp
