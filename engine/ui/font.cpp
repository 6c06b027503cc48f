/*
 * Finds font files by name or path, opens them with FreeType and packs rasterized glyphs into one
 * growing atlas per font. Load goes through the name cache, then ResolveFontPath, and shares one
 * Font among the names that lead to the same file. Layout measures come from unscaled font units,
 * apart from the pixel-sized glyph bitmaps. RasterGlyph writes pixels into the atlas, and
 * ApplyAtlas must follow before drawing with them. Growing or clearing the atlas moves
 * atlasVersion, after which texture coordinates have to be asked for again.
 */
#include "engine/ui/font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <filesystem>
#include <unordered_map>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/strings.h"
#include "engine/render/leak_check.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Owns the FreeType handle; lib stays null when FreeType fails to start, which Load checks before
// opening a face.
struct Library {
  FT_Library lib = nullptr;
  Library() {
    if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
  }
  ~Library() {
    if (lib) FT_Done_FreeType(lib);
  }
};

// Faces keep the library alive, so it goes last whatever order statics die in.
std::shared_ptr<Library> SharedLibrary() {
  static std::shared_ptr<Library> lib = std::make_shared<Library>();
  return lib;
}

constexpr int kAtlasWidth = 256;
constexpr int kAtlasMaxHeight = 4096;
const Color kAtlasClear{1, 1, 1, 0};

// Size in the upper 32 bits and codepoint in the lower, so one character at two sizes gives two
// keys: 'A' (65) at 16 px is (16 << 32) | 65.
uint64_t Key(uint32_t codepoint, int size) { return (static_cast<uint64_t>(size) << 32) | codepoint; }

bool FontExtension(const fs::path& p) {
  std::string e = ToLower(p.extension().string());
  return e == ".ttf" || e == ".otf" || e == ".ttc";
}

// The fonts fontconfig knows (the system's and the person's font folders).
struct SystemFonts {
  struct Face {
    std::string file, postscript;
  };
  FcConfig* config = nullptr;  // kept for the run: family look-ups match through it
  std::vector<fs::path> dirs;
  std::vector<Face> faces;
};

// Scans the fonts once, on first use, and keeps the result. If fontconfig fails, config is null
// and the lists are empty, which callers take as no system fonts.
const SystemFonts& System() {
  static const SystemFonts fonts = [] {
    SystemFonts s;
    // fontconfig keeps parts of its configuration for the life of the process.
    detail::ScopedLeakCheckOff quiet;
    FcConfig* config = s.config = FcInitLoadConfigAndFonts();
    if (!config) {
      log::Warning("fontconfig could not start; only the app's own fonts can be used");
      return s;
    }
    if (FcStrList* dirs = FcConfigGetFontDirs(config)) {
      while (FcChar8* d = FcStrListNext(dirs)) s.dirs.emplace_back(reinterpret_cast<const char*>(d));
      FcStrListDone(dirs);
    }
    // An empty pattern puts no condition on the listing, so all fonts in the configuration come
    // back.
    FcPattern* any = FcPatternCreate();
    FcObjectSet* fields = FcObjectSetBuild(FC_FILE, FC_POSTSCRIPT_NAME, nullptr);
    if (FcFontSet* set = FcFontList(config, any, fields)) {
      auto text = [](FcPattern* p, const char* field) {
        FcChar8* v = nullptr;
        // A face lacking the field gives an empty string rather than a null pointer.
        return FcPatternGetString(p, field, 0, &v) == FcResultMatch && v ? std::string(reinterpret_cast<const char*>(v))
                                                                          : std::string();
      };
      for (int i = 0; i < set->nfont; ++i) {
        FcPattern* p = set->fonts[i];
        s.faces.push_back({text(p, FC_FILE), text(p, FC_POSTSCRIPT_NAME)});
      }
      FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(fields);
    FcPatternDestroy(any);
    return s;
  }();
  return fonts;
}

std::vector<fs::path> FontRoots() {
  std::vector<fs::path> roots = {fs::path(Application::assetsPath()) / "Fonts"};
  for (const auto& d : System().dirs) roots.push_back(d);
  return roots;
}

// The file of the face fontconfig picks for a family (its regular one), when the family is
// really there (fontconfig otherwise offers a stand-in).
std::string MatchFamily(const std::string& want) {
  // want must already be lower case, since only the names from fontconfig are lowered before
  // comparing.
  FcConfig* config = System().config;
  if (!config) return {};
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(want.c_str()));
  // FcFontMatch expects both substitutions to have been made on the pattern.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  std::string file;
  if (match) {
    bool same = false;
    FcChar8* v = nullptr;
    // A face can carry several family names, for instance in different languages, so each is tried
    // until the index runs out.
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &v) == FcResultMatch; ++i)
      same = same || ToLower(reinterpret_cast<const char*>(v)) == want;
    // v points into match, so the path is copied before the pattern is destroyed.
    if (same && FcPatternGetString(match, FC_FILE, 0, &v) == FcResultMatch) file = reinterpret_cast<const char*>(v);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return file;
}

