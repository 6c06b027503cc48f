#include "minigame/bakery/BlockInteraction.h"

#include "minigame/touch/basic/Container.h"

namespace game::IceCream {

using namespace engine;
using MavoBase::GameUtils::Scripts::Basic::Container;

namespace {
// The touch kit copies a container's collider into a child: the container sits above it.
Container* ContainerOf(Collider2D* other) {
  return other ? other->gameObject()->GetComponentInParent<Container>(true) : nullptr;
}
}  // namespace

void BlockInteraction::OnTriggerEnter2D(Collider2D* other) {
  if (Container* c = ContainerOf(other)) {
    c->set_enabled(false);
    c->acceptObjects = false;
  }
}

void BlockInteraction::OnTriggerExit2D(Collider2D* other) {
  if (Container* c = ContainerOf(other)) {
    c->set_enabled(true);
    c->acceptObjects = true;
  }
}

}  // namespace game::IceCream
