#pragma once
// The desktop platform: an SDL window with an OpenGL context and the GL backend, and the event
// pump that turns SDL events into the engine's pointer model, keys, screen size and the app's
// pause / focus / quit messages.
//
// Pointer model: the left mouse button or the first finger down is the one primary contact
// (SDL's own touch <-> mouse synthesis is off); SDL's top-down y becomes the engine's bottom-up
// y. F11 toggles full screen. Closing the window asks the app to quit.
#include <memory>
#include <string>

#include "engine/core/math.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class GLContext;
class GLRenderBackend;

// How the window opens.
struct PlatformOptions {
  std::string title = "Cooking Games";
  int width = 1280;  // window size in screen points
  int height = 720;
  bool resizable = true;
  bool vsync = true;
  // SDL's offscreen video driver and a hidden window: no display needed (tests, screenshots).
  bool offscreen = false;
  // Without a display (and not asked for offscreen): fail with the error "no display" instead of
  // running offscreen with nothing to see.
  bool requireDisplay = false;
  // The window's class (X11 WM_CLASS, Wayland app id), matching the desktop entry.
  std::string windowClass;
  // A PNG for the window icon; none when empty or unreadable (one log line).
  std::string iconPath;
};

// The window, its GL context and the event pump.
class Platform {
 public:
  // Starts SDL video and opens the window. Without a GPU context it tries Mesa's software
  // renderer, then draws nothing (the null backend); without a display it runs offscreen unless
  // requireDisplay; one log line each. Null (with `error`) when SDL cannot open any window at
  // all, or there is no display and one is required.
  static std::unique_ptr<Platform> Create(const PlatformOptions& options, std::string& error);
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  // Hands the GL backend to the current Runtime's render system (the null one stays when there
  // is no GL). Call once the Runtime exists.
  void AttachRenderer();
  // Handles every pending SDL event; false once the app is asked to quit.
  bool PumpEvents();
  void HandleEvent(const SDL_Event& event);
  // Shows the frame the render system drew; offscreen, hands it to the driver to carry out.
  void Present();

  void ToggleFullscreen();
  // Sets the window icon from a PNG file (one log line when it cannot be read).
  void SetIcon(const std::string& pngPath);
  bool fullscreen() const { return fullscreen_; }
  bool offscreen() const { return offscreen_; }
  // True when frames are drawn with OpenGL (hardware or software).
  bool hasGL() const { return context_ != nullptr; }
  bool softwareGL() const;
  // The drawable size in pixels (what Screen reports).
  Vector2Int drawableSize() const;
  SDL_Window* window() const { return window_; }
  // The GL backend while the current render system uses it.
  GLRenderBackend* renderer() const;

 private:
  Platform() = default;
  void UpdateScreenSize();
  Vector2 ToScreen(int x, int y) const;
  Vector2 FingerToScreen(float x, float y) const;
  void SetPaused(bool paused);
  // The app's "never sleep" setting turns the screen saver off.
  void ApplySleepSetting();
  int sleepApplied_ = -3;

  SDL_Window* window_ = nullptr;
  std::unique_ptr<GLContext> context_;
  std::unique_ptr<GLRenderBackend> pending_;  // made before the Runtime, attached after
  GLRenderBackend* attached_ = nullptr;
  bool fullscreen_ = false;
  bool offscreen_ = false;
  bool paused_ = false;
  bool mouseDown_ = false;
  bool fingerDown_ = false;
  long long finger_ = 0;
  Vector2 lastPointer_{0.0f};
  bool videoInit_ = false;
  bool driverHeld_ = false;  // GLContext::HoldDriver, given back on destruction
};

}  // namespace engine
