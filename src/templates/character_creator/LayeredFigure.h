#pragma once
// A figure drawn as layers on one page (body, garments, hair...): every layer is fitted to the
// same box at the same place, so parts and clothes swap by showing or hiding a layer, or by
// giving it another drawing of the same page. Points of the page (in its pixels) give where
// small pieces go: the irises of the eyes, the places parts are dropped on.
#include <string>

#include "engine/core/core.h"
#include "engine/render/sprite_renderer.h"
#include "templates/character_creator/CharacterEyeFollow.h"

namespace game::MavoBase::GameTemplates::Generic_Creator::Scripts {

class LayeredFigure {
 public:
  // The figure's object `name` under `parent` at `at`, its page `pagePixels` big drawn
  // `worldSize` big.
  LayeredFigure(const std::string& name, engine::Transform* parent, engine::Vector3 at, engine::Vector2 worldSize,
                engine::Vector2 pagePixels, const char* sortingLayer = "Midground");

  // A child `name` drawing `artKey` over the whole page at `order`, shown or hidden.
  engine::SpriteRenderer* AddLayer(const std::string& name, const char* artKey, int order, bool shown = true) const;
  // The drawing `artKey` as a whole-page sprite, for a layer to change to.
  std::shared_ptr<engine::Sprite> PageSprite(const char* artKey) const;
  // A point of the page, in the figure's local units.
  engine::Vector3 Local(float px, float py) const;
  // Eyes that follow the finger on a child "Head": two irises `irisKey`, `irisSize` big, resting
  // at the page points, moving at most `radius`.
  CharacterEyeFollow* AddEyes(const char* irisKey, engine::Vector2 leftPx, engine::Vector2 rightPx, float irisSize,
                              float radius, int order) const;
  engine::Transform* transform() const { return _root; }

 private:
  engine::Transform* _root;
  engine::Vector2 _size, _page;
  std::string _layer;
};

}  // namespace game::MavoBase::GameTemplates::Generic_Creator::Scripts
