#include "minigame/bakery/SaveLoadSprite.h"

#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/log.h"

namespace game::Bakery {

using namespace engine;

std::string SaveLoadSprite::RelativePath(const std::string& fileName) {
  // One file of the folder: scene data names it, so a path, "..", or a stray byte is refused.
  if (fileName.empty() || fileName == "." || fileName == ".." ||
      fileName.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
    return {};
  return std::string(kFolder) + "/" + fileName;
}

bool SaveLoadSprite::SaveSprite() {
  const std::string rel = RelativePath(_fileName);
  if (rel.empty()) {
    log::Warning("SaveLoadSprite: \"" + _fileName + "\" is not a file name; the painting is not saved");
    return false;
  }
  auto* manager = _paintManager.get();
  const auto* texture = manager ? manager->GetResultTexture().get() : nullptr;
  if (!texture) {
    log::Warning("SaveLoadSprite: nothing painted to save as " + rel);
    return false;
  }
  const std::vector<uint8_t> png = texture->EncodeToPNG();
  if (png.empty()) return false;
  std::string error;
  if (!files::WriteAtomicBeneath(Application::persistentDataPath(), rel,
                                 std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), &error)) {
    log::Warning("SaveLoadSprite: the painting could not be saved as " + rel + ": " + error);
    return false;
  }
  return true;
}

bool SaveLoadSprite::LoadSprite() {
  const std::string rel = RelativePath(_fileName);
  auto* renderer = _spriteRenderer.get();
  if (rel.empty() || !renderer) return false;
  std::string error;
  auto bytes = files::ReadBytesBeneath(Application::persistentDataPath(), rel, &error);
  if (!bytes) {
    if (!error.empty()) log::Warning("SaveLoadSprite: " + rel + " cannot be read: " + error);
    return false;
  }
  auto texture = Texture2D::Create(1, 1);
  if (!texture->LoadImage(*bytes)) return false;
  texture->Apply();
  // Shown at the size of what the renderer showed, so a picture made on a layer of the same
  // drawing lies where that drawing lay.
  const float ppu = renderer->sprite() ? renderer->sprite()->pixelsPerUnit() : 100.0f;
  auto sprite = Sprite::Create(texture, {0, 0, float(texture->width()), float(texture->height())}, {0.5f, 0.5f}, ppu);
  if (!sprite) return false;
  renderer->set_sprite(sprite);
  return true;
}

}  // namespace game::Bakery
