#include "engine/script/screenshot.h"

#include <cstdint>
#include <filesystem>
#include <system_error>
#include <string_view>
#include <vector>

#include "engine/core/files.h"
#include "engine/render/image_codec.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"

namespace engine {

bool SaveScreenPng(const std::string& file, std::string& error) {
  RenderSystem* rs = RenderSystem::Get();
  if (!rs || std::string_view(rs->backend().name()) == "null") {
    error = "nothing is drawn (no OpenGL)";
    return false;
  }
  // A run that skips the screen draws it now, as the last frame left the scene.
  if (!rs->screenDrawn()) rs->DrawScreenNow();
  int w = Screen::width(), h = Screen::height();
  std::vector<Color32> pixels;
  rs->backend().ReadScreen({0, 0, w, h}, pixels);
  auto png = image::EncodePng(reinterpret_cast<const uint8_t*>(pixels.data()), w, h, 4);
  if (png.empty()) {
    error = "the PNG could not be made";
    return false;
  }
  // Written into a folder that is there, never one made on the way.
  const std::filesystem::path folder = std::filesystem::path(file).parent_path();
  std::error_code ec;
  if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
    error = "the folder " + folder.string() + " does not exist";
    return false;
  }
  if (!files::WriteAtomic(file, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()))) {
    error = "could not write " + file;
    return false;
  }
  return true;
}

}  // namespace engine
