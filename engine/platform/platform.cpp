/*
 * Opens an SDL window with an OpenGL context, turns SDL events into engine input and lifecycle
 * calls, and shows finished frames. Start-up falls back step by step: from a display to offscreen,
 * from the system's GL driver to Mesa's software renderer, and last to a window without a
 * renderer. The new backend waits in pending_ until AttachRenderer hands it to the RenderSystem,
 * which must exist by then. After that the main loop pumps events and presents; both rely on
 * drawableSize, so input and output share one pixel space. Flags set during start-up tell the
 * destructor what to undo.
 */
#include "engine/platform/platform.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/render/gl/gl_backend.h"
#include "engine/render/gl/gl_context.h"
#include "engine/render/image_codec.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"

namespace engine {
namespace {

// Letters and digits are mapped by offset, so KeyCode must keep A to Z and Alpha0 to Alpha9
// consecutive: SDLK_c is 2 past SDLK_a and becomes A + 2. Keys not listed give None, which
// HandleEvent drops.
KeyCode MapKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_F11: return KeyCode::F11;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    default: return KeyCode::None;
  }
}

Uint32 WindowFlags(const PlatformOptions& o, bool offscreen) {
  // With high DPI allowed, the drawable can have more pixels than the window has units, which is
  // why ToScreen has to scale.
  Uint32 f = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.resizable) f |= SDL_WINDOW_RESIZABLE;
  f |= offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  return f;
}

SDL_Window* OpenWindow(const PlatformOptions& o, bool offscreen) {
  detail::ScopedLeakCheckOff quiet;
  // SDL reads the GL attributes while creating the window, so they have to be requested before it
  // opens.
  GLContext::RequestAttributes();
  auto open = [&](Uint32 flags) {
    // A width or height of zero or less is raised to 1.
    return SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, o.width),
                            std::max(1, o.height), flags);
  };
  SDL_Window* w = open(WindowFlags(o, offscreen));
  // Without any OpenGL library a plain window still takes events.
  if (!w) w = open(WindowFlags(o, offscreen) & ~static_cast<Uint32>(SDL_WINDOW_OPENGL));
  return w;
}

// SDL video with the GL driver held; offscreen when asked or when there is no display (unless
// one is required).
bool StartVideo(bool offscreen, bool requireDisplay, std::string& error, std::string& glMissing) {
  detail::ScopedLeakCheckOff quiet;
  if (offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  // A failed start falls back to offscreen by calling this function again. That happens at most
  // once, because the second call has offscreen set and returns on failure.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (offscreen) {
      error = std::string("SDL video (offscreen) did not start: ") + SDL_GetError();
      return false;
    }
    if (requireDisplay) {
      error = "no display";
      return false;
    }
    log::Warning(std::string("No display (") + SDL_GetError() + "); running offscreen without a window");
    return StartVideo(true, false, error, glMissing);
  }
  // A missing GL library is not a failure: the result is still true, and a non-empty glMissing
  // tells the caller that no driver is held.
  if (!GLContext::HoldDriver()) glMissing = SDL_GetError();
  return true;
}
}  // namespace

