#pragma once
// The trail of a traced figure: brush stamps drawn into a one-channel mask that reveals the
// traced object only where the brush has passed.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/command_buffer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/rect_transform.h"

namespace game::Scriblane {

// The stamp material and the traced object's mask material.
class TraceBrush {
 public:
  static constexpr const char* MaskTexProperty = "_MaskTex";
  std::shared_ptr<engine::Material> Brush;
  std::shared_ptr<engine::Material> Mask;

  const std::shared_ptr<engine::Material>& BrushMaterial() const { return Brush; }
  void Init(engine::Transform* traceObject, const std::string& brushShader, const std::string& maskShader);
  void SetBrushTexture(std::shared_ptr<engine::Texture> texture);
  void SetMaskTexture(std::shared_ptr<engine::RenderTexture> renderTexture);
};

// Turns runs of image positions into one mesh of brush quads and draws it into the mask.
class TraceBrushRenderer {
 public:
  static constexpr int kMaxQuads = 16384;
  std::function<void()> OnUpdate;

  void Init(int quality, std::shared_ptr<engine::Material> brush);
  void SetBrushScale(engine::Vector2 scale) { brushScale = scale; }
  void SetImage(engine::Vector2 size) { imageSize = size; }
  void SetTexture(std::shared_ptr<engine::RenderTexture> renderTexture) { rti = std::move(renderTexture); }
  // At most once per frame: clears the mask when asked, then runs OnUpdate.
  void Update();
  void DrawHole(engine::Vector2 position);
  void DrawLine(engine::Vector2 start, engine::Vector2 end);
  void DrawLines(const std::vector<engine::Vector2>& positions);
  // Reveals the whole object now.
  void Fill();
  // Hides the whole object at the next update.
  void Clear() { isFirstFrame = true; }
  // Quads drawn by the last draw call (for the trail's tests and figures).
  int lastQuadCount() const { return lastQuads_; }

 private:
  void AddQuad(engine::Vector2 c, std::vector<engine::Vector3>& v, std::vector<engine::Vector2>& uv,
               std::vector<int>& tri) const;
  void Draw(const std::vector<engine::Vector2>& centres);

  std::shared_ptr<engine::Mesh> mesh = std::make_shared<engine::Mesh>();
  std::shared_ptr<engine::Mesh> quadMesh = std::make_shared<engine::Mesh>();
  std::shared_ptr<engine::Material> brush;
  engine::CommandBuffer commandBuffer{"ObjectRenderer"};
  std::shared_ptr<engine::RenderTexture> rti;
  engine::Vector2 brushScale{1, 1};
  engine::Vector2 imageSize{0, 0};
  bool isFirstFrame = true;
  int64_t lastFrameId = -1;
  int renderTextureQuality = 1;
  int lastQuads_ = 0;
};

// Reveals the traced object along the brush's path through the mask.
class TracePainter : public engine::Behaviour {
 public:
  enum class Quality { Low = 4, Medium = 2, High = 1 };

  Quality RenderTextureQuality = Quality::High;
  std::shared_ptr<engine::RenderTexture> RenderTexture;
  engine::Ref<engine::Transform> TraceObject;
  engine::Ref<engine::Transform> BrushObject;
  std::shared_ptr<engine::Texture> BrushTexture;
  engine::Vector2 BrushScale{1, 1};
  engine::Vector2 BrushExtraBounds{0, 0};
  std::string BrushShader = "Scriblane/TraceBrush";
  std::string MaskShader = "Scriblane/TraceMask";
  // Draw once on the next frame even without movement.
  bool UpdateOnce = false;

  bool CanDraw() const { return canDraw; }
  void SetCanDraw(bool value);
  bool CanFillByPositions() const { return canFillByPositions; }
  void SetCanFillByPositions(bool value);
  bool SetBrushAngleFollowPath() const { return setBrushAngleFollowPath; }
  void set_SetBrushAngleFollowPath(bool v) { setBrushAngleFollowPath = v; }
  float BrushAngleOffset() const { return brushAngleOffset; }
  void set_BrushAngleOffset(float v) { brushAngleOffset = v; }
  engine::Vector2 brushBounds() const { return brushBoundsSize; }
  bool IsCanvasOverlay() const { return isCanvasOverlay; }
  // The brush's rectangle when the brush is a UI element, else null.
  engine::RectTransform* BrushRectTransform() const { return brushRectTransform.get(); }

  // World positions, drawn as one run on the next frame (fewer than two are ignored).
  void AddToRenderQueue(std::vector<engine::Vector2> positions);
  void Fill();
  void Clear();
  // Image pixels from the traced object's lower-left corner.
  engine::Vector2 GetDrawPosition(engine::Vector3 world) const;
  // Forgets the last line end so that the next position starts a new line.
  void ResetLine();

  const TraceBrush& traceBrushData() const { return traceBrush; }
  const TraceBrushRenderer& brushRenderer() const { return traceBrushRenderer; }
  engine::Vector2 ImageSize() const { return imageSize; }

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  void GetBounds();
  void UpdatePositions();
  void OnDraw();

  bool canDraw = true;
  bool canFillByPositions = false;
  bool setBrushAngleFollowPath = false;
  float brushAngleOffset = 0;
  engine::Vector2 brushBoundsSize{0, 0};
  bool isCanvasOverlay = false;
  TraceBrush traceBrush;
  TraceBrushRenderer traceBrushRenderer;
  engine::Ref<engine::Renderer> traceRenderer;
  engine::Ref<engine::RectTransform> rectTransform;
  engine::Ref<engine::RectTransform> brushRectTransform;
  std::shared_ptr<engine::Texture> previousBrushTexture;
  std::vector<std::vector<engine::Vector2>> renderPositionsQueue;
  engine::Vector2 boundsSize{0, 0};
  engine::Vector2 halfBoundsSize{0, 0};
  engine::Vector3 prevBrushObjectPosition{0, 0, 0};
  engine::Vector2 previousBrushScale{1, 1};
  engine::Vector2 imageSize{0, 0};
  engine::Vector2 drawStartPosition{0, 0};
  std::optional<engine::Vector2> drawEndPosition;
  engine::Vector2 drawPosition{0, 0};
  bool shouldUpdate = false;
  bool isStartPosition = true;
};

}  // namespace game::Scriblane
