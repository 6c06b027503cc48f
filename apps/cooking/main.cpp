// The desktop app: parses the command line, opens the window, builds the first scene and runs
// the frame loop, optionally playing a script.
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "services/shortcuts/ShortcutManager.h"
#include "services/initializer/TheInitializer.h"
#include "apps/cooking/game_start.h"
#include "apps/cooking/monkey_run.h"
#include "apps/cooking/options.h"
#include "engine/audio/audio_system.h"
#include "engine/core/core.h"
#include "engine/platform/frame_limiter.h"
#include "engine/platform/platform.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/script/driver.h"
#include "engine/script/screenshot.h"
#include "scenes/scenes.h"

namespace {

using cooking::Options;
namespace script = engine::script;
namespace fs = std::filesystem;

// The packaged data beside an installed executable (<prefix>/bin/cooking ->
// <prefix>/share/cooking); empty when the app runs from a build tree, which knows its sources.
std::string InstalledAssets() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  fs::path data = (exe.parent_path() / COOKING_DATA_FROM_BIN).lexically_normal();
  return fs::is_directory(data, ec) ? data.string() : std::string();
}

// The data folder exists and takes new files; false with the reason.
bool Writable(const std::string& dir, std::string& why) {
  std::string probe = dir + "/.write-test-XXXXXX";
  int fd = mkstemp(probe.data());
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  close(fd);
  unlink(probe.c_str());
  return true;
}

