#pragma once
// Lines through points and trails behind moving objects. Their strips are built flat in the
// x-y plane (facing the 2D cameras), or in 3D scenes turned about their own path to face the
// camera drawing them: two vertices per point, mitred at corners (flat ones); width and colour
// run from start to end by length (lines) or by age (trails, start = newest).
#include <deque>
#include <vector>

#include "engine/render/gradient.h"
#include "engine/render/renderer.h"

namespace engine {

enum class LineTextureMode { Stretch, Tile };
// Flat in the x-y plane (the 2D scenes), or facing the camera from every side (3D scenes).
enum class LineAlignment { TransformZ, View };

namespace detail {
// A point of a strip with its width, colour and texture u.
struct StripPoint {
  Vector3 position;
  float width;
  Color color;
  float u;
};
// Appends the strip's vertices and triangle indices (relative to the first vertex added). With
// a camera the strip faces it (View alignment), else it lies in the x-y plane.
void BuildStrip(const std::vector<StripPoint>& points, std::vector<RenderVertex>& verts, std::vector<uint32_t>& indices,
                const Camera* facing = nullptr);
}  // namespace detail

// A line through the points it is given.
class LineRenderer : public Renderer {
 public:
  int positionCount() const { return static_cast<int>(positions_.size()); }
  // New points start at the origin.
  void set_positionCount(int n);
  // Out-of-range indices are ignored (logged).
  void SetPosition(int index, Vector3 p);
  Vector3 GetPosition(int index) const;
  void SetPositions(const std::vector<Vector3>& p);
  const std::vector<Vector3>& GetPositions() const { return positions_; }

  bool useWorldSpace = true;
  bool loop = false;
  float startWidth = 1.0f;
  float endWidth = 1.0f;
  float widthMultiplier = 1.0f;
  Color startColor = Color::white();
  Color endColor = Color::white();
  LineTextureMode textureMode = LineTextureMode::Stretch;
  LineAlignment alignment = LineAlignment::TransformZ;

  Bounds bounds() const override;
  bool HasGeometry() const override { return positions_.size() >= 2; }
  bool CameraDependent() const override { return alignment == LineAlignment::View; }
  void BuildDrawItems(DrawContext& ctx) const override;
  // The strip as drawn, in world space (facing `camera` when aligned to the view).
  void BuildStrip(std::vector<RenderVertex>& verts, std::vector<uint32_t>& indices, const Camera* camera = nullptr) const;
  // Points in world space.
  std::vector<Vector3> WorldPositions() const;

 private:
  std::vector<Vector3> positions_;
};

// A fading trail behind its moving object.
class TrailRenderer : public Renderer {
 public:
  TrailRenderer();

  // Seconds a point lives.
  float time = 5.0f;
  // The object must move this far before a new point is added.
  float minVertexDistance = 0.1f;
  bool emitting = true;
  // Destroy the object once it has stood still for `time` seconds and the trail is gone.
  bool autodestruct = false;
  float startWidth = 1.0f;
  float endWidth = 1.0f;
  float widthMultiplier = 1.0f;
  Gradient colorGradient;
  LineTextureMode textureMode = LineTextureMode::Stretch;
  LineAlignment alignment = LineAlignment::TransformZ;
  // Shortcuts over the gradient's two ends.
  Color startColor() const { return colorGradient.Evaluate(0); }
  void set_startColor(const Color& c);
  Color endColor() const { return colorGradient.Evaluate(1); }
  void set_endColor(const Color& c);

  int positionCount() const { return static_cast<int>(points_.size()); }
  // Oldest first.
  Vector3 GetPosition(int index) const;
  void AddPosition(Vector3 p);
  // Forgets every point.
  void Clear();

  Bounds bounds() const override;
  bool HasGeometry() const override;
  bool CameraDependent() const override { return alignment == LineAlignment::View; }
  void BuildDrawItems(DrawContext& ctx) const override;
  void RenderStep(float deltaTime) override;
  void BuildStrip(std::vector<RenderVertex>& verts, std::vector<uint32_t>& indices, const Camera* camera = nullptr) const;

 private:
  struct Point {
    Vector3 position;
    double time;
  };
  std::vector<detail::StripPoint> StripPoints() const;
  std::deque<Point> points_;
  double lastMove_ = 0;
  Vector3 lastHead_{0.0f};
  bool hadPoints_ = false;
  bool destroyAsked_ = false;
};

}  // namespace engine
