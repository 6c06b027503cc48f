#pragma once
// What the UI builders of the shell share: the art catalogue's palette and a centred box.
#include <string>

#include "engine/ui/rect_transform.h"

namespace game::UiBuild {

// The palette of the art catalogue.
inline const engine::Color kCocoa(0.357f, 0.227f, 0.161f, 1);
inline const engine::Color kLettuce(0.455f, 0.749f, 0.29f, 1);
inline const engine::Color kTomato(0.91f, 0.341f, 0.294f, 1);
inline const engine::Color kSky(0.345f, 0.714f, 0.91f, 1);
inline const engine::Color kButter(1.0f, 0.839f, 0.361f, 1);

// A box of `size` at `pos` from the middle of `parent`.
inline engine::RectTransform* Centred(const std::string& name, engine::Transform* parent, engine::Vector2 pos,
                                      engine::Vector2 size) {
  engine::RectTransform* r = engine::RectTransform::Create(name, parent);
  r->set_anchorMin({0.5f, 0.5f});
  r->set_anchorMax({0.5f, 0.5f});
  r->set_anchoredPosition(pos);
  r->set_sizeDelta(size);
  return r;
}

}  // namespace game::UiBuild
