#include "templates/helpers/WorldSpaceLayoutGroups.h"

namespace game::MavoBase::GameTemplates::UtilityScripts {

float LayoutOffset(int index, int count, float itemSize) {
  return static_cast<float>(index) * itemSize - itemSize * static_cast<float>(count - 1) / 2;
}

engine::Vector2 GridPoint(int index, int columns, int rows, float pitch) {
  if (columns <= 0) return {0, 0};
  return {LayoutOffset(index % columns, columns, pitch), LayoutOffset(index / columns, rows, pitch)};
}

namespace {
void Align(engine::Transform* t, float itemSize, int& childCount, bool row) {
  int n = t->childCount();
  if (n == childCount) return;
  for (int i = 0; i < n; ++i) {
    float v = LayoutOffset(i, n, itemSize);
    t->GetChild(i)->set_localPosition(row ? engine::Vector3{v, 0, 0} : engine::Vector3{0, v, 0});
  }
  childCount = n;
}
}  // namespace

void WorldSpaceHorizontalLayoutGroup::Update() { Align(transform(), _itemSize, _childCount, true); }
void WorldSpaceVerticalLayoutGroup::Update() { Align(transform(), _itemSize, _childCount, false); }

}  // namespace game::MavoBase::GameTemplates::UtilityScripts
