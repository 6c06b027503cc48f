/*
 * Carries out the shared show and carry operations on plain lists and indices, holding no state of
 * its own. Null entries are skipped, and the colour and sprite helpers check the index first, so a
 * bad pick leaves the scene as it was. The pool pair hands one object from a saving step to a
 * loading one under a common key.
 */
#include "games/ice_cream/IceCreamPicks.h"

#include "engine/tween/tween.h"

namespace game::IceCreamPicks {

namespace {
bool Inside(size_t size, int index) { return index >= 0 && static_cast<size_t>(index) < size; }
}  // namespace

// Only switches on; a sibling activated earlier stays active.
void ActivateChild(GameObject* parent, int index) {
  if (!parent || !Inside(static_cast<size_t>(parent->transform()->childCount()), index)) return;
  parent->transform()->GetChild(index)->gameObject()->SetActive(true);
}

// An index no variant has, such as -1, hides them all.
void SelectBySibling(const std::vector<Ref<Transform>>& variants, int index) {
  for (auto& t : variants)
    if (t) t->gameObject()->SetActive(t->GetSiblingIndex() == index);
}

void SelectChildrenBySibling(const std::vector<Ref<Transform>>& parents, int index) {
  for (auto& p : parents) {
    if (!p) continue;
    for (int i = 0; i < p->childCount(); ++i) p->GetChild(i)->gameObject()->SetActive(i == index);
  }
}

// The pointer leads into the caller's vector, so it must not outlive a change to that vector.
const engine::Color* ColourAt(const std::vector<engine::Color>& colours, int index) {
  return Inside(colours.size(), index) ? &colours[static_cast<size_t>(index)] : nullptr;
}

void TweenColours(const std::vector<Ref<engine::SpriteRenderer>>& renderers, const std::vector<engine::Color>& colours,
                  int index, float duration) {
  const engine::Color* to = ColourAt(colours, index);
  if (!to) return;
  for (auto& r : renderers) {
    engine::SpriteRenderer* sr = r.get();
    if (!sr) continue;
    engine::tween::To<engine::Color>(
        sr, [sr] { return sr->color(); }, [sr](engine::Color c) { sr->set_color(c); }, *to, duration);
  }
}

void ShowSprites(const RecipeChoices::RendererList& renderers, const RecipeChoices::SpriteList& sprites, int index,
                 const engine::Color* tint) {
  if (!Inside(sprites.size(), index)) return;
  for (auto& r : renderers) {
    RecipeChoices::ShowSprite(r.get(), sprites, index);
    // The tint replaces alpha as well.
    if (r && tint) r->set_color(*tint);
  }
}

void SaveToPool(MavoBase::Core::Scripts::GameSequenceHandler* sequence, const std::string& key, GameObject* built) {
  if (!sequence || !built || !sequence->objectPool) return;
  // When the pool refuses the key, the object stays where it was built.
  if (!sequence->objectPool->PutObject(key, built))
    engine::log::Info("'" + key + "' is kept already; '" + built->name() + "' stays in its step");
}

GameObject* LoadFromPool(MavoBase::Core::Scripts::GameSequenceHandler* sequence, const std::string& key, Transform* place) {
  if (!sequence || !sequence->objectPool) return nullptr;
  GameObject* carried = sequence->objectPool->GetObject(key);
  if (!carried) return nullptr;
  // The parent is set first because the position and scale below are relative to it.
  carried->transform()->SetParent(place, false);
  carried->transform()->set_localPosition({0, 0, 0});
  carried->transform()->set_localScale({1, 1, 1});
  carried->SetActive(true);
  return carried;
}

}  // namespace game::IceCreamPicks
