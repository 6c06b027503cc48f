/*
 * Paints a trail by stamping brush quads into a render texture that the trace object's material
 * takes as its mask. Awake builds the materials, then Start measures the objects and creates the
 * texture; GetBounds relies on that order because it reads the mask material's main texture. After
 * that LateUpdate drives the drawing: the brush renderer runs once per frame and calls back into
 * UpdatePositions, which draws queued runs or else the brush's own movement. GetDrawPosition turns
 * world positions into image pixels, and AddQuad scales those to the 0..1 range of the texture.
 */
#include "drawing/curve_tracing/TracePainter.h"

#include <algorithm>
#include <cmath>

#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace game::Scriblane {

using engine::Vector2;
using engine::Vector3;

// ---- TraceBrush

void TraceBrush::Init(engine::Transform* traceObject, const std::string& brushShader, const std::string& maskShader) {
  Brush = engine::Material::Create(brushShader);
  Mask = engine::Material::Create(maskShader);
  auto* renderer = traceObject ? traceObject->GetComponent<engine::Renderer>() : nullptr;
  if (!renderer) {
    if (auto* image = traceObject ? traceObject->GetComponent<engine::Image>() : nullptr) {
      if (image->sprite) Mask->set_mainTexture(image->sprite->texture());
      image->set_material(Mask);
      return;
    }
    engine::log::Error("Can't find Render or Image Component on TraceObject!");
    return;
  }
  // The object's own texture goes to the mask material first, because set_material then replaces
  // the material it may be read from.
  if (auto* sprite = dynamic_cast<engine::SpriteRenderer*>(renderer); sprite && sprite->sprite()) {
    Mask->set_mainTexture(sprite->sprite()->texture());
  } else if (renderer->sharedMaterial()) {
    Mask->set_mainTexture(renderer->sharedMaterial()->mainTexture());
  }
  renderer->set_material(Mask);
}

void TraceBrush::SetBrushTexture(std::shared_ptr<engine::Texture> texture) {
  if (Brush) Brush->set_mainTexture(std::move(texture));
}

void TraceBrush::SetMaskTexture(std::shared_ptr<engine::RenderTexture> renderTexture) {
  if (Mask) Mask->SetTexture(MaskTexProperty, std::move(renderTexture));
}

// ---- TraceBrushRenderer

void TraceBrushRenderer::Init(int quality, std::shared_ptr<engine::Material> material) {
  renderTextureQuality = std::max(1, quality);
  brush = std::move(material);
  // Four vertices per quad use up 16-bit indices after 16,384 quads, so the mesh for long runs has
  // 32-bit ones.
  mesh->set_indexFormat(engine::IndexFormat::UInt32);
}

void TraceBrushRenderer::Update() {
  int64_t frame = engine::Time::frameCount();
  if (frame == lastFrameId) return;
  lastFrameId = frame;
  // A new render texture has undefined content, so it is cleared once before the first stamps; the
  // flag stays set until there is a texture to clear.
  if (isFirstFrame && rti) {
    isFirstFrame = false;
    commandBuffer.Clear();
    commandBuffer.SetRenderTarget(rti);
    commandBuffer.ClearRenderTarget(false, true, engine::Color(0, 0, 0, 0));
    engine::Graphics::ExecuteCommandBuffer(commandBuffer);
  }
  if (OnUpdate) OnUpdate();
}

