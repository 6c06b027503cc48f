#pragma once
// Drawn UI elements. A graphic fills its rect with geometry (in its local space), tinted by its
// colour, a selectable's transition tint and the canvas groups above it; canvases hand that
// geometry to the render list every frame.
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/render_frame.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"

namespace engine {

class Camera;

// A vertex of a UI mesh, in the graphic's local space.
struct UIVertex {
  Vector3 position{0.0f};
  Vector2 uv{0.0f};
  Color color = Color::white();
};

// Triangles in a graphic's local space, in runs that each use one texture.
struct UIMesh {
  struct Part {
    const Texture* texture = nullptr;  // null: the graphic's main texture
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
  };
  std::vector<UIVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<Part> parts;

  void Clear();
  // Starts a run with another texture (indices added from here on belong to it).
  void BeginPart(const Texture* texture);
  // Corners lower-left, lower-right, upper-right, upper-left.
  void AddQuad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, Color color);
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
  uint32_t AddVertex(const UIVertex& v);
};

// A UI element that draws: colour, material and raycast target.
class Graphic : public UIBehaviour {
 public:
  Graphic();
  Color color = Color::white();
  // Whether pointer raycasts can hit this graphic.
  bool raycastTarget = true;

  // The material drawn with (the shared UI material unless one was set).
  std::shared_ptr<Material> material() const;
  void set_material(std::shared_ptr<Material> m) { material_ = std::move(m); }
  static std::shared_ptr<Material> defaultGraphicMaterial();

  // The nearest enabled canvas above (or on) this object.
  Canvas* canvas() const;
  // Place in its canvas's drawing order at the last frame (-1: not drawn).
  int depth() const { return depth_; }

  // A tint set by transitions (selectables, toggles), multiplied with `color`.
  Color tintColor() const { return tint_; }
  void SetTintColor(Color c) { tint_ = c; }

  virtual const Texture* mainTexture() const;
  // Fills `mesh` with this graphic's geometry in local space, colours included.
  virtual void PopulateMesh(UIMesh& mesh) const;
  // Extra hit test at a point inside the rect (local space).
  virtual bool Raycast(Vector2 localPoint) const { return true; }

 protected:
  Color drawColor() const { return color * tint_; }

 private:
  friend class UISystem;
  std::shared_ptr<Material> material_;
  Color tint_ = Color::white();
  int depth_ = -1;
  // The world-space triangles the UI system made of this graphic last, and what they were
  // made from; used again while none of it changed.
  struct BuiltGeometry {
    bool valid = false;
    uint64_t build = 0;  // moves with every making
    std::vector<uint32_t> key;  // what they were made from, word for word
    // What the key names by address, held so that nothing else takes its place meanwhile.
    std::shared_ptr<const void> pins[3];
    std::vector<std::shared_ptr<Sprite>> pinnedSprites;
    Matrix4x4 toWorld{1.0f};
    Matrix4x4 rootToWorld{1.0f};
    float alpha = 1.0f;
    bool clipped = false;
    Rect clip;
    std::vector<RenderVertex> vertices;
    std::vector<uint32_t> indices;  // into vertices
    struct Run {
      uint32_t firstIndex, indexCount;
      const Texture* texture;  // null: the main texture
    };
    std::vector<Run> runs;
  };
  BuiltGeometry built_;
};

// Draws a sprite: simple, nine-sliced or filled.
class Image : public Graphic, public ILayoutElement {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // fillOrigin values: Horizontal Left 0 / Right 1; Vertical Bottom 0 / Top 1; Radial360
  // Bottom 0, Right 1, Top 2, Left 3.
  enum OriginHorizontal { Left = 0, Right = 1 };
  enum OriginVertical { Bottom = 0, Top = 1 };
  enum Origin360 { Origin360Bottom = 0, Origin360Right = 1, Origin360Top = 2, Origin360Left = 3 };

  std::shared_ptr<Sprite> sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;
  // Keeps the sprite's proportions inside the rect (Simple and Filled).
  bool preserveAspect = false;
  // Sliced: draw the middle patch.
  bool fillCenter = true;
  // The nine-slice border of the sprite in its pixels: left, bottom, right, top.
  Vector4 spriteBorder{0.0f};
  float pixelsPerUnitMultiplier = 1.0f;

  float fillAmount() const { return fillAmount_; }
  void set_fillAmount(float v) { fillAmount_ = Mathf::Clamp01(v); }

  // Sprite pixels per canvas unit.
  float pixelsPerUnit() const;

  const Texture* mainTexture() const override;
  void PopulateMesh(UIMesh& mesh) const override;

  // The sprite's size in canvas units.
  float preferredWidth() const override;
  float preferredHeight() const override;

 private:
  Rect DrawingRect() const;
  void SimpleMesh(UIMesh& mesh) const;
  void SlicedMesh(UIMesh& mesh) const;
  void FilledMesh(UIMesh& mesh) const;
  float fillAmount_ = 1.0f;
};

// A texture (a render texture too) over the rect, with the part of it shown.
class RawImage : public Graphic {
 public:
  std::shared_ptr<Texture> texture;
  Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

  const Texture* mainTexture() const override;
  void PopulateMesh(UIMesh& mesh) const override;
};

}  // namespace engine
