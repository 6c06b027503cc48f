#pragma once
// Draws a figure's trail up to a given progress without any input (after a layout change).
#include <optional>
#include <vector>

#include "drawing/curve_tracing/GeometryContainer.h"
#include "drawing/curve_tracing/TracePainter.h"

namespace game::Scriblane {

class TraceFiller : public engine::Behaviour {
 public:
  static constexpr float Eps = 0.005f;
  engine::Ref<Scriblane::TracePainter> TracePainter;
  engine::Ref<Scriblane::GeometryContainer> GeometryContainer;

  void Init();
  // Reveals the path up to progress (0..1) of its length and puts the brush at the cut.
  void UpdateProgress(float progress);
  void UpdateProgress(float progress, int& geometry, int& point);
  // Reveals every segment before `geometry` and puts the brush at its start.
  void UpdateGeometryProgress(int geometry);

 private:
  const std::vector<GeometryData>& Segments() const;
  engine::Vector3 CurrentPoint() const;
  engine::Vector3 NextPoint() const;
  int LastGeometryIndex() const { return static_cast<int>(Segments().size()) - 1; }
  void Rebuild(int segment, int lastPoint, std::optional<engine::Vector3> cut);
  void Flush(std::vector<engine::Vector2>& run);

  std::vector<GeometryRange> geometryRanges;
  bool inited = false;
  int geometryIndex = 0;
  int pointIndex = 0;
};

}  // namespace game::Scriblane
