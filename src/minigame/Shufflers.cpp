/*
 * Deals the world positions of a set of objects back to them in random order; both components
 * differ only in how they gather the set before ShufflePlaces does the work.
 */
#include "minigame/Shufflers.h"

#include "common/CustomExtensions.h"

namespace game::MavoBase::Core::Scripts {

namespace {
// Position k of the shuffled places goes to object k.
void ShufflePlaces(const std::vector<engine::Ref<engine::Transform>>& objects) {
  // All positions are read before the first is written, so no object's old place is lost.
  std::vector<engine::Vector3> places;
  for (auto& t : objects) places.push_back(t->position());
  CustomExtensions::Shuffle(places);
  for (size_t k = 0; k < objects.size(); ++k) objects[k]->set_position(places[k]);
}
}  // namespace

void PositionShuffler::Awake() {
  _transforms.clear();
  for (auto& t : transforms)
    if (t) _transforms.push_back(t);
  if (shuffleOnWake) Shuffle();
}

void PositionShuffler::Shuffle() {
  // Objects destroyed since Awake are dropped first, because ShufflePlaces dereferences each entry
  // unchecked.
  std::erase_if(_transforms, [](const engine::Ref<engine::Transform>& t) { return !t; });
  ShufflePlaces(_transforms);
}

void ChildrenPositionShuffler::Awake() {
  if (shuffleOnWake) Shuffle();
}

void ChildrenPositionShuffler::Shuffle() {
  _childrenTransforms.clear();
  for (int i = 0; i < transform()->childCount(); ++i) _childrenTransforms.emplace_back(transform()->GetChild(i));
  ShufflePlaces(_childrenTransforms);
}

}  // namespace game::MavoBase::Core::Scripts
