#pragma once
// Builds the visible pieces of a spline: one child object per segment (control point k to
// k+1) holding a flat ribbon mesh `width` wide, lying square to the spline's up, and a box
// collider over it. Only the pieces whose curve changed are built again (adding a point to the
// end rebuilds the last two), so a path drawn point by point costs little per point.
#include <memory>
#include <vector>

#include "engine/kits/splines/splines.h"
#include "engine/render/material.h"

namespace engine::splines {

class SplineMeshGenerator : public Behaviour {
 public:
  float width = 1.0f;
  // The collider's height; the ribbon itself is flat.
  float thickness = 0.1f;
  // Ribbon rows per segment.
  int stepsPerSegment = 8;
  bool addColliders = true;
  bool collidersAreTriggers = true;
  // Rebuild in LateUpdate whenever the spline changed.
  bool autoRebuild = true;
  std::shared_ptr<Material> material;
  // Where the pieces go (the generator's own object when unset).
  Ref<Transform> segmentParent;
  // Raised for every piece made afresh (not for one built again in place).
  Event<GameObject*> segmentCreated;

  // The spline on this object (or set here).
  Ref<Spline> spline;

  // Brings the pieces up to date with the spline; returns how many were (re)built.
  int Rebuild();
  // The pieces in segment order.
  std::vector<GameObject*> segments() const;
  // Drops every piece (they are destroyed).
  void Clear();

  void Awake() override;
  void LateUpdate() override;

 private:
  struct Piece {
    Ref<GameObject> object;
    std::vector<Vector3> key;  // what the piece was built from
  };
  void Build(GameObject* go, const Spline& s, int segment);
  std::vector<Piece> pieces_;
};

}  // namespace engine::splines
