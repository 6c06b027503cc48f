/*
 * Builds the stars that mark a success: a particle burst the caller plays, a panel given its star
 * templates, and a row that fills star by star. StarRow::Build makes every star dim, and Fill then
 * lights them in the order they were added. `_filled` is both the number lit and the index of the
 * next dim star, and it only goes up.
 */
#include "templates/helpers/Rewards.h"

#include "templates/helpers/AnchorToSide.h"
#include "templates/helpers/WorldSpaceLayoutGroups.h"
#include "engine/render/art.h"
#include "engine/render/material.h"
#include "engine/tween/tween.h"

namespace game::MavoBase::GameTemplates::UtilityScripts {

using namespace engine;

ParticleSystem* StarBurst(const std::string& name, Transform* parent, int count, float speed, float size, Color from,
                          Color to) {
  auto* g = GameObject::Create(name, parent);
  auto* ps = g->AddComponent<ParticleSystem>();
  ps->main.playOnAwake = false;
  ps->main.loop = false;
  ps->main.duration = 0.8f;
  // In world space, stars already thrown keep their own course if the emitter moves.
  ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
  ps->main.startLifetime = MinMaxCurve(0.4f, 0.8f);
  // The speed passed in is the upper end: 4 gives stars leaving at 2 to 4. Size works the same
  // way, from 0.6 of the value up to all of it.
  ps->main.startSpeed = MinMaxCurve(speed * 0.5f, speed);
  ps->main.startSize = MinMaxCurve(size * 0.6f, size);
  ps->main.startColor = MinMaxGradient(from, to);
  // Nothing is emitted over time; all `count` particles come from the single burst at time 0.
  ps->emission.rateOverTime = 0.0f;
  ps->emission.bursts = {ParticleBurst(0.0f, MinMaxCurve(static_cast<float>(count)))};
  ps->shape.shapeType = ParticleSystemShapeType::Circle;
  ps->shape.radius = 0.3f;
  ps->colorOverLifetime.enabled = true;
  // Alpha holds at 1 for the first half of a star's life, then falls to 0 at its end, so stars
  // fade instead of popping out.
  ps->colorOverLifetime.color =
      Gradient({{Color::white(), 0.0f}, {Color::white(), 1.0f}}, {{1.0f, 0.0f}, {1.0f, 0.5f}, {0.0f, 1.0f}});
  ps->set_sortingLayerName("Foreground");
  ps->sortingOrder = 100;
  // Little stars rather than squares.
  if (auto star = Art::GetPixels("icon.star", {48, 48})) {
    // The texture goes on a copy, since changing the shared material itself would alter whatever
    // else draws with it. If the art is missing, the system keeps its own material.
    auto material = std::make_shared<Material>(*ps->sharedMaterial());
    material->set_mainTexture(star->texture());
    ps->set_sharedMaterial(material);
  }
  return ps;
}

Core::Scripts::StarProgressPanel* StarPanel(Transform* parent, float starSize, Color dim) {
  auto* panel = GameObject::Create("Stars", parent)->AddComponent<Core::Scripts::StarProgressPanel>();
  auto star = [starSize](const char* name, Color tint) {
    // Size and tint are captured by value because the prefab makes its star later, after StarPanel
    // has returned.
    return Prefab(name, [starSize, tint] {
      auto* s = GameObject::Create("Star");
      auto* sr = s->AddComponent<SpriteRenderer>();
      sr->set_sprite(Art::GetFitted("icon.star", {starSize, starSize}));
      sr->set_color(tint);
      sr->set_sortingLayerName("Foreground");
      return s;
    });
  };
  panel->initialStarTemplate = star("DimStar", dim);
  panel->completedStarTemplate = star("Star", Color::white());
  return panel;
}

StarRow* StarRow::Build(Transform* parent, int count) {
  auto* row = GameObject::Create("Stars", parent);
  row->AddComponent<WorldSpaceHorizontalLayoutGroup>()->_itemSize = 1.2f;
  auto* anchor = row->AddComponent<AnchorToSide>();
  anchor->_anchorY = AnchorToSide::AnchorY::Top;
  // Below the banner and the game screen's buttons.
  anchor->_offset = {0, -1.55f};
  auto* stars = row->AddComponent<StarRow>();
  stars->filledStar = Art::GetFitted("icon.star", {1.0f, 1.0f});
  for (int i = 0; i < count; ++i) {
    auto* star = GameObject::Create("Star" + std::to_string(i + 1), row->transform())->AddComponent<SpriteRenderer>();
    star->set_sprite(stars->filledStar);
    star->set_color(Color(0.25f, 0.2f, 0.3f, 0.45f));
    star->set_sortingLayerName("Foreground");
    stars->stars.emplace_back(star);
  }
  return stars;
}

// This ends because each Fill raises the count by one, even where a star's object is gone.
void StarRow::FillAll() {
  while (!full()) Fill();
}

bool StarRow::Fill() {
  if (full()) return false;
  // A star that was destroyed is skipped on screen but still counted below, so the row can become
  // full.
  if (SpriteRenderer* star = stars[static_cast<size_t>(_filled)].get()) {
    star->set_sprite(filledStar);
    star->set_color(Color::white());
    // Passing true finishes a tween still running on the star, so the punch starts from its
    // resting scale.
    tween::Kill(star->transform(), true);
    tween::PunchScale(star->transform(), {0.5f, 0.5f, 0.0f}, 0.5f, 5, 0.5f);
  }
  ++_filled;
  // In a row of three the calls return false, false, true; a fourth returns false at the top, so
  // the win is reported once.
  return full();
}

}  // namespace game::MavoBase::GameTemplates::UtilityScripts
