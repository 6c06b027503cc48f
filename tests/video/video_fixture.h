#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/testing/harness.h"
#include "engine/video/video.h"

namespace video_test {

namespace fs = std::filesystem;

// Frame i of the test videos: the lower half is kColors[i % n], the upper half white, so a
// flipped or misplaced frame shows.
inline const engine::Color32 kColors[] = {
    {230, 30, 30, 255}, {30, 200, 40, 255}, {40, 60, 230, 255}, {240, 220, 30, 255}, {200, 40, 220, 255},
    {30, 210, 220, 255}, {250, 140, 20, 255}, {120, 120, 120, 255}, {20, 20, 20, 255}, {140, 70, 20, 255},
};
inline constexpr int kColorCount = 10;

// The size, rate, frame count and sound of a test clip.
struct ClipPlan {
  int width = 64;
  int height = 64;
  int fps = 10;
  int frames = 10;
  std::vector<int16_t> sound;  // mono, 22050 Hz
};

// Writes a test video; false (with a test failure) when the writer refuses.
inline bool WriteClip(const fs::path& path, const ClipPlan& clip = {}) {
  engine::video::WriterOptions o;
  o.width = clip.width;
  o.height = clip.height;
  o.frameRate = clip.fps;
  o.quality = 18;
  o.sound = clip.sound;
  o.soundFrequency = 22050;
  engine::video::VideoWriter w;
  std::string error;
  if (!w.Open(path.string(), o, error)) {
    ADD_FAILURE() << error;
    return false;
  }
  std::vector<uint8_t> rgba(static_cast<size_t>(clip.width) * clip.height * 4);
  for (int i = 0; i < clip.frames; ++i) {
    engine::Color32 c = kColors[i % kColorCount];
    for (int y = 0; y < clip.height; ++y)
      for (int x = 0; x < clip.width; ++x) {
        uint8_t* p = &rgba[(static_cast<size_t>(y) * clip.width + x) * 4];
        bool lower = y < clip.height / 2;
        p[0] = lower ? c.r : 255;
        p[1] = lower ? c.g : 255;
        p[2] = lower ? c.b : 255;
        p[3] = 255;
      }
    if (!w.AddFrame(rgba.data(), error)) {
      ADD_FAILURE() << error;
      return false;
    }
  }
  if (!w.Finish(error)) {
    ADD_FAILURE() << error;
    return false;
  }
  return true;
}

inline bool Near(engine::Color32 a, engine::Color32 b, int tolerance = 24) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// A headless run at 20 frames a second (positions fall on round numbers) that decodes on the
// main thread unless a test asks otherwise.
class VideoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::AudioSystem::SetPreferredDevice(engine::AudioDeviceKind::Null);
    engine::video::SetDecodeMode(engine::video::DecodeMode::Auto);
    engine::test::HarnessOptions o;
    o.frameSeconds = 0.05;
    h = std::make_unique<engine::test::Harness>(o);
    dir = h->dataDir() / "videos";
    fs::create_directories(dir);
  }
  void TearDown() override {
    h.reset();
    engine::video::SetDecodeMode(engine::video::DecodeMode::Auto);
    engine::AudioSystem::SetPreferredDevice(engine::AudioDeviceKind::Auto);
  }

  // A player with a render texture of the clip's size, not playing on its own.
  engine::VideoPlayer* MakePlayer(const fs::path& file, int size = 64) {
    auto* go = engine::GameObject::Create("Player");
    auto* p = go->AddComponent<engine::VideoPlayer>();
    p->playOnAwake = false;
    p->set_url(file.string());
    p->targetTexture = engine::RenderTexture::Create(size, size);
    p->loopPointReached += [this](engine::VideoPlayer*) { loopTimes.push_back(engine::Time::time()); };
    p->errorReceived += [this](engine::VideoPlayer*, const std::string& m) { errors.push_back(m); };
    return p;
  }

  // The colour at (x, y) of the player's texture, read back through ReadPixels.
  static engine::Color32 ReadBack(engine::VideoPlayer* p, int x, int y) {
    auto rt = p->targetTexture;
    engine::RenderTexture::set_active(rt);
    engine::Texture2D tex(rt->width(), rt->height());
    tex.ReadPixels(engine::Rect(0, 0, static_cast<float>(rt->width()), static_cast<float>(rt->height())), 0, 0);
    engine::RenderTexture::set_active(nullptr);
    return tex.GetPixels32()[static_cast<size_t>(y) * rt->width() + x];
  }
  // The colour of the lower half of the shown frame.
  static engine::Color32 Shown(engine::VideoPlayer* p) { return ReadBack(p, p->targetTexture->width() / 2, 4); }

  std::unique_ptr<engine::test::Harness> h;
  fs::path dir;
  std::vector<double> loopTimes;
  std::vector<std::string> errors;
};

}  // namespace video_test
