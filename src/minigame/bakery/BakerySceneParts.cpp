/*
 * Assembles the scene objects of the bakery steps in code. BuildSequenceRoot prepares the main
 * camera, the hand tutorial and the sequence handler, and returns the transform the steps hang
 * under. Picture and Layer make sprites from catalogue art, and TapButton adds a collider and a
 * click trigger to a picture; its taps rely on the physics raycaster that BuildSequenceRoot puts
 * on the camera. BuildPalette makes canvas buttons and adds their data to the DecorationGame.
 */
#include "minigame/bakery/BakerySceneParts.h"

#include "common/UiBuild.h"
#include "minigame/GameSequenceHandler.h"
#include "engine/input/event_system.h"
#include "engine/input/physics2d_raycaster.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/art.h"
#include "engine/render/camera.h"
#include "engine/ui/graphic.h"

namespace game::Bakery {

using namespace engine;

SpriteRenderer* Picture(const std::string& name, Transform* parent, const std::string& art, float height, Vector2 at,
                        int order, Vector2 pivot) {
  auto* g = GameObject::Create(name, parent);
  g->transform()->set_localPosition({at, 0});
  auto* sr = g->AddComponent<SpriteRenderer>();
  sr->set_sprite(Art::Get(art, height, pivot));
  sr->sortingOrder = order;
  return sr;
}

SpriteRenderer* Layer(const std::string& name, Transform* parent, const std::string& art, float height, int order) {
  // The art is fetched only for its pixel size and scale; the layer gets a blank texture of its
  // own, so painting on it leaves the catalogue art unchanged.
  auto base = Art::Get(art, height);
  const Rect r = base->rect();
  auto texture = Texture2D::Create(static_cast<int>(r.width), static_cast<int>(r.height));
  texture->Fill(Color(0, 0, 0, 0));
  texture->Apply();
  auto* g = GameObject::Create(name, parent);
  auto* sr = g->AddComponent<SpriteRenderer>();
  // Taking over the art's pixels per unit gives the layer the same world size, so it lines up with
  // a picture of the same art and height.
  sr->set_sprite(Sprite::Create(texture, {0, 0, r.width, r.height}, {0.5f, 0.5f}, base->pixelsPerUnit()));
  sr->sortingOrder = order;
  return sr;
}

GameObject* TapButton(const std::string& name, Transform* parent, const std::string& art, Vector3 at,
                      std::function<void()> onTap) {
  auto* sr = Picture(name, parent, art, 1.9f, Vector2(at), 60);
  // The radius reaches just past the picture's edge, half of 1.9 being 0.95.
  sr->gameObject()->AddComponent<CircleCollider2D>()->set_radius(1.0f);
  sr->gameObject()->AddComponent<EventTrigger>()->Add(EventTriggerType::PointerClick).AddListener(sr, [onTap](PointerEventData*) {
    onTap();
  });
  return sr->gameObject();
}

Transform* BuildSequenceRoot(const std::string& name, int steps) {
  if (Camera* cam = Camera::main()) {
    auto* rc = cam->GetComponent<Physics2DRaycaster>();
    // A raycaster already on the camera is reused, and the two mask lines clear one bit each,
    // leaving its other layers as they were.
    if (!rc) rc = cam->gameObject()->AddComponent<Physics2DRaycaster>();
    rc->eventMask &= ~(1 << LayerMask::NameToLayer("Ignore Raycast"));
    rc->eventMask &= ~(1 << LayerMask::NameToLayer("Interaction Layer"));
    UiBuild::Backdrop(cam, "background.kitchen");
  }
  auto* root = GameObject::Create(name);
  Common::Scripts::BuildHandTutorial();
  root->AddComponent<MavoBase::Core::Scripts::GameSequenceHandler>()->_miniGameTemplates = std::vector<Prefab>(steps);
  return root->transform();
}

GameObject* BuildPalette(const std::string& name, DecorationGame* game, const std::vector<PaletteKind>& kinds) {
  auto* canvasRt = UiBuild::Canvas(40);
  canvasRt->gameObject()->set_name(name);
  Transform* canvas = canvasRt->transform();
  // Buttons go down from 180 in steps of 120: three kinds sit at 180, 60 and -60, and the delete
  // button lands at -180.
  float y = 180;
  for (const PaletteKind& k : kinds) {
    auto* back = UiBuild::ArtImage(k.name.c_str(), canvas, {0, 0.5f}, {150, y}, {110, 110}, "ui.ring");
    // The icon takes no raycasts, so it cannot cover the ring behind it, which carries the button.
    UiBuild::ArtImage("Icon", back->transform(), {0.5f, 0.5f}, {0, 0}, {78, 78}, k.icon.c_str())->raycastTarget = false;
    DecorationGame::DecorationData d;
    d.UIButton = back->gameObject()->AddComponent<Button>();
    for (const std::string& a : k.arts) d.DecorationSprites.push_back(Art::Get(a, k.size));
    game->_decorationData.push_back(d);
    y -= 120;
  }
  game->_deleteButton = UiBuild::ArtButton("DeleteButton", canvas, {0, 0.5f}, {150, y}, {90, 90}, "button.replay");
  canvasRt->gameObject()->SetActive(false);
  return canvasRt->gameObject();
}

}  // namespace game::Bakery
