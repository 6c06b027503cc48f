/*
 * Turns art keys into rasterised sprites through a key table, filled on first use, and a sprite
 * cache. Lookups go through Find, which loads the catalogue files when needed. Get and GetFitted
 * work out a pixel size from a world size and the camera, GetPixels is given one, and all three
 * end in Make, which returns a cached sprite, rasterises a new one or falls back to a checker
 * board. Everything shared sits in one static State without a lock, so calls must stay on one
 * thread.
 */
#include "engine/render/art.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"

namespace engine::Art {
namespace {
namespace fs = std::filesystem;

constexpr std::string_view kClipPrefix = "clipart:";

struct Entry {
  std::string source;     // as written
  std::string catalogue;  // the file that names it
  std::string file;       // resolved; empty when refused
  Svg::Fit fit = Svg::Fit::Page;
};

// Reload clears all of this but catalogueOverride. Pointers into entries stay good while other
// entries are added, but not past a clear.
struct State {
  bool loaded = false;
  std::string catalogueOverride;
  std::map<std::string, Entry, std::less<>> entries;
  std::map<std::string, std::shared_ptr<Sprite>> sprites;
  std::set<std::string, std::less<>> logged;
};
// Built on the first call, so static initialisers can reach it whatever order they run in.
State& S() {
  static State s;
  return s;
}
// Replacing the whole State also drops the catalogue override, which Reload keeps.
const bool kReset = RegisterProgramLoad([] { S() = State{}; });

std::string CatalogueFile() {
  auto& s = S();
  if (!s.catalogueOverride.empty()) return s.catalogueOverride;
  return (fs::path(Application::assetsPath()) / "Art" / "art.json").string();
}

void OnSceneUnloaded(Scene*) { ReleaseUnused(); }

// Each engine run has its own scene events; join the current one's.
void ListenForUnloads() {
  // Load comes through here on every lookup, so the Contains test is what keeps the handler from
  // being added again and again.
  if (!Runtime::Current()) return;
  auto& unloaded = SceneManager::sceneUnloaded();
  if (!unloaded.Contains(&OnSceneUnloaded)) unloaded.Add(&OnSceneUnloaded);
}

// The catalogue file first, then every file of its name in a folder below it (a game's own
// fragment, beside its drawings), by path: the order decides which of two entries of a key wins.
std::vector<std::string> CatalogueFiles() {
  const fs::path top = CatalogueFile();
  std::vector<std::string> out{top.string()}, below;
  std::error_code ec;
  const fs::path root = top.parent_path();
  // A bare file name such as "art.json" has no parent folder to search, so it stands alone.
  if (root.empty()) return out;
  // With the error_code overloads a missing or unreadable folder ends the walk instead of
  // throwing; files found up to then are kept.
  for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec)) {
    std::error_code fileEc;
    // Depth 0 is the top file's own folder; leaving it out keeps the top file from being listed
    // twice.
    if (it.depth() > 0 && it->path().filename() == top.filename() && it->is_regular_file(fileEc))
      below.push_back(it->path().string());
  }
  // Directory order is unspecified, so without the sort the winner of a doubled key could differ
  // between machines.
  std::sort(below.begin(), below.end());
  out.insert(out.end(), below.begin(), below.end());
  return out;
}

