// The asset catalogue's manifest: every entry kept names a file inside the assets folder.
#include <cstdlib>
#include <filesystem>

#include "engine/core/files.h"
#include "engine/kits/asset_catalogue.h"
#include "fuzz_util.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  static std::string root = [] {
    auto r = fuzz::Scratch() / "assets";
    std::filesystem::create_directories(r / "Art");
    return r.string();
  }();
  for (auto& e : engine::AssetCatalogue::ReadManifest(fuzz::Text(data, size), root, "fuzz")) {
    if (e.address.empty()) std::abort();
    if (e.kind != engine::AssetKind::Prefab && engine::files::SafePath(root, e.file).empty()) std::abort();
  }
  return 0;
}
