// The settings readers: the SDK stand-ins' settings and the app's own settings.
#include "services/core/AppSettings.h"
#include "engine/core/json.h"
#include "engine/sdk/settings.h"
#include "fuzz_util.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  std::string_view text = fuzz::Text(data, size);
  engine::sdk::ParseSettings(text, "fuzz");
  try {
    game::AppSettings app = engine::json::FromJson<game::AppSettings>(text);
    (void)app;
  } catch (const engine::json::ParseError&) {
  }
  return 0;
}