// The folder a file is to be written to exists.
bool FolderOfFileExists(const std::string& file) {
  fs::path folder = fs::path(file).parent_path();
  std::error_code ec;
  return folder.empty() || fs::is_directory(folder, ec);
}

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
  std::optional<cooking::MonkeyRun> monkey;
  if (o.monkeySet) monkey.emplace(o.monkeySeconds, o.seed, o.game);

  const bool screenshot = !o.screenshot.empty();
  const bool window = !o.headless && !screenshot;
  const bool fixedStep = !window;
  // Without --seconds: headless runs stop after 5 s unless a script decides, screenshots draw
  // 0.1 s of frames, windows stay open. Every run draws at least one frame.
  std::optional<double> limit;
  if (o.secondsSet)
    limit = o.seconds;
  else if (screenshot)
    limit = 0.1;
  else if (o.headless && !driver && !monkey)
    limit = 5.0;

  std::unique_ptr<engine::Platform> platform;
  if (window || screenshot || shots) {
    engine::PlatformOptions po;
    po.title = engine::Application::productName();
    po.offscreen = !window;
    // A window nobody can see is no use, but a script may still play in one.
    po.requireDisplay = window && !driver;
    po.windowClass = engine::Application::identifier();
    po.iconPath = engine::Application::assetsPath() + "/Icons/app-256.png";
    std::string error;
    // Made before the Runtime so the GL backend goes before its context at the end.
    platform = engine::Platform::Create(po, error);
    if (!platform) {
      if (error == "no display")
        engine::log::Error("no display: run with --headless, or set DISPLAY/WAYLAND_DISPLAY");
      else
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
  // A headless script's frames tick without drawing the screen; a shot draws the frame it reads
  // (render textures that game code reads back still draw every frame).
  if (!window && driver && !screenshot) engine::RenderSystem::Get()->SetDrawsScreen(false);
  if (!LoadFirstScene()) return 1;

  ServicesWatch services;
  bool gamePending = !o.game.empty() || !o.scene.empty();
  bool shortcutPending = !o.shortcut.empty();
  bool monkeyPlaying = false;
  int exitCode = 0;
  const double step = 1.0 / 60.0;
  double elapsed = 0;
  using clock = std::chrono::steady_clock;
  engine::FrameLimiter limiter;
  auto last = clock::now();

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
    // Offscreen this only hands the frame to the driver, which would queue frames without end.
    if (platform) platform->Present();
    // Handed over once the shortcut manager of the first scene is there, as the platform does.
    if (shortcutPending) {
      using game::Quick_Actions::Scripts::ShortcutManager;
      if (ShortcutManager* shortcuts = ShortcutManager::InstanceIfExists()) {
        shortcutPending = false;
        shortcuts->OnShortcutClicked(o.shortcut);
      }
    }

    if (gamePending && services.Up()) {
      gamePending = false;
      if (!(o.scene.empty() ? cooking::StartGame(o.game) : cooking::StartScene(o.scene))) {
        exitCode = driver ? script::kExitMissing : 1;
        break;
      }
    } else if (!gamePending && driver && driver->running()) {
      driver->AfterFrame();
      if (!driver->running() && (driver->exitCode() != script::kExitDone || !window)) break;
    } else if (!gamePending && monkey && (monkeyPlaying || services.Up())) {
      // Without --game it starts once the start-up queue is through, as a game would.
      monkeyPlaying = true;
      monkey->AfterFrame();
      if (monkey->finished()) break;
    }
    if (limit && elapsed + 1e-9 >= *limit) {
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
  if (monkey) {
    monkey->Stopped("the app quit while the monkey played");
    const int found = monkey->Finish();
    if (exitCode == 0) exitCode = found;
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
    std::fprintf(stderr, "cooking: %s\nTry 'cooking --help' for the options.\n", error.c_str());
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
  engine::log::Level level = engine::log::Level::Info;
  if (const char* env = std::getenv("COOKING_LOG"); env && *env && !engine::log::ParseLevel(env, level))
    std::fprintf(stderr, "cooking: COOKING_LOG is \"%s\", not debug, info, warning or error; using info\n", env);
  if (o.verbose) level = engine::log::Level::Debug;
  if (o.quiet) level = engine::log::Level::Error;
  engine::log::SetEchoLevel(level);

  if (!o.screenshot.empty() && !FolderOfFileExists(o.screenshot)) {
    std::fprintf(stderr, "cooking: --screenshot %s: the folder %s does not exist\n", o.screenshot.c_str(),
                 fs::path(o.screenshot).parent_path().c_str());
    return 1;
  }
  if (!o.dataDir.empty()) engine::Application::SetPersistentDataPath(o.dataDir);
  if (!o.assetsDir.empty())
    engine::Application::SetAssetsPath(o.assetsDir);
  else if (std::string installed = InstalledAssets(); !installed.empty())
    engine::Application::SetAssetsPath(installed);

  engine::log::Debug("Packaged data: " + engine::Application::assetsPath());
  engine::log::Debug("Data folder: " + engine::Application::persistentDataPath());

  // A file-size limit then makes a write fail (and the file stays whole) instead of killing us.
  std::signal(SIGXFSZ, SIG_IGN);

  // A data folder given as a link is the user's choice: followed once, here, and from then on
  // the folder it led to is used, so swapping the link later changes nothing. Links inside it
  // are refused by every read and write (engine::files, "Beneath").
  std::string dataDir = engine::Application::persistentDataPath();
  {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    fs::path real = fs::canonical(dataDir, ec);
    if (!ec && real.string() != dataDir) {
      engine::log::Debug("Data folder " + dataDir + " leads to " + real.string() + "; using that");
      dataDir = real.string();
      engine::Application::SetPersistentDataPath(dataDir);
    }
  }

  // Two instances writing one data folder tear each other's files: the second one stops here.
  engine::files::FolderLock dataLock;
  std::string lockError;
  bool held = false;
  if (!dataLock.Acquire(dataDir, &lockError, &held)) {
    if (held)
      std::fprintf(stderr,
                   "cooking: another cooking instance is already running with the data folder %s; close it first, or "
                   "start this one with --data-dir and another folder\n",
                   dataDir.c_str());
    else
      std::fprintf(stderr, "cooking: cannot use the data folder %s: %s\n", dataDir.c_str(), lockError.c_str());
    return 1;
  }
  if (std::string why; !Writable(dataDir, why)) {
    std::fprintf(stderr, "cooking: cannot write in the data folder %s: %s\n", dataDir.c_str(), why.c_str());
    return 1;
  }
  // Only this instance uses the folder now: what a killed run left half-written goes.
  engine::files::RemoveStaleTemporaries(dataDir);

  scenes::RegisterAll();
  return Run(o);
}
