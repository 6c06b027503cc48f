#pragma once
// What every bakery and pizza step shares: named cooking sounds, ending its mini-game once, a
// wrong sound for a press on the table beside the work (a pizza, a bowl) rather than on it, and
// the gesture an idle child is shown. The decorating step builds on it.
#include <optional>
#include <string>

#include "minigame/bakery/DecorationSpawner.h"
#include "minigame/bakery/SaveLoadSprite.h"
#include "minigame/cooking/CookingSoundsHandler.h"
#include "minigame/MiniGame.h"
#include "minigame/touch/IdleHint.h"
#include "engine/core/core.h"

namespace game::Bakery {

class BakeryStep : public engine::Behaviour {
 public:
  using Gesture = Common::Scripts::IdleHint::Gesture;

  engine::Ref<MavoBase::Core::Scripts::MiniGame> _miniGame;
  engine::Ref<CookingSoundsHandler> _sounds;
  // Where the work lies; the table is the rest of the middle of the screen (the buttons at its
  // sides are not part of it).
  engine::Vector2 _workCentre{0, 0};
  float _workRadius = 3.0f;
  engine::Vector2 _tableHalfSize{5.8f, 4.1f};
  engine::Vector2 _tableCentre{0, -0.7f};

  void Sound(const char* name);
  // Plays the right sound and ends the mini-game after `delay`; later calls do nothing.
  void Finish(float delay);
  bool Finished() const { return _finished; }
  // What the idle hand shows now; nothing while the step waits for no gesture.
  virtual std::optional<Gesture> Hint() const { return std::nullopt; }
  void Update() override;

 private:
  bool _finished = false;
};

// Decorating: the palette shows with the step, every landed decoration is counted, and after a
// few the done button grows in; its tap saves the painting and ends the step.
class DecoratingStep : public BakeryStep {
 public:
  int _forDone = 4;
  std::string _throwSound = "Whoosh", _landSound = "Pop";
  engine::Ref<DecorationSpawner> _spawner;
  engine::Ref<SaveLoadSprite> _save;
  engine::Ref<engine::GameObject> _doneButton, _palette;

  void Start() override;
  void OnDisable() override;
  void OnDoneTapped();
  int Stamped() const { return _stamped; }
  std::optional<Gesture> Hint() const override;

 private:
  int _stamped = 0;
};

}  // namespace game::Bakery
