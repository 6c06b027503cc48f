#pragma once
// Small builders for the shell scenes' interface rectangles.
#include "engine/ui/ui.h"

namespace game::DarazerIzod::Scripts::SceneUi {

// A rect anchored at `anchor` of its parent, `size` big, at `pos` from the anchor.
inline engine::RectTransform* Rect(const char* name, engine::Transform* parent, engine::Vector2 anchor,
                                   engine::Vector2 pos, engine::Vector2 size) {
  auto* rt = engine::RectTransform::Create(name, parent);
  rt->set_anchorMin(anchor);
  rt->set_anchorMax(anchor);
  rt->set_sizeDelta(size);
  rt->set_anchoredPosition(pos);
  return rt;
}

// A rect filling its parent.
inline engine::RectTransform* Stretch(const char* name, engine::Transform* parent) {
  auto* rt = engine::RectTransform::Create(name, parent);
  rt->set_anchorMin({0, 0});
  rt->set_anchorMax({1, 1});
  rt->set_sizeDelta({0, 0});
  return rt;
}

}  // namespace game::DarazerIzod::Scripts::SceneUi
