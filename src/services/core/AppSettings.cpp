/*
 * Loads the settings file lazily and keeps one parsed copy, which Current hands out by reference.
 * The hook registered for program load drops that copy, so the next call reads the file again.
 */
#include "services/core/AppSettings.h"

#include <memory>

#include "engine/core/core.h"
#include "engine/core/json.h"

namespace game {

namespace {
std::unique_ptr<AppSettings> g_current;
const bool g_reset = engine::RegisterProgramLoad([] { g_current.reset(); });

AppSettings Load(const std::string& path) {
  auto text = engine::files::ReadText(path);
  if (!text) return {};
  // A parse error ends here, so the defaults are cached like good settings and the error is logged
  // once per load.
  try {
    return engine::json::FromJson<AppSettings>(*text);
  } catch (const engine::json::ParseError& e) {
    engine::log::Error("App settings in " + path + " are unreadable (" + e.what() + "); using the defaults");
    return {};
  }
}
}  // namespace

std::string AppSettings::FilePath() { return engine::Application::persistentDataPath() + "/app_settings.json"; }

const AppSettings& AppSettings::Current() {
  (void)g_reset;
  if (!g_current) g_current = std::make_unique<AppSettings>(Load(FilePath()));
  return *g_current;
}

}  // namespace game
