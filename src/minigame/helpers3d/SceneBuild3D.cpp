/*
 * Builds the shared parts of a 3D game scene in code: cameras, light, placed models, particle
 * texture, button frame, drag surface and hint hand. Layers tie the parts together. The main
 * camera leaves out the hand's layer and its pointer raycaster leaves out the drag sheet's, while
 * the hint camera draws the hand's layer alone. Gesture points pass from the main camera's world
 * through screen coordinates to the hint camera's plane.
 */
#include "minigame/helpers3d/SceneBuild3D.h"

#include <algorithm>
#include <cmath>

#include "common/UiBuild.h"
#include "minigame/helpers3d/DragDropHandler.h"
#include "minigame/helpers3d/Scene3DController.h"
#include "engine/core/application.h"
#include "engine/input/event_system.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/physics_raycaster.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/model.h"
#include "engine/render/particle_system.h"
#include "engine/render/texture.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui.h"

namespace game::MavoCore3d::SceneBuild3D {

using namespace engine;

namespace {
// The hand and its camera: on a layer the main camera leaves out, far from the 3D scene.
constexpr const char* kHandLayer = "UI";
const Vector3 kHintCameraAt(500, 0, -10);
// What dragged objects slide on; pointer presses go through it.
constexpr const char* kDragLayer = "Ground";

// Layers are set per object, so the whole tree is walked; a child left on its old layer would be
// missed by the hint camera's mask.
void SetLayer(Transform* t, int layer) {
  t->gameObject()->set_layer(layer);
  for (int i = 0; i < t->childCount(); ++i) SetLayer(t->GetChild(i), layer);
}
}  // namespace

std::shared_ptr<Model> LoadModel(const std::string& name) {
  return Model::LoadFromFile(Application::assetsPath() + "/Models/" + name + ".glb");
}

GameObject* Place(const Model& model, const std::string& name, Vector3 at, Vector3 euler, float scale, Transform* parent) {
  GameObject* go = model.Instantiate(parent);
  go->set_name(name);
  // Position and angles are set in world space after parenting, so the parent's own placement does
  // not shift them. The scale is local and is still multiplied by the parent's.
  go->transform()->set_position(at);
  go->transform()->set_eulerAngles(euler);
  go->transform()->set_localScale(Vector3(scale));
  return go;
}

Camera* MainCamera(Color background, Vector3 at, Vector3 lookAt, float fieldOfView) {
  auto* camera = UiBuild::MainCamera(background);
  camera->orthographic = false;
  camera->fieldOfView = fieldOfView;
  camera->nearClipPlane = 0.3f;
  camera->farClipPlane = 100;
  camera->transform()->set_position(at);
  camera->transform()->LookAt(lookAt);
  const int hand = LayerMask::NameToLayer(kHandLayer);
  // An unknown layer name gives a negative index, which must not be used as a shift count. With
  // layer 5, for example, this clears bit 32 and keeps the others.
  if (hand >= 0) camera->cullingMask &= ~(1 << hand);
  camera->gameObject()->AddComponent<PhysicsRaycaster>()->eventMask =
      ~LayerMask::GetMask({DragDropHandler::INTERACTION_LAYER, kDragLayer});
  if (!EventSystem::current()) GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  return camera;
}

void KitchenLight() {
  RenderSettings::ambientLight = Color(0.9f, 0.92f, 1.0f, 1);
  RenderSettings::ambientIntensity = 0.55f;
  RenderSettings::skybox.reset();
  auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
  // The light travels right, down and towards +z, so faces turned to a viewer looking along +z are
  // lit.
  sun->transform()->set_rotation(Quat::LookRotation(glm::normalize(Vector3(0.4f, -0.75f, 0.55f))));
  sun->color = Color(1.0f, 0.96f, 0.9f, 1);
  sun->intensity = 0.65f;
}

void SoftDots(ParticleSystem* ps) {
  // A weak reference lets systems share one texture while any material still holds it. Once the
  // last one is gone, the next call builds it afresh.
  static std::weak_ptr<Texture2D> shared;
  std::shared_ptr<Texture2D> tex = shared.lock();
  if (!tex) {
    const int side = 32;
    tex = Texture2D::Create(side, side);
    std::vector<Color32> px(static_cast<size_t>(side) * side);
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) {
        // Pixel centres are mapped to -1..1, so the dot's middle is at 0 and its rim at distance
        // 1.
        const float dx = (static_cast<float>(x) + 0.5f) / side * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / side * 2 - 1;
        const float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
        // The 1.6 gain with its cap keeps the dot opaque up to distance 0.375. At 0.5 the alpha is
        // 0.5 * 1.6 = 0.8 of full, and it reaches zero at the rim and in the corners.
        px[static_cast<size_t>(y * side + x)] = Color32(255, 255, 255, static_cast<uint8_t>(255 * std::min(1.0f, a * 1.6f)));
      }
    tex->SetPixels32(px);
    tex->Apply();
    shared = tex;
  }
  // The texture goes on a copy, so other users of the original material keep their look. The
  // system must already have a material, as it is dereferenced here.
  auto material = std::make_shared<Material>(*ps->sharedMaterial());
  material->set_mainTexture(tex);
  ps->set_sharedMaterial(material);
}

