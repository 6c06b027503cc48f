/*
 * Mirrors the first picture's tap zones onto the second and keeps count of the differences found.
 * Start builds the zones, hides their circles and tells the star panel how many there are. One
 * index ties together the left zone, the right zone and the entry in _found, so a tap on either
 * side reaches OnFound with the same number. The panel reports back when its target is reached,
 * and that ends the game.
 */
#include "templates/find_the_difference/FindTheDifference.h"

#include <algorithm>
#include <string>

#include "common/extensions/Collider2DExtension.h"
#include "minigame/touch/Entity.h"
#include "engine/core/log.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"

namespace game::MavoBase::GameTemplates::FindTheDifference::Scripts {

using GameUtils::Scripts::Tappable;

namespace {

// Removes one trailing suffix: "Zone(Clone)" becomes "Zone", while a name with "(Clone)" in the
// middle stays as it is.
std::string WithoutClone(std::string name) {
  static const std::string suffix = "(Clone)";
  if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
    name.erase(name.size() - suffix.size());
  return name;
}

// Copies local values, so the new object stands to its parent as the source stands to its own,
// wherever the two parents are.
engine::GameObject* CopyPose(const engine::Transform* source, engine::Transform* parent) {
  auto* g = engine::GameObject::Create(WithoutClone(source->name()), parent);
  engine::Transform* t = g->transform();
  t->set_localPosition(source->localPosition());
  t->set_localRotation(source->localRotation());
  t->set_localScale(source->localScale());
  return g;
}

// The drawings under a zone (its circle first), as they stand.
void CopyDrawings(const engine::Transform* source, engine::Transform* parent) {
  // Children are created in their source order, which keeps the circle as child 0, where CircleOf
  // looks for it.
  for (int c = 0; c < source->childCount(); ++c) {
    const engine::Transform* child = source->GetChild(c);
    // The touch kit gives every zone its own.
    if (child->name() == GameUtils::Scripts::Entity::InteractionColliderName) continue;
    engine::GameObject* copy = CopyPose(child, parent);
    // Sprite renderers are the only components carried over; a child without one still gets a
    // copy, as its pose places the children below it.
    if (const auto* sr = child->GetComponent<engine::SpriteRenderer>()) {
      auto* to = copy->AddComponent<engine::SpriteRenderer>();
      to->set_sprite(sr->sprite());
      to->set_color(sr->color());
      to->flipX = sr->flipX;
      to->flipY = sr->flipY;
      to->set_sortingLayerName(sr->sortingLayerName());
      to->sortingOrder = sr->sortingOrder;
      to->maskInteraction = sr->maskInteraction;
    }
    CopyDrawings(child, copy->transform());
    // Takes the child's own flag, not whether its parents are active, so a drawing switched off by
    // itself stays off in the copy.
    copy->SetActive(child->gameObject()->activeSelf());
  }
}

// Adds a collider of the same kind and then copies the source's settings into it. Without a
// source, or with an edge collider, the object gets none and null is returned.
engine::Collider2D* AddColliderLike(engine::GameObject* g, const engine::Collider2D* source) {
  if (!source) return nullptr;
  engine::Collider2D* c = nullptr;
  switch (source->kind()) {
    case engine::Collider2DKind::Box: c = g->AddComponent<engine::BoxCollider2D>(); break;
    case engine::Collider2DKind::Circle: c = g->AddComponent<engine::CircleCollider2D>(); break;
    case engine::Collider2DKind::Polygon: c = g->AddComponent<engine::PolygonCollider2D>(); break;
    case engine::Collider2DKind::Edge: return nullptr;
  }
  Library::Extensions::Collider2DExtension::CopyFrom(c, source);
  return c;
}

// The zone on the second picture: its pose, collider, drawings and tappable.
Tappable* CopyZone(engine::Transform* zone, engine::Transform* parent) {
  engine::GameObject* copy = CopyPose(zone, parent);
  const Tappable* tappable = zone->GetComponent<Tappable>();
  const engine::Collider2D* touch = nullptr;
  // Keeps the first collider on the zone itself and ignores further ones.
  for (const engine::Collider2D* c : zone->GetComponents<engine::Collider2D>())
    if (!touch) touch = c;
  AddColliderLike(copy, touch);
  CopyDrawings(zone, copy->transform());
  // Added after the drawings, so that a child the touch kit makes for the zone cannot come before
  // the circle.
  auto* to = copy->AddComponent<Tappable>();
  if (tappable) {
    to->tagToCompare = tappable->tagToCompare;
    to->isTappable = tappable->isTappable;
  }
  return to;
}

// Relies on the circle being the zone's first child; a zone without children has none, and callers
// must expect null.
engine::Transform* CircleOf(Tappable* zone) {
  return zone && zone->transform()->childCount() > 0 ? zone->transform()->GetChild(0) : nullptr;
}

}  // namespace

void FindTheDifference::Start() {
  UpdateImages();
  UpdateDifferences();
  // Done after the zones were copied, so one pass hides the circles on both pictures.
  for (auto* list : {&_leftColumnTappables, &_rightColumnTappables})
    for (auto& zone : *list)
      if (engine::Transform* circle = CircleOf(zone.get())) circle->gameObject()->SetActive(false);
  // Counts the zones that were taken, not the children of the parent object, so a zone left out
  // does not ask for a star that can't be earned.
  _differencesCount = static_cast<int>(_leftColumnTappables.size());
  _found.assign(static_cast<size_t>(_differencesCount), false);
  if (auto* panel = starProgressPanel.get()) {
    panel->TargetStars = _differencesCount;
    panel->ResetProgress();
    panel->onTargetReached.AddListener(this, [this] { OnTargetReached(); });
  } else {
    engine::log::Error("Find The Difference: no star panel; the game cannot end");
  }
}

// Each picture's sprite goes to its child named RendererName. If the picture, the child, its
// renderer or the sprite is missing, that picture stays as the scene has it.
void FindTheDifference::UpdateImages() {
  for (auto [image, sprite] : {std::pair{image1Transform.get(), &image1Sprite}, std::pair{image2Transform.get(), &image2Sprite}}) {
    engine::Transform* r = image ? image->Find(RendererName) : nullptr;
    auto* sr = r ? r->GetComponent<engine::SpriteRenderer>() : nullptr;
    if (sr && *sprite) sr->set_sprite(*sprite);
  }
}

void FindTheDifference::UpdateDifferences() {
  _leftColumnTappables.clear();
  _rightColumnTappables.clear();
  engine::Transform* image2 = image2Transform.get();
  // A parent set in the scene wins; the search by name is only the fallback.
  if (!differences1Parent && image1Transform) differences1Parent = image1Transform->Find(DifferencesName);
  engine::Transform* first = differences1Parent.get();
  if (!first || !image2) {
    engine::log::Error("Find The Difference: needs two pictures and the first picture's \"Differences\"");
    // Both lists are empty by now, so Start goes on with zero differences.
    return;
  }
  // Clears copies left from an earlier call, so zones don't pile up. It goes backwards because an
  // immediate destroy shifts the later children down: with child 1 of 4 removed, 2 and 3 become 1
  // and 2, and a forward loop would skip one.
  for (int c = image2->childCount() - 1; c >= 0; --c)
    if (image2->GetChild(c)->name() == DifferencesName) engine::DestroyImmediate(image2->GetChild(c)->gameObject());
  auto* second = engine::GameObject::Create(DifferencesName, image2)->transform();
  // With a neutral pose here, the zones' copied local poses apply directly in the second picture's
  // space.
  second->set_localPosition({0, 0, 0});
  second->set_localScale({1, 1, 1});
  second->set_localRotation(engine::Quat::identity());
  _differences2Parent = second;
  const int count = first->childCount();
  for (int i = 0; i < count; ++i) {
    engine::Transform* zone = first->GetChild(i);
    Tappable* left = zone->GetComponent<Tappable>();
    if (!left) {
      engine::log::Warning("Find The Difference: difference " + std::to_string(i) + " has no tappable; it is left out");
      continue;
    }
    // The position in the lists, not the child number: if the second of three zones has no
    // tappable, the third child gets index 1.
    const int index = static_cast<int>(_leftColumnTappables.size());
    Tappable* right = CopyZone(zone, second);
    _leftColumnTappables.emplace_back(left);
    _rightColumnTappables.emplace_back(right);
    for (Tappable* t : {left, right}) t->onTap.AddListener(this, [this, index] { OnFound(index); });
  }
}

int FindTheDifference::FoundCount() const { return static_cast<int>(std::count(_found.begin(), _found.end(), true)); }

void FindTheDifference::OnFound(int i) {
  // A found difference takes no more taps; a call that gets past the flag counts nothing.
  if (i < 0 || i >= _differencesCount || _found[static_cast<size_t>(i)]) return;
  // Marked before any event goes out, so a listener that causes another tap on this difference
  // cannot count it twice.
  _found[static_cast<size_t>(i)] = true;
  for (auto* list : {&_leftColumnTappables, &_rightColumnTappables}) {
    Tappable* zone = (*list)[static_cast<size_t>(i)].get();
    if (!zone) continue;
    // Closes the zones on both pictures, whichever of them was tapped.
    zone->isTappable = false;
    if (engine::Transform* circle = CircleOf(zone)) {
      circle->gameObject()->SetActive(true);
      AnimateDifferenceCircle(circle);
    }
  }
  engine::log::Info("Find The Difference: Difference Found");
  onDifferenceFound.Invoke(i);
  // Comes last because the final star can end the game; the listeners of onDifferenceFound have
  // been called by then.
  if (auto* panel = starProgressPanel.get()) panel->IncreaseProgress();
}

void FindTheDifference::AnimateDifferenceCircle(engine::Transform* circle) {
  if (!circle) return;
  // The circle grows from nothing to 0.5 in half a second, and OutBack carries it a little past
  // that size before it settles. The scale it had in the scene is not kept.
  circle->set_localScale({0, 0, 0});
  engine::tween::Scale(circle, CircleScale, CircleSeconds).SetEase(engine::Ease::OutBack);
}

void FindTheDifference::OnTargetReached() {
  engine::log::Info("Find The Difference: Target Reached");
  EndGame();
}

}  // namespace game::MavoBase::GameTemplates::FindTheDifference::Scripts
