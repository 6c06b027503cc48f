/*
 * Parses SVG files, rasterises them with librsvg and cairo at a requested pixel size and keeps the
 * results. LoadSprite calls Rasterize, which gets the parsed document from Open and the area to
 * fit from Extent, then converts cairo's pixels into a texture. One shared State holds the
 * documents, textures and sprites without a lock, so calls must stay on one thread. A file that
 * fails to open is remembered with its error text and is not read again until the cache is
 * cleared.
 */
#include "engine/render/svg.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/leak_check.h"
#include "engine/render/screen.h"

namespace engine::Svg {
namespace {

// No screen needs more; a bigger ask is a mistake, not a reason to allocate gigabytes.
constexpr int kMaxSide = 4096;

// Owns one reference to the handle, so a copy would release it twice; the map holds it by
// unique_ptr. An error can go with a live handle: a drawing that parses but has no size has both.
struct Doc {
  RsvgHandle* handle = nullptr;
  RsvgRectangle page{0, 0, 0, 0};  // x, y, width, height in the drawing's pixels
  std::optional<RsvgRectangle> ink;  // measured on first need
  std::string error;                 // set: the file could not be used
  ~Doc() {
    if (handle) g_object_unref(handle);
  }
};

struct State {
  std::unordered_map<std::string, std::unique_ptr<Doc>> docs;
  std::map<std::string, std::shared_ptr<Texture2D>> textures;
  std::map<std::string, std::shared_ptr<Sprite>> sprites;
  // Clearing the maps leaves this count as it is.
  size_t rasterCount = 0;
};
State& S() {
  static State s;
  return s;
}
const bool kReset = RegisterProgramLoad([] {
  auto& s = S();
  s.docs.clear();
  s.textures.clear();
  s.sprites.clear();
});

// Takes over `err` and frees it, so the caller must not touch it afterwards. The message is copied
// first, because it belongs to the error.
std::string TakeError(GError* err, const char* fallback) {
  std::string m = err && err->message ? err->message : fallback;
  if (err) g_error_free(err);
  return m;
}

// Entities declared in a DOCTYPE expand a few bytes into gigabytes inside the XML parser;
// drawings never need them. Refused: "<!ENTITY" anywhere, and a DOCTYPE with an internal subset
// ("[...]", where declarations live). A DOCTYPE naming only the SVG DTD, as drawing programs
// write it, is harmless: nothing external is ever loaded.
bool DeclaresEntities(const std::vector<uint8_t>& bytes) {
  // Folds ASCII letters only, so the result does not depend on the locale. The tags searched for
  // must be given in lower case.
  auto lower = [](uint8_t c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); };
  auto find = [&](std::string_view tag, std::vector<uint8_t>::const_iterator from) {
    return std::search(from, bytes.end(), tag.begin(), tag.end(), [&](uint8_t a, char b) { return lower(a) == b; });
  };
  if (find("<!entity", bytes.begin()) != bytes.end()) return true;
  for (auto it = find("<!doctype", bytes.begin()); it != bytes.end(); it = find("<!doctype", it + 1)) {
    char quote = 0;
    // Starts after the nine characters of the tag. Quoted text is skipped, so a bracket inside an
    // identifier neither ends the scan nor causes a refusal.
    for (auto c = it + 9; c != bytes.end(); ++c) {
      if (quote) {
        if (*c == quote) quote = 0;
      } else if (*c == '"' || *c == '\'') {
        quote = static_cast<char>(*c);
      } else if (*c == '[') {
        return true;
      } else if (*c == '>') {
        // Ends this declaration only; the outer loop looks for a further one.
        break;
      }
    }
  }
  return false;
}

// A failed file gives a Doc as well, so callers must look at `error` before using the handle or
// the page. The reference is good until the documents are cleared.
Doc& Open(const std::string& file) {
  auto& docs = S().docs;
  if (auto it = docs.find(file); it != docs.end()) return *it->second;
  auto doc = std::make_unique<Doc>();
  std::optional<std::vector<uint8_t>> bytes;
  if (files::FileExists(file)) {
    try {
      bytes = files::ReadBytes(file);
    } catch (const std::exception&) {
      // A throwing read ends up like one that returned nothing, and the message is picked below.
      bytes.reset();
    }
  }
  if (!bytes) {
    // Existence is asked about first, so that a folder at this path is reported as not being a
    // file rather than as missing.
    doc->error = !files::Exists(file) ? "no such file" : !files::FileExists(file) ? "is not a file" : "cannot be read";
  } else if (bytes->empty()) {
    doc->error = "the file is empty";
  } else if (DeclaresEntities(*bytes)) {
    doc->error = "declares entities in a DOCTYPE (refused)";
  } else {
    // From memory and without a base file: librsvg then resolves no reference to other files.
    GError* err = nullptr;
    doc->handle = rsvg_handle_new_from_data(bytes->data(), bytes->size(), &err);
    if (!doc->handle) {
      doc->error = "does not parse: " + TakeError(err, "unknown error");
    } else {
      // Settles how physical units become pixels, so it has to come before the size is asked for:
      // a width of 2in then counts as 192.
      rsvg_handle_set_dpi(doc->handle, 96.0);
      double w = 0, h = 0;
      gboolean hasW = FALSE, hasH = FALSE, hasBox = FALSE;
      RsvgLength lw, lh;
      RsvgRectangle box;
      rsvg_handle_get_intrinsic_dimensions(doc->handle, &hasW, &lw, &hasH, &lh, &hasBox, &box);
      if (!rsvg_handle_get_intrinsic_size_in_pixels(doc->handle, &w, &h) || !(w > 0 && h > 0)) {
        // Relative sizes ("100%") leave the view box to say how big the drawing is.
        if (hasBox && box.width > 0 && box.height > 0) {
          // A width and height of 100% with a view box of 24 by 12 gives a 24x12 page.
          w = box.width;
          h = box.height;
        } else {
          w = h = 0;
        }
      }
      // The negated test also catches NaN. Past this point a Doc without an error has a finite
      // page above zero, which the divisions in Rasterize rely on.
      if (!(w > 0 && h > 0) || !std::isfinite(w) || !std::isfinite(h))
        doc->error = "has no size (no width, height or view box)";
      else
        doc->page = RsvgRectangle{0, 0, w, h};
    }
  }
  return *docs.emplace(file, std::move(doc)).first->second;
}

// Needs a Doc without an error. The ink box is measured once and kept, as it does not depend on
// the output size.
RsvgRectangle Extent(Doc& d, Fit fit) {
  if (fit == Fit::Page) return d.page;
  if (!d.ink) {
    RsvgRectangle ink{0, 0, 0, 0}, logical{0, 0, 0, 0};
    GError* err = nullptr;
    // Text is laid out through fontconfig, whose caches live as long as the process.
    detail::ScopedLeakCheckOff keep;
    // Measured with the page as viewport, the same one Rasterize draws with, so the box can be
    // used there as it stands. A failed call or an empty or infinite box falls back to the page,
    // which keeps zero out of the scale.
    if (rsvg_handle_get_geometry_for_layer(d.handle, nullptr, &d.page, &ink, &logical, &err) && ink.width > 0 &&
        ink.height > 0 && std::isfinite(ink.width) && std::isfinite(ink.height))
      d.ink = ink;
    else
      d.ink = d.page;  // nothing measurable drawn: the page it is
    if (err) g_error_free(err);
  }
  return *d.ink;
}

// Gives keys such as "art/cat.svg|ink|64x32"; LoadSprite adds its scale and pivot to the end.
std::string CacheKey(const std::string& file, Fit fit, int w, int h) {
  return file + (fit == Fit::Ink ? "|ink|" : "|page|") + std::to_string(w) + "x" + std::to_string(h);
}

std::string LastPart(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

int ClampSide(int v) { return std::clamp(v, 1, kMaxSide); }
}  // namespace

std::optional<Vector2> Size(const std::string& file, Fit fit, std::string* why) {
  Doc& d = Open(file);
  if (!d.error.empty()) {
    if (why) *why = d.error;
    return std::nullopt;
  }
  RsvgRectangle e = Extent(d, fit);
  return Vector2(static_cast<float>(e.width), static_cast<float>(e.height));
}

std::shared_ptr<Texture2D> Rasterize(const std::string& file, int width, int height, Fit fit, std::string* why) {
  // Clamped before the key is built, so requests for 5000 and 4096 share one entry instead of
  // drawing twice.
  width = ClampSide(width);
  height = ClampSide(height);
  std::string key = CacheKey(file, fit, width, height);
  auto& s = S();
  if (auto it = s.textures.find(key); it != s.textures.end()) return it->second;
  Doc& d = Open(file);
  if (!d.error.empty()) {
    if (why) *why = d.error;
    return nullptr;
  }
  RsvgRectangle e = Extent(d, fit);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    if (why) *why = "no memory for a " + std::to_string(width) + "x" + std::to_string(height) + " picture";
    return nullptr;
  }
  cairo_t* cr = cairo_create(surface);
  // The smaller ratio lets the whole extent fit. A 200x100 drawing in a 100x100 picture has ratios
  // 0.5 and 1, is drawn as 100x50 and leaves 25 clear rows above and below.
  double scale = std::min(width / e.width, height / e.height);
  // Cairo applies the later scale to points first, so this offset is in target pixels, which is
  // why e.x and e.y are multiplied by the scale.
  cairo_translate(cr, (width - e.width * scale) / 2 - e.x * scale, (height - e.height * scale) / 2 - e.y * scale);
  cairo_scale(cr, scale, scale);
  GError* err = nullptr;
  bool ok;
  {
    detail::ScopedLeakCheckOff keep;
    // The viewport is the full page even when fitting the ink; the transform above brings the ink
    // into view and the surface cuts off the rest.
    ok = rsvg_handle_render_document(d.handle, cr, &d.page, &err);
  }
  cairo_destroy(cr);
  // Cairo requires a flush before the pixels are read directly, since drawing may still be
  // pending.
  cairo_surface_flush(surface);
  if (!ok) {
    cairo_surface_destroy(surface);
    if (why) *why = "cannot be drawn: " + TakeError(err, "unknown error");
    return nullptr;
  }
  if (err) g_error_free(err);
  // Counted after the failure exit, so a drawing that could not be rendered adds nothing.
  ++s.rasterCount;

