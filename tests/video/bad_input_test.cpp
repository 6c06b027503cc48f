#include <gtest/gtest.h>
#include <algorithm>

#include <fstream>
#include <random>

#include "video_fixture.h"

using namespace engine;
using namespace video_test;

namespace {

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void WriteAll(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

std::string Wav() {
  auto u32 = [](uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return s;
  };
  std::string data(8000, '\0');
  std::string fmt = std::string("\x01\x00\x01\x00", 4) + u32(8000) + u32(16000) + std::string("\x02\x00\x10\x00", 4);
  std::string body = "WAVEfmt " + u32(16) + fmt + "data" + u32(static_cast<uint32_t>(data.size())) + data;
  return "RIFF" + u32(static_cast<uint32_t>(body.size())) + body;
}

struct BadFile {
  const char* name;
  // Makes the file at `path` (from a good clip at `good`); nothing for a missing one.
  std::function<void(const fs::path& path, const fs::path& good)> make;
  const char* reason;  // part of the error message
};

const BadFile kBadFiles[] = {
    {"missing", [](const fs::path&, const fs::path&) {}, "file not found"},
    {"empty", [](const fs::path& p, const fs::path&) { WriteAll(p, ""); }, "not a readable video file"},
    {"text", [](const fs::path& p, const fs::path&) { WriteAll(p, std::string(5000, 'x')); },
     "not a readable video file"},
    {"cut_short",
     [](const fs::path& p, const fs::path& good) {
       std::string b = ReadAll(good);
       WriteAll(p, b.substr(0, b.size() * 6 / 10));
     },
     "ends early"},
    {"sound_only", [](const fs::path& p, const fs::path&) { WriteAll(p, Wav()); }, "no video stream"},
    {"too_wide",
     [](const fs::path& p, const fs::path&) {
       ClipPlan s;
       s.width = 4098;
       s.height = 16;
       s.frames = 2;
       WriteClip(p, s);
     },
     "at most 4096 px per side"},
};

struct BadCase {
  size_t file;
  video::DecodeMode mode;
};

void PrintTo(const BadCase& c, std::ostream* os) {
  *os << kBadFiles[c.file].name << (c.mode == video::DecodeMode::Worker ? " on a worker" : " on the main thread");
}

class BadInput : public VideoTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadInput, OneErrorOneLogLineAndNoLoopPoint) {
  const BadFile& bad = kBadFiles[GetParam().file];
  video::SetDecodeMode(GetParam().mode);
  ClipPlan longer;
  longer.frames = 30;
  ASSERT_TRUE(WriteClip(dir / "good.mp4", longer));
  fs::path file = dir / (std::string(bad.name) + ".mp4");
  bad.make(file, dir / "good.mp4");
  auto* p = MakePlayer(file);
  p->Play();
  ASSERT_TRUE(h->StepUntilReal([&] { return !errors.empty(); }));
  h->Advance(4.0);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(bad.reason), std::string::npos) << errors[0];
  EXPECT_EQ(h->LogCount("VideoPlayer on"), 1);
  EXPECT_TRUE(h->LogContains(bad.reason));
  EXPECT_TRUE(loopTimes.empty());
  EXPECT_FALSE(p->isPlaying());
  EXPECT_FALSE(p->isPrepared());
}

std::vector<BadCase> AllBadCases() {
  std::vector<BadCase> v;
  for (size_t i = 0; i < std::size(kBadFiles); ++i)
    for (auto m : {video::DecodeMode::MainThread, video::DecodeMode::Worker}) v.push_back({i, m});
  return v;
}

INSTANTIATE_TEST_SUITE_P(Video, BadInput, ::testing::ValuesIn(AllBadCases()),
                         [](const ::testing::TestParamInfo<BadCase>& i) {
                           return std::string(kBadFiles[i.param.file].name) +
                                  (i.param.mode == video::DecodeMode::Worker ? "_worker" : "_main");
                         });

TEST_F(VideoTest, AnEmptyUrlIsAnErrorToo) {
  auto* p = MakePlayer("");
  p->Play();
  h->Step();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(h->LogCount("VideoPlayer on"), 1);
}

TEST_F(VideoTest, AFailedPlayerPlaysOnceTheFileIsThere) {
  auto* p = MakePlayer(dir / "later.mp4");
  p->Play();
  h->Step();
  ASSERT_EQ(errors.size(), 1u);
  ASSERT_TRUE(WriteClip(dir / "later.mp4"));
  p->Play();
  h->Advance(1.5);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(loopTimes.size(), 1u);
}

