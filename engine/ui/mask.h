#pragma once
// Clipping of children. A Mask clips to the rect of the graphic on its object (which it may
// hide); a RectMask2D clips to its own rect. Both also make pointer raycasts outside them miss.
// Clipping is by the rect as seen in the canvas plane: geometry is cut on the CPU, so every
// backend shows it.
#include "engine/ui/canvas.h"

namespace engine {

class Graphic;

class Mask : public UIBehaviour {
 public:
  // Whether the masking graphic itself is drawn.
  bool showMaskGraphic = true;
  Graphic* graphic() const;
  // Enabled, active and with a graphic to mask by.
  bool MaskEnabled() const;
};

class RectMask2D : public UIBehaviour {};

}  // namespace engine
