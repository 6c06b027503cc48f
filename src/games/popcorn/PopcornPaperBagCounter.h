#pragma once
// Counts the popcorn inside the paper bag and sends the bag away once asked.
#include "engine/core/core.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/rigidbody2d.h"

namespace game {

class PopcornPaperBagCounter : public engine::Behaviour {
 public:
  engine::Ref<engine::Rigidbody2D> _paperBagRigidBody;
  float _maxPopcorn = 10;
  // The bag holds `_maxPopcorn` pieces (once).
  engine::Event<> OnFull;

  float Count() const { return _popcornCount; }
  bool Resetting() const { return _resetting; }
  void set_Resetting(bool r) { _resetting = r; }
  void ResetPaperBag();

  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;

 private:
  float _popcornCount = 0;
  bool _resetting = false;
  bool _full = false;
};

}  // namespace game
