#pragma once
// A 1280x720 screen at 100 pixels per world unit, a 4x1-unit traced picture of 400x100 pixels at
// the origin, a 0.2-unit brush and a figure container whose segments the tests add.
#include <gtest/gtest.h>

#include <vector>

#include "drawing/curve_tracing/GeometryContainer.h"
#include "drawing/curve_tracing/TraceInput.h"
#include "drawing/curve_tracing/TracePainter.h"
#include "engine/input/test_pointer.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/harness.h"
#include "engine/testing/main_camera.h"

namespace tracetest {

using namespace game::Scriblane;
using engine::Vector2;
using engine::Vector3;

inline std::shared_ptr<engine::Texture2D> WhiteTexture(int w, int h) {
  auto t = engine::Texture2D::Create(w, h);
  t->SetPixels(std::vector<engine::Color>(static_cast<size_t>(w * h), engine::Color::white()));
  t->Apply();
  return t;
}

// A segment on a child of the figure, appended to its tracing order.
template <class T>
T* AddSegment(GeometryContainer* container, Vector3 start, Vector3 end, bool cont = false) {
  auto* go = engine::GameObject::Create("Segment");
  go->transform()->SetParent(container->transform(), false);
  T* g = go->AddComponent<T>();
  g->Start = start;
  g->End = end;
  g->ShouldContinue = cont;
  container->Objects.push_back(g);
  return g;
}

// A painter and an input on one new object, made inactive and woken once their fields are set.
inline TraceInput* MakeTrace(engine::Transform* traceObject, engine::Transform* brush, GeometryContainer* container,
                             TracePainter*& painter, TracePainter::Quality q = TracePainter::Quality::High,
                             TraceBrushMoverBase* mover = nullptr) {
  container->UpdateSegments();
  auto* go = engine::GameObject::Create("Trace");
  go->SetActive(false);
  painter = go->AddComponent<TracePainter>();
  painter->TraceObject = traceObject;
  painter->BrushObject = brush;
  painter->BrushTexture = WhiteTexture(8, 8);
  painter->RenderTextureQuality = q;
  auto* input = go->AddComponent<TraceInput>();
  input->TracePainter = painter;
  input->GeometryContainer = container;
  input->BrushMover = mover;
  return input;
}

struct TraceScene {
  engine::test::Harness h;
  engine::test::Pointer pointer{h};
  engine::GameObject* picture = nullptr;
  engine::GameObject* brush = nullptr;
  GeometryContainer* container = nullptr;
  TracePainter* painter = nullptr;
  TraceInput* input = nullptr;
  int starts = 0, finishes = 0, cancels = 0, allFinished = 0, brakes = 0;
  std::vector<float> progress;
  std::vector<Geometry*> cancelled;

  TraceScene() {
    engine::Screen::SetResolution(1280, 720);
    engine::test::MainCamera(3.6f);

    picture = engine::GameObject::Create("Picture");
    picture->AddComponent<engine::SpriteRenderer>()->set_sprite(
        engine::Sprite::Create(WhiteTexture(400, 100), {0, 0, 400, 100}));
    brush = engine::GameObject::Create("Brush");
    brush->transform()->set_position({0, 0, -1});
    brush->AddComponent<engine::SpriteRenderer>()->set_sprite(engine::Sprite::Create(WhiteTexture(20, 20), {0, 0, 20, 20}));
    container = engine::GameObject::Create("Figure")->AddComponent<GeometryContainer>();
  }

  template <class T>
  T* Add(Vector3 start, Vector3 end, bool cont = false) {
    return AddSegment<T>(container, start, end, cont);
  }

  // Builds the painter and the input once the segments are in, and lets the first frame run.
  void Begin(TraceBrushMoverBase* mover = nullptr, TracePainter::Quality q = TracePainter::Quality::High) {
    input = MakeTrace(picture->transform(), brush->transform(), container, painter, q, mover);
    input->OnGeometryStart.AddListener([this](Geometry*) { ++starts; });
    input->OnGeometryFinish.AddListener([this](Geometry*) { ++finishes; });
    input->OnGeometryCancel.AddListener([this](Geometry* g) {
      ++cancels;
      cancelled.push_back(g);
    });
    input->OnAllGeometryFinish.AddListener([this](Geometry*) { ++allFinished; });
    input->OnBrake.AddListener([this] { ++brakes; });
    input->OnProgress.AddListener([this](float p) { progress.push_back(p); });
    input->gameObject()->SetActive(true);
    h.Step();
  }

  Vector3 Brush() const { return brush->transform()->position(); }
  void Press(Vector2 w) { pointer.PressAt({w.x, w.y, 0}); }
  void Move(Vector2 w) { pointer.MoveTo({w.x, w.y, 0}); }
  void Release(Vector2 w) { pointer.ReleaseAt({w.x, w.y, 0}); }

  // The mask's value at an image pixel of the picture (origin lower left).
  int Mask(int x, int y) const;
};

inline void ExpectAt(Vector3 actual, Vector2 expected, float eps = 0.02f) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
}

}  // namespace tracetest

inline int tracetest::TraceScene::Mask(int x, int y) const {
  const auto& rt = painter->RenderTexture;
  return rt->data()[(static_cast<size_t>(y) * rt->width() + x) * rt->bytesPerPixel()];
}
