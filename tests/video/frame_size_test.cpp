// Frames come out at any size the app asks for without a byte written past the frame: the
// scaler's vector paths write beyond the end of a row at widths such as 100, 150 and 300.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/video/video_decoder.h"

namespace {

namespace fs = std::filesystem;
using engine::video::VideoDecoder;

constexpr size_t kGuard = 256;
constexpr uint8_t kGuardByte = 0xA5;

std::vector<fs::path> PackagedVideos() {
  const fs::path streaming = fs::path(COOKING_PACKAGED_DATA) / "StreamingAssets";
  std::vector<fs::path> out;
  if (fs::exists(streaming / "SplashVideo.mp4")) out.push_back(streaming / "SplashVideo.mp4");
  if (fs::exists(streaming / "GameVideos"))
    for (const auto& e : fs::directory_iterator(streaming / "GameVideos"))
      if (e.path().extension() == ".mp4") out.push_back(e.path());
  return out;
}

// A buffer of exactly one frame whose storage runs on into a guard region the decoder must
// leave alone (the vector already has the frame's size, so it is not reallocated).
std::vector<uint8_t> GuardedFrame(int w, int h) {
  const size_t need = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
  std::vector<uint8_t> v(need + kGuard, kGuardByte);
  v.resize(need);
  return v;
}

// How many guard bytes were overwritten.
size_t GuardDamage(const std::vector<uint8_t>& v) {
  const uint8_t* tail = v.data() + v.size();
  size_t n = 0;
  for (size_t i = 0; i < kGuard; ++i) n += tail[i] != kGuardByte;
  return n;
}

struct Size {
  int w, h;
};
// The selection previews and the splash, then odd and narrow widths.
const Size kSizes[] = {{300, 240}, {1280, 720}, {100, 80}, {150, 120}, {333, 241}, {17, 9}, {1, 1}, {301, 3}};

TEST(VideoFrameSize, NoWriteBeyondTheFrameAtTheAppsSizesAndOddWidths) {
  const auto videos = PackagedVideos();
  ASSERT_FALSE(videos.empty()) << "no packaged videos under " << COOKING_PACKAGED_DATA;
  for (const auto& file : videos)
    for (const Size s : kSizes) {
      SCOPED_TRACE(file.filename().string() + " at " + std::to_string(s.w) + "x" + std::to_string(s.h));
      VideoDecoder dec;
      dec.SetOutputSize(s.w, s.h);
      std::string error;
      ASSERT_TRUE(dec.Open(file.string(), error)) << error;
      for (int i = 0; i < 3; ++i) {
        auto rgba = GuardedFrame(s.w, s.h);
        const uint8_t* before = rgba.data();
        int64_t index = -1;
        ASSERT_EQ(dec.Next(rgba, index, error), VideoDecoder::Result::Frame) << error;
        ASSERT_EQ(rgba.data(), before);
        ASSERT_EQ(rgba.size(), static_cast<size_t>(s.w) * s.h * 4);
        EXPECT_EQ(GuardDamage(rgba), 0u) << "frame " << i;
      }
    }
}

// The player asks for a new size when its texture changes; the next frames come at that size.
TEST(VideoFrameSize, ANewSizeBetweenFramesIsHonouredWithoutOverrun) {
  const auto videos = PackagedVideos();
  ASSERT_FALSE(videos.empty());
  VideoDecoder dec;
  std::string error;
  ASSERT_TRUE(dec.Open(videos.front().string(), error)) << error;
  for (const Size s : kSizes) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    dec.SetOutputSize(s.w, s.h);
    auto rgba = GuardedFrame(s.w, s.h);
    int64_t index = -1;
    ASSERT_EQ(dec.Next(rgba, index, error), VideoDecoder::Result::Frame) << error;
    ASSERT_EQ(rgba.size(), static_cast<size_t>(s.w) * s.h * 4);
    EXPECT_EQ(GuardDamage(rgba), 0u);
  }
}

}  // namespace
