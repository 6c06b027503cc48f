// The desktop app: parses the command line, opens the window, builds the first scene and runs
// the frame loop, optionally playing a script.
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ZizuVazUdivaz/Initializer/TheInitializer.h"
#include "apps/cooking/game_start.h"
#include "apps/cooking/options.h"
#include "engine/audio/audio_system.h"
#include "engine/core/core.h"
#include "engine/platform/frame_limiter.h"
#include "engine/platform/platform.h"
#include "engine/render/screen.h"
#include "engine/script/driver.h"
#include "engine/script/screenshot.h"
#include "scenes/scenes.h"

namespace {

using cooking::Options;
namespace script = engine::script;

bool LoadFirstScene() {
  std::string first = engine::SceneManager::GetSceneNameByBuildIndex(0);
  if (first.empty() || !engine::SceneManager::LoadScene(first)) {
    engine::log::Error("No first scene is registered");
    return false;
  }
  return true;
}

// Whether the first scene has run a whole frame (its Starts are done) and the start-up queue
// has taken every module.
class ServicesWatch {
 public:
  bool Up() {
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    if (!scene || !scene->isLoaded()) return false;
    if (loadedFrame_ < 0) loadedFrame_ = engine::Time::frameCount();
    if (engine::Time::frameCount() <= loadedFrame_) return false;
    using game::ZizuVazUdivaz::Initializer::Modules::TheInitializer;
    auto* queue = engine::FindObjectOfType<TheInitializer>();
    return !queue || queue->moduleQueue().empty();
  }

 private:
  int64_t loadedFrame_ = -1;
};

std::string SecondsText(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", s);
  return buf;
}

int Run(const Options& o) {
  std::optional<script::Driver> driver;
  bool shots = false;
  if (!o.script.empty()) {
    script::Script s;
    script::ParseError err;
    if (!script::LoadScript(o.script, s, err)) {
      engine::log::Error(script::Located(o.script, err.line, err.reason));
      return script::kExitBadScript;
    }
    shots = s.HasShot();
    driver.emplace(std::move(s));
  }

  const bool screenshot = !o.screenshot.empty();
  const bool window = !o.headless && !screenshot;
  const bool fixedStep = !window;
  // Without --seconds: headless runs stop after 5 s unless a script decides, screenshots draw
  // 0.1 s of frames, windows stay open.
  double limit = o.secondsSet ? o.seconds : screenshot ? 0.1 : (o.headless && !driver) ? 5.0 : 0.0;

  std::unique_ptr<engine::Platform> platform;
  if (window || screenshot || shots) {
    engine::PlatformOptions po;
    po.title = engine::Application::productName();
    po.offscreen = !window;
    std::string error;
    // Made before the Runtime so the GL backend goes before its context at the end.
    platform = engine::Platform::Create(po, error);
    if (!platform) {
      engine::log::Error("No window: " + error);
      return 1;
    }
    if (!window && !platform->hasGL()) {
      engine::log::Error(std::string(screenshot ? "Screenshot" : "Script shots") + ": no offscreen OpenGL" +
                         (error.empty() ? std::string() : ": " + error));
      return 1;
    }
  }
  engine::Runtime runtime;
  if (platform)
    platform->AttachRenderer();
  else
    engine::Screen::SetResolution(static_cast<int>(script::kFrameWidth), static_cast<int>(script::kFrameHeight));
  // Opens the sound device now: without one, one log line and silence.
  if (window) engine::AudioSystem::Get();
  if (!LoadFirstScene()) return 1;

  ServicesWatch services;
  bool gamePending = !o.game.empty();
  int exitCode = 0;
  const double step = 1.0 / 60.0;
  double elapsed = 0;
  using clock = std::chrono::steady_clock;
  engine::FrameLimiter limiter;
  auto last = clock::now();
  if (screenshot) limit = std::max(step, limit);

  while (true) {
    if (platform ? !platform->PumpEvents() : engine::Application::quitRequested()) break;
    double dt = step;
    if (!fixedStep) {
      auto now = clock::now();
      dt = std::chrono::duration<double>(now - last).count();
      last = now;
    }
    runtime.Tick(dt);
    elapsed += dt;
    if (window) platform->Present();

    if (gamePending && services.Up()) {
      gamePending = false;
      if (!cooking::StartGame(o.game)) {
        exitCode = driver ? script::kExitMissing : 1;
        break;
      }
    } else if (!gamePending && driver && driver->running()) {
      driver->AfterFrame();
      if (!driver->running() && (driver->exitCode() != script::kExitDone || !window)) break;
    }
    if (limit > 0 && elapsed + 1e-9 >= limit) {
      if (driver) driver->Stopped("the run stopped after --seconds " + SecondsText(o.seconds));
      break;
    }
    if (window) std::this_thread::sleep_for(limiter.Delay(clock::now(), engine::Application::targetFrameRate()));
  }
  if (driver) {
    driver->Stopped("the app quit before the script ended");
    if (!driver->failure().empty()) engine::log::Error(driver->failure());
    if (exitCode == 0) exitCode = driver->exitCode();
  }
  if (screenshot && exitCode == 0) {
    std::string error;
    if (engine::SaveScreenPng(o.screenshot, error)) {
      engine::log::Info("Screenshot written to " + o.screenshot);
    } else {
      engine::log::Error("Screenshot: " + error);
      exitCode = 1;
    }
  }
  engine::Application::SendQuit();
  return exitCode;
}
}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  Options o;
  std::string error;
  if (!cooking::ParseOptions(args, o, error)) {
    std::fprintf(stderr, "cooking: %s\n%s", error.c_str(), cooking::UsageText().c_str());
    return 2;
  }
  if (o.help) {
    std::fputs(cooking::UsageText().c_str(), stdout);
    return 0;
  }
  if (o.version) {
    std::printf("cooking %s\n", engine::Application::version().c_str());
    return 0;
  }
  if (!o.dataDir.empty()) engine::Application::SetPersistentDataPath(o.dataDir);
  if (!o.assetsDir.empty()) engine::Application::SetAssetsPath(o.assetsDir);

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
  return Run(o);
}
