// The desktop app: parses the command line, opens the window, builds the first scene and runs
// the frame loop.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/core.h"
#include "engine/core/files.h"
#include "engine/platform/frame_limiter.h"
#include "engine/platform/platform.h"
#include "engine/render/image_codec.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "scenes/scenes.h"

namespace {
void Usage() {
  std::printf(
      "usage: cooking [--headless] [--seconds N] [--screenshot FILE] [--data-dir DIR] [--assets-dir DIR]\n"
      "  --headless         run without a window at a fixed step of 1/60 s\n"
      "  --seconds N        with --headless: stop after N simulated seconds (default 5);\n"
      "                     in a window: quit after N seconds; with --screenshot: frames to draw\n"
      "                     first at 1/60 s each (default 0.1 s)\n"
      "  --screenshot FILE  draw the first frames offscreen (1280x720) and write them as a PNG\n"
      "  --data-dir DIR     where saved preferences and files go\n"
      "  --assets-dir DIR   the packaged data folder\n");
}

bool LoadFirstScene() {
  std::string first = engine::SceneManager::GetSceneNameByBuildIndex(0);
  if (first.empty() || !engine::SceneManager::LoadScene(first)) {
    engine::log::Error("No first scene is registered");
    return false;
  }
  return true;
}

int RunHeadless(double seconds) {
  engine::Runtime runtime;
  if (!LoadFirstScene()) return 1;
  const double step = 1.0 / 60.0;
  double elapsed = 0;
  while (elapsed + 1e-9 < seconds && !engine::Application::quitRequested()) {
    runtime.Tick(step);
    elapsed += step;
  }
  engine::Application::SendQuit();
  return 0;
}

int RunScreenshot(const std::string& file, double seconds) {
  engine::PlatformOptions options;
  options.title = engine::Application::productName();
  options.offscreen = true;
  std::string error;
  auto platform = engine::Platform::Create(options, error);
  if (!platform || !platform->hasGL()) {
    engine::log::Error("Screenshot: no offscreen OpenGL" + (error.empty() ? std::string() : ": " + error));
    return 1;
  }
  engine::Runtime runtime;
  platform->AttachRenderer();
  if (!LoadFirstScene()) return 1;
  const double step = 1.0 / 60.0;
  int frames = std::max(1, static_cast<int>(seconds / step + 0.5));
  for (int i = 0; i < frames && !engine::Application::quitRequested(); ++i) {
    platform->PumpEvents();
    runtime.Tick(step);
  }
  int w = engine::Screen::width(), h = engine::Screen::height();
  std::vector<engine::Color32> pixels;
  engine::RenderSystem::Get()->backend().ReadScreen({0, 0, w, h}, pixels);
  auto png = engine::image::EncodePng(reinterpret_cast<const uint8_t*>(pixels.data()), w, h, 4);
  engine::Application::SendQuit();
  if (png.empty() ||
      !engine::files::WriteAtomic(file, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()))) {
    engine::log::Error("Screenshot: could not write " + file);
    return 1;
  }
  engine::log::Info("Screenshot written to " + file);
  return 0;
}

int RunWindowed(double seconds) {
  engine::PlatformOptions options;
  options.title = engine::Application::productName();
  std::string error;
  // Made before the Runtime so the GL backend goes before its context at the end.
  auto platform = engine::Platform::Create(options, error);
  if (!platform) {
    engine::log::Error("No window: " + error);
    return 1;
  }
  engine::Runtime runtime;
  platform->AttachRenderer();
  // Opens the sound device now: without one, one log line and silence.
  engine::AudioSystem::Get();
  if (!LoadFirstScene()) return 1;

  using clock = std::chrono::steady_clock;
  engine::FrameLimiter limiter;
  auto start = clock::now();
  auto last = start;
  while (platform->PumpEvents()) {
    auto now = clock::now();
    runtime.Tick(std::chrono::duration<double>(now - last).count());
    last = now;
    platform->Present();
    if (seconds > 0 && std::chrono::duration<double>(clock::now() - start).count() >= seconds)
      engine::Application::Quit();
    std::this_thread::sleep_for(limiter.Delay(clock::now(), engine::Application::targetFrameRate()));
  }
  engine::Application::SendQuit();
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  bool headless = false;
  double seconds = 0;
  bool secondsSet = false;
  std::string screenshot;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) {
        Usage();
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--headless") {
      headless = true;
    } else if (a == "--seconds") {
      seconds = std::atof(next().c_str());
      secondsSet = true;
    } else if (a == "--screenshot") {
      screenshot = next();
    } else if (a == "--data-dir") {
      engine::Application::SetPersistentDataPath(next());
    } else if (a == "--assets-dir") {
      engine::Application::SetAssetsPath(next());
    } else if (a == "--help" || a == "-h") {
      Usage();
      return 0;
    } else {
      std::fprintf(stderr, "unknown argument: %s\n", a.c_str());
      Usage();
      return 2;
    }
  }

  // Two instances writing one data folder tear each other's files: the second one stops here.
  engine::files::FolderLock dataLock;
  std::string lockError;
  bool held = false;
  if (!dataLock.Acquire(engine::Application::persistentDataPath(), &lockError, &held)) {
    if (held)
      std::fprintf(stderr,
                   "cooking: another cooking instance is already running with the data folder %s; close it first, or "
                   "start this one with --data-dir and another folder\n",
                   engine::Application::persistentDataPath().c_str());
    else
      std::fprintf(stderr, "cooking: %s\n", lockError.c_str());
    return 1;
  }

  scenes::RegisterAll();
  if (headless) return RunHeadless(secondsSet ? seconds : 5.0);
  if (!screenshot.empty()) return RunScreenshot(screenshot, secondsSet ? seconds : 0.1);
  return RunWindowed(secondsSet ? seconds : 0.0);
}
