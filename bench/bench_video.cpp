// Main-thread cost of playing videos: each iteration is one engine frame at 30 fps in real
// time (the wait between frames is not timed), with the players decoding on their threads.
// The timed part is what the main thread does: take the due frame and copy it into the
// target texture (the GL upload of that texture happens in the backend, not measured here).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/testing/harness.h"
#include "engine/video/video.h"

using namespace engine;

namespace {

// A looping clip of moving colour bands (every frame differs, as in real footage).
std::string MakeClip(const std::filesystem::path& dir, int w, int h, int frames) {
  std::string path = (dir / ("bench_" + std::to_string(w) + "x" + std::to_string(h) + ".mp4")).string();
  if (std::filesystem::exists(path)) return path;
  video::WriterOptions o;
  o.width = w;
  o.height = h;
  o.frameRate = 30;
  video::VideoWriter writer;
  std::string error;
  if (!writer.Open(path, o, error)) return {};
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (int f = 0; f < frames; ++f) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        p[0] = static_cast<uint8_t>((x + f * 7) & 0xFF);
        p[1] = static_cast<uint8_t>((y * 2 + f * 3) & 0xFF);
        p[2] = static_cast<uint8_t>(((x ^ y) + f * 5) & 0xFF);
        p[3] = 255;
      }
    if (!writer.AddFrame(px.data(), error)) return {};
  }
  return writer.Finish(error) ? path : std::string();
}

void PlayAtThirtyFps(benchmark::State& state, int w, int h, int players) {
  auto dir = std::filesystem::temp_directory_path() / "cooking_bench_video";
  std::filesystem::create_directories(dir);
  std::string clip = MakeClip(dir, w, h, 60);
  if (clip.empty()) {
    state.SkipWithError("could not write the clip");
    return;
  }
  video::SetDecodeMode(video::DecodeMode::Worker);
  test::HarnessOptions ho;
  ho.frameSeconds = 1.0 / 30.0;
  test::Harness harness(ho);
  std::vector<VideoPlayer*> list;
  for (int i = 0; i < players; ++i) {
    auto* p = GameObject::Create("Player")->AddComponent<VideoPlayer>();
    p->isLooping = true;
    p->targetTexture = RenderTexture::Create(w, h);
    p->set_url(clip);
    list.push_back(p);
  }
  // Open and fill the queues before timing.
  harness.StepUntilReal([&] {
    for (auto* p : list)
      if (p->frame() < 1) return false;
    return true;
  });
  using clock = std::chrono::steady_clock;
  auto next = clock::now();
  int64_t shown = 0, last = list[0]->frame();
  for (auto _ : state) {
    state.PauseTiming();
    next += std::chrono::microseconds(33333);
    std::this_thread::sleep_until(next);
    state.ResumeTiming();
    harness.Step();
    if (list[0]->frame() != last) {
      ++shown;
      last = list[0]->frame();
    }
  }
  // Near 1: the threads keep up and (almost) every engine frame showed a new video frame.
  state.counters["new_frames_per_tick"] = static_cast<double>(shown) / static_cast<double>(state.iterations());
  video::SetDecodeMode(video::DecodeMode::Auto);
}

void BM_Video1280x720(benchmark::State& state) { PlayAtThirtyFps(state, 1280, 720, 1); }
void BM_FourPreviews256(benchmark::State& state) { PlayAtThirtyFps(state, 256, 256, 4); }

BENCHMARK(BM_Video1280x720)->Iterations(150)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FourPreviews256)->Iterations(150)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
