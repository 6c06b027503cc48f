// Saved preferences: any file loads without harm, and what it loaded survives a save and a
// second load unchanged.
#include <cstdlib>
#include <filesystem>

#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/prefs.h"
#include "fuzz_util.h"

namespace fs = std::filesystem;
using namespace engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  fs::path dir = fuzz::Scratch() / "data";
  fs::remove_all(dir);
  fs::create_directories(dir);
  Application::SetPersistentDataPath(dir.string());
  std::string file = (dir / "prefs.json").string();
  files::WriteAtomic(file, fuzz::Text(data, size));
  PlayerPrefs::Reload();
  PlayerPrefs::HasKey("x");
  if (!PlayerPrefs::Save()) std::abort();
  auto first = files::ReadText(file);
  PlayerPrefs::Reload();
  PlayerPrefs::HasKey("x");
  if (PlayerPrefs::dirty()) std::abort();  // a file we wrote must load without dropping anything
  if (!PlayerPrefs::Save()) std::abort();
  auto second = files::ReadText(file);
  if (!first || !second || *first != *second) std::abort();
  return 0;
}
