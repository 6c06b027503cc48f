/*
 * Builds a panel of app tiles from a catalogue and icons that are fetched per version and then
 * read back from disk. At start the handler compares the host's version text with the saved one,
 * downloads the whole set if they differ or files are missing, and raises _canLoadPombleStore once
 * a complete set is cached. A canvas asks for its tiles through LoadStore, which waits for that
 * flag, so the scene may be ready before the download is. LoadPombleStore then instantiates the
 * tiles and the layout places them in LateUpdate. Icon paths are built from _latestVersion, so it
 * has to be set first.
 */
#include "crosspromo/PombleStoreHandler.h"

#include <algorithm>
#include <array>
#include <set>

#include "common/extensions/BehaviourExtensions.h"
#include "common/extensions/StorageManager.h"
#include "crosspromo/CrossPromoHooks.h"
#include "engine/core/prefs.h"
#include "engine/core/strings.h"
#include "engine/sdk/sdk.h"
#include "services/analytics/AnalyticsHandler.h"
#include "services/core/AppSettings.h"
#include "services/core/PluginManager.h"

namespace game::ZizuVazUdivaz::Modules::PombleStore::NEW {

namespace Storage = Library::Extensions::StorageManager;
using CrossPromo::UsableFileName;

std::string PombleStoreItemSerializable::ToString() const {
  return engine::Format("Title: {0}\nImage URL: {1}\nApp Link: {2}\nBlock Height: {3}\nBlock Width: {4}\nTags: {5}", title,
                        imageURL, appLink, blockHeight, blockWidth, tags);
}

// --- tile --------------------------------------------------------------------------------------

void PombleStoreItem::SetImage(std::shared_ptr<engine::Sprite> sprite) {
  if (!image) return;
  image->sprite = std::move(sprite);
  // A tile whose icon is missing still shows its frame, not a white box.
  image->color = image->sprite ? engine::Color::white() : engine::Color(1, 1, 1, 0);
}

// Keeps the link even when the tile has no button. Earlier listeners are dropped first, so a
// second call does not open two pages per click, and the listener reads appLink_ at the moment of
// the click.
void PombleStoreItem::SetAppLink(const std::string& appLink) {
  appLink_ = appLink;
  if (!button) return;
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener(this, [this] {
    if (auto* plugin = PluginManager::Instance()) plugin->PlaySound(CommonSound::ButtonClick);
    engine::sdk::UrlOpener().OpenURL(appLink_);
  });
}

void PombleStoreItem::ToggleNewGameImage(bool value) {
  if (newGameImageObject) newGameImageObject->SetActive(value);
}

void PombleStoreItem::ShowRibbon(engine::GameObject* shown) {
  // At most the ribbon passed in stays on. Null ribbons are skipped before the comparison, so a
  // null `shown` matches none and turns them all off.
  for (engine::GameObject* ribbon :
       {popularGameImage.get(), trendingImageObject.get(), favouriteImageObject.get(), youtubeImageObject.get()})
    if (ribbon) ribbon->SetActive(ribbon == shown);
}

// --- canvas ------------------------------------------------------------------------------------

void PombleStoreCanvas::Start() {
  auto* handler = PombleStoreHandler::Instance();
  // With no handler, or an inactive one, the canvas never registers and no tiles are built for it.
  if (!handler || !handler->gameObject()->activeSelf()) return;
  handler->LoadStore();
  handler->SetStoreCanvas(this);
}

// DestroyStore has to run first: it finds the tiles through _storeCanvas, which RemoveStoreCanvas
// clears.
void PombleStoreCanvas::OnDestroy() {
  auto* handler = PombleStoreHandler::Instance();
  if (!handler) return;
  handler->DestroyStore();
  handler->RemoveStoreCanvas();
}

// Gives one place per size, in the same order. For 1x1, 2x2, 1x1 the first takes (0,0); the second
// needs both rows of two columns and lands at (1,0); the third starts its search at column 1,
// finds columns 1 and 2 full and takes (3,0). Cell (0,1) stays empty, because the search no longer
// goes back to column 0.
std::vector<engine::Vector2Int> PombleStoreLayout::Pack(const std::vector<engine::Vector2Int>& sizes) {
  std::vector<std::array<bool, Rows>> used;
  auto free = [&](int col, int row) { return col >= static_cast<int>(used.size()) || !used[col][row]; };
  std::vector<engine::Vector2Int> places;
  // Later tiles never go left of the last one placed, so the catalogue's order reads left to right.
  int start = 0;
  for (engine::Vector2Int s : sizes) {
    int w = std::clamp(s.x, 1, Rows), h = std::clamp(s.y, 1, Rows);
    // The loop needs no upper bound: columns past the end of `used` count as free and h is at most
    // Rows, so a tile fits there at the latest.
    for (int col = start;; ++col) {
      int row = -1;
      for (int r = 0; r + h <= Rows && row < 0; ++r) {
        bool fits = true;
        for (int dx = 0; dx < w && fits; ++dx)
          for (int dy = 0; dy < h && fits; ++dy) fits = free(col + dx, r + dy);
        if (fits) row = r;
      }
      if (row < 0) continue;
      if (used.size() < static_cast<size_t>(col + w)) used.resize(col + w, {});
      for (int dx = 0; dx < w; ++dx)
        for (int dy = 0; dy < h; ++dy) used[col + dx][row + dy] = true;
      places.push_back({col, row});
      start = col;
      break;
    }
  }
  return places;
}

void PombleStoreLayout::LateUpdate() {
  auto* rt = GetComponent<engine::RectTransform>();
  engine::Transform* t = transform();
  // laidOut_ starts at -1, so the first pass runs even with no children. Later passes depend on
  // the child count alone; changing a tile's `cells` does not start one.
  if (!rt || t->childCount() == laidOut_) return;
  laidOut_ = t->childCount();
  std::vector<engine::Vector2Int> sizes;
  std::vector<engine::RectTransform*> tiles;
  for (int i = 0; i < t->childCount(); ++i) {
    auto* child = t->GetChild(i)->gameObject();
    auto* tile = child->GetComponent<engine::RectTransform>();
    if (!tile) continue;
    auto* item = child->GetComponent<PombleStoreItem>();
    // Sizes and tiles are pushed together, so an index means the same tile in both and in the
    // places Pack returns. A child without a PombleStoreItem takes one cell.
    sizes.push_back(item ? item->cells : engine::Vector2Int{1, 1});
    tiles.push_back(tile);
  }
  auto places = Pack(sizes);
  int columns = 0;
  for (size_t i = 0; i < tiles.size(); ++i) {
    int w = std::clamp(sizes[i].x, 1, Rows), h = std::clamp(sizes[i].y, 1, Rows);
    // A wide or tall tile also covers the gaps between its cells: with the default sizes, two
    // cells across make 2 * 150 + 16 = 316.
    engine::Vector2 size{w * cellSize.x + (w - 1) * spacing, h * cellSize.y + (h - 1) * spacing};
    tiles[i]->set_anchorMin({0, 1});
    tiles[i]->set_anchorMax({0, 1});
    tiles[i]->set_pivot({0, 1});
    tiles[i]->set_sizeDelta(size);
    // Tiles hang from the top-left corner, so lower rows have a more negative y. With the
    // defaults, column 1, row 1 gives x = 20 + 166 = 186 and y = -186.
    tiles[i]->set_anchoredPosition(
        {padding + places[i].x * (cellSize.x + spacing), -(padding + places[i].y * (cellSize.y + spacing))});
    columns = std::max(columns, places[i].x + w);
  }
  // Only the width changes. Three columns at the defaults give 2 * 20 + 3 * 150 + 2 * 16 = 522;
  // the max keeps an empty store from subtracting a gap.
  rt->set_sizeDelta({2 * padding + columns * cellSize.x + std::max(0, columns - 1) * spacing, rt->sizeDelta().y});
}

void PombleStoreSerializer::Deserialize(const std::string& json) {
  PombleStoreData data;
  // Calling front() relies on TryParsePombleStoreJson refusing a catalogue with no tiles.
  if (PombleStoreHandler::TryParsePombleStoreJson(json, data)) engine::log::Info(data.data.front().ToString());
}

// --- catalogue ---------------------------------------------------------------------------------

bool PombleStoreHandler::TryParsePombleStoreJson(const std::string& jsonData, PombleStoreData& out) {
  auto parsed = CrossPromo::ParseCatalogue<PombleStoreData>(jsonData, "PombleStoreData parsing failed: ");
  // A catalogue without tiles counts as a failure, and `out` is written only on success.
  if (!parsed || parsed->data.empty()) return false;
  out = std::move(*parsed);
  return true;
}

std::string PombleStoreHandler::GetCurrentVersion() { return engine::PlayerPrefs::GetString(VersionPref, ""); }

// For version "4" and an address ending in "/icons/a.png" this is "PombleStore/4/a.png". Only the
// last segment is kept, so two tiles whose addresses end alike share one file.
std::string PombleStoreHandler::IconPath(const PombleStoreItemSerializable& item) const {
  return std::string(PombleStoreDir) + "/" + _latestVersion + "/" + GetFileName(item.imageURL);
}

// Checks the saved catalogue against the icon folder of _latestVersion, not of the version in the
// prefs. Icons are tested for presence only, not for content. One missing icon or an exception
// while reading makes the whole set count as incomplete.
bool PombleStoreHandler::CheckLocalFiles() {
  if (!Storage::IsFileExist(_jsonLocalPath)) return false;
  bool all = true;
  try {
    PombleStoreData data;
    if (!TryParsePombleStoreJson(Storage::ReadNow(_jsonLocalPath, ""), data)) return false;
    for (const auto& item : data.data) {
      std::string name = GetFileName(item.imageURL);
      if (!UsableFileName(name) || !CrossPromo::UsableVersion(_latestVersion) || !Storage::IsFileExist(IconPath(item))) {
        all = false;
        break;
      }
    }
  } catch (const std::exception& e) {
    engine::log::Info(std::string("PombleStore: Exception caught: ") + e.what());
    return false;
  }
  engine::log::Info(std::string("PombleStore: All files exist: ") + (all ? "True" : "False"));
  return all;
}

void PombleStoreHandler::DeleteCurrentVersion() {
  std::string version = GetCurrentVersion();
  // An empty version would make the path below "PombleStore/", the parent of every version's
  // folder.
  if (version.empty() || !CrossPromo::UsableVersion(version)) return;
  engine::log::Info("Deleting PombleStore/" + version);
  try {
    Storage::DeleteDirectory(std::string(PombleStoreDir) + "/" + version);
  } catch (const std::exception& e) {
    engine::log::Error(std::string("PombleStore: ") + e.what());
  }
}

std::shared_ptr<engine::Sprite> PombleStoreHandler::LoadSprite(const std::string& spriteLocalPath, engine::Vector2) {
  return CrossPromo::LoadIconSprite(spriteLocalPath);
}

void PombleStoreHandler::Awake() {
  SingletonBehaviour::Awake();
  // A host given in scene data wins over the settings. It is filled in here so that the address is
  // in place before Start begins the requests.
  if (remote.host.empty()) remote.host = AppSettings::Current().fileHostUrl;
}

void PombleStoreHandler::Start() { StartCoroutine(StartRoutine()); }

engine::Routine PombleStoreHandler::StartRoutine() {
  Storage::TouchPath(Storage::ExternalLocation() + "/" + PombleStoreDir);
  _jsonLocalPath = remote.JsonLocalPath();
  // Test mode makes no version request and takes its tiles from testJson. If no canvas has
  // registered yet, this call builds nothing and the wait set up by LoadStore does it later.
  if (useTestJson) {
    _canLoadPombleStore = true;
    _checking = false;
    LoadPombleStore();
    co_return;
  }
  co_await VersionCheck();
  _checking = false;
}

void PombleStoreHandler::FallBackToSavedVersion() {
  // The version goes first, since CheckLocalFiles looks for icons under _latestVersion.
  _latestVersion = GetCurrentVersion();
  _canLoadPombleStore = CheckLocalFiles();
}

engine::Routine PombleStoreHandler::VersionCheck() {
  engine::log::Info("Checking Pomble Store Version");
  auto req = remote.Get(remote.VersionUrl(), this);
  if (req) co_await req->Send();
  std::string version = req && req->result() == engine::WebRequestResult::Success ? req->text() : std::string();
  // The reply becomes a folder name, so a successful request with an unusable text is treated like
  // a failed one. A null request means that no host is set.
  if (!req || req->result() != engine::WebRequestResult::Success || !CrossPromo::UsableVersion(version)) {
    if (req && req->result() == engine::WebRequestResult::Success)
      engine::log::Warning("Latest version: \"" + version + "\" cannot name a cache folder");
    else if (!req)
      engine::log::Info("PombleStore: no file host is set; showing what is cached");
    engine::log::Info("Version check failed");
    FallBackToSavedVersion();
    co_return;
  }
  _latestVersion = version;
  engine::log::Info("Latest version: " + _latestVersion);
  // Versions are compared for equality only, so any different text, even a lower number, starts a
  // download. The same version is downloaded again when one of its files is missing.
  if (_latestVersion == GetCurrentVersion() && CheckLocalFiles()) {
    engine::log::Info("All required files are already downloaded.");
    _canLoadPombleStore = true;
    co_return;
  }
  co_await Download();
}

// Fetches the catalogue, then the icons one after another, and saves the version last.
// VersionCheck awaits this, so checking() stays true throughout. An icon that fails ends the whole
// download and leaves the store closed for this run.
engine::Routine PombleStoreHandler::Download() {
  engine::log::Info("Downloading Pomble Store files");
  auto req = remote.Get(remote.CatalogueUrl(), this);
  co_await req->Send();
  if (req->result() != engine::WebRequestResult::Success) {
    engine::log::Error("json download failed" + req->error());
    FallBackToSavedVersion();
    co_return;
  }
  const std::string json = req->text();
  engine::log::Info("Json: " + json);
  PombleStoreData data;
  if (!TryParsePombleStoreJson(json, data)) {
    engine::log::Error("Pomble Store json parsing failed");
    try {
      // The icon folders of all versions lie under this directory, so the saved ones go too, and
      // _canLoadPombleStore stays false for this run.
      Storage::DeleteDirectory(PombleStoreDir);
    } catch (const std::exception& e) {
      engine::log::Error(std::string("PombleStore: ") + e.what());
    }
    Storage::TouchPath(Storage::ExternalLocation() + "/" + PombleStoreDir);
    co_return;
  }
  engine::log::Info("Pomble Store json parsed successfully");
  std::map<std::string, std::pair<int, int>> dimensions;
  for (const auto& b : data.blockDimensions) {
    // The block text is the lookup key for icon sizes; a repeated one would leave two sizes for
    // the same key, so the catalogue is refused before any icon is fetched.
    if (!dimensions.emplace(b.block, std::make_pair(b.width, b.height)).second) {
      engine::log::Error("PombleStore: block \"" + b.block + "\" is listed twice in blockDimensions");
      co_return;
    }
  }
  for (const auto& item : data.data) {
    engine::log::Info("Downloading image: " + item.imageURL);
    auto icon = remote.GetIcon(item.imageURL, this);
    if (icon) co_await icon->Send();
    if (!icon || icon->result() != engine::WebRequestResult::Success) {
      engine::log::Info("PombleStore: Failed to download Icon >>" + item.imageURL);
      _canLoadPombleStore = false;
      co_return;
    }
    // Width comes first: a tile with blockWidth 2 and blockHeight 1 looks up "2x1", and that
    // entry's width and height are the size its icon is scaled to.
    const std::string key = std::to_string(item.blockWidth) + "x" + std::to_string(item.blockHeight);
    auto found = dimensions.find(key);
    if (found == dimensions.end()) {
      engine::log::Error("Block dimension not found for " + key);
      _canLoadPombleStore = false;
      co_return;
    }
    const std::string path = IconPath(item);
    std::string why;
    if (!CrossPromo::SaveIcon(icon->data(), found->second.first, found->second.second, path, &why)) {
      // A reply that is no picture is a failed download: the next launch tries again.
      engine::log::Info("PombleStore: Failed to download Icon >>" + item.imageURL + " (" + why + ")");
      _canLoadPombleStore = false;
      co_return;
    }
    engine::log::Info("Image downloaded and saved to " + path);
  }
  // The new catalogue replaces the saved one only once all its icons are cached, so a download
  // that breaks off leaves the saved catalogue with its icons as they were.
  try {
    Storage::Write(_jsonLocalPath, json);
  } catch (const std::exception& e) {
    engine::log::Error(std::string("PombleStore: cannot keep the catalogue: ") + e.what());
    co_return;
  }
  if (!CheckLocalFiles()) co_return;
  // Has to come before the pref is overwritten, because DeleteCurrentVersion reads the old version
  // from it: with "3" saved and "4" fetched, folder 3 goes. When the same version was fetched
  // again, the test keeps its new icons from being deleted.
  if (GetCurrentVersion() != _latestVersion) DeleteCurrentVersion();
  engine::PlayerPrefs::SetString(VersionPref, _latestVersion);
  engine::PlayerPrefs::Save();
  // Raised last, as this is what releases the wait in LoadStore.
  _canLoadPombleStore = true;
}

// --- screen ------------------------------------------------------------------------------------

void PombleStoreHandler::LoadStore() {
  // Stops an earlier wait so that no more than one is pending. If the flag is never raised, the
  // wait goes on until DestroyStore ends it.
  if (_storeLoadingRoutine) StopCoroutine(_storeLoadingRoutine);
  _storeLoadingRoutine = Library::Extensions::BehaviourExtensions::WaitUntilAndInvoke(
      this, [this] { return _canLoadPombleStore; }, [this] { LoadPombleStore(); });
}

void PombleStoreHandler::SetStoreCanvas(PombleStoreCanvas* storeCanvas) {
  _storeCanvas = storeCanvas;
  showStoreButtonGO = storeCanvas->showButton;
  hideStoreButtonGO = storeCanvas->hideButton;
  if (showStoreButtonGO) showStoreButtonGO->onClick.AddListener(this, [this] { ShowPombleStore(); });
  _isStoreCanvasSet = true;
}

void PombleStoreHandler::RemoveStoreCanvas() {
  _storeCanvas = nullptr;
  showStoreButtonGO = nullptr;
  hideStoreButtonGO = nullptr;
  _isStoreCanvasSet = false;
}

void PombleStoreHandler::DestroyStore() {
  // A wait left running could still call LoadPombleStore after the canvas has begun to go away.
  if (_storeLoadingRoutine) StopCoroutine(_storeLoadingRoutine);
  _storeLoadingRoutine = {};
  if (!_storeCanvas || !_storeCanvas->content) return;
  engine::Transform* content = _storeCanvas->content->transform();
  for (int i = content->childCount() - 1; i >= 0; --i) engine::Destroy(content->GetChild(i)->gameObject());
}

void PombleStoreHandler::LoadPombleStore() {
  if (!_canLoadPombleStore) return;
  engine::log::Info("Loading Pomble Store");
  PombleStoreData data;
  if (useTestJson) {
    if (!TryParsePombleStoreJson(testJson, data)) return;
  } else if (!TryParsePombleStoreJson(Storage::ReadNow(_jsonLocalPath, ""), data)) {
    return;
  }
  engine::log::Info("Pomble Store json parsed successfully");
  // Without a registered canvas there is nowhere to put tiles; a later LoadStore call tries again.
  if (!_storeCanvas || !_storeCanvas->content) return;
  engine::Transform* content = _storeCanvas->content->transform();
  // Clears the tiles of an earlier build so that a second one does not add duplicates. Going from
  // the last index down keeps the remaining indices valid.
  for (int i = content->childCount() - 1; i >= 0; --i) engine::Destroy(content->GetChild(i)->gameObject());
  engine::log::Info(engine::Format("content.childCount: {0}", content->childCount()));
  for (const auto& item : data.data) {
    // Template names give width, then height: blockWidth 1 and blockHeight 2 pick _1x2Template.
    // Any other size, or an unset template, skips the tile.
    const engine::Prefab* tile = nullptr;
    if (item.blockWidth == 1 && item.blockHeight == 1) tile = &_1x1Template;
    if (item.blockWidth == 1 && item.blockHeight == 2) tile = &_1x2Template;
    if (item.blockWidth == 2 && item.blockHeight == 1) tile = &_2x1Template;
    if (item.blockWidth == 2 && item.blockHeight == 2) tile = &_2x2Template;
    if (!tile || !*tile) continue;
    auto* storeItem = engine::Instantiate<PombleStoreItem>(*tile, content);
    if (!storeItem) continue;
    const std::string name = GetFileName(item.imageURL);
    storeItem->SetImage(UsableFileName(name) && CrossPromo::UsableVersion(_latestVersion) ? LoadSprite(IconPath(item))
                                                                                          : nullptr);
    storeItem->SetAppLink(item.appLink);
    // Tags are searched as plain text, not split, so "news" also matches "new". This badge is
    // independent of the ribbons chosen below.
    storeItem->ToggleNewGameImage(item.tags.find("new") != std::string::npos);
    // The first match wins, whatever the order in the text: "youtube, popular" shows the popular
    // ribbon.
    if (item.tags.find("popular") != std::string::npos)
      storeItem->TogglePopularImage();
    else if (item.tags.find("trending") != std::string::npos)
      storeItem->ToggleTrendingImage();
    else if (item.tags.find("favourite") != std::string::npos)
      storeItem->ToggleFavouriteImage();
    else if (item.tags.find("youtube") != std::string::npos)
      storeItem->ToggleYoutubeImage();
    else
      storeItem->ToggleAllImagesOff();
  }
  // Reached only once the tiles are built; the early returns leave the button as it was.
  if (showStoreButtonGO) showStoreButtonGO->gameObject()->SetActive(true);
}

// The back action goes through the hide button's click, so it runs the same listeners as a tap,
// including the one ShowPombleStore adds.
void PombleStoreHandler::PressHide() {
  if (hideStoreButtonGO) hideStoreButtonGO->onClick.Invoke();
}

void PombleStoreHandler::ShowPombleStore() {
  if (!_storeCanvas) return;
  CrossPromo::Hooks::CallRegisterBackAction(BackAction());
  if (_storeCanvas->canvas) _storeCanvas->canvas->SetActive(true);
  AnalyticsHandler::LogEvent("pomble_store", {{"open_count", "count"}});
  // Show and hide swap their listeners: opening clears the show button and arms the hide button,
  // and HidePombleStore does the reverse. Repeated opening and closing therefore does not stack
  // handlers, but listeners added elsewhere to these buttons are cleared as well.
  if (showStoreButtonGO) showStoreButtonGO->onClick.RemoveAllListeners();
  if (hideStoreButtonGO) hideStoreButtonGO->onClick.AddListener(this, [this] { HidePombleStore(); });
}

void PombleStoreHandler::HidePombleStore() {
  if (!_storeCanvas) return;
  CrossPromo::Hooks::CallDeregisterBackAction(BackAction());
  if (_storeCanvas->canvas) _storeCanvas->canvas->SetActive(false);
  if (hideStoreButtonGO) hideStoreButtonGO->onClick.RemoveAllListeners();
  if (showStoreButtonGO) showStoreButtonGO->onClick.AddListener(this, [this] { ShowPombleStore(); });
}

}  // namespace game::ZizuVazUdivaz::Modules::PombleStore::NEW
