#pragma once
// The UI builders every scene shares: the art catalogue's palette, anchored and stretched
// rects, the orthographic main camera, the 1280x720 reference canvas, labels and art images.
#include <algorithm>
#include <memory>
#include <string>

#include "engine/render/art.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/font.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_art.h"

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

// The orthographic main camera of a shell scene.
inline engine::Camera* MainCamera(engine::Color background) {
  auto* go = engine::GameObject::Create("Main Camera");
  go->set_tag("MainCamera");
  go->transform()->set_position({0, 0, -10});
  auto* camera = go->AddComponent<engine::Camera>();
  camera->orthographic = true;
  camera->orthographicSize = 5;
  camera->clearFlags = engine::CameraClearFlags::SolidColor;
  camera->backgroundColor = background;
  return camera;
}

// The picture `art` behind a scene, filling the whole view of `camera` whatever the window's
// shape (the "Background" sorting layer).
inline engine::SpriteRenderer* Backdrop(engine::Camera* camera, const char* art) {
  const float viewH = 2 * camera->orthographicSize, viewW = viewH * camera->aspect();
  auto* back = engine::GameObject::Create("Background")->AddComponent<engine::SpriteRenderer>();
  back->set_sortingLayerName("Background");
  back->set_sprite(engine::Art::Get(art, std::max(viewH, viewW / engine::Art::Aspect(art)), {0.5f, 0.5f}, camera));
  return back;
}

// A 1280x720 reference canvas that scales with the window.
inline engine::RectTransform* Canvas(int sortingOrder = 0) {
  auto* rt = engine::RectTransform::Create("Canvas");
  auto* canvas = rt->gameObject()->AddComponent<engine::Canvas>();
  canvas->set_sortingOrder(sortingOrder);
  auto* scaler = rt->gameObject()->AddComponent<engine::CanvasScaler>();
  scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1280, 720};
  scaler->matchWidthOrHeight = 0.5f;
  rt->gameObject()->AddComponent<engine::GraphicRaycaster>();
  return rt;
}

// A label filling `parent`; bold for titles.
inline engine::Text* Label(engine::Transform* parent, const std::string& text, int size, engine::Color colour,
                           bool bold = false) {
  auto* rt = Stretch("Text", parent);
  auto* t = rt->gameObject()->AddComponent<engine::Text>();
  t->text = text;
  t->fontSize = size;
  t->alignment = engine::TextAnchor::MiddleCenter;
  t->color = colour;
  t->raycastTarget = false;
  if (bold) t->font = engine::Font::Load(engine::Font::kBoldName);
  return t;
}

// An image of the art catalogue on a new rect.
inline engine::Image* ArtImage(const char* name, engine::Transform* parent, engine::Vector2 anchor, engine::Vector2 pos,
                               engine::Vector2 size, const char* art) {
  auto* rt = Rect(name, parent, anchor, pos, size);
  auto* image = rt->gameObject()->AddComponent<engine::Image>();
  engine::SetArt(image, art);
  return image;
}

inline engine::Button* ArtButton(const char* name, engine::Transform* parent, engine::Vector2 anchor, engine::Vector2 pos,
                                 engine::Vector2 size, const char* art) {
  return ArtImage(name, parent, anchor, pos, size, art)->gameObject()->AddComponent<engine::Button>();
}

}  // namespace game::UiBuild
