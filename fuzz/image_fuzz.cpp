// The picture decoders (PNG, JPEG): bad files are refused; what decodes has the size it claims.
#include <cstdlib>

#include "engine/render/image_codec.h"
#include "fuzz_util.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  std::string error;
  auto img = engine::image::Decode(std::span<const uint8_t>(data, size), 4096, &error);
  if (img) {
    if (img->width <= 0 || img->height <= 0 || img->width > 4096 || img->height > 4096) std::abort();
    if (img->rgba.size() != static_cast<size_t>(img->width) * img->height * 4) std::abort();
  } else if (error.empty()) {
    std::abort();
  }
  return 0;
}
