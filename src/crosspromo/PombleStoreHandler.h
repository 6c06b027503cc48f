#pragma once
// The cross-promotion store: a catalogue of the maker's apps and a version file fetched from the
// file host, tile icons cached at their tile's size under the storage root ("PombleStore/"), and
// the panel of tiles built from that cache in whichever scene registers a store canvas.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/SingletonBehaviour.h"
#include "crosspromo/RemoteCatalogueCache.h"
#include "engine/core/core.h"
#include "engine/ui/ui.h"

namespace game::ZizuVazUdivaz::Modules::PombleStore::NEW {

struct PombleStoreDimensionsBlock {
  std::string block;
  int width = 0;
  int height = 0;
  void JsonFields(auto& f) { f("block", block)("width", width)("height", height); }
};

struct PombleStoreItemSerializable {
  std::string title, imageURL, appLink;
  int blockHeight = 0;
  int blockWidth = 0;
  std::string tags;
  void JsonFields(auto& f) {
    f("title", title)("imageURL", imageURL)("appLink", appLink)("blockHeight", blockHeight)("blockWidth", blockWidth)(
        "tags", tags);
  }
  // For logs.
  std::string ToString() const;
};

struct PombleStoreData {
  std::vector<PombleStoreDimensionsBlock> blockDimensions;
  std::vector<PombleStoreItemSerializable> data;
  void JsonFields(auto& f) { f("blockDimensions", blockDimensions)("data", data); }
};

// One tile: its icon, its link and its badges.
class PombleStoreItem : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::GameObject> popularGameImage, trendingImageObject, favouriteImageObject, youtubeImageObject,
      newGameImageObject;
  // The tile's size in cells, for the store's layout.
  engine::Vector2Int cells{1, 1};

  void SetImage(std::shared_ptr<engine::Sprite> sprite);
  void SetAppLink(const std::string& appLink);
  void ToggleNewGameImage(bool value);
  void TogglePopularImage() { ShowRibbon(popularGameImage.get()); }
  void ToggleTrendingImage() { ShowRibbon(trendingImageObject.get()); }
  void ToggleFavouriteImage() { ShowRibbon(favouriteImageObject.get()); }
  void ToggleYoutubeImage() { ShowRibbon(youtubeImageObject.get()); }
  void ToggleAllImagesOff() { ShowRibbon(nullptr); }
  const std::string& appLink() const { return appLink_; }

 private:
  void ShowRibbon(engine::GameObject* shown);
  std::string appLink_;
};

// The store's panel in one scene: registers itself with the handler while it lives.
class PombleStoreCanvas : public engine::Behaviour {
 public:
  engine::Ref<engine::Button> showButton, hideButton;
  engine::Ref<engine::GameObject> canvas;
  engine::Ref<engine::RectTransform> content;

  // Registers once its fields are set (a builder sets them after adding the component).
  void Start() override;
  void OnDestroy() override;
};

// Places the store's tiles in two rows of cells, left to right: each tile takes the first
// column where its cells are free, so 1x1, 1x2, 2x1 and 2x2 tiles pack without gaps where they
// can. The content's width follows the columns used, for its scroll view.
class PombleStoreLayout : public engine::Behaviour {
 public:
  engine::Vector2 cellSize{150, 150};
  float spacing = 16;
  float padding = 20;
  static constexpr int Rows = 2;

  // The top-left cell (column, row) of each tile of the given sizes, in order.
  static std::vector<engine::Vector2Int> Pack(const std::vector<engine::Vector2Int>& sizes);
  void LateUpdate() override;

 private:
  int laidOut_ = -1;
};

// Logs the first tile of a catalogue text (bound in scene data).
class PombleStoreSerializer : public engine::Behaviour {
 public:
  engine::Ref<engine::RectTransform> content;
  void Deserialize(const std::string& json);
};

class PombleStoreHandler : public Orbly::GameUtils::SingletonBehaviour<PombleStoreHandler> {
 public:
  static constexpr const char* PombleStoreDir = "PombleStore";
  static constexpr const char* VersionPref = "PombleStoreVersion";

  // Scene data: the test mode, the tile templates, the file host.
  bool useTestJson = false;
  std::string testJson;
  engine::Prefab _1x1Template, _2x2Template, _1x2Template, _2x1Template;
  CrossPromo::RemoteCatalogue remote{"", "versionInfo/PombleStore_%20Cooking_Andriod.txt",
                                     "Json/PombleStore_%20Cooking_Andriod.json", PombleStoreDir};

  static bool TryParsePombleStoreJson(const std::string& jsonData, PombleStoreData& out);
  static std::string GetFileName(std::string_view link) { return CrossPromo::FileName(link); }
  static std::string GetCurrentVersion();
  // True from start until the version check (and any download) has ended for this run.
  bool checking() const { return _checking; }
  std::string PombleStoreVersionPref() const { return GetCurrentVersion(); }
  bool CheckLocalFiles();
  void DeleteCurrentVersion();
  static std::shared_ptr<engine::Sprite> LoadSprite(const std::string& spriteLocalPath, engine::Vector2 dimensions = {});

  void LoadStore();
  void SetStoreCanvas(PombleStoreCanvas* storeCanvas);
  void RemoveStoreCanvas();
  void DestroyStore();

  bool canLoadPombleStore() const { return _canLoadPombleStore; }
  const std::string& latestVersion() const { return _latestVersion; }
  bool isStoreCanvasSet() const { return _isStoreCanvasSet; }
  // The icon of a tile in the version this run works with.
  std::string IconPath(const PombleStoreItemSerializable& item) const;

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Routine StartRoutine();
  engine::Routine VersionCheck();
  engine::Routine Download();
  void FallBackToSavedVersion();
  void LoadPombleStore();
  void ShowPombleStore();
  void HidePombleStore();
  void OnSystemBackPressed() { HidePombleStore(); }
  engine::Action BackAction() { return engine::Action::Bind(this, &PombleStoreHandler::PressHide); }
  void PressHide();

  std::string _latestVersion, _jsonLocalPath;
  bool _checking = true;
  bool _canLoadPombleStore = false;
  engine::Ref<engine::Button> showStoreButtonGO, hideStoreButtonGO;
  engine::Ref<PombleStoreCanvas> _storeCanvas;
  bool _isStoreCanvasSet = false;
  engine::Coroutine _storeLoadingRoutine;
};

}  // namespace game::ZizuVazUdivaz::Modules::PombleStore::NEW
