#pragma once
// An entity that reports, frame by frame, the containers of its own tag it overlaps (and tells
// those containers through their hover events).
#include <utility>
#include <vector>

#include "minigame/touch/Entity.h"

namespace game::MavoBase::GameUtils::Scripts::Basic {

class Container;

class Trigger : public Entity {
 public:
  engine::Event<> OnTriggerEnter;
  engine::Event<> OnTriggerStay;
  engine::Event<> OnTriggerExit;

 protected:
  void Update() override;

 private:
  // Remembered containers, in order of entry, with "seen this frame".
  std::vector<std::pair<engine::Ref<Container>, bool>> _touchingEntities;
};

}  // namespace game::MavoBase::GameUtils::Scripts::Basic
