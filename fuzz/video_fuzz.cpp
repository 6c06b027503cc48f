// The video reader: bad files are refused with a reason; frames that do come out have the size
// asked for and rising indices; nothing runs past the frame bound.
#include <cstdlib>
#include <fstream>
#include <vector>

#include "engine/video/video_decoder.h"
#include "fuzz_util.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  const auto path = (fuzz::Scratch() / "input.mp4").string();
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                 static_cast<std::streamsize>(size));
  engine::video::VideoDecoder dec;
  dec.SetOutputSize(32, 32);  // small frames: the work is in the parsing, not the scaling
  std::string error;
  if (!dec.Open(path, error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  const auto& info = dec.info();
  if (info.width <= 0 || info.height <= 0 || info.width > engine::video::kMaxVideoSide ||
      info.height > engine::video::kMaxVideoSide || info.frameCount <= 0 || info.frameRate <= 0)
    std::abort();
  std::vector<uint8_t> rgba;
  int64_t last = -1;
  for (int i = 0; i < 200; ++i) {
    int64_t index = -1;
    auto r = dec.Next(rgba, index, error);
    if (r == engine::video::VideoDecoder::Result::Error) {
      if (error.empty()) std::abort();
      break;
    }
    if (r == engine::video::VideoDecoder::Result::End) break;
    if (index <= last || rgba.size() != 32u * 32u * 4u) std::abort();
    last = index;
    if (i == 3 && !dec.Seek(0, error) && error.empty()) std::abort();
    if (i == 3) last = -1;
  }
  engine::video::DecodedSound sound;
  if (dec.DecodeSound(path, sound, error) && (sound.channels < 1 || sound.channels > 2 || sound.pcm.empty()))
    std::abort();
  return 0;
}
