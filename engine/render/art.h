#pragma once
// The art catalogue: sprite keys ("ingredient.flour", "button.play") mapped to SVG drawings, read
// from "<assets>/Art/art.json" and from every "art.json" in a folder below it (a game's own keys,
// beside its drawings). An entry is a file of our own under the folder of the catalogue file that
// names it or, written "clipart:<path>", a drawing of the installed clip-art collection (cropped
// to what is drawn). A key named twice keeps the entry read first (art.json, then the others by
// path) and logs both files.
// Scene builders ask for a key at the size it is drawn; the sprite comes rasterised for that
// size and is cached. An unknown key, a missing or broken file gives a checker board and one
// log line with the key and the path. Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/sprite.h"
#include "engine/render/svg.h"

namespace engine {
class Camera;
}

namespace engine::Art {

// Where "clipart:" entries are found unless the catalogue names another folder.
inline constexpr std::string_view kClipArtRoot = "/usr/share/openclipart/svg";

// A sprite `worldHeight` units tall (its width follows the drawing's shape), rasterised for the
// pixels it covers through `camera` (the main camera when null) on the current screen.
std::shared_ptr<Sprite> Get(std::string_view key, float worldHeight, Vector2 pivot = {0.5f, 0.5f},
                            const Camera* camera = nullptr);
// The same, fitted inside a world-space box (the shape kept; the sprite is the fitted size).
std::shared_ptr<Sprite> GetFitted(std::string_view key, Vector2 worldBox, Vector2 pivot = {0.5f, 0.5f},
                                  const Camera* camera = nullptr);
// A sprite rasterised at exactly `pixels` (the drawing fitted and centred inside) with
// `pixelsPerUnit`: for UI images and textures drawn at a known pixel size.
std::shared_ptr<Sprite> GetPixels(std::string_view key, Vector2Int pixels, float pixelsPerUnit = 100.0f,
                                  Vector2 pivot = {0.5f, 0.5f});

// Width over height of the key's drawing (1 when it cannot be read).
float Aspect(std::string_view key);
bool Has(std::string_view key);
// Every key, sorted.
std::vector<std::string> Keys();
// The file a key names, empty for an unknown key or a path that leaves its folder.
std::string FileOf(std::string_view key);
// The catalogue entry as written ("buttons/play.svg", "clipart:food/fruit/apple.svg").
std::string EntryOf(std::string_view key);
Svg::Fit FitOf(std::string_view key);

// Forgets the rasterised sprites that nothing outside the caches holds; runs by itself after
// every scene unload, so a long session keeps only the art of the scenes loaded.
void ReleaseUnused();

// Reads the catalogue again on next use (and forgets what was logged); for tests and tools.
void Reload();
// Another catalogue file (empty: back to "<assets>/Art/art.json"); the files of its name below
// its folder join it, and own drawings come from the folder of the file that names them.
void SetCatalogueFile(std::string path);

}  // namespace engine::Art
