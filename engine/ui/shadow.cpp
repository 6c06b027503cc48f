/*
 * Puts a fading shadow beneath a graphic by replacing its mesh with several tinted, enlarged
 * copies followed by the original triangles. ModifyMesh does all of this in one pass over the mesh
 * it is given, while a separate late-update step copies a size and distance into the shadow
 * according to the state of a selectable on the same object. Constructors and destructors keep a
 * shared count of modifiers, which lets callers skip searching for them when it is zero.
 */
#include "engine/ui/shadow.h"

#include <algorithm>
#include <cmath>

#include "engine/input/event_system.h"
#include "engine/ui/selectable.h"

namespace engine {

namespace {
int g_modifiers = 0;
}

IMeshModifier::IMeshModifier() { ++g_modifiers; }
IMeshModifier::~IMeshModifier() { --g_modifiers; }
int IMeshModifier::liveCount() { return g_modifiers; }

void SoftShadow::ModifyMesh(UIMesh& mesh) const {
  if (mesh.vertices.empty() || mesh.indices.empty() || color.a <= 0.0f) return;
  std::vector<UIMesh::Part> parts = mesh.parts;
  if (parts.empty()) parts.push_back({nullptr, 0, static_cast<uint32_t>(mesh.indices.size())});
  Vector2 lo(Mathf::Infinity), hi(-Mathf::Infinity);
  for (const UIVertex& v : mesh.vertices) {
    lo = glm::min(lo, Vector2(v.position));
    hi = glm::max(hi, Vector2(v.position));
  }
  Vector2 centre = (lo + hi) * 0.5f;
  // The floor keeps the later division by `half` finite for a mesh with no width or height.
  Vector2 half = glm::max((hi - lo) * 0.5f, Vector2(0.001f));
  float rad = angle * Mathf::Deg2Rad;
  Vector2 offset(std::cos(rad) * distance, std::sin(rad) * distance);
  // Each copy covers the ones inside it: together the middle reaches the colour's alpha.
  float layerAlpha = 1.0f - std::pow(1.0f - std::clamp(color.a, 0.0f, 0.999f), 1.0f / kLayers);
  float grow = std::max(size, 0.0f);

  UIMesh out;
  size_t n = mesh.vertices.size();
  out.vertices.reserve(n * (kLayers + 1));
  out.indices.reserve(mesh.indices.size() * (kLayers + 1));
  auto copyParts = [&](uint32_t base) {
    for (const UIMesh::Part& p : parts) {
      auto first = static_cast<uint32_t>(out.indices.size());
      uint32_t end = std::min<uint32_t>(p.firstIndex + p.indexCount, static_cast<uint32_t>(mesh.indices.size()));
      for (uint32_t k = p.firstIndex; k < end; ++k) out.indices.push_back(base + mesh.indices[k]);
      auto count = static_cast<uint32_t>(out.indices.size()) - first;
      // Runs of one texture stay one draw.
      if (!out.parts.empty() && out.parts.back().texture == p.texture &&
          out.parts.back().firstIndex + out.parts.back().indexCount == first)
        out.parts.back().indexCount += count;
      else
        out.parts.push_back({p.texture, first, count});
    }
  };
  for (int layer = 0; layer < kLayers; ++layer) {
    // Outer copies first: the inner ones, drawn later, darken the middle.
    float e = grow * static_cast<float>(kLayers - layer) / kLayers;
    Vector2 scale = (half + Vector2(e)) / half;
    auto base = static_cast<uint32_t>(out.vertices.size());
    for (const UIVertex& v : mesh.vertices) {
      UIVertex s = v;
      Vector2 p = centre + (Vector2(v.position) - centre) * scale + offset;
      s.position = Vector3(p, v.position.z);
      s.color = Color(color.r, color.g, color.b, layerAlpha * v.color.a);
      out.vertices.push_back(s);
    }
    copyParts(base);
  }
  auto base = static_cast<uint32_t>(out.vertices.size());
  out.vertices.insert(out.vertices.end(), mesh.vertices.begin(), mesh.vertices.end());
  copyParts(base);
  // Replaced last, since copyParts reads the original indices until here.
  mesh = std::move(out);
}

void InteractiveSoftShadow::LateUpdate() {
  auto* shadow = GetComponent<SoftShadow>();
  if (!shadow) return;
  float size = normalSize, dist = normalDistance;
  if (auto* s = GetComponent<Selectable>()) {
    EventSystem* es = EventSystem::current();
    switch (s->currentSelectionState()) {
      case Selectable::SelectionState::Pressed:
        size = clickedSize, dist = clickedDistance;
        break;
      case Selectable::SelectionState::Highlighted:
        size = hoverSize, dist = hoverDistance;
        break;
      default:
        // Selection counts only when the selectable is neither pressed nor highlighted.
        if (es && es->currentSelectedGameObject() == gameObject()) size = selectedSize, dist = selectedDistance;
        break;
    }
  }
  shadow->size = size;
  shadow->distance = dist;
}

}  // namespace engine
