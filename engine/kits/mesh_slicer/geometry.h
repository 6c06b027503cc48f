#pragma once
// 2D polygon geometry for the caps of cut meshes: signed area and orientation, an angle-sum
// point-in-polygon test and ear-clipping triangulation of simple polygons, convex or not.
// Polygons are points in order, the last joined back to the first; "clockwise" is meant with y
// up, and a clockwise polygon has a positive signed area.
#include <memory>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/threading.h"

namespace engine::CuttingGame::Extensions {

struct MathExtensions {
  struct Geometry {
    // A.x * B.y - A.y * B.x.
    static float Cross(Vector2 a, Vector2 b);
    static float GetPolygonSignedArea(std::span<const Vector2> polygon);
    static bool IsPolygonClockwiseOrientated(std::span<const Vector2> polygon);
    // The angles the polygon's edges span seen from `point` add up to more than one degree. A
    // point on an edge counts as inside a counter-clockwise polygon, outside a clockwise one.
    static bool IsPointInPolygon(std::span<const Vector2> polygon, Vector2 point);

    // Triangles (three indices into the polygon each) covering it, every one listed clockwise.
    // Fewer than three points give none. Throws OperationCanceled once `token` is set.
    static std::vector<int> TriangulateNonConvexPolygon(std::span<const Vector2> polygon,
                                                        const CancellationToken& token = {});
    // The same on the worker pool (a set token cancels it before it starts).
    static std::shared_ptr<WorkTask<std::vector<int>>> TriangulateNonConvexPolygonAsync(
        std::vector<Vector2> polygon, CancellationToken token = {});
  };
};

}  // namespace engine::CuttingGame::Extensions
