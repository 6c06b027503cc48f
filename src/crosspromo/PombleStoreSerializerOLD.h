#pragma once
// The older store layout tool: writes a hand-placed arrangement of tiles under a layout area as
// indented JSON, and builds such an arrangement again from the text, each tile's picture loaded
// from its address. Used while authoring; nothing in the app calls it.
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/ui.h"

namespace game::ZizuVazUdivaz::Modules {

struct PlatformSpecificURL {
  std::string googlePlayURL, appleAppStoreURL, amazonAppStoreURL;
  const std::string& GetPlatformSpecificURL() const { return googlePlayURL; }
};

}  // namespace game::ZizuVazUdivaz::Modules

namespace game::ZizuVazUdivaz::Modules::PombleStore {

struct LayoutVector {
  float x = 0, y = 0;
  void JsonFields(auto& f) { f("x", x)("y", y); }
};

struct PombleStoreItemSerializableOLD {
  LayoutVector anchoredPosition, size, scale;
  std::string name, imageURL, googlePlayURL, appleAppStoreURL, amazonAppStoreURL;
  void JsonFields(auto& f) {
    f("anchoredPosition", anchoredPosition)("size", size)("scale", scale)("name", name)("imageURL", imageURL)(
        "googlePlayURL", googlePlayURL)("appleAppStoreURL", appleAppStoreURL)("amazonAppStoreURL", amazonAppStoreURL);
  }
};

struct PombleStoreSerializableOLD {
  float contentWidth = 0;
  std::vector<PombleStoreItemSerializableOLD> items;
  PombleStoreSerializableOLD() = default;
  PombleStoreSerializableOLD(std::vector<PombleStoreItemSerializableOLD> i, float width)
      : contentWidth(width), items(std::move(i)) {}
  void JsonFields(auto& f) { f("contentWidth", contentWidth)("items", items); }
};

// On each hand-placed tile.
class PombleStoreAppDataOLD : public engine::Behaviour {
 public:
  std::string imageURL;
  PlatformSpecificURL platformSpecificURL;
};

struct ImageLoader {
  // Downloads a picture and shows it in `image` (pivot at the lower left); a failure is logged
  // and leaves the image as it was.
  static engine::Routine LoadImage(std::string url, engine::Ref<engine::Image> image);
};

class PombleStoreSerializerOLD : public engine::Behaviour {
 public:
  engine::Ref<engine::RectTransform> content;

  void Start() override { PopulateItems(); }
  std::string Serialize();
  void Deserialize(const std::string& data);
  const std::vector<PombleStoreItemSerializableOLD>& items() const { return _items; }

 private:
  void PopulateItems();
  std::vector<PombleStoreItemSerializableOLD> _items;
};

}  // namespace game::ZizuVazUdivaz::Modules::PombleStore
