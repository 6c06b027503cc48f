// Writes every model of the 3D games as a .glb file into the folder given (the repo keeps them
// in assets/Models):  make_models assets/Models
#include <cstdio>
#include <string>

#include "engine/core/files.h"
#include "models.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_models OUTPUT_FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  int failed = 0;
  for (const models::Recipe& r : models::AllModels()) {
    std::string error;
    std::vector<uint8_t> bytes = models::WriteGlb(r.build(), &error);
    std::string path = folder + "/" + r.file + ".glb";
    std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (bytes.empty() || !engine::files::WriteAtomic(path, data, &error)) {
      std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
      ++failed;
      continue;
    }
    std::printf("%s (%zu bytes)\n", path.c_str(), bytes.size());
  }
  return failed ? 1 : 0;
}