// Adds one catalogue file's entries; its own drawings are named relative to its folder.
void ReadCatalogue(const std::string& file, bool top) {
  auto& s = S();
  const std::string ownRoot = fs::path(file).parent_path().string();
  const std::string fallout =
      top ? "every drawing it names shows a checker board" : "its drawings show a checker board";
  auto text = files::ReadText(file);
  if (!text) {
    log::Error("Art catalogue '" + file + "' cannot be read; " + fallout);
    return;
  }
  nlohmann::json doc;
  try {
    doc = json::ParseObject(*text);
  } catch (const std::exception& e) {
    log::Error("Art catalogue '" + file + "' does not parse (" + e.what() + "); " + fallout);
    return;
  }
  auto art = doc.find("art");
  if (art == doc.end() || !art->is_object()) {
    log::Error("Art catalogue '" + file + "' has no \"art\" object; " + fallout);
    return;
  }
  for (auto& [key, value] : art->items()) {
    if (!value.is_string()) {
      log::Warning("Art catalogue '" + file + "': the entry of '" + key + "' is not a file name; skipped");
      continue;
    }
    if (auto known = s.entries.find(key); known != s.entries.end()) {
      log::Error("Art '" + key + "' is in two catalogues, '" + known->second.catalogue + "' and '" + file +
                 "'; the entry of '" + known->second.catalogue + "' is kept");
      continue;
    }
    Entry e;
    e.source = value.get<std::string>();
    e.catalogue = file;
    std::string_view src = e.source;
    // "clipart:food/fruit/apple.svg" becomes "food/fruit/apple.svg" under kClipArtRoot. src is a
    // view into e.source, so e must not be moved before src is done with.
    if (src.starts_with(kClipPrefix)) {
      e.fit = Svg::Fit::Ink;
      e.file = files::SafePath(kClipArtRoot, src.substr(kClipPrefix.size()));
    } else {
      e.file = files::SafePath(ownRoot, src);
    }
    // A refused entry is still stored, with an empty file: Problem can then tell it from an
    // unknown key, and a later catalogue cannot take the key over.
    if (e.file.empty()) log::Error("Art '" + key + "': '" + e.source + "' leaves its folder; refused");
    s.entries.emplace(key, std::move(e));
  }
}

void Load() {
  // Has to come before the loaded test: a later engine run brings new scene events while the
  // catalogue may still be loaded.
  ListenForUnloads();
  auto& s = S();
  if (s.loaded) return;
  // Set before reading, so a broken catalogue is not read and logged again on every lookup; only a
  // reset or Reload brings another try.
  s.loaded = true;
  s.entries.clear();
  bool top = true;
  for (const std::string& file : CatalogueFiles()) {
    ReadCatalogue(file, top);
    top = false;
  }
}

// The pointer is into the entries map and goes bad at Reload or SetCatalogueFile, so use it at
// once and don't store it.
const Entry* Find(std::string_view key) {
  Load();
  auto& e = S().entries;
  auto it = e.find(key);
  return it == e.end() ? nullptr : &it->second;
}

// One line per key, however often a scene asks for it.
void LogOnce(std::string_view key, const std::string& line) {
  auto& logged = S().logged;
  if (logged.contains(key)) return;
  logged.emplace(key);
  log::Error(line);
}

// Why the key cannot be drawn (empty when it can); `file` and `size` are set when it can.
std::string Problem(std::string_view key, const Entry*& entry, Vector2& size) {
  // Tests run from the key to the drawing: unknown key, refused path, then a file whose size
  // cannot be read. On the first of these entry stays null. Passing does not prove the drawing
  // rasterises; Make finds that out itself.
  entry = Find(key);
  if (!entry)
    return "Art '" + std::string(key) + "' is not in the catalogue '" + CatalogueFile() + "' nor in one below it";
  if (entry->file.empty()) return "Art '" + std::string(key) + "': '" + entry->source + "' leaves its folder";
  std::string why;
  auto s = Svg::Size(entry->file, entry->fit, &why);
  if (!s) return "Art '" + std::string(key) + "': '" + entry->file + "' " + why;
  size = *s;
  return "";
}

std::shared_ptr<Sprite> Make(std::string_view key, int w, int h, float ppu, Vector2 pivot) {
  w = std::max(1, w);
  h = std::max(1, h);
  // Anything that changes the sprite must be part of this key, or callers would share the wrong
  // one. A 128 by 64 "button.play" at 100 pixels per unit with a centred pivot gives
  // "button.play|128x64|100.000000|0.500000,0.500000".
  std::string cacheKey = std::string(key) + "|" + std::to_string(w) + "x" + std::to_string(h) + "|" +
                         std::to_string(ppu) + "|" + std::to_string(pivot.x) + "," + std::to_string(pivot.y);
  auto& sprites = S().sprites;
  if (auto it = sprites.find(cacheKey); it != sprites.end()) return it->second;
  const Entry* entry = nullptr;
  Vector2 size;
  std::string problem = Problem(key, entry, size);
  std::shared_ptr<Sprite> sprite;
  if (problem.empty()) {
    std::string why;
    if (auto tex = Svg::Rasterize(entry->file, w, h, entry->fit, &why))
      sprite = Sprite::Create(tex, Rect(0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())),
                              pivot, ppu);
    else
      problem = "Art '" + std::string(key) + "': '" + entry->file + "' " + why;
  }
  if (!sprite) {
    LogOnce(key, problem + "; drawing a checker board instead");
    sprite = Svg::Checker(std::string(key), w, h, ppu, pivot);
  }
  sprite->set_name(std::string(key));
  // Checker boards are cached as well, so a failing drawing is not tried again at this size until
  // its sprite is released or the catalogue reloaded.
  sprites[cacheKey] = sprite;
  return sprite;
}