// Expects p to be canonical already. Under root /a/fonts, /a/fonts/x/b.ttf becomes x/b.ttf and
// passes, while /a/b.ttf becomes ../b.ttf and fails.
bool Inside(const fs::path& p, const fs::path& root) {
  std::error_code ec;
  fs::path r = fs::weakly_canonical(root, ec);
  if (ec) return false;
  auto rel = p.lexically_relative(r);
  return !rel.empty() && *rel.begin() != "..";
}

// A name is a file name without extension or a PostScript name ("Andika-Regular",
// "DejaVuSans"), or a family ("DejaVu Sans": its regular face). The app's own fonts come first.
std::string ResolveFontPath(std::string_view nameOrPath) {
  std::error_code ec;
  if (nameOrPath.find('/') != std::string_view::npos) {
    // Links and ".." are resolved first, so the folder test judges where the path really ends.
    fs::path p = fs::weakly_canonical(fs::path(nameOrPath), ec);
    if (ec || !FontExtension(p) || !fs::is_regular_file(p, ec)) return {};
    for (auto& root : FontRoots())
      if (Inside(p, root)) return p.string();
    return {};
  }
  std::string want = ToLower(nameOrPath);
  std::vector<std::string> found;
  fs::path own = fs::path(Application::assetsPath()) / "Fonts";
  // A missing Fonts folder sets ec, which skips the loop and leaves the search to the system
  // fonts.
  for (auto it = fs::recursive_directory_iterator(own, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const fs::path& p = it->path();
    if (FontExtension(p) && (ToLower(p.stem().string()) == want || ToLower(p.filename().string()) == want))
      found.push_back(p.string());
  }
  // Each later source is asked only when the earlier ones found nothing: own files, then system
  // names, then families.
  if (found.empty()) {
    for (const auto& f : System().faces) {
      fs::path p(f.file);
      if (FontExtension(p) && (ToLower(f.postscript) == want || ToLower(p.stem().string()) == want))
        found.push_back(f.file);
    }
  }
  if (found.empty()) {
    std::string file = MatchFamily(want);
    if (!file.empty() && FontExtension(fs::path(file))) found.push_back(file);
  }
  if (found.empty()) return {};
  // Several copies of one face: the same one every run.
  return *std::min_element(found.begin(), found.end());
}

// Holds null for names that failed, so a repeated request neither searches nor logs again.
struct FontCache {
  std::unordered_map<std::string, std::shared_ptr<Font>> byName;
};
FontCache& Cache() {
  static FontCache c;
  return c;
}
// The registered callback empties the cache; fonts still held elsewhere live on through their
// shared pointers.
const bool kReset = RegisterProgramLoad([] { Cache() = FontCache{}; });

}  // namespace

// The FreeType face with its caches and atlas. The destructor body runs before the members go, so
// the face is closed while lib still keeps the library open.
struct Font::Impl {
  std::shared_ptr<Library> lib;
  FT_Face face = nullptr;
  std::string path;
  float unitsPerEm = 1000.0f;
  // The pixel size last set on the face; 0 means none yet.
  int currentSize = 0;
  std::unordered_map<uint32_t, float> advanceUnits;
  std::unordered_map<uint64_t, Glyph> glyphs;
  std::shared_ptr<Texture2D> atlas;
  // Next free spot on the current shelf and the tallest block on it; starting at 1 leaves a clear
  // texel at the atlas edge.
  int shelfX = 1, shelfY = 1, shelfH = 0;
  uint64_t atlasVersion = 0;

  ~Impl() {
    if (face) FT_Done_Face(face);
  }

