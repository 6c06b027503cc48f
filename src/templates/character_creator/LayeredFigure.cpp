/*
 * Builds a figure from child objects under one root, all measured against a single page. Layers
 * use sprites fitted to the full world size, so they line up without offsets of their own. Small
 * pieces such as irises are placed through Local, which turns page pixels into units around the
 * page's centre.
 */
#include "templates/character_creator/LayeredFigure.h"

#include "engine/render/art.h"

namespace game::MavoBase::GameTemplates::Generic_Creator::Scripts {

using namespace engine;

LayeredFigure::LayeredFigure(const std::string& name, Transform* parent, Vector3 at, Vector2 worldSize, Vector2 pagePixels,
                             const char* sortingLayer)
    : _root(GameObject::Create(name, parent)->transform()), _size(worldSize), _page(pagePixels), _layer(sortingLayer) {
  _root->set_position(at);
}

std::shared_ptr<Sprite> LayeredFigure::PageSprite(const char* artKey) const { return Art::GetFitted(artKey, _size); }

SpriteRenderer* LayeredFigure::AddLayer(const std::string& name, const char* artKey, int order, bool shown) const {
  auto* g = GameObject::Create(name, _root);
  auto* sr = g->AddComponent<SpriteRenderer>();
  // Without a drawing the layer starts empty, and a sprite can be given to the returned renderer
  // later.
  if (artKey) sr->set_sprite(PageSprite(artKey));
  sr->set_sortingLayerName(_layer);
  sr->sortingOrder = order;
  g->SetActive(shown);
  return sr;
}

Vector3 LayeredFigure::Local(float px, float py) const {
  // Page pixels count from the top left with y downwards, local units from the centre with y
  // upwards. On a 1000 by 2000 page drawn 5 by 10 big, the point (750, 500) becomes (1.25, 2.5).
  // Both page sides must be non-zero.
  return {(px / _page.x - 0.5f) * _size.x, (0.5f - py / _page.y) * _size.y, 0.0f};
}

CharacterEyeFollow* LayeredFigure::AddEyes(const char* irisKey, Vector2 leftPx, Vector2 rightPx, float irisSize, float radius,
                                           int order) const {
  // Asleep until its irises are set: it takes their rest places when it wakes.
  auto* head = GameObject::Create("Head", _root);
  head->SetActive(false);
  auto* eyes = head->AddComponent<CharacterEyeFollow>();
  auto iris = [&](const char* name, Vector2 px) {
    auto* sr = GameObject::Create(name, head->transform())->AddComponent<SpriteRenderer>();
    sr->set_sprite(Art::GetFitted(irisKey, {irisSize, irisSize}));
    sr->set_sortingLayerName(_layer);
    sr->sortingOrder = order;
    // Local gives units of the root, so Head has to share the root's origin and scale for the
    // irises to land on their page points.
    sr->transform()->set_localPosition(Local(px.x, px.y) + Vector3{0, 0, -0.01f});
    return sr->transform();
  };
  eyes->_leftIris = iris("LeftIris", leftPx);
  eyes->_rightIris = iris("RightIris", rightPx);
  eyes->_irisFreeMoveRadius = radius;
  head->SetActive(true);
  return eyes;
}

}  // namespace game::MavoBase::GameTemplates::Generic_Creator::Scripts
