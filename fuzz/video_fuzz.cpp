// The video reader: bad files are refused with a reason; frames that do come out have the size
// asked for and rising indices; nothing runs past the frame bound, and no byte lands past the
// frame at the sizes the app shows videos at.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/video/video_decoder.h"
#include "fuzz_util.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  const auto path = (fuzz::Scratch() / "input.mp4").string();
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                 static_cast<std::streamsize>(size));
  // Mostly small frames (the work is in the parsing), and the app's own sizes, whose widths
  // take the scaler's vector paths.
  struct Size {
    int w, h;
  };
  static constexpr Size kSizes[] = {{32, 32}, {32, 32}, {300, 240}, {100, 80}, {150, 120}, {1280, 720}};
  const Size out = kSizes[size % std::size(kSizes)];
  const size_t frameBytes = static_cast<size_t>(out.w) * static_cast<size_t>(out.h) * 4;
  constexpr size_t kGuard = 64;
  engine::video::VideoDecoder dec;
  dec.SetOutputSize(out.w, out.h);
  std::string error;
  if (!dec.Open(path, error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  const auto& info = dec.info();
  if (info.width <= 0 || info.height <= 0 || info.width > engine::video::kMaxVideoSide ||
      info.height > engine::video::kMaxVideoSide || info.frameCount <= 0 || info.frameRate <= 0)
    std::abort();
  // The frame's storage runs on into a guard the decoder must leave alone.
  std::vector<uint8_t> rgba(frameBytes + kGuard, 0xA5);
  rgba.resize(frameBytes);
  const uint8_t* storage = rgba.data();
  int64_t last = -1;
  for (int i = 0; i < 200; ++i) {
    int64_t index = -1;
    auto r = dec.Next(rgba, index, error);
    if (r == engine::video::VideoDecoder::Result::Error) {
      if (error.empty()) std::abort();
      break;
    }
    if (r == engine::video::VideoDecoder::Result::End) break;
    if (index <= last || rgba.size() != frameBytes || rgba.data() != storage) std::abort();
    for (size_t g = 0; g < kGuard; ++g)
      if (storage[frameBytes + g] != 0xA5) std::abort();
    last = index;
    if (i == 3 && !dec.Seek(0, error) && error.empty()) std::abort();
    if (i == 3) last = -1;
  }
  engine::video::DecodedSound sound;
  if (dec.DecodeSound(path, sound, error) && (sound.channels < 1 || sound.channels > 2 || sound.pcm.empty()))
    std::abort();
  return 0;
}