  auto tex = std::make_shared<Texture2D>(width, height);
  tex->set_name(LastPart(file));
  tex->wrapMode = TextureWrapMode::Clamp;
  const uint8_t* src = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  auto dst = tex->GetRawTextureData();
  for (int y = 0; y < height; ++y) {
    // Cairo's rows run top-down in premultiplied native-endian ARGB; ours bottom-up, straight RGBA.
    const auto* row = reinterpret_cast<const uint32_t*>(src + static_cast<ptrdiff_t>(y) * stride);
    // Turns the rows over: with a height of 4, row 0 from cairo lands in row 3.
    uint8_t* out = dst.data() + static_cast<size_t>(height - 1 - y) * width * 4;
    for (int x = 0; x < width; ++x) {
      uint32_t p = row[x];
      uint32_t a = p >> 24;
      uint32_t r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
      // Alpha 0 would divide by zero and alpha 255 needs no change. Otherwise a / 2 rounds to
      // nearest: red 64 at alpha 128 becomes (16320 + 64) / 128 = 128. The min catches a colour
      // stored above its alpha.
      if (a != 0 && a != 255) {
        r = std::min(255u, (r * 255 + a / 2) / a);
        g = std::min(255u, (g * 255 + a / 2) / a);
        b = std::min(255u, (b * 255 + a / 2) / a);
      }
      out[x * 4 + 0] = static_cast<uint8_t>(r);
      out[x * 4 + 1] = static_cast<uint8_t>(g);
      out[x * 4 + 2] = static_cast<uint8_t>(b);
      out[x * 4 + 3] = static_cast<uint8_t>(a);
    }
  }
  cairo_surface_destroy(surface);
  tex->Apply();
  // Only a finished texture is stored, so after a failed draw the next Rasterize call tries again.
  s.textures[key] = tex;
  return tex;
}