// Call this before the controller starts: its start sequence skips references that are still
// empty, and the button would stay hidden.
void BuildFrame(Scene3DController* controller) {
  RectTransform* canvas = UiBuild::Canvas(10);
  RectTransform* row = UiBuild::Stretch("UIButtonParent", canvas->transform());
  Button* back = UiBuild::ArtButton("BackButton", row->transform(), {0, 1}, {70, -60}, {100, 100}, "button.back");
  back->onClick.AddPersistentListener(controller, &Scene3DController::OnBackButtonPressed);
  back->gameObject()->SetActive(false);  // the controller shows it when it starts
  controller->UIButtonParent = row;
  controller->_backButton = back->gameObject();
}

GameObject* DragSheet(float z) {
  auto* go = GameObject::Create("DragSheet");
  go->set_layer(LayerMask::NameToLayer(kDragLayer));
  go->transform()->set_position({0, 0, z});
  auto* box = go->AddComponent<BoxCollider>();
  // The sheet is 0.01 thick, so a ray meets it within 0.005 of the requested depth. It spans 30
  // units each way from the world's axis.
  box->set_size({60, 60, 0.01f});
  box->set_isTrigger(true);
  return go;
}

int DragSheetMask() { return LayerMask::GetMask({kDragLayer}); }

Common::Scripts::IdleHint* BuildHint(GameObject* host, std::function<std::optional<Gesture3D>()> gesture) {
  auto* go = GameObject::Create("HintCamera");
  go->transform()->set_position(kHintCameraAt);
  auto* hintCamera = go->AddComponent<Camera>();
  hintCamera->orthographic = true;
  hintCamera->orthographicSize = 5;
  hintCamera->depth = 5;
  // Clearing only depth keeps the colours already drawn, so the hand appears over the 3D view
  // instead of replacing it.
  hintCamera->clearFlags = CameraClearFlags::Depth;
  const int hand = LayerMask::NameToLayer(kHandLayer);
  // Without the layer the mask is 0 and this camera draws nothing, rather than drawing the scene a
  // second time.
  hintCamera->cullingMask = hand >= 0 ? 1 << hand : 0;
  Common::Scripts::HandTutorial* tutorial = Common::Scripts::BuildHandTutorial();
  if (hand >= 0) SetLayer(tutorial->transform(), hand);

  auto* hint = host->AddComponent<Common::Scripts::IdleHint>();
  Ref<Camera> hintRef(hintCamera);
  // Where a point of the 3D world is seen, on the hand's plane of the hint camera.
  auto onHandPlane = [hintRef](Vector3 world) {
    Camera* main = Camera::main();
    Vector3 s = main ? main->WorldToScreenPoint(world) : Vector3(0.0f);
    // The hint camera stands at z = -10, so a depth of 10 lands on z = 0. The middle of the screen
    // becomes (500, 0, 0).
    Vector3 p = hintRef ? hintRef->ScreenToWorldPoint({s.x, s.y, 10}) : Vector3(0.0f);
    p.z = 0;
    return p;
  };
  hint->gesture = [gesture = std::move(gesture), onHandPlane]() -> std::optional<Common::Scripts::IdleHint::Gesture> {
    // Asked anew on every call, so the points follow moving objects; an empty function counts as
    // no gesture.
    std::optional<Gesture3D> g = gesture ? gesture() : std::nullopt;
    if (!g) return std::nullopt;
    return Common::Scripts::IdleHint::Gesture{onHandPlane(g->from), onHandPlane(g->to)};
  };
  return hint;
}

}  // namespace game::MavoCore3d::SceneBuild3D
