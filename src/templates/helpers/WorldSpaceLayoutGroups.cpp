/*
 * Spaces children evenly about their parent's origin. On each Update, both layout groups compare
 * the current children with those recorded by the last Align and lay them out again only on a
 * difference. A child moved by other code therefore stays where it was put until the children or
 * their order change.
 */
#include "templates/helpers/WorldSpaceLayoutGroups.h"

namespace game::MavoBase::GameTemplates::UtilityScripts {

float LayoutOffset(int index, int count, float itemSize) {
  // With 3 items of size 2 the offsets are -2, 0 and 2; a single item sits at 0.
  return static_cast<float>(index) * itemSize - itemSize * static_cast<float>(count - 1) / 2;
}

engine::Vector2 GridPoint(int index, int columns, int rows, float pitch) {
  // Keeps the modulo and division below from dividing by zero.
  if (columns <= 0) return {0, 0};
  return {LayoutOffset(index % columns, columns, pitch), LayoutOffset(index / columns, rows, pitch)};
}

namespace {
bool SameChildren(engine::Transform* t, int childCount, const std::vector<engine::Ref<engine::Transform>>& aligned) {
  const int n = t->childCount();
  if (n != childCount || static_cast<int>(aligned.size()) != n) return false;
  for (int i = 0; i < n; ++i)
    if (aligned[static_cast<size_t>(i)].get() != t->GetChild(i)) return false;
  return true;
}

void Align(engine::Transform* t, float itemSize, int& childCount, std::vector<engine::Ref<engine::Transform>>& aligned, bool row) {
  const int n = t->childCount();
  aligned.clear();
  for (int i = 0; i < n; ++i) {
    aligned.emplace_back(t->GetChild(i));
    float v = LayoutOffset(i, n, itemSize);
    // Writes the whole local position, so an offset the child had on the other two axes is lost.
    t->GetChild(i)->set_localPosition(row ? engine::Vector3{v, 0, 0} : engine::Vector3{0, v, 0});
  }
  childCount = n;
}
}  // namespace

void WorldSpaceHorizontalLayoutGroup::Update() {
  if (!SameChildren(transform(), _childCount, _aligned)) AlignItems();
}
void WorldSpaceHorizontalLayoutGroup::AlignItems() { Align(transform(), _itemSize, _childCount, _aligned, true); }
void WorldSpaceVerticalLayoutGroup::Update() {
  if (!SameChildren(transform(), _childCount, _aligned)) AlignItems();
}
void WorldSpaceVerticalLayoutGroup::AlignItems() { Align(transform(), _itemSize, _childCount, _aligned, false); }

}  // namespace game::MavoBase::GameTemplates::UtilityScripts