std::shared_ptr<Sprite> Checker(std::string name, int width, int height, float ppu, Vector2 pivot) {
  width = ClampSide(width);
  height = ClampSide(height);
  auto tex = std::make_shared<Texture2D>(width, height);
  tex->set_name(name);
  tex->wrapMode = TextureWrapMode::Clamp;
  tex->filterMode = FilterMode::Point;
  // A 64x64 board gets cells of 8 pixels; at 16x16 an eighth would be 2, so the minimum of 4
  // applies. Point filtering keeps the cell edges sharp when the board is scaled.
  const int cell = std::max(4, std::min(width, height) / 8);
  const Color32 magenta(255, 0, 255, 255), white(255, 255, 255, 255);
  std::vector<Color32> px(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) px[static_cast<size_t>(y) * width + x] = ((x / cell + y / cell) % 2) ? white : magenta;
  tex->SetPixels32(px);
  tex->Apply();
  auto sprite = std::make_shared<Sprite>(tex, Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), pivot,
                                         ppu > 0 ? ppu : 100.0f);
  sprite->set_name(std::move(name));
  return sprite;
}

std::shared_ptr<Sprite> LoadSprite(const std::string& file, int width, int height, float ppu, Vector2 pivot, Fit fit) {
  width = ClampSide(width);
  height = ClampSide(height);
  // Replaced before the key is built, so a scale of 0 shares its entry with 100 and Create does
  // not refuse it.
  if (!(ppu > 0)) ppu = 100.0f;
  std::string key = CacheKey(file, fit, width, height) + "|" + std::to_string(ppu) + "|" + std::to_string(pivot.x) +
                    "," + std::to_string(pivot.y);
  auto& s = S();
  if (auto it = s.sprites.find(key); it != s.sprites.end()) return it->second;
  std::string why;
  std::shared_ptr<Sprite> sprite;
  if (auto tex = Rasterize(file, width, height, fit, &why)) {
    sprite = Sprite::Create(tex, Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), pivot, ppu);
    if (sprite) sprite->set_name(tex->name());
  } else {
    log::Error("SVG '" + file + "' " + why + "; drawing a checker board instead");
  }
  // The checker board is cached under the same key, so the error is logged once and not on every
  // call, until the entry is dropped.
  if (!sprite) sprite = Checker(LastPart(file), width, height, ppu, pivot);
  s.sprites[key] = sprite;
  return sprite;
}

