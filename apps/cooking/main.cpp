// The desktop app: parses the command line, builds the first scene and runs the frame loop.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/core/core.h"
#include "scenes/scenes.h"

namespace {
void Usage() {
  std::printf(
      "usage: cooking [--headless --seconds N] [--data-dir DIR] [--assets-dir DIR]\n"
      "  --headless      run without a window at a fixed step of 1/60 s\n"
      "  --seconds N     with --headless: stop after N simulated seconds (default 5)\n"
      "  --data-dir DIR  where saved preferences and files go\n"
      "  --assets-dir DIR  the packaged data folder\n");
}
}  // namespace

int main(int argc, char** argv) {
  bool headless = false;
  double seconds = 5.0;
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

  scenes::RegisterAll();
  engine::Runtime runtime;
  std::string first = engine::SceneManager::GetSceneNameByBuildIndex(0);
  if (first.empty() || !engine::SceneManager::LoadScene(first)) {
    engine::log::Error("No first scene is registered");
    return 1;
  }

  if (headless) {
    const double step = 1.0 / 60.0;
    double elapsed = 0;
    while (elapsed + 1e-9 < seconds && !engine::Application::quitRequested()) {
      runtime.Tick(step);
      elapsed += step;
    }
    engine::Application::SendQuit();
    return 0;
  }

  // Without a window backend the app runs its frames in real time until it is asked to quit.
  engine::log::Info("No window backend is built yet; running the frame loop without a window (Ctrl+C stops)");
  using clock = std::chrono::steady_clock;
  auto last = clock::now();
  while (!engine::Application::quitRequested()) {
    int fps = engine::Application::targetFrameRate();
    auto frame = std::chrono::duration<double>(1.0 / (fps > 0 ? fps : 60));
    auto now = clock::now();
    runtime.Tick(std::chrono::duration<double>(now - last).count());
    last = now;
    std::this_thread::sleep_until(now + std::chrono::duration_cast<clock::duration>(frame));
  }
  engine::Application::SendQuit();
  return 0;
}
