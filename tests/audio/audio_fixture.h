#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/audio.h"
#include "engine/testing/harness.h"

namespace audio_test {

// Sets (or clears, with nullptr) an environment variable for the length of a scope.
class EnvGuard {
 public:
  EnvGuard(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~EnvGuard() {
    if (old_)
      setenv(name_.c_str(), old_->c_str(), 1);
    else
      unsetenv(name_.c_str());
  }

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// A run on the null device at 20 frames a second, so positions are round numbers.
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::AudioSystem::SetPreferredDevice(engine::AudioDeviceKind::Null);
    oldAssets_ = engine::Application::assetsPath();
    engine::Application::SetAssetsPath(COOKING_SOURCE_ASSETS);
    engine::test::HarnessOptions o;
    o.frameSeconds = 0.05;
    h = std::make_unique<engine::test::Harness>(o);
  }
  void TearDown() override {
    h.reset();
    engine::AudioSystem::SetPreferredDevice(engine::AudioDeviceKind::Auto);
    engine::Application::SetAssetsPath(oldAssets_);
  }

  engine::NullAudioDevice& device() {
    engine::NullAudioDevice* d = engine::AudioSystem::Get().nullDevice();
    if (!d) throw std::runtime_error("not on the null device");
    return *d;
  }
  // A silent clip of the given length (what plays does not matter on the null device); at
  // 20000 Hz every length in hundredths of a second is a whole number of samples.
  static engine::AudioClip* Clip(const std::string& name, double seconds) {
    return engine::AudioClip::Create(name, std::vector<int16_t>(static_cast<size_t>(std::lround(seconds * 20000))), 1,
                                     20000);
  }
  static engine::AudioSource* Source(const std::string& objectName, engine::AudioClip* clip = nullptr) {
    auto* s = engine::GameObject::Create(objectName)->AddComponent<engine::AudioSource>();
    s->clip = clip;
    return s;
  }

  std::unique_ptr<engine::test::Harness> h;

 private:
  std::string oldAssets_;
};

}  // namespace audio_test
