#pragma once
// The benches that draw on the GL backend: offscreen Mesa made current and the backend put in
// the running engine's render system.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_backend.h"
#include "engine/render/gl/gl_context.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"

namespace bench {

// The shared offscreen context with the GL backend in use; null (the bench skipped with the
// reason) when there is no offscreen OpenGL here.
inline engine::OffscreenGL* UseGlBackend(benchmark::State& state) {
  std::string why;
  engine::OffscreenGL* context = engine::OffscreenGL::Shared(&why);
  if (!context) {
    state.SkipWithError(("no offscreen OpenGL: " + why).c_str());
    return nullptr;
  }
  auto backend = engine::GLRenderBackend::Create(why);
  if (!backend) {
    state.SkipWithError(why.c_str());
    return nullptr;
  }
  engine::RenderSystem::Get()->SetBackend(std::move(backend));
  return context;
}

// A game's scene `name` (which `registerScene` registers) loaded from the packaged data in
// `assetsDir` on the GL backend, every camera drawing into `target` (1280 x 720); null, the
// bench skipped with the reason, when it cannot be.
inline engine::OffscreenGL* LoadSceneOnGl(benchmark::State& state, engine::test::Harness& h, void (*registerScene)(),
                                          const char* name, const char* assetsDir,
                                          std::shared_ptr<engine::RenderTexture>& target) {
  engine::OffscreenGL* context = UseGlBackend(state);
  if (!context) return nullptr;
  engine::Application::SetAssetsPath(assetsDir);
  engine::Screen::SetResolution(1280, 720);
  registerScene();
  if (!h.LoadScene(name)) {
    state.SkipWithError((std::string("the scene ") + name + " did not load").c_str());
    return nullptr;
  }
  target = engine::RenderTexture::Create(1280, 720);
  for (engine::Camera* c : engine::Camera::allCameras()) c->targetTexture = target;
  return context;
}

}  // namespace bench
