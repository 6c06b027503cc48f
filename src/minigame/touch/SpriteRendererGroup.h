#pragma once
// Several sprite renderers driven as one: colour, alpha, visibility, sorting and fades.
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/sprite_renderer.h"

namespace game::MavoBase::GameUtils::Scripts {

class SpriteRendererGroup : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::SpriteRenderer>> spriteRenderers;
  bool populateOnStart = false;

  void Awake() override;

  // Getters read the first renderer (defaults when the group is empty).
  engine::Color Color() const;
  void set_Color(const engine::Color& c);
  float Alpha() const;
  void set_Alpha(float a);
  bool Enabled() const;
  void set_Enabled(bool e);
  std::string SortingLayer() const;
  void set_SortingLayer(const std::string& name) { SetSortingLayer(name); }
  int SortingOrder() const;
  // An offset, like SetSortingOrder.
  void set_SortingOrder(int offset) { SetSortingOrder(offset); }

  // Replaces the list with the renderers of this object and all its descendants.
  void PopulateSpriteRenderersWithChildren();
  void SetSortingLayer(const std::string& name);
  // Adds `offset` to every renderer's order: callers add and later take it away.
  void SetSortingOrder(int offset);
  void FadeIn(float duration);
  void FadeIn(float duration, float fromAlpha, float toAlpha);
  void FadeOut(float duration);
  void DoColor(const engine::Color& color, float duration);

 private:
  bool _useSortingGroup = false;
  engine::Ref<engine::SortingGroup> _sortingGroup;
  engine::SpriteRenderer* First() const;
  void FadeTo(float alpha, float duration);
};

// The object's group; when it has none, one filled with the renderers of the object and all
// its descendants is added.
SpriteRendererGroup* GroupOf(engine::GameObject* object);

}  // namespace game::MavoBase::GameUtils::Scripts