  void ClearAtlas() {
    ++atlasVersion;
    atlas->Fill(kAtlasClear);
    atlas->Apply();
    // The stored rectangles point at wiped pixels, so glyphs must be rasterized again; the
    // advances do not depend on the atlas and stay.
    glyphs.clear();
    shelfX = shelfY = 1;
    shelfH = 0;
  }

  // Room for a w x h block (one texel of padding around), growing the atlas when full.
  bool Place(int w, int h, RectInt& out) {
    if (w + 2 > atlas->width()) return false;
    // Opens a new shelf above the current one when the row is full. At width 256, shelfX 200 and w
    // 60 need 261, so with shelfY 1 and shelfH 20 the next shelf starts at 22.
    if (shelfX + w + 1 > atlas->width()) {
      shelfY += shelfH + 1;
      shelfX = 1;
      shelfH = 0;
    }
    while (shelfY + h + 1 > atlas->height()) {
      int oldH = atlas->height();
      // The height doubles from 256 up to 4096; beyond that the atlas is cleared at its present
      // size instead.
      if (oldH * 2 > kAtlasMaxHeight) {
        log::Warning("Font atlas of '" + path + "' is full; starting it afresh");
        ClearAtlas();
        break;
      }
      // The old pixels go back to the same place, so stored rectangles stay right, but their
      // texture coordinates change with the height and the version has to move.
      std::vector<Color32> old = atlas->GetPixels32();
      atlas->Reinitialize(atlas->width(), oldH * 2);
      ++atlasVersion;
      atlas->Fill(kAtlasClear);
      atlas->SetPixels32(0, 0, atlas->width(), oldH, old);
    }
    // Even an emptied atlas may be too low for the block.
    if (shelfY + h + 1 > atlas->height()) return false;
    out = {shelfX, shelfY, w, h};
    shelfX += w + 1;
    shelfH = std::max(shelfH, h);
    return true;
  }
};

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Font::~Font() = default;

const std::string& Font::path() const { return impl_->path; }

std::shared_ptr<Font> Font::Load(std::string_view nameOrPath) {
  auto& cache = Cache();
  std::string key(nameOrPath);
  if (auto it = cache.byName.find(key); it != cache.byName.end()) return it->second;
  std::shared_ptr<Font> font;
  std::string path = ResolveFontPath(nameOrPath);
  auto lib = SharedLibrary();
  if (path.empty()) {
    log::Error("Font '" + key + "' not found in the font folders");
  } else if (!lib->lib) {
    log::Error("FreeType could not start; no font can be loaded");
  } else {
    // One Font per file, whatever name found it.
    for (auto& [name, f] : cache.byName)
      if (f && f->path() == path) font = f;
    if (!font) {
      auto impl = std::make_unique<Impl>();
      impl->lib = lib;
      impl->path = path;
      // Index 0 takes the first face of a collection. Bitmap-only fonts are refused because the
      // measures here scale from font units; the unique_ptr closes a refused face.
      if (FT_New_Face(lib->lib, path.c_str(), 0, &impl->face) != 0 || !FT_IS_SCALABLE(impl->face)) {
        log::Error("Font file '" + path + "' could not be read");
      } else {
        impl->unitsPerEm = impl->face->units_per_EM > 0 ? impl->face->units_per_EM : 1000.0f;
        impl->atlas = Texture2D::Create(kAtlasWidth, kAtlasWidth);
        impl->atlas->filterMode = FilterMode::Bilinear;
        impl->atlas->wrapMode = TextureWrapMode::Clamp;
        impl->ClearAtlas();
        font = std::make_shared<Font>(std::move(impl));
        font->set_name(fs::path(path).stem().string());
        font->atlas()->set_name("Font Atlas " + font->name());
      }
    }
  }
  // Stores failures and further names for a known file as well, so the next request for this name
  // ends at the first look-up.
  cache.byName[key] = font;
  return font;
}

std::shared_ptr<Font> Font::Default() {
  if (auto f = Load(kDefaultName)) return f;
  return Load(kFallbackName);
}

Font::Metrics Font::GetMetrics(float px) const {
  FT_Face f = impl_->face;
  // Pixels per font unit: at 2048 units per em and 16 px this is 1/128, so an ascender of 1920
  // units gives 15 px.
  float k = px / impl_->unitsPerEm;
  return {f->ascender * k, f->descender * k, f->height * k};
}