// Rounds up so a drawing never gets fewer pixels than it covers, up to the 4096 limit. The small
// subtraction absorbs float noise: 128.0005 stays 128, while 128.4 becomes 129.
int Px(float v) { return std::clamp(static_cast<int>(std::ceil(v - 1e-3f)), 1, 4096); }
}  // namespace

float Aspect(std::string_view key) {
  const Entry* entry = nullptr;
  Vector2 size{1.0f};
  // Written as a negated test so that a NaN height also gives 1, not just zero or a negative one.
  if (!Problem(key, entry, size).empty() || !(size.y > 0)) return 1.0f;
  return size.x / size.y;
}

// Accepts a box with negative sides by taking their size; a box with a zero or NaN side becomes 1
// by 1.
std::shared_ptr<Sprite> GetFitted(std::string_view key, Vector2 box, Vector2 pivot, const Camera* camera) {
  box = glm::abs(box);
  if (!(box.x > 0 && box.y > 0)) box = Vector2(1.0f);
  float aspect = Aspect(key);
  // The tighter side decides. A square drawing in a 4 by 2 box is limited by height and becomes 2
  // by 2; one twice as wide as tall in a 4 by 4 box is limited by width and becomes 4 by 2.
  Vector2 world = box.x / box.y > aspect ? Vector2(box.y * aspect, box.y) : Vector2(box.x, box.x / aspect);
  Vector2 px = Svg::PixelsFor(world, camera);
  int h = Px(px.y);
  int w = Px(px.x);
  // Pixels per unit come from the rounded height, so the sprite is exactly world.y tall: 100
  // pixels for 2 units gives 50. Rounding or clamping can only show in the width.
  return Make(key, w, h, static_cast<float>(h) / world.y, pivot);
}

// The box already has the drawing's shape, so fitting leaves the height as asked: height 2 with
// aspect 1.5 makes a 3 by 2 box.
std::shared_ptr<Sprite> Get(std::string_view key, float worldHeight, Vector2 pivot, const Camera* camera) {
  if (!(worldHeight > 0)) worldHeight = 1.0f;
  float aspect = Aspect(key);
  return GetFitted(key, Vector2(worldHeight * aspect, worldHeight), pivot, camera);
}

// Sizes below one pixel are raised to 1 in Make.
std::shared_ptr<Sprite> GetPixels(std::string_view key, Vector2Int pixels, float ppu, Vector2 pivot) {
  return Make(key, pixels.x, pixels.y, ppu > 0 ? ppu : 100.0f, pivot);
}

bool Has(std::string_view key) { return Find(key) != nullptr; }

std::vector<std::string> Keys() {
  Load();
  std::vector<std::string> out;
  for (auto& [k, _] : S().entries) out.push_back(k);
  return out;
}

std::string FileOf(std::string_view key) {
  const Entry* e = Find(key);
  return e ? e->file : std::string();
}

std::string EntryOf(std::string_view key) {
  const Entry* e = Find(key);
  return e ? e->source : std::string();
}

Svg::Fit FitOf(std::string_view key) {
  const Entry* e = Find(key);
  return e ? e->fit : Svg::Fit::Page;
}

void ReleaseUnused() {
  // A count of 1 means the cache is the sole owner. Sprites go before the Svg pass, so whatever
  // they alone kept in use is free by then.
  std::erase_if(S().sprites, [](const auto& e) { return e.second.use_count() == 1; });
  Svg::ReleaseUnused();
}

// Sprites already handed out live on with their owners; later requests build new ones.
void Reload() {
  auto& s = S();
  s.loaded = false;
  s.entries.clear();
  s.sprites.clear();
  s.logged.clear();
}

void SetCatalogueFile(std::string path) {
  // Nothing is read here; the next lookup loads from the new path.
  S().catalogueOverride = std::move(path);
  Reload();
}

}  // namespace engine::Art
