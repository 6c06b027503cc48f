#pragma once
// Soft drop shadows for UI graphics. A shadow changes the geometry of the graphic on its own
// object: before the graphic's own triangles come a few darkened copies of them, offset and
// grown a little more each, so the edge fades out. It works the same on every backend.
#include "engine/core/math.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace engine {

// Changes a graphic's geometry after the graphic has built it (shadows, outlines). A component
// on the graphic's object implementing this is asked every time the graphic is drawn.
class IMeshModifier {
 public:
  IMeshModifier();
  IMeshModifier(const IMeshModifier&) = delete;
  IMeshModifier& operator=(const IMeshModifier&) = delete;
  virtual ~IMeshModifier();
  virtual void ModifyMesh(UIMesh& mesh) const = 0;
  // How many exist (canvases skip the look-up while there are none).
  static int liveCount();
};

// A soft shadow under the graphic on its object.
class SoftShadow : public UIBehaviour, public IMeshModifier {
 public:
  // How far the shadow's edge fades out, in canvas units.
  float size = 10.0f;
  // How far the shadow lies from the graphic, towards `angle`.
  float distance = 5.0f;
  // Direction of the offset in degrees (-90: straight down; the default falls down-right).
  float angle = -45.0f;
  Color color{0.0f, 0.0f, 0.0f, 0.35f};
  // Copies that make the fade.
  static constexpr int kLayers = 4;

  void ModifyMesh(UIMesh& mesh) const override;
};

// Sizes and distances of a SoftShadow per state of the selectable on the same object.
class InteractiveSoftShadow : public Behaviour {
 public:
  float normalSize = 10.0f, normalDistance = 5.0f;
  float hoverSize = 10.0f, hoverDistance = 5.0f;
  float selectedSize = 10.0f, selectedDistance = 5.0f;
  float clickedSize = 0.0f, clickedDistance = 0.0f;

 protected:
  void LateUpdate() override;
};

}  // namespace engine
