#pragma once
// The benches that draw on the GL backend: offscreen Mesa made current and the backend put in
// the running engine's render system.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/render/gl/gl_backend.h"
#include "engine/render/gl/gl_context.h"
#include "engine/render/render_system.h"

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

}  // namespace bench