// Caches the advance in font units per character, so one entry serves all sizes: 1024 units of
// 2048 at 20 px is 10 px. A glyph that fails to load is remembered as 0.
float Font::Advance(uint32_t cp, float px) {
  auto it = impl_->advanceUnits.find(cp);
  if (it == impl_->advanceUnits.end()) {
    float units = 0;
    FT_UInt index = FT_Get_Char_Index(impl_->face, cp);
    // Unscaled loading ignores the pixel size set on the face, so measuring does not disturb
    // rasterizing.
    if (FT_Load_Glyph(impl_->face, index, FT_LOAD_NO_SCALE) == 0)
      units = static_cast<float>(impl_->face->glyph->advance.x);
    it = impl_->advanceUnits.emplace(cp, units).first;
  }
  return it->second * px / impl_->unitsPerEm;
}

float Font::Kerning(uint32_t left, uint32_t right, float px) const {
  FT_Face f = impl_->face;
  if (!FT_HAS_KERNING(f)) return 0.0f;
  FT_Vector v{0, 0};
  if (FT_Get_Kerning(f, FT_Get_Char_Index(f, left), FT_Get_Char_Index(f, right), FT_KERNING_UNSCALED, &v) != 0)
    return 0.0f;
  return static_cast<float>(v.x) * px / impl_->unitsPerEm;
}

// FreeType gives index 0 for a character the font does not map.
bool Font::HasCharacter(uint32_t cp) const { return FT_Get_Char_Index(impl_->face, cp) != 0; }

Font::Glyph Font::RasterGlyph(uint32_t cp, int px) {
  px = std::clamp(px, 1, 1024);
  Impl& im = *impl_;
  uint64_t key = Key(cp, px);
  if (auto it = im.glyphs.find(key); it != im.glyphs.end()) return it->second;
  Glyph g;
  // currentSize changes only on success, so a refused size fails the test below and yields an
  // empty glyph instead of one at the wrong size.
  if (im.currentSize != px && FT_Set_Pixel_Sizes(im.face, 0, static_cast<FT_UInt>(px)) == 0) im.currentSize = px;
  FT_UInt index = FT_Get_Char_Index(im.face, cp);
  if (im.currentSize == px && FT_Load_Glyph(im.face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) == 0) {
    FT_GlyphSlot slot = im.face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    g.bearing = {static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top)};
    g.size = {static_cast<float>(w), static_cast<float>(h)};
    RectInt r;
    // A blank such as a space has no bitmap and takes no atlas room. Place may clear the glyph
    // cache, which is harmless here since this glyph is added afterwards.
    if (w > 0 && h > 0 && im.Place(w, h, r)) {
      std::vector<Color32> block(static_cast<size_t>(w) * h);
      for (int row = 0; row < h; ++row) {
        // Steps by pitch, since a bitmap row can take more bytes than it has pixels.
        const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
        for (int x = 0; x < w; ++x) {
          // One-bit bitmaps pack eight pixels to a byte, leftmost in the highest bit: x = 10 reads
          // bit 5 of byte 1. Other bitmaps are read as one coverage byte per pixel.
          uint8_t a = bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((src[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0) : src[x];
          // Bitmap rows run top-down, texture rows bottom-up.
          block[static_cast<size_t>(h - 1 - row) * w + x] = Color32(255, 255, 255, a);
        }
      }
      im.atlas->SetPixels32(r.x, r.y, w, h, block);
      g.atlasRect = r;
    }
  }
  // Failed and blank glyphs are stored too, so they are not tried again until the atlas is
  // cleared.
  return im.glyphs.emplace(key, g).first->second;
}

const std::shared_ptr<Texture2D>& Font::atlas() const { return impl_->atlas; }

// Divides by the present atlas size: y 128 is 0.25 in an atlas 512 high but 0.125 once it has
// grown to 1024.
Rect Font::AtlasUV(const Glyph& g) const {
  float w = static_cast<float>(impl_->atlas->width()), h = static_cast<float>(impl_->atlas->height());
  return {g.atlasRect.x / w, g.atlasRect.y / h, g.atlasRect.width / w, g.atlasRect.height / h};
}

void Font::ApplyAtlas() { impl_->atlas->Apply(); }

uint64_t Font::atlasVersion() const { return impl_->atlasVersion; }

}  // namespace engine
