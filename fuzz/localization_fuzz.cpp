// Localization tables: any file either loads or is refused, and lookups in what loaded are safe.
#include "engine/core/runtime.h"
#include "engine/kits/localization.h"
#include "fuzz_util.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  engine::Runtime runtime;  // lookups log fallbacks once per run: a fresh run per input
  auto table = engine::StringTable::Parse("Fuzz", fuzz::Text(data, size), "fuzz");
  if (!table) return 0;
  for (auto& key : table->keys()) {
    for (auto& lang : table->languages()) {
      table->Find(key, lang.code);
      table->GetText(key, lang.code);
    }
    table->GetText(key, "en");
    table->GetText(key, "xx");
  }
  table->GetText("", "");
  return 0;
}