void TraceBrushRenderer::AddQuad(Vector2 c, std::vector<Vector3>& v, std::vector<Vector2>& uv,
                                 std::vector<int>& tri) const {
  auto* tex = brush ? brush->mainTexture().get() : nullptr;
  float w = tex ? static_cast<float>(tex->width()) : 1.0f;
  float h = tex ? static_cast<float>(tex->height()) : 1.0f;
  // In 0..1 units of the image: a 20-pixel brush texture at scale 1, centred on x = 50 of 100,
  // runs from 0.4 to 0.6. Draw has already ruled out an image size of zero.
  float x0 = (c.x - brushScale.x * w / 2) / imageSize.x;
  float y0 = (c.y - brushScale.y * h / 2) / imageSize.y;
  float x1 = x0 + brushScale.x * w / imageSize.x;
  float y1 = y0 + brushScale.y * h / imageSize.y;
  int base = static_cast<int>(v.size());
  v.insert(v.end(), {{x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}, {x0, y0, 0}});
  uv.insert(uv.end(), {{0, 1}, {1, 1}, {1, 0}, {0, 0}});
  tri.insert(tri.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
}

void TraceBrushRenderer::Draw(const std::vector<Vector2>& centres) {
  lastQuads_ = static_cast<int>(centres.size());
  if (centres.empty() || !rti || !brush || imageSize.x <= 0 || imageSize.y <= 0) return;
  std::shared_ptr<engine::Mesh> target = centres.size() == 1 ? quadMesh : mesh;
  std::vector<Vector3> v;
  std::vector<Vector2> uv;
  std::vector<int> tri;
  v.reserve(centres.size() * 4);
  for (Vector2 c : centres) AddQuad(c, v, uv, tri);
  target->Clear();
  target->set_vertices(std::move(v));
  target->set_uv(std::move(uv));
  target->set_colors(std::vector<engine::Color>(target->vertexCount(), engine::Color::white()));
  target->set_triangles(tri);
  commandBuffer.Clear();
  commandBuffer.SetRenderTarget(rti);
  // The projection spans 0..1 both ways, the units AddQuad writes, so the target's pixel size
  // doesn't matter here.
  commandBuffer.SetViewProjectionMatrices(engine::Matrix4x4(1.0f), engine::OrthoMatrix(0, 1, 0, 1));
  commandBuffer.DrawMesh(target, engine::Matrix4x4(1.0f), brush);
  engine::Graphics::ExecuteCommandBuffer(commandBuffer);
}

void TraceBrushRenderer::DrawHole(Vector2 position) { Draw({position}); }

void TraceBrushRenderer::DrawLine(Vector2 start, Vector2 end) {
  float steps = glm::length(end - start) / static_cast<float>(renderTextureQuality);
  // Stamps sit one quality step apart and leave out the end: 0 to 10 at a quality of 2 gives
  // centres 0, 2, 4, 6 and 8. Below two steps there is a single stamp at the start.
  int n = steps < 2 ? 1 : static_cast<int>(std::min(steps, static_cast<float>(kMaxQuads)));
  std::vector<Vector2> centres;
  centres.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) centres.push_back(start + (end - start) * (static_cast<float>(i) / static_cast<float>(n)));
  Draw(centres);
}

void TraceBrushRenderer::DrawLines(const std::vector<Vector2>& p) {
  std::vector<Vector2> centres;
  for (size_t k = 0; k + 1 < p.size() && static_cast<int>(centres.size()) < kMaxQuads; ++k) {
    // At least one stamp per stretch, so two equal points still leave a mark. At a quality of 2
    // the run (0, 0), (6, 0), (6, 4) gives x = 0, 2, 4 on the first stretch and y = 0, 2 on the
    // second.
    float steps = std::max(glm::length(p[k + 1] - p[k]) / static_cast<float>(renderTextureQuality), 1.0f);
    // Capped before the cast: a huge jump must not overflow the count.
    int n = static_cast<int>(std::min(steps, static_cast<float>(kMaxQuads)));
    for (int i = 0; i < n && static_cast<int>(centres.size()) < kMaxQuads; ++i) {
      centres.push_back(p[k] + (p[k + 1] - p[k]) * (static_cast<float>(i) / static_cast<float>(n)));
    }
  }
  Draw(centres);
}

void TraceBrushRenderer::Fill() {
  if (!rti) return;
  // Drops a first-frame clear that is still pending; it would wipe the fill on the next Update.
  isFirstFrame = false;
  commandBuffer.Clear();
  commandBuffer.SetRenderTarget(rti);
  commandBuffer.ClearRenderTarget(false, true, engine::Color(1, 0, 0, 1));
  engine::Graphics::ExecuteCommandBuffer(commandBuffer);
}

// ---- TracePainter

void TracePainter::SetCanDraw(bool value) {
  canDraw = value;
  // Forgets the stroke's ends, so drawing resumes with a fresh stamp instead of a line across the
  // gap.
  if (!value) ResetLine();
}

