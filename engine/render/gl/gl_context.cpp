/*
 * Creates an OpenGL 3.3 core context on an SDL window, or on a hidden window of its own when there
 * is no display. Attributes come first, then the window, then the context, and teardown runs in
 * reverse. Failures return null with a reason in the caller's error string.
 */
#include "engine/render/gl/gl_context.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>
#include <epoxy/gl.h>

#include <mutex>

namespace engine {

// SDL reads these attributes while creating the window and the context, so call this before
// SDL_CreateWindow. The reset drops values left by earlier callers.
void GLContext::RequestAttributes() {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // Depth and stencil live in the backend's own framebuffers.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

// SDL counts library loads, so a successful call needs one matching ReleaseDriver.
bool GLContext::HoldDriver() {
  detail::ScopedLeakCheckOff quiet;  // SDL's own bookkeeping for the library stays too
  return SDL_GL_LoadLibrary(nullptr) == 0;
}

void GLContext::ReleaseDriver() {
  // Every library loaded so far stays mapped: what Mesa keeps in its globals past unloading stays
  // reachable (no leak report), while the driver itself still shuts down and joins its threads.
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        // RTLD_NOLOAD loads nothing new; it only reopens a mapped library so that RTLD_NODELETE
        // sticks to it. The main program is listed with an empty name and is skipped.
        if (info->dlpi_name && *info->dlpi_name) dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
  SDL_GL_UnloadLibrary();
}

std::unique_ptr<GLContext> GLContext::Create(SDL_Window* window, std::string& error) {
  if (!window) {
    error = "no window";
    return nullptr;
  }
  SDL_GLContext ctx;
  {
    detail::ScopedLeakCheckOff quiet;
    ctx = SDL_GL_CreateContext(window);
  }
  if (!ctx) {
    error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  // The version query needs a current context, hence MakeCurrent first. Epoxy encodes the version
  // as major * 10 + minor, so 3.1 gives 31, which is refused and reported as "3.1".
  if (SDL_GL_MakeCurrent(window, ctx) != 0 || !epoxy_is_desktop_gl() || epoxy_gl_version() < 33) {
    error = "the driver gives OpenGL " + std::to_string(epoxy_gl_version() / 10) + "." +
            std::to_string(epoxy_gl_version() % 10) + ", not 3.3 core";
    SDL_GL_DeleteContext(ctx);
    return nullptr;
  }
  std::unique_ptr<GLContext> c(new GLContext());
  c->window_ = window;
  c->context_ = ctx;
  auto str = [](GLenum e) {
    const GLubyte* s = glGetString(e);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
  };
  c->renderer_ = str(GL_RENDERER);
  c->version_ = str(GL_VERSION);
  return c;
}

// Deletes only the context; the window belongs to the caller and must still exist here.
GLContext::~GLContext() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
}

void GLContext::MakeCurrent() { SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)); }

void GLContext::Finish() { glFinish(); }

void GLContext::Flush() { glFlush(); }

bool GLContext::SetVsync(bool on) { return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0; }

// Searches the renderer string saved at creation, so no context has to be current.
bool GLContext::software() const {
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
    if (renderer_.find(name) != std::string::npos) return true;
  return false;
}

// --- offscreen --------------------------------------------------------------------------------

std::unique_ptr<OffscreenGL> OffscreenGL::Create(std::string& error) {
  // Each early return below destroys this partly built object; the flags and null pointers tell
  // its destructor which steps to undo.
  std::unique_ptr<OffscreenGL> o(new OffscreenGL());
  detail::ScopedLeakCheckOff quiet;
  // Offscreen whatever the environment says: this is the no-display mode.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  SDL_SetMainReady();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("SDL video (offscreen) did not start: ") + SDL_GetError();
    return nullptr;
  }
  o->videoInit_ = true;
  if (!GLContext::HoldDriver()) {
    error = std::string("no OpenGL library: ") + SDL_GetError();
    return nullptr;
  }
  o->driverHeld_ = true;
  GLContext::RequestAttributes();
  o->window_ = SDL_CreateWindow("offscreen", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!o->window_) {
    error = std::string("no offscreen window: ") + SDL_GetError();
    return nullptr;
  }
  o->context_ = GLContext::Create(o->window_, error);
  if (!o->context_) return nullptr;
  return o;
}

// Creation is tried once per process: a failure is remembered, and later calls return null with
// the same reason. On success the context becomes current on the calling thread.
OffscreenGL* OffscreenGL::Shared(std::string* error) {
  static std::once_flag once;
  static std::unique_ptr<OffscreenGL> shared;
  static std::string why;
  std::call_once(once, [] { shared = Create(why); });
  if (shared) shared->context().MakeCurrent();
  if (error) *error = why;
  return shared.get();
}

OffscreenGL::~OffscreenGL() {
  // Reset by hand, because members are destroyed only after this body, when the window would
  // already be gone.
  context_.reset();
  if (window_) SDL_DestroyWindow(window_);
  if (driverHeld_) GLContext::ReleaseDriver();
  if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace engine
