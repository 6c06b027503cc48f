/*
 * Applies colour, alpha, visibility, sorting and tweens to a list of sprite renderers. Setters
 * walk the list and skip empty references, while getters answer from the first entry alone, so
 * they describe the group only while its members agree. The list is filled by hand, in Awake when
 * the flag is set, or by GroupOf for an object that had no group. Fades start one tween per
 * renderer, and each begins at that renderer's own current value.
 */
#include "minigame/touch/SpriteRendererGroup.h"

#include "common/extensions/TransformExtension.h"
#include "engine/tween/tween.h"

namespace game::MavoBase::GameUtils::Scripts {

void SpriteRendererGroup::Awake() {
  _sortingGroup = GetComponent<engine::SortingGroup>();
  // Records whether a sorting group sits on this object; layer changes are then passed to it as
  // well.
  _useSortingGroup = static_cast<bool>(_sortingGroup);
  if (populateOnStart) PopulateSpriteRenderersWithChildren();
}

engine::SpriteRenderer* SpriteRendererGroup::First() const {
  // Only the front entry counts: if its renderer is gone the result is null, and getters give
  // their defaults even when later entries are alive.
  return spriteRenderers.empty() ? nullptr : spriteRenderers.front().get();
}

engine::Color SpriteRendererGroup::Color() const {
  engine::SpriteRenderer* r = First();
  return r ? r->color() : engine::Color::white();
}

void SpriteRendererGroup::set_Color(const engine::Color& c) {
  for (auto& r : spriteRenderers)
    if (r) r->set_color(c);
}

float SpriteRendererGroup::Alpha() const {
  engine::SpriteRenderer* r = First();
  return r ? r->color().a : 1.0f;
}

void SpriteRendererGroup::set_Alpha(float a) {
  for (auto& r : spriteRenderers) {
    if (!r) continue;
    // Colour is read and written back whole so that each renderer keeps its own red, green and
    // blue.
    engine::Color c = r->color();
    c.a = a;
    r->set_color(c);
  }
}

bool SpriteRendererGroup::Enabled() const {
  engine::SpriteRenderer* r = First();
  return r && r->enabled();
}

void SpriteRendererGroup::set_Enabled(bool e) {
  for (auto& r : spriteRenderers)
    if (r) r->set_enabled(e);
}

std::string SpriteRendererGroup::SortingLayer() const {
  engine::SpriteRenderer* r = First();
  return r ? r->sortingLayerName() : std::string("Default");
}

int SpriteRendererGroup::SortingOrder() const {
  engine::SpriteRenderer* r = First();
  return r ? r->sortingOrder : 0;
}

void SpriteRendererGroup::PopulateSpriteRenderersWithChildren() {
  std::vector<engine::SpriteRenderer*> found;
  // The search fills raw pointers, which the assignment below turns into references, discarding
  // entries added by hand.
  Library::Extensions::TransformExtension::GetAllComponentsInDeepChildren(transform(), found, true);
  spriteRenderers.assign(found.begin(), found.end());
}

void SpriteRendererGroup::SetSortingLayer(const std::string& name) {
  for (auto& r : spriteRenderers)
    if (r) r->set_sortingLayerName(name);
  if (_useSortingGroup && _sortingGroup) _sortingGroup->set_sortingLayerName(name);
}

void SpriteRendererGroup::SetSortingOrder(int offset) {
  // Relative, so spacing inside the group survives: orders 1 and 3 with offset 10 become 11 and
  // 13, and offset -10 restores them. Passing the value of SortingOrder() back would add it again,
  // not restore it.
  for (auto& r : spriteRenderers)
    if (r) r->sortingOrder += offset;
}

void SpriteRendererGroup::FadeTo(float alpha, float duration) {
  for (auto& ref : spriteRenderers) {
    engine::SpriteRenderer* r = ref.get();
    if (!r) continue;
    // The renderer is given as the tween's target, apart from the accessors that read and write
    // its colour.
    engine::tween::ToAlpha(
        r, [r] { return r->color(); }, [r](engine::Color c) { r->set_color(c); }, alpha, duration);
  }
}

void SpriteRendererGroup::FadeIn(float duration) { FadeTo(1.0f, duration); }

void SpriteRendererGroup::FadeIn(float duration, float fromAlpha, float toAlpha) {
  // The start alpha must be set before the tweens are made, so that they run from it and not from
  // the present alpha.
  set_Alpha(fromAlpha);
  FadeTo(toAlpha, duration);
}

void SpriteRendererGroup::FadeOut(float duration) { FadeTo(0.0f, duration); }

void SpriteRendererGroup::DoColor(const engine::Color& color, float duration) {
  for (auto& ref : spriteRenderers) {
    engine::SpriteRenderer* r = ref.get();
    if (!r) continue;
    // All four channels are tweened, so the alpha of `color` replaces each renderer's alpha too.
    engine::tween::To<engine::Color>(
        r, [r] { return r->color(); }, [r](engine::Color c) { r->set_color(c); }, color, duration);
  }
}

SpriteRendererGroup* GroupOf(engine::GameObject* object) {
  if (!object) return nullptr;
  // An existing group is returned as it stands; children added since it was filled are not picked
  // up.
  if (auto* group = object->GetComponent<SpriteRendererGroup>()) return group;
  auto* group = object->AddComponent<SpriteRendererGroup>();
  // populateOnStart is off by default, so a new group has to be filled here.
  group->PopulateSpriteRenderersWithChildren();
  return group;
}

}  // namespace game::MavoBase::GameUtils::Scripts
