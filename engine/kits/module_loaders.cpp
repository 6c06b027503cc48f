// Loaders for the kinds whose assets other modules define.
#include <filesystem>
#include <map>
#include <stdexcept>

#include "engine/audio/audio_clip.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/kits/asset_catalogue.h"
#include "engine/kits/sprite_atlas.h"
#include "engine/render/image_codec.h"

namespace engine::detail {
using AssetCatalogue::AssetLoader;
namespace {
// Carries a decode from the worker to the main thread. The warning travels with the samples, since
// the address it is logged with is added there.
struct DecodedClip {
  DecodedAudio audio;
  std::string warning;
};

// Decoded on a worker; the clip is made on the main thread and destroyed when the load is
// released (each load makes its own clip).
AssetLoader AudioLoader() {
  AssetLoader l;
  // The result is held by a shared_ptr because std::any needs a copyable value, and copying the
  // pointer leaves the samples where they are. A failed decode throws with the decoder's text; a
  // mere warning lets the load go on.
  l.onWorker = [](const AssetLocation&, std::vector<uint8_t>&& bytes) -> std::any {
    auto d = std::make_shared<DecodedClip>();
    std::string error;
    if (!DecodeAudio(bytes, d->audio, error, d->warning)) throw std::runtime_error(error);
    return d;
  };
  l.onMain = [](const AssetLocation& loc, std::any&& in) -> std::any {
    // The cast must name exactly the type that `onWorker` stored, or it throws std::bad_any_cast.
    // The two lambdas of each loader have to change together.
    auto d = std::any_cast<std::shared_ptr<DecodedClip>>(std::move(in));
    if (!d->warning.empty()) log::Warning("AssetCatalogue: " + loc.address + ": " + d->warning);
    AudioClip* clip = AudioClip::Create(std::filesystem::path(loc.file).stem().string(), std::move(d->audio.pcm),
                                        d->audio.channels, d->audio.frequency);
    Ref<AudioClip> ref(clip);
    // The deleter ignores its raw pointer and goes through the captured Ref instead. Destroy is
    // called only while a runtime exists and the Ref still holds a clip, so a handle released
    // after shutdown does nothing.
    return std::shared_ptr<AudioClip>(clip, [ref](AudioClip*) {
      if (Runtime::Current() && ref) Destroy(ref.get());
    });
  };
  return l;
}

// Drops the folder and the last extension: "ui/hero.png" becomes "hero", and "hero.big.png"
// becomes "hero.big".
std::string Stem(const std::string& file) { return std::filesystem::path(file).stem().string(); }

// Shared by the sprite and atlas loaders, on the worker. The texture size limit goes to the
// decoder, and a refusal becomes an exception that carries its reason.
image::Decoded DecodeImage(const std::vector<uint8_t>& bytes) {
  std::string why;
  auto img = image::Decode(bytes, Texture2D::kMaxSize, &why);
  if (!img) throw std::runtime_error("not a readable image (" + why + ")");
  return std::move(*img);
}

// Copies the pixels into the texture's own storage, then calls Apply, which has to follow the copy
// for the new pixels to count. Clamping keeps filtering at one edge from picking up texels of the
// opposite edge.
std::shared_ptr<Texture2D> MakeTexture(const image::Decoded& img, const std::string& name) {
  auto tex = std::make_shared<Texture2D>(img.width, img.height);
  std::copy(img.rgba.begin(), img.rgba.end(), tex->GetRawTextureData().begin());
  tex->Apply();
  tex->set_name(name);
  tex->wrapMode = TextureWrapMode::Clamp;
  return tex;
}

// A sprite over the whole image, named after the file.
AssetLoader SpriteLoader() {
  AssetLoader l;
  l.onWorker = [](const AssetLocation&, std::vector<uint8_t>&& bytes) -> std::any {
    return std::make_shared<image::Decoded>(DecodeImage(bytes));
  };
  l.onMain = [](const AssetLocation& loc, std::any&& in) -> std::any {
    auto img = std::any_cast<std::shared_ptr<image::Decoded>>(std::move(in));
    std::string name = Stem(loc.file);
    auto tex = MakeTexture(*img, name);
    auto sprite = Sprite::Create(tex, Rect(0, 0, static_cast<float>(img->width), static_cast<float>(img->height)));
    // An empty std::any stands for "no sprite"; this path doesn't throw.
    if (!sprite) return {};
    sprite->set_name(name);
    return sprite;
  };
  return l;
}

// One entry of the description's sprite list. The rectangle is in texels of the atlas texture, and
// the pivot defaults to the middle (0.5, 0.5).
struct AtlasSprite {
  std::string name;
  float x = 0, y = 0, width = 0, height = 0, pivotX = 0.5f, pivotY = 0.5f;
  void JsonFields(auto& f) {
    f("name", name)("x", x)("y", y)("width", width)("height", height)("pivotX", pivotX)("pivotY", pivotY);
  }
};
// `texture` is a path relative to the folder of the description file, not to the working
// directory. The strings in JsonFields are the keys of the file format, so renaming one changes
// which files can be read.
struct AtlasDescription {
  std::string texture;
  float pixelsPerUnit = 100.0f;
  std::vector<AtlasSprite> sprites;
  void JsonFields(auto& f) { f("texture", texture)("pixelsPerUnit", pixelsPerUnit)("sprites", sprites); }
};
struct DecodedAtlas {
  AtlasDescription desc;
  image::Decoded image;
};

// The description and its image are read and decoded on a worker; sprites are made on the main
// thread (one that does not fit the texture is skipped with a log line).
AssetLoader AtlasLoader() {
  AssetLoader l;
  l.onWorker = [](const AssetLocation& loc, std::vector<uint8_t>&& bytes) -> std::any {
    auto d = std::make_shared<DecodedAtlas>();
    d->desc = json::FromJson<AtlasDescription>(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    // The image name comes from the file's contents, so it is resolved against the description's
    // own folder. An empty result means the path was refused, and the load stops before anything
    // is read.
    std::string texPath = files::SafePath(std::filesystem::path(loc.file).parent_path().string(), d->desc.texture);
    if (texPath.empty()) throw std::runtime_error("the atlas texture '" + d->desc.texture + "' is refused");
    auto texBytes = files::ReadBytes(texPath);
    if (!texBytes) throw std::runtime_error("cannot read " + texPath);
    d->image = DecodeImage(*texBytes);
    return d;
  };
  l.onMain = [](const AssetLocation& loc, std::any&& in) -> std::any {
    auto d = std::any_cast<std::shared_ptr<DecodedAtlas>>(std::move(in));
    // One texture is shared by all the sprites and the atlas. It is named after the image file,
    // while the atlas takes the name of the description file.
    auto tex = MakeTexture(d->image, Stem(d->desc.texture));
    std::vector<std::shared_ptr<Sprite>> sprites;
    for (auto& s : d->desc.sprites) {
      auto sprite = Sprite::Create(tex, Rect(s.x, s.y, s.width, s.height), Vector2(s.pivotX, s.pivotY), d->desc.pixelsPerUnit);
      // A sprite that can't be made costs only itself: the loop goes on, and the atlas may end up
      // with fewer sprites than the description lists, or none.
      if (!sprite) {
        log::Error("AssetCatalogue: " + loc.address + ": the sprite '" + s.name + "' is skipped");
        continue;
      }
      sprite->set_name(s.name);
      sprites.push_back(std::move(sprite));
    }
    auto atlas = std::make_shared<SpriteAtlas>(tex, std::move(sprites));
    atlas->set_name(Stem(loc.file));
    return atlas;
  };
  return l;
}
}  // namespace

// Sets the entries of these three kinds, replacing a loader already registered for one of them;
// other kinds in the map are left alone.
void RegisterModuleLoaders(std::map<AssetKind, AssetLoader>& loaders) {
  loaders[AssetKind::Sprite] = SpriteLoader();
  loaders[AssetKind::SpriteAtlas] = AtlasLoader();
  loaders[AssetKind::Audio] = AudioLoader();
}

}  // namespace engine::detail