void TracePainter::SetCanFillByPositions(bool value) {
  canFillByPositions = value;
  if (!value) ResetLine();
}

void TracePainter::ResetLine() {
  drawEndPosition.reset();
  isStartPosition = true;
}

void TracePainter::Awake() {
  renderPositionsQueue.clear();
  if (!BrushObject || !TraceObject) {
    engine::log::Error("BrushObject or TraceObject is NULL!");
    set_enabled(false);
    return;
  }
  if (BrushShader.empty() || MaskShader.empty()) {
    engine::log::Error("Shaders are missing!");
    set_enabled(false);
    return;
  }
  prevBrushObjectPosition = BrushObject->position();
  traceBrush.Init(TraceObject.get(), BrushShader, MaskShader);
  if (BrushTexture) traceBrush.SetBrushTexture(BrushTexture);
  previousBrushTexture = BrushTexture;
  traceBrushRenderer.Init(static_cast<int>(RenderTextureQuality), traceBrush.BrushMaterial());
  traceBrushRenderer.SetBrushScale(BrushScale);
  previousBrushScale = BrushScale;
  traceBrushRenderer.OnUpdate = [this] { UpdatePositions(); };
  if (!traceBrush.BrushMaterial()) {
    engine::log::Error("BrushMaterial failed!");
    set_enabled(false);
  }
}

void TracePainter::GetBounds() {
  traceRenderer = TraceObject ? TraceObject->GetComponent<engine::Renderer>() : nullptr;
  rectTransform = traceRenderer || !TraceObject ? nullptr : TraceObject->GetComponent<engine::RectTransform>();
  if (traceRenderer) {
    std::shared_ptr<engine::Texture> tex = traceBrush.Mask ? traceBrush.Mask->mainTexture() : nullptr;
    // The image size is in texture pixels and the bounds in world units; for a UI object both come
    // from its rect, the bounds scaled.
    if (tex) imageSize = {static_cast<float>(tex->width()), static_cast<float>(tex->height())};
    Vector3 size = traceRenderer->bounds().size();
    boundsSize = {size.x, size.y};
  } else if (rectTransform) {
    engine::Rect r = rectTransform->rect();
    imageSize = {r.width, r.height};
    Vector3 s = TraceObject->lossyScale();
    boundsSize = {imageSize.x * s.x, imageSize.y * s.y};
    auto* canvas = TraceObject->GetComponentInParent<engine::Canvas>();
    engine::Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
    isCanvasOverlay = root && root->renderMode == engine::RenderMode::ScreenSpaceOverlay;
  } else {
    engine::log::Error("Can't find Renderer or RectTransform Component!");
  }
  halfBoundsSize = boundsSize / 2.0f;
  traceBrushRenderer.SetImage(imageSize);

  brushRectTransform = nullptr;
  if (auto* r = BrushObject->GetComponent<engine::Renderer>()) {
    Vector3 size = r->bounds().size();
    brushBoundsSize = {size.x, size.y};
  } else if (auto* rt = BrushObject->GetComponent<engine::RectTransform>()) {
    brushRectTransform = rt;
    Vector3 s = BrushObject->lossyScale();
    brushBoundsSize = {rt->rect().width * s.x, rt->rect().height * s.y};
  } else {
    engine::log::Warning("Can't find Renderer or RectTransform Component!");
    if (BrushTexture && boundsSize.x > 0 && boundsSize.y > 0) {
      Vector3 s = BrushObject->lossyScale();
      // Estimates the size from the brush texture: an image of 200 pixels over 2 units, at a brush
      // scale of 1, has 100 pixels per unit, so a 50-pixel brush is 0.5 units wide.
      Vector2 perUnit = imageSize / boundsSize / Vector2(s.x, s.y);
      brushBoundsSize = Vector2(BrushTexture->width(), BrushTexture->height()) / perUnit;
    }
  }
}