std::unique_ptr<Platform> Platform::Create(const PlatformOptions& o, std::string& error) {
  // Each return of nullptr below destroys this half-built object, so videoInit_, driverHeld_ and
  // window_ must be recorded as soon as their step succeeds for the destructor to release them.
  std::unique_ptr<Platform> p(new Platform());
  // SDL expects its own main wrapper to have run; this tells it that the program's own main is in
  // use.
  SDL_SetMainReady();
  // We make the one contact ourselves; SDL must not turn fingers into mice or mice into fingers.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  std::string why;
  if (!o.windowClass.empty()) {
    // SDL reads the window class from these; a person's own setting stays.
    setenv("SDL_VIDEO_X11_WMCLASS", o.windowClass.c_str(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", o.windowClass.c_str(), 0);
  }
  // Without either variable SDL would try its drivers one by one (and the Wayland library prints
  // its own complaint); a chosen SDL driver is left to SDL.
  auto unset = [](const char* name) { return !std::getenv(name) || !*std::getenv(name); };
  bool offscreen = o.offscreen;
  // A variable that is set but empty counts as unset here.
  if (!offscreen && unset("SDL_VIDEODRIVER") && unset("DISPLAY") && unset("WAYLAND_DISPLAY")) {
    if (o.requireDisplay) {
      error = "no display";
      return nullptr;
    }
    log::Warning("No display (neither DISPLAY nor WAYLAND_DISPLAY is set); running offscreen without a window");
    offscreen = true;
  }
  if (!StartVideo(offscreen, o.requireDisplay, error, why)) return nullptr;
  p->videoInit_ = true;
  p->driverHeld_ = why.empty();
  const char* driver = SDL_GetCurrentVideoDriver();
  // Ask SDL which driver it really runs instead of trusting the request: SDL_VIDEODRIVER or a
  // fallback may also have led to offscreen.
  p->offscreen_ = driver && std::string_view(driver) == "offscreen";
  // SDL falls back to its offscreen driver by itself when there is no display.
  if (p->offscreen_ && !offscreen && !std::getenv("SDL_VIDEODRIVER")) {
    if (o.requireDisplay) {
      error = "no display";
      return nullptr;
    }
    log::Warning("No display; running offscreen without a window");
  }

  p->window_ = OpenWindow(o, p->offscreen_);
  if (!p->window_) {
    error = std::string("no window: ") + SDL_GetError();
    return nullptr;
  }
  // Remember this now, since why is reused below for the errors of the context and the backend.
  bool noLibrary = !why.empty();
  if (!noLibrary) p->context_ = GLContext::Create(p->window_, why);
  // The software retry is pointless without a GL library, and also when the variable is already
  // set, as the first attempt then ran with it.
  if (!p->context_ && !noLibrary && !p->offscreen_ && !std::getenv("LIBGL_ALWAYS_SOFTWARE")) {
    log::Warning("OpenGL: " + why + "; trying Mesa's software renderer");
    // Mesa reads the variable when its driver starts: start SDL video again.
    SDL_DestroyWindow(p->window_);
    // The members are cleared as each part is torn down, so that a failed restart below does not
    // make the destructor release it twice.
    p->window_ = nullptr;
    GLContext::ReleaseDriver();
    p->driverHeld_ = false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    p->videoInit_ = false;
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    // StartVideo writes why only when no driver could be held; the old context error left here
    // would read as a missing library.
    why.clear();
    if (!StartVideo(false, o.requireDisplay, error, why)) return nullptr;
    p->videoInit_ = true;
    p->driverHeld_ = why.empty();
    p->window_ = OpenWindow(o, p->offscreen_);
    if (!p->window_) {
      error = std::string("no window: ") + SDL_GetError();
      return nullptr;
    }
    if (why.empty()) p->context_ = GLContext::Create(p->window_, why);
  }
  if (p->context_) {
    p->pending_ = GLRenderBackend::Create(why);
    // A context without a backend is of no use, so it is dropped too; from here on a set context_
    // means that a backend was made.
    if (!p->pending_) p->context_.reset();
  }
  if (!p->context_) {
    if (noLibrary) why = "no OpenGL library (" + why + ")";
    log::Warning("OpenGL: " + why + "; the window stays empty (null renderer)");
  } else {
    if (p->context_->software() && !p->offscreen_)
      log::Debug("OpenGL: no GPU driver; software rendering on " + p->context_->renderer());
    // Offscreen there is no display refresh to wait for, so vsync stays off whatever the options
    // say.
    p->context_->SetVsync(o.vsync && !p->offscreen_);
  }
  if (!o.iconPath.empty()) p->SetIcon(o.iconPath);
  p->UpdateScreenSize();
  return p;
}

// A bad icon never stops start-up: each failure logs a warning and leaves the window as it was.
// The preset reason is used when the file gives no bytes and Decode does not run.
void Platform::SetIcon(const std::string& pngPath) {
  std::string why = "not readable";
  auto bytes = files::ReadBytes(pngPath);
  auto img = bytes ? image::Decode(*bytes, 1024, &why) : std::nullopt;
  if (!img) {
    log::Warning("Window icon " + pngPath + ": " + why);
    return;
  }
  // Decoded rows come bottom first; SDL wants them top first.
  const int w = img->width, h = img->height;
  std::vector<uint8_t> rows(img->rgba.size());
  // With a 16 by 3 image, output row 0 is copied from source row 2, at byte 2 * 16 * 4 = 128.
  for (int y = 0; y < h; ++y)
    std::copy_n(img->rgba.data() + static_cast<size_t>(h - 1 - y) * w * 4, static_cast<size_t>(w) * 4,
                rows.data() + static_cast<size_t>(y) * w * 4);
  // The surface borrows the pixels of rows, so rows must outlive it. SDL keeps its own copy for
  // the icon, so both can go afterwards.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rows.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    log::Warning(std::string("Window icon: ") + SDL_GetError());
    return;
  }
  SDL_SetWindowIcon(window_, s);
  SDL_FreeSurface(s);
}

// Teardown runs in reverse order of start-up: backend, context, window, driver, then SDL video.
Platform::~Platform() {
  if (context_) {
    // GL calls act on the current context, so this one is made current before the backend is
    // released. The backend is either attached to the RenderSystem or, if AttachRenderer never
    // ran, still in pending_.
    context_->MakeCurrent();
    // The backend goes while its context is still there.
    if (renderer()) Runtime::Current()->GetSystem<RenderSystem>()->SetBackend(nullptr);
    pending_.reset();
    context_.reset();
  }
  if (window_) SDL_DestroyWindow(window_);
  // The driver unloads here, its worker threads joined, rather than winding down while the
  // process exits.
  if (driverHeld_) GLContext::ReleaseDriver();
  if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Platform::AttachRenderer() {
  UpdateScreenSize();
  if (!pending_) return;
  // The raw pointer is taken before the move empties pending_. It owns nothing and lets renderer()
  // recognise the backend later; a second call finds pending_ empty and only refreshes the screen
  // size.
  attached_ = pending_.get();
  RenderSystem::Get()->SetBackend(std::move(pending_));
}

// Returns the backend only while the RenderSystem still uses the one attached here. If the runtime
// is gone or another backend was set, the result is null, and attached_ is compared without being
// dereferenced.
GLRenderBackend* Platform::renderer() const {
  Runtime* rt = Runtime::Current();
  RenderSystem* rs = rt ? rt->GetSystem<RenderSystem>() : nullptr;
  if (!attached_ || !rs) return nullptr;
  return &rs->backend() == attached_ ? attached_ : nullptr;
}

bool Platform::softwareGL() const { return context_ && context_->software(); }

// Size in pixels, or in window units when there is no context. Each side is at least 1, so callers
// never get a zero size.
Vector2Int Platform::drawableSize() const {
  int w = 0, h = 0;
  if (context_)
    SDL_GL_GetDrawableSize(window_, &w, &h);
  else
    SDL_GetWindowSize(window_, &w, &h);
  return {std::max(1, w), std::max(1, h)};
}

void Platform::UpdateScreenSize() {
  Vector2Int s = drawableSize();
  if (Screen::width() != s.x || Screen::height() != s.y) Screen::SetResolution(s.x, s.y);
}

// Converts window units with y down into pixels with y up. In an 800 by 600 window with a 1600 by
// 1200 drawable both scales are 2, so (100, 0) becomes (200, 599 * 2) = (200, 1198).
Vector2 Platform::ToScreen(int x, int y) const {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  Vector2Int d = drawableSize();
  float sx = static_cast<float>(d.x) / std::max(1, ww), sy = static_cast<float>(d.y) / std::max(1, wh);
  return {static_cast<float>(x) * sx, static_cast<float>(wh - 1 - y) * sy};
}

// The scale is size minus one, so 0 and 1 land on the first and last pixel: with a 1600 by 1200
// drawable, (0.5, 0) becomes (799.5, 1199).
Vector2 Platform::FingerToScreen(float x, float y) const {
  // SDL gives fingers as 0..1 over the window, top down.
  Vector2Int d = drawableSize();
  return {x * static_cast<float>(d.x - 1), (1.0f - y) * static_cast<float>(d.y - 1)};
}

void Platform::SetPaused(bool paused) {
  // Several events can report one change, such as minimized and hidden; the application hears of
  // it once.
  if (paused == paused_) return;
  paused_ = paused;
  Application::SendPause(paused);
}

bool Platform::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
  // Runs after the events, so a sleep setting changed while handling them takes effect in the same
  // pass.
  ApplySleepSetting();
  return !Application::quitRequested();
}

void Platform::ApplySleepSetting() {
  int timeout = Application::sleepTimeout();
  if (timeout == sleepApplied_) return;
  sleepApplied_ = timeout;
  if (timeout == Application::NeverSleep)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

// Mouse and touch share one pointer contact: mouseDown_ and fingerDown_ are never both true,
// because either one blocks the other from starting.
void Platform::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      Application::Quit();
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      SetPaused(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      SetPaused(false);
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          UpdateScreenSize();
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          if (!Application::isFocused()) Application::SendFocus(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // The release may go to another window, so the contact is cancelled now. With the flags
          // cleared, a late button or finger release is ignored.
          if (mouseDown_ || fingerDown_) InputFeed::PointerCancel();
          mouseDown_ = fingerDown_ = false;
          if (Application::isFocused()) Application::SendFocus(false);
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          SetPaused(true);
          break;
        case SDL_WINDOWEVENT_HIDDEN:
          if (!offscreen_) SetPaused(true);  // offscreen windows are hidden from the start
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
          SetPaused(false);
          break;
        case SDL_WINDOWEVENT_CLOSE:
          Application::Quit();
          break;
        default:
          break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      Vector2 pos = ToScreen(e.button.x, e.button.y);
      if (e.button.button == SDL_BUTTON_LEFT) {
        if (fingerDown_) break;  // a finger holds the contact
        if (down && !mouseDown_) {
          mouseDown_ = true;
          InputFeed::PointerDown(pos, false);
        } else if (!down && mouseDown_) {
          mouseDown_ = false;
          InputFeed::PointerUp(pos);
        }
      } else if (e.button.button == SDL_BUTTON_RIGHT) {
        InputFeed::SecondaryButton(1, down);
      } else if (e.button.button == SDL_BUTTON_MIDDLE) {
        InputFeed::SecondaryButton(2, down);
      }
      break;
    }
    case SDL_MOUSEMOTION:
      // While a finger holds the contact, mouse motion would drag it away. Otherwise moves are
      // passed on even with no button down.
      if (e.motion.which == SDL_TOUCH_MOUSEID || fingerDown_) break;
      InputFeed::PointerMove(ToScreen(e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      // A flipped wheel reports reversed values, so a preciseY of 1 is passed on as -1.
      float k = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      InputFeed::Scroll({e.wheel.preciseX * k, e.wheel.preciseY * k});
      break;
    }
    case SDL_FINGERDOWN:
      if (fingerDown_ || mouseDown_) break;  // only the first finger is the contact
      fingerDown_ = true;
      // Moves and releases of other fingers are ignored by this id. When this finger lifts, one
      // still resting does not take over; a new touch is needed.
      finger_ = static_cast<long long>(e.tfinger.fingerId);
      InputFeed::PointerDown(FingerToScreen(e.tfinger.x, e.tfinger.y), true);
      break;
    case SDL_FINGERMOTION:
      if (fingerDown_ && static_cast<long long>(e.tfinger.fingerId) == finger_)
        InputFeed::PointerMove(FingerToScreen(e.tfinger.x, e.tfinger.y));
      break;
    case SDL_FINGERUP:
      if (fingerDown_ && static_cast<long long>(e.tfinger.fingerId) == finger_) {
        fingerDown_ = false;
        InputFeed::PointerUp(FingerToScreen(e.tfinger.x, e.tfinger.y));
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      bool down = e.type == SDL_KEYDOWN;
      // Key repeats are dropped, so a held key gives a single press.
      if (down && e.key.repeat) break;
      KeyCode k = MapKey(e.key.keysym.sym);
      // F11 toggles full screen and still reaches the input feed as a normal key.
      if (k == KeyCode::F11 && down) ToggleFullscreen();
      if (k != KeyCode::None) InputFeed::Key(k, down);
      break;
    }
    default:
      break;
  }
}

void Platform::Present() {
  if (!context_) return;
  if (offscreen_) {
    // Nothing shows the frame, but a software driver keeps every frame queued until told to
    // carry it out: its memory would climb frame after frame.
    context_->Flush();
    return;
  }
  Vector2Int d = drawableSize();
  // Mesa makes the window's buffers on first use and loses track of them when its driver
  // unloads.
  detail::ScopedLeakCheckOff quiet;
  if (GLRenderBackend* r = renderer()) r->PresentToWindow(d.x, d.y);
  // The swap goes ahead even when renderer() is null and nothing was drawn to the window.
  SDL_GL_SwapWindow(window_);
}

void Platform::ToggleFullscreen() {
  Uint32 flag = fullscreen_ ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (SDL_SetWindowFullscreen(window_, flag) != 0) {
    log::Warning(std::string("Full screen could not be toggled: ") + SDL_GetError());
    return;
  }
  // The flag flips only after SDL succeeds, so a failed toggle leaves it matching the window. The
  // screen size is then updated at once, without waiting for a resize event.
  fullscreen_ = !fullscreen_;
  UpdateScreenSize();
}

}  // namespace engine
