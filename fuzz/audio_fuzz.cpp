// The sound decoders (WAV, OGG Vorbis): bad files are refused; what decodes is consistent.
#include <cstdlib>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "fuzz_util.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  std::vector<uint8_t> bytes(data, data + size);
  engine::detail::DecodedAudio out;
  std::string error, warning;
  if (engine::detail::DecodeAudio(bytes, out, error, warning)) {
    if (out.channels != 1 && out.channels != 2) std::abort();
    if (out.pcm.size() % static_cast<size_t>(out.channels) != 0) std::abort();
  } else if (error.empty()) {
    std::abort();
  }
  return 0;
}