Vector2 PixelsFor(Vector2 worldSize, const Camera* camera, float worldZ) {
  if (!camera) camera = Camera::main();
  float pxPerUnit = static_cast<float>(Screen::height()) / 10.0f;
  if (camera) {
    float h = static_cast<float>(camera->pixelHeight());
    if (camera->orthographic) {
      // orthographicSize is half the view height: 1080 pixels at size 5 give 108 pixels per unit.
      // A size of 0 or less keeps the fallback from the screen height.
      if (camera->orthographicSize > 0) pxPerUnit = h / (2.0f * camera->orthographicSize);
    } else {
      float dist = std::abs(worldZ - camera->transform()->position().z);
      // The near plane is the least distance used, so a sprite level with the camera does not give
      // a view height of zero. At 60 degrees and distance 10 the view is about 11.55 units high,
      // so 1080 pixels give about 93.5 per unit.
      float view = 2.0f * std::max(dist, camera->nearClipPlane) * std::tan(glm::radians(camera->fieldOfView) / 2.0f);
      if (view > 0) pxPerUnit = h / view;
    }
  }
  return {std::abs(worldSize.x) * pxPerUnit, std::abs(worldSize.y) * pxPerUnit};
}

void ReleaseUnused() {
  auto& s = S();
  // A use count of 1 means that only this map holds the entry. Sprites go first because each keeps
  // a reference to its texture; in the other order those textures would survive until the next
  // call.
  std::erase_if(s.sprites, [](const auto& e) { return e.second.use_count() == 1; });
  std::erase_if(s.textures, [](const auto& e) { return e.second.use_count() == 1; });
}

// Pictures still held elsewhere stay alive through their shared pointers, but the next load reads
// and draws the file again and returns a different object.
void ClearCache() {
  auto& s = S();
  s.docs.clear();
  s.textures.clear();
  s.sprites.clear();
}

size_t CachedTextures() { return S().textures.size(); }
size_t RasterCount() { return S().rasterCount; }

}  // namespace engine::Svg
