/*
 * Reads the settings file once, on first use, and keeps the result for the rest of the engine run.
 * Current() calls Load() only when nothing is cached, and the program-load hook empties the cache
 * so that the next run reads the file again. A reference from Current() is therefore valid only
 * until that reset.
 */
#include "ZizuVazUdivaz/Core/AppSettings.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/core.h"

namespace game {

namespace {
std::unique_ptr<AppSettings> g_current;
const bool g_reset = engine::RegisterProgramLoad([] { g_current.reset(); });

AppSettings Load(const std::string& path) {
  AppSettings s;
  auto text = engine::files::ReadText(path);
  if (!text) return s;
  try {
    auto j = nlohmann::json::parse(*text);
    // Valid JSON of another shape, such as a list, is thrown into the same handler as a syntax
    // error.
    if (!j.is_object()) throw std::runtime_error("not a JSON object");
    if (auto it = j.find("connectivityProbeUrl"); it != j.end()) {
      // A wrong type, null included, costs only this field and a warning; it does not reject the
      // file.
      if (it->is_string())
        s.connectivityProbeUrl = it->get<std::string>();
      else
        engine::log::Warning("App settings: connectivityProbeUrl is not a text; kept empty");
    }
  } catch (const std::exception& e) {
    engine::log::Error("App settings in " + path + " are unreadable (" + e.what() + "); using the defaults");
    return AppSettings{};
  }
  return s;
}
}  // namespace

std::string AppSettings::FilePath() { return engine::Application::persistentDataPath() + "/app_settings.json"; }

const AppSettings& AppSettings::Current() {
  (void)g_reset;
  if (!g_current) g_current = std::make_unique<AppSettings>(Load(FilePath()));
  return *g_current;
}

}  // namespace game
