/*
 * Turns the children of a layout area into a list of records and JSON text, and rebuilds such
 * children from that text. _items is the shared state: PopulateItems fills it from the scene,
 * Serialize writes it out and Deserialize replaces it. Rebuilt tiles get their pictures later,
 * each from its own ImageLoader coroutine.
 */
#include "crosspromo/PombleStoreSerializerOLD.h"

#include "engine/core/json.h"
#include "engine/net/web_request.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace game::ZizuVazUdivaz::Modules::PombleStore {

// The address is taken by value because the coroutine outlives the call; a reference into _items
// would dangle once that list is replaced.
engine::Routine ImageLoader::LoadImage(std::string url, engine::Ref<engine::Image> image) {
  auto req = engine::WebRequest::Get(url);
  // Caps the reply at 8,388,608 bytes (8 MiB).
  req->set_maxBytes(8 * 1024 * 1024);
  co_await req->Send();
  auto tex = std::make_shared<engine::Texture2D>(1, 1);
  if (req->result() != engine::WebRequestResult::Success || !tex->LoadImage(req->data())) {
    engine::log::Info(req->result() == engine::WebRequestResult::Success ? url + " is not a picture" : req->error());
    co_return;
  }
  // Tested after the wait, just before it is written. The sprite's rectangle uses the size of the
  // decoded picture, not the 1x1 the texture starts with.
  if (image)
    image->sprite = engine::Sprite::Create(
        tex, engine::Rect(0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())), {0, 0});
}

void PombleStoreSerializerOLD::PopulateItems() {
  _items.clear();
  if (!content) return;
  engine::Transform* t = content->transform();
  for (int i = 0; i < t->childCount(); ++i) {
    engine::GameObject* child = t->GetChild(i)->gameObject();
    auto* rect = child->GetComponent<engine::RectTransform>();
    // Children without a RectTransform are left out of the list; those without a
    // PombleStoreAppDataOLD stay in, with empty addresses.
    if (!rect) continue;
    PombleStoreItemSerializableOLD item;
    item.anchoredPosition = {rect->anchoredPosition().x, rect->anchoredPosition().y};
    item.size = {rect->rect().width, rect->rect().height};
    item.name = child->name();
    engine::Vector3 scale = child->transform()->localScale();
    item.scale = {scale.x, scale.y};
    if (auto* data = child->GetComponent<PombleStoreAppDataOLD>()) {
      item.imageURL = data->imageURL;
      item.googlePlayURL = data->platformSpecificURL.googlePlayURL;
      item.appleAppStoreURL = data->platformSpecificURL.appleAppStoreURL;
      item.amazonAppStoreURL = data->platformSpecificURL.amazonAppStoreURL;
    }
    _items.push_back(std::move(item));
  }
}

std::string PombleStoreSerializerOLD::Serialize() {
  // Writes _items as last filled, so tiles moved since then keep their earlier positions in the
  // text. Without a content area the width is 0.
  PombleStoreSerializableOLD layout(_items, content ? content->rect().width : 0);
  std::string text = engine::json::ToJson(layout);
  engine::log::Info(text);
  return text;
}

void PombleStoreSerializerOLD::Deserialize(const std::string& data) {
  PombleStoreSerializableOLD layout;
  // Parsing comes before any change, so unreadable text leaves both _items and the tiles as they
  // were.
  try {
    layout = engine::json::FromJson<PombleStoreSerializableOLD>(data);
  } catch (const engine::json::ParseError& e) {
    engine::log::Error(std::string("Store layout text is unreadable: ") + e.what());
    return;
  }
  _items = layout.items;
  if (!content) return;
  engine::Transform* t = content->transform();
  // DestroyImmediate removes a child at once and shifts those after it, so the loop runs
  // backwards; counting up would skip every second child.
  for (int i = t->childCount() - 1; i >= 0; --i) engine::DestroyImmediate(t->GetChild(i)->gameObject());
  content->set_sizeDelta({layout.contentWidth, content->sizeDelta().y});
  for (const auto& item : _items) {
    auto* rect = engine::RectTransform::Create(item.name, t);
    rect->set_anchoredPosition({item.anchoredPosition.x, item.anchoredPosition.y});
    rect->transform()->set_localScale({item.scale.x, item.scale.y, 0});
    rect->set_sizeDelta({item.size.x, item.size.y});
    // Only the scene object gets the suffix; _items keeps the plain name, so Serialize still
    // writes that.
    rect->gameObject()->set_name(item.name + " Deserialized");
    auto* image = rect->gameObject()->AddComponent<engine::Image>();
    auto* appData = rect->gameObject()->AddComponent<PombleStoreAppDataOLD>();
    appData->imageURL = item.imageURL;
    appData->platformSpecificURL = {item.googlePlayURL, item.appleAppStoreURL, item.amazonAppStoreURL};
    auto* button = rect->gameObject()->AddComponent<engine::Button>();
    button->targetGraphic = image;
    button->transition = engine::Selectable::Transition::None;
    // Captures copies, since `item` refers into _items, which the next Deserialize replaces. A
    // click only logs.
    button->onClick.AddListener(this, [name = item.name, url = item.imageURL, link = item.googlePlayURL] {
      engine::log::Info("Clicked on " + name);
      engine::log::Info("imageURL: " + url);
      engine::log::Info("PlatformSpecificURL: " + link);
    });
    StartCoroutine(ImageLoader::LoadImage(item.imageURL, image));
  }
}

}  // namespace game::ZizuVazUdivaz::Modules::PombleStore