void TracePainter::Start() {
  GetBounds();
  int divisor = static_cast<int>(RenderTextureQuality);
  // The mask is smaller than the image by the quality divisor: 512 by 300 becomes 256 by 150 at 2.
  // The lower limit of 1 keeps a tiny image from asking for an empty texture.
  int w = std::max(1, static_cast<int>(imageSize.x) / divisor);
  int h = std::max(1, static_cast<int>(imageSize.y) / divisor);
  RenderTexture = engine::RenderTexture::Create(w, h, 0, engine::RenderTextureFormat::R8);
  RenderTexture->set_name("TraceMask");
  RenderTexture->Create();
  traceBrush.SetMaskTexture(RenderTexture);
  traceBrushRenderer.SetTexture(RenderTexture);
}

Vector2 TracePainter::GetDrawPosition(Vector3 world) const {
  world.z = 0;
  Vector3 q = TraceObject->InverseTransformPoint(world);
  // A rectangle's local frame is at its pivot: measured from its centre like a sprite's.
  if (rectTransform) q -= Vector3(rectTransform->rect().center(), 0);
  // Reapplying the scale to the local point gives an offset in world units. For an object 2 wide
  // with a 200-pixel image, 0.5 right of centre becomes 200 * (1 + 0.5) / 2 = 150.
  Vector3 s = TraceObject->lossyScale();
  Vector2 local{q.x * s.x, q.y * s.y};
  Vector2 bounds{std::max(boundsSize.x, 1e-6f), std::max(boundsSize.y, 1e-6f)};
  return imageSize * (halfBoundsSize + local) / bounds;
}

void TracePainter::AddToRenderQueue(std::vector<Vector2> positions) {
  // A lone position has no stretch to draw and is dropped. The rest are converted on entry, so
  // queued runs hold image pixels and need the bounds measured in Start.
  if (positions.size() < 2) return;
  for (Vector2& p : positions) p = GetDrawPosition({p.x, p.y, 0});
  renderPositionsQueue.push_back(std::move(positions));
}

void TracePainter::Fill() { traceBrushRenderer.Fill(); }

void TracePainter::Clear() { traceBrushRenderer.Clear(); }

void TracePainter::LateUpdate() {
  Vector2 d = BrushScale - previousBrushScale;
  if (glm::dot(d, d) >= 1e-10f) {
    traceBrushRenderer.SetBrushScale(BrushScale);
    previousBrushScale = BrushScale;
  }
  if (BrushTexture != previousBrushTexture) {
    traceBrush.SetBrushTexture(BrushTexture);
    previousBrushTexture = BrushTexture;
  }
  traceBrushRenderer.Update();
}

void TracePainter::OnDraw() {
  drawPosition = GetDrawPosition(BrushObject->position());
  // The first call after a reset puts both ends at the current position, which draws as one stamp;
  // the second moves only the end and so gives a line.
  if (isStartPosition) {
    drawEndPosition = drawEndPosition ? drawStartPosition : drawPosition;
    drawStartPosition = drawPosition;
  } else {
    drawEndPosition = drawPosition;
  }
  isStartPosition = !isStartPosition;
}

void TracePainter::UpdatePositions() {
  // Returning here keeps the queue, so runs added while drawing is off are drawn once it is
  // allowed again.
  if (!canDraw || !BrushObject) return;
  Vector3 now = BrushObject->position();
  if (now == prevBrushObjectPosition) {
    shouldUpdate = UpdateOnce;
    if (UpdateOnce) OnDraw();
  } else {
    shouldUpdate = true;
    OnDraw();
  }
  prevBrushObjectPosition = now;

  // Queued runs take precedence because they carry the path's corners, which a straight line
  // between two brush positions would cut.
  if (!renderPositionsQueue.empty()) {
    for (const auto& run : renderPositionsQueue) traceBrushRenderer.DrawLines(run);
    renderPositionsQueue.clear();
    // The run has covered this stretch, so the next line starts from its end.
    if (drawEndPosition) drawStartPosition = *drawEndPosition;
  } else if ((shouldUpdate && canFillByPositions) || UpdateOnce) {
    if (!drawEndPosition || *drawEndPosition == drawStartPosition) {
      traceBrushRenderer.DrawHole(drawPosition);
    } else {
      traceBrushRenderer.DrawLine(drawStartPosition, *drawEndPosition);
    }
  }
  // A request for one frame only, cleared whichever branch did the drawing.
  UpdateOnce = false;
}

}  // namespace game::Scriblane
