#pragma once
// The ice-cream truck game's two steps: painting the truck drawn for this play, and serving
// three ordered ice creams from it.
#include <vector>

#include "games/ice_cream/truck/IcecreamTruckManager.h"
#include "minigame/MiniGame.h"
#include "minigame/touch/Draggable.h"
#include "engine/core/core.h"

namespace game::IcecreamTruck {

class TruckPainting : public engine::Behaviour {
 public:
  Ref<MavoBase::Core::Scripts::MiniGame> MiniGame;
  Ref<IcecreamTruckManager> _manager;
  Ref<IcecreamTruckColoringGameManager> _referee;
  Ref<MavoBase::GameTemplates::Coloring::ColoringMultipleSprites> _painter;
  Ref<engine::AudioClip> _fillClip, _doneClip;
  // Chosen for the child at the start, so that the first press paints.
  Ref<engine::Image> _firstPaint;

  void Awake() override;
  bool Finished() const { return finished_; }

 private:
  void Finish();
  bool finished_ = false;
};

class TruckServing : public engine::Behaviour {
 public:
  Ref<MavoBase::Core::Scripts::MiniGame> MiniGame;
  Ref<IcecreamTruckManager> _manager;
  Ref<engine::GameObject> _truckPlace;
  std::vector<Ref<engine::GameObject>> _orders;  // containers tagged "1", "2", "3"
  Ref<engine::AudioClip> _rightClip, _wrongClip;
  int _served = 0;

  void Awake() override;

 private:
  void Served(MavoBase::GameUtils::Scripts::Draggable* item);
};

}  // namespace game::IcecreamTruck
