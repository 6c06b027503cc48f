#pragma once
// OpenGL 3.3 core contexts made through SDL: one on a window, or a hidden window of SDL's
// offscreen video driver (EGL on Mesa, no display needed) for tests and screenshots. The backend
// draws into its own framebuffers, so the window's own depth and stencil are not needed.
#include <memory>
#include <string>

#include "engine/render/leak_check.h"

struct SDL_Window;

namespace engine {

// An OpenGL 3.3 core context on a window.
class GLContext {
 public:
  // Sets the attributes for windows made from now on (call before SDL_CreateWindow).
  static void RequestAttributes();
  // Loads SDL's OpenGL library (SDL video running) and keeps it loaded while windows and
  // contexts come and go. False when there is no OpenGL library. ReleaseDriver gives the hold
  // back (to load another driver, or at the end, so the driver's threads are joined before the
  // process exits).
  static bool HoldDriver();
  static void ReleaseDriver();
  // A context on `window`, made current; null with `error` set when the driver gives no
  // OpenGL 3.3 core profile.
  static std::unique_ptr<GLContext> Create(SDL_Window* window, std::string& error);
  ~GLContext();
  GLContext(const GLContext&) = delete;
  GLContext& operator=(const GLContext&) = delete;

  void MakeCurrent();
  // Waits until the driver has carried out every command given so far (benches time whole
  // frames with it; a software rasteriser otherwise queues frames without bound).
  void Finish();
  // Hands the commands given so far to the driver without waiting for them.
  void Flush();
  // Vertical sync on or off; false when the driver refuses.
  bool SetVsync(bool on);
  // GL_RENDERER and GL_VERSION.
  const std::string& renderer() const { return renderer_; }
  const std::string& version() const { return version_; }
  // True on a software rasteriser (llvmpipe, softpipe, swrast).
  bool software() const;

 private:
  GLContext() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::string renderer_, version_;
};

// A hidden 16 x 16 window on SDL's offscreen driver with a current context. Holds the SDL video
// subsystem while it lives.
class OffscreenGL {
 public:
  // Null with `error` set when SDL or the driver cannot make one.
  static std::unique_ptr<OffscreenGL> Create(std::string& error);
  // One per process, made on first use and kept (tests share it); null when none can be made,
  // `error` then says why (the same text on every call).
  static OffscreenGL* Shared(std::string* error = nullptr);
  ~OffscreenGL();
  OffscreenGL(const OffscreenGL&) = delete;
  OffscreenGL& operator=(const OffscreenGL&) = delete;

  GLContext& context() { return *context_; }
  SDL_Window* window() const { return window_; }

 private:
  OffscreenGL() = default;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<GLContext> context_;
  bool videoInit_ = false;
  bool driverHeld_ = false;
};


}  // namespace engine
