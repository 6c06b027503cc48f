#pragma once
// Cameras look along their transform's forward (+z), y up. Screen points are pixels of the
// camera's target (the screen, or its render texture) from the lower-left corner; their z is the
// distance in front of the camera. Viewport points run 0..1 over the camera's rectangle.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/render_frame.h"
#include "engine/render/texture.h"

namespace engine {

// The six planes of a view volume; a box is outside when it lies wholly behind one of them.
struct Frustum {
  Vector4 planes[6];
  static Frustum FromMatrix(const Matrix4x4& viewProjection);
  bool Intersects(const Bounds& worldBounds) const;
};

// Draws what its culling layers hold, to the screen or a render texture.
class Camera : public Behaviour {
 public:
  Camera();
  ~Camera() override;

  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view height in world units
  float fieldOfView = 60.0f;      // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float depth = 0.0f;             // cameras draw in ascending depth
  // A screen camera drawn after the overlay canvases (feedback that must show over every screen).
  bool drawOverOverlay = false;
  int cullingMask = -1;           // layers drawn
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color backgroundColor{0.19215687f, 0.3019608f, 0.4745098f, 0.0f};
  std::shared_ptr<RenderTexture> targetTexture;
  Rect rect{0, 0, 1, 1};          // normalised part of the target

  // Width / height of the pixel rectangle unless set.
  float aspect() const;
  void set_aspect(float a) { aspect_ = a; }
  void ResetAspect() { aspect_ = 0; }
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;

  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 cameraToWorldMatrix() const;
  Matrix4x4 projectionMatrix() const;

  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  // From the near plane through the point.
  Ray ScreenPointToRay(Vector3 screen) const;
  Ray ViewportPointToRay(Vector3 viewport) const;

  // Whether world bounds touch the view volume.
  bool CanSee(const Bounds& worldBounds) const { return frustum().Intersects(worldBounds); }
  Frustum frustum() const { return Frustum::FromMatrix(projectionMatrix() * worldToCameraMatrix()); }
  // Whether the camera draws objects on `layer`.
  bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask & (1 << layer)) != 0; }

  // The first enabled camera tagged "MainCamera" (creation order), else null.
  static Camera* main();
  // Enabled cameras on active objects, in creation order.
  static std::vector<Camera*> allCameras();
  static int allCamerasCount() { return static_cast<int>(allCameras().size()); }

 private:
  friend class RenderSystem;
  Vector2 targetSize() const;
  Vector3 ViewToWorld(Vector2 ndc, float z) const;
  float aspect_ = 0;
  class RenderSystem* system_ = nullptr;
};

}  // namespace engine
