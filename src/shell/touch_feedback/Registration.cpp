// Touch feedback lives for the whole run: the first scene builds it once.
#include "shell/AppServices.h"
#include "shell/touch_feedback/TouchFeedbackHandler.h"
#include "engine/render/art.h"

namespace game {

namespace {
using engine::Color;
using engine::GameObject;
using engine::ParticleSystem;

engine::Gradient FadeOut() {
  return engine::Gradient({{Color::white(), 0.0f}, {Color::white(), 1.0f}}, {{1.0f, 0.0f}, {1.0f, 0.6f}, {0.0f, 1.0f}});
}

// Drawn in the effects layer only, so the effects camera alone shows them.
ParticleSystem* Effect(const char* name, engine::Transform* parent, int layer) {
  GameObject* go = GameObject::Create(name);
  if (parent) go->transform()->SetParent(parent, false);
  go->set_layer(layer);
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
  ps->shape.shapeType = engine::ParticleSystemShapeType::Circle;
  ps->colorOverLifetime.enabled = true;
  ps->sortingOrder = 32000;
  return ps;
}

// Particles drawn as a picture of the catalogue (stars, bubbles) instead of plain squares.
std::shared_ptr<engine::Material> Shaped(const char* art) {
  auto material = engine::Material::Create("Sprites/Default");
  if (auto sprite = engine::Art::GetPixels(art, {48, 48})) material->set_mainTexture(sprite->texture());
  return material;
}

// A short burst of small pictures; the shape and colours differ per variant.
engine::Prefab TapBurst(const char* name, const char* art, Color a, Color b, int layer) {
  return engine::Prefab(name, [=] {
    ParticleSystem* ps = Effect(name, nullptr, layer);
    ps->set_material(Shaped(art));
    ps->main.loop = false;
    ps->main.duration = 0.6f;
    ps->main.startLifetime = engine::MinMaxCurve(0.35f, 0.6f);
    ps->main.startSpeed = engine::MinMaxCurve(2.0f, 4.0f);
    ps->main.startSize = engine::MinMaxCurve(0.22f, 0.4f);
    ps->main.startColor = engine::MinMaxGradient(a, b);
    ps->emission.rateOverTime = 0.0f;
    ps->emission.bursts = {engine::ParticleBurst(0.0f, engine::MinMaxCurve(14.0f, 18.0f))};
    ps->shape.radius = 0.1f;
    ps->colorOverLifetime.color = FadeOut();
    return ps->gameObject();
  });
}

void BuildTouchFeedback() {
  if (TouchFeedbackHandler::InstanceIfExists()) return;
  int layer = engine::LayerMask::NameToLayer("TransparentFX");
  GameObject* root = GameObject::Create("TouchFeedbackHandler");
  auto* handler = root->AddComponent<TouchFeedbackHandler>();

  GameObject* camObject = GameObject::Create("Cam");
  camObject->transform()->SetParent(root->transform(), false);
  camObject->transform()->set_position({0.0f, 0.0f, -10.0f});
  auto* cam = camObject->AddComponent<engine::Camera>();
  cam->orthographic = true;
  cam->depth = 100.0f;  // after every scene camera
  cam->drawOverOverlay = true;  // over the screen-space canvases too: most of what a child taps is UI
  cam->clearFlags = engine::CameraClearFlags::Depth;

  ParticleSystem* trail = Effect("DragEffect", root->transform(), layer);
  trail->set_material(Shaped("icon.sparkle"));
  trail->main.startLifetime = 0.4f;
  trail->main.startSpeed = 0.3f;
  trail->main.startSize = engine::MinMaxCurve(0.16f, 0.3f);
  trail->main.startColor = engine::MinMaxGradient(Color(1.0f, 0.95f, 0.55f, 1.0f), Color(1.0f, 1.0f, 1.0f, 1.0f));
  trail->main.playOnAwake = false;
  trail->emission.rateOverTime = 40.0f;
  trail->shape.radius = 0.05f;
  trail->colorOverLifetime.color = FadeOut();

  handler->_tapEffectGO = {
      TapBurst("TapStars", "icon.star", Color(1.0f, 0.85f, 0.2f, 1.0f), Color(1.0f, 0.55f, 0.15f, 1.0f), layer),
      TapBurst("TapBubbles", "icon.bubble", Color(0.45f, 0.8f, 1.0f, 1.0f), Color(0.85f, 0.5f, 1.0f, 1.0f), layer),
  };
  handler->_dragEffectTransform = trail->transform();
  handler->_dragParticleSystems = {trail};
  handler->_cam = cam;
  handler->_particleLayers = 1 << layer;
}
}  // namespace

void RegisterTouchFeedback() { AddAppWideBuilder(&BuildTouchFeedback); }

}  // namespace game