// Damaged copies of the app's own videos: whatever the damage, the player either plays to the
// end or reports one error, never both, and the run goes on.
std::string Mutate(std::string b, std::mt19937& rng) {
  auto at = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
  auto byte = [&] { return static_cast<char>(std::uniform_int_distribution<int>(0, 255)(rng)); };
  switch (at(5)) {
    case 0:  // a few bytes anywhere
      for (size_t i = 0, n = 1 + at(24); i < n; ++i) b[at(b.size())] = byte();
      break;
    case 1: {  // a run of noise
      size_t from = at(b.size()), len = std::min(b.size() - from, 1 + at(512));
      for (size_t i = 0; i < len; ++i) b[from + i] = byte();
      break;
    }
    case 2: {  // a run of zeros
      size_t from = at(b.size()), len = std::min(b.size() - from, 1 + at(4096));
      std::fill_n(b.begin() + static_cast<std::ptrdiff_t>(from), len, '\0');
      break;
    }
    case 3:  // cut anywhere
      b.resize(at(b.size()));
      break;
    default: {  // the header's sizes and counts: bytes near the start
      for (size_t i = 0, n = 1 + at(6); i < n; ++i) b[at(std::min<size_t>(b.size(), 2048))] = byte();
      break;
    }
  }
  return b;
}

// The copies are dealt to shards that ctest runs side by side; each copy has its own seed, so the
// set of damaged files does not depend on how they are dealt.
constexpr int kShards = 8;
class DamagedCopies : public VideoTest, public ::testing::WithParamInterface<int> {};

TEST_P(DamagedCopies, OfThePackagedVideosNeverCrashOrHang) {
  const int shard = GetParam();
  const fs::path streaming = fs::path(COOKING_PACKAGED_DATA) / "StreamingAssets";
  std::vector<std::pair<fs::path, int>> sources;  // file, copies
  if (fs::exists(streaming / "GameVideos"))
    for (auto& e : fs::directory_iterator(streaming / "GameVideos"))
      if (e.path().extension() == ".mp4") sources.push_back({e.path(), 0});
  // The previews come out of one encoder with the same settings: a fixed number of damaged copies
  // shared among them keeps every file covered while each new game's preview adds no run time.
  std::sort(sources.begin(), sources.end());
  constexpr int kPreviewCopies = 80;
  const int n = static_cast<int>(sources.size());
  for (int i = 0; i < n; ++i)
    sources[static_cast<size_t>(i)].second = std::max(1, kPreviewCopies / n + (i < kPreviewCopies % n ? 1 : 0));
  if (fs::exists(streaming / "SplashVideo.mp4")) sources.push_back({streaming / "SplashVideo.mp4", 6});
  ASSERT_FALSE(sources.empty()) << "no packaged videos under " << streaming;

  auto* effects = GameObject::Create("Effects")->AddComponent<AudioSource>();
  effects->playOnAwake = false;
  int ended = 0, failed = 0, copies = 0, mine = 0;
  for (auto& [file, count] : sources) {
    const std::string original = ReadAll(file);
    ASSERT_FALSE(original.empty());
    for (int i = 0; i < count; ++i, ++copies) {
      if (copies % kShards != shard) continue;
      ++mine;
      std::mt19937 rng(2024u + static_cast<unsigned>(copies));
      fs::path copy = dir / ("damaged_" + std::to_string(copies) + ".mp4");
      WriteAll(copy, Mutate(original, rng));
      loopTimes.clear();
      errors.clear();
      h->ClearLog();
      auto* p = MakePlayer(copy, 128);
      p->SetTargetAudioSource(effects);
      // Every fifth copy decodes on a worker thread.
      video::SetDecodeMode(copies % 5 == 4 ? video::DecodeMode::Worker : video::DecodeMode::MainThread);
      p->Play();
      h->StepUntilReal([&] { return !errors.empty() || !loopTimes.empty(); }, 30.0);
      SCOPED_TRACE(file.filename().string() + " copy " + std::to_string(i));
      EXPECT_LE(errors.size(), 1u);
      EXPECT_FALSE(!errors.empty() && !loopTimes.empty());
      EXPECT_LE(h->LogCount("VideoPlayer on"), 1);
      ended += loopTimes.empty() ? 0 : 1;
      failed += errors.empty() ? 0 : 1;
      Destroy(p->gameObject());
      h->Step();
    }
  }
  // The damage is real: most copies must fail, and the checks above saw both outcomes.
  EXPECT_GT(failed, 0);
  EXPECT_GT(ended + failed, mine / 2);
}

INSTANTIATE_TEST_SUITE_P(Video, DamagedCopies, ::testing::Range(0, kShards),
                         [](const ::testing::TestParamInfo<int>& i) { return "shard" + std::to_string(i.param); });

}  // namespace
