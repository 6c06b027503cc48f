#pragma once
// Children laid out evenly in a row or a column around the object, again whenever their number
// changes or other children take their places (buttons rebuilt at once in the same number).
#include <vector>

#include "engine/core/core.h"

namespace game::MavoBase::GameTemplates::UtilityScripts {

// The offset of child i of n: i x size - size x (n - 1) / 2.
float LayoutOffset(int index, int count, float itemSize);

// Cell `index` of a grid of `columns` x `rows` centred on the origin, row by row from the bottom
// left, `pitch` apart.
engine::Vector2 GridPoint(int index, int columns, int rows, float pitch);

// Children side by side along x.
class WorldSpaceHorizontalLayoutGroup : public engine::Behaviour {
 public:
  float _itemSize = 1;
  int _childCount = 0;
  void Update() override;
  // Lays the children out now.
  void AlignItems();

 private:
  std::vector<engine::Ref<engine::Transform>> _aligned;
};

// Children one above the other along y.
class WorldSpaceVerticalLayoutGroup : public engine::Behaviour {
 public:
  float _itemSize = 1;
  int _childCount = 0;
  void Update() override;
  // Lays the children out now.
  void AlignItems();

 private:
  std::vector<engine::Ref<engine::Transform>> _aligned;
};

}  // namespace game::MavoBase::GameTemplates::UtilityScripts
