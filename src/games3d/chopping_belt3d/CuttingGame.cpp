/*
 * Turns a held finger into repeated chops and feeds the belt with items. A press starts the stroke
 * through an event; KnifeStroke itself only raises events, so the loop goes on when OnDown is
 * wired to BladeController::Cut and OnUp to OnBladeUp. Each chop waits briefly, casts a ray and
 * either slices the object it meets or raises that object's own events. The direct cut and the
 * coroutine one share a cancel source and the code that makes the pieces. The belt works apart
 * from the knife: each spawn is triggered by the distance the last item has travelled.
 */
#include "games3d/chopping_belt3d/CuttingGame.h"

#include <algorithm>

#include "ads/TouchBlockBoolHandler.h"
#include "common/extensions/BehaviourExtensions.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/kits/mesh_slicer/mesh_slicer.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/physics3d.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tween.h"

namespace game::CuttingGame {

using namespace engine;
using engine::CuttingGame::Extensions::MeshExtensions;
using engine::CuttingGame::Extensions::MeshPair;

// --- the knife's stroke ---

void KnifeStroke::Start() {
  // The rest height is taken once, before a stroke moves the knife; read in mid-stroke, a lowered
  // height would become the new top.
  if (knife && !_rested) {
    _rest = knife->localPosition();
    _rested = true;
  }
}

void KnifeStroke::OnDisable() { _playing = false; }

void KnifeStroke::Restart() {
  if (!knife) return;
  // Restart may be called before Start has run, so it takes the rest height itself if needed.
  if (!_rested) {
    _rest = knife->localPosition();
    _rested = true;
  }
  Transform* t = knife.get();
  // A running stroke is dropped first, or two tweens would move the same knife.
  tween::Kill(t);
  _playing = true;
  // Both ends are measured from the rest height, not from where the knife is now, so interrupted
  // strokes do not drift: a rest of 2.35 and a depth of 1.2 give 1.15 and then 2.35 again.
  tween::LocalMoveY(t, _rest.y - depth, downSeconds).SetEase(Ease::InQuad).OnComplete([this, t] {
    OnDown.Invoke();
    tween::LocalMoveY(t, _rest.y, upSeconds).SetEase(Ease::OutQuad).OnComplete([this] {
      // Cleared before OnUp, since a listener may call Restart, which sets it again; the other
      // order would mark the new stroke as not playing.
      _playing = false;
      OnUp.Invoke();
    });
  });
}

// --- the blade ---

namespace {
// Tag to index, the first of a repeated tag kept.
void BuildDictionary(const std::vector<Blade::SpecialItem>& setup, std::map<std::string, size_t>& out, const char* what) {
  out.clear();
  for (size_t i = 0; i < setup.size(); ++i)
    if (!out.emplace(setup[i].Tag, i).second)
      log::Error(std::string("Blade: the tag \"") + setup[i].Tag + "\" stands twice in the " + what + "; the first is kept");
}
}  // namespace

void Blade::Start() {
  // The dictionaries hold positions in the setup lists, so entries moved or removed after Start
  // would lead a tag to the wrong event, and added ones are not found.
  BuildDictionary(_specialItemsEventsSetup, _specialItemsDictionary, "sliceable items' events");
  BuildDictionary(_nonSlicibleEventsSetup, _nonSlicibleItemsDictionary, "non-sliceable items' events");
  // One chop runs at the start without a stroke. Cut still asks for a held finger, but a
  // non-sliceable item under the ray is hit regardless.
  StartCoroutine(cutRutine());
}

void Blade::CutEvent() {
  // One chop at a time: a call made while another waits for its ray is dropped, not queued.
  if (_invoke) return;
  if (_bladeController && _bladeController->LongHold())
    StartCoroutine(cutRutine());
  else
    StartCoroutine(ShortCutRutine());
}

Routine Blade::cutRutine() { return Chop(LongChopDelay); }
Routine Blade::ShortCutRutine() { return Chop(ShortChopDelay); }

Routine Blade::Chop(float delay) {
  _invoke = true;
  co_await WaitForSeconds(delay);
  RaycastHit hit;
  if (Physics::Raycast(transform()->position(), transform()->forward(), hit) && hit.collider)
    Hit(hit.collider->gameObject());
  // Cleared only after Hit, so a listener that asks for a chop while this one is being handled is
  // ignored.
  _invoke = false;
}

void Blade::Hit(GameObject* target) {
  if (!target) return;
  // Checked before slicing, so an object with both kinds of component is never cut by a chop.
  if (auto* hard = target->GetComponent<NonSliceableItem>()) {
    // A hard item reacts once; later hits raise no event, not even the blade's general one.
    if (hard->isInvoked()) return;
    OnNonSlicibleItemCut.Invoke();
    hard->Cut();
    auto it = _nonSlicibleItemsDictionary.find(hard->GetTag());
    if (it != _nonSlicibleItemsDictionary.end()) _nonSlicibleEventsSetup[it->second].Event.Invoke();
    return;
  }
  // Objects without a renderer are passed over silently here, before CutMaterials would log them
  // as errors.
  if (!target->GetComponent<Renderer>()) return;
  CancellationTokenSource timeout;
  timeout.CancelAfter(CutTimeout);
  Cut(target, timeout.Token());
}

Plane Blade::PlaneIn(Transform* target) const {
  Vector3 normal = target->InverseTransformDirection(transform()->right());
  const float length = glm::length(normal);
  // A normal too short to divide by becomes zero, which avoids a division by zero.
  normal = length > 1e-5f ? normal / length : Vector3(0.0f);
  const Vector3 point = target->InverseTransformPoint(transform()->position());
  Plane plane;
  plane.normal = normal;
  // Points p on the plane satisfy dot(normal, p) + distance = 0: a knife at x = 0.5 with normal
  // (1, 0, 0) gives a distance of -0.5.
  plane.distance = -glm::dot(normal, point);
  return plane;
}

namespace {
// The material list with `cap` in it: its index, appended when absent.
int CapIndex(std::vector<std::shared_ptr<Material>>& materials, const std::shared_ptr<Material>& cap) {
  // Compared by pointer, so an equal-looking but separate material is appended. A piece cut again
  // with the same cap finds it in its list, which therefore does not grow with each cut.
  auto it = std::find(materials.begin(), materials.end(), cap);
  if (it != materials.end()) return static_cast<int>(it - materials.begin());
  materials.push_back(cap);
  return static_cast<int>(materials.size()) - 1;
}

GameObject* MakeRightSide(GameObject* target, const std::shared_ptr<Mesh>& mesh,
                          const std::vector<std::shared_ptr<Material>>& materials) {
  Transform* from = target->transform();
  // Both meshes are in the target's space, so the new piece takes the same parent and pose and the
  // halves meet exactly at the cut.
  auto* right = GameObject::Create("RightSide", from->parent());
  right->set_layer(target->layer());
  right->transform()->set_position(from->position());
  right->transform()->set_rotation(from->rotation());
  right->transform()->set_localScale(from->localScale());
  right->AddComponent<MeshFilter>()->set_sharedMesh(mesh);
  right->AddComponent<MeshRenderer>()->set_sharedMaterials(materials);
  return right;
}

void GiveBody(GameObject* go) {
  // A piece that is cut again may already have its body.
  if (!go->GetComponent<Rigidbody>()) go->AddComponent<Rigidbody>();
}
}  // namespace

// The materials the pieces of `target` are drawn with, the cap's among them (its index in
// `capIndex`); false, logged, when the target has no mesh to cut.
bool Blade::CutMaterials(GameObject* target, std::vector<std::shared_ptr<Material>>& materials, int& capIndex) const {
  auto* filter = target->GetComponent<MeshFilter>();
  auto* renderer = target->GetComponent<MeshRenderer>();
  if (!filter || !filter->sharedMesh() || !renderer) {
    log::Error("Blade: " + target->name() + " has no mesh to cut");
    return false;
  }
  materials = renderer->sharedMaterials();
  // Without a cap material the cut faces take the item's first one.
  std::shared_ptr<Material> cap = CapMaterial ? CapMaterial : (materials.empty() ? nullptr : materials.front());
  // With neither a cap nor any item material, a null entry is added at index 0.
  capIndex = CapIndex(materials, cap);
  return true;
}

GameObject* Blade::MakePieces(GameObject* target, const MeshPair& pieces,
                              const std::vector<std::shared_ptr<Material>>& materials, bool rightAlwaysMoves) {
  // The target itself becomes the left piece, so its other components and outside references to
  // it, such as the spawner's last item, stay valid.
  target->set_name("LeftSide");
  target->GetComponent<MeshFilter>()->set_sharedMesh(pieces.first);
  target->GetComponent<MeshRenderer>()->set_sharedMaterials(materials);
  GameObject* right = MakeRightSide(target, pieces.second, materials);
  // At once: a collider destroyed at the end of the frame would leave the new body without a
  // shape of its own.
  for (auto* c : target->GetComponents<Collider>()) DestroyImmediate(c);
  auto* leftCollider = target->AddComponent<MeshCollider>();
  // The left piece gets a body in every case, so its collider is convex whatever its size.
  leftCollider->set_convex(true);
  leftCollider->set_sharedMesh(pieces.first);

  auto* rightCollider = right->AddComponent<MeshCollider>();
  auto* rightFilter = right->GetComponent<MeshFilter>();
  if (rightFilter && rightFilter->sharedMesh()) {
    rightCollider->set_sharedMesh(rightFilter->sharedMesh());
    // The limit counts indices, three to a triangle: 700 triangles (2100) still move, 701 (2103)
    // do not. A larger piece keeps its exact shape, gets no body and stays under the target's
    // parent.
    const bool moves = rightAlwaysMoves || rightFilter->sharedMesh()->triangles().size() <= MaxConvexIndices;
    rightCollider->set_convex(moves);
    if (moves) GiveBody(right);
  } else {
    log::Warning("Mesh filter or shared mesh is missing!");
  }
  GiveBody(target);
  _lastLeft = target;
  _lastRight = right;
  return right;
}

void Blade::Cut(GameObject* target, CancellationToken cancellationToken) {
  // The hold is tested when the ray lands, so a finger released since the stroke began means no
  // cut.
  if (!target || !_bladeController || !_bladeController->IsHold()) return;
  auto* item = target->GetComponent<SliceableItem>();
  if (item) {
    // The item's inside replaces the blade's own cap and stays for later targets that bring none.
    if (item->GetInsideMaterial()) CapMaterial = item->GetInsideMaterial();
    auto it = _specialItemsDictionary.find(item->GetTag());
    // Raised before the slicing, so it comes even if the cut fails; OnItemCut below comes only
    // after a success.
    if (it != _specialItemsDictionary.end()) _specialItemsEventsSetup[it->second].Event.Invoke();
  }
  // Ends a CutRoutine that may still be running; the new source can be cancelled by the caller's
  // token or by the next cut.
  if (_previousTaskCancel) _previousTaskCancel->Cancel();
  _previousTaskCancel = CancellationTokenSource::CreateLinked(cancellationToken, CancellationToken());
  std::vector<std::shared_ptr<Material>> materials;
  int capIndex = 0;
  if (!CutMaterials(target, materials, capIndex)) return;
  std::optional<MeshPair> pieces = MeshExtensions::Cut(*target->GetComponent<MeshFilter>()->sharedMesh(),
                                                       PlaneIn(target->transform()), capIndex, _previousTaskCancel->Token());
  if (!pieces) {
    log::Error("Blade: the cut of " + target->name() + " failed");
    return;
  }
  GameObject* right = MakePieces(target, *pieces, materials, false);
  // The right piece keeps the item's inside and tag, so its own cuts are capped alike.
  if (item) {
    auto* copy = right->AddComponent<SliceableItem>();
    copy->_insideMaterial = item->_insideMaterial;
    copy->_tag = item->_tag;
  }
  OnItemCut.Invoke();
}

Routine Blade::CutRoutine(GameObject* target, CancellationToken cancellationToken) {
  if (!target) co_return;
  if (_previousTaskCancel) _previousTaskCancel->Cancel();
  _previousTaskCancel = CancellationTokenSource::CreateLinked(cancellationToken, CancellationToken());
  std::vector<std::shared_ptr<Material>> materials;
  int capIndex = 0;
  if (!CutMaterials(target, materials, capIndex)) co_return;
  Ref<GameObject> kept(target);
  // The plane is worked out once, when the slicing starts, so later movement of the knife or the
  // item does not shift the cut.
  co_await MeshExtensions::CutRoutine(
      *target->GetComponent<MeshFilter>()->sharedMesh(), PlaneIn(target->transform()),
      [this, kept, materials](MeshPair pieces) {
        // The target may have lost its mesh while the cut ran.
        GameObject* t = kept.get();
        if (t && t->GetComponent<MeshFilter>() && t->GetComponent<MeshRenderer>()) MakePieces(t, pieces, materials, true);
      },
      capIndex, _previousTaskCancel->Token());
}

// --- the finger ---

bool BladeController::LongHold() const {
  return _isHolding && static_cast<float>(Time::time()) - _holdStartTime > LongHoldSeconds;
}

float BladeController::CalculateValueBasedOnFPS(float fps) {
  // The bounds are exclusive: 60 gives 0.25, exactly 40 gives 0.35 and exactly 28 gives 0.4.
  if (fps > 40) return 0.25f;
  if (fps > 28) return 0.35f;
  return 0.4f;
}

void BladeController::Cut() {
  if (_blade) _blade->CutEvent();
}

void BladeController::OnBladeUp() {
  // Keeps the knife going: each stroke that reaches the top starts the next until the hold ends.
  if (_isHolding && _downTweensAnimation) _downTweensAnimation->Restart();
}

void BladeController::Press() {
  ++_presses;
  // Raised before the hold is set, so listeners still see the earlier state from IsHold().
  OnCuttingStart.Invoke();
  _isHolding = true;
  _holdStartTime = static_cast<float>(Time::time());
}

void BladeController::Lift() {
  const int press = _presses;
  Library::Extensions::BehaviourExtensions::Invoke(
      this,
      [this, press] {
        // If press 1 is lifted and press 2 comes before the delay is over, 1 no longer matches 2:
        // the hold goes on and OnCuttingStop is not raised. The second test makes a repeated lift
        // of one press stop only once.
        if (press != _presses || !_isHolding) return;
        _isHolding = false;
        OnCuttingStop.Invoke();
      },
      ReleaseDelay);
}

void BladeController::Update() {
  // The banner strip may come after the controller started.
  if (!touchBlockBoolHandler) touchBlockBoolHandler = AdsAreaBlocker::TouchBlockBoolHandler::Instance();
  if (touchBlockBoolHandler && touchBlockBoolHandler->isOnTouchBlock) return;
  if (Input::touchCount() > 0) {
    // Only the first touch counts; further fingers neither start nor stop the knife.
    const Touch t = Input::GetTouch(0);
    if (t.phase == TouchPhase::Began)
      Press();
    else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)
      Lift();
  }
  // A running average that moves a tenth of the way each frame: from 1/60 s, one frame of 0.1 s
  // gives 0.025 s, or 40 frames a second.
  _deltaTime += (Time::unscaledDeltaTime() - _deltaTime) * 0.1f;
  _currentFPS = _deltaTime > 0 ? 1.0f / _deltaTime : 0.0f;
}

// --- items and the belt ---

void NonSliceableItem::Cut() {
  if (_invoke) return;
  // Set before the event, so a listener that calls Cut again does not raise it twice.
  _invoke = true;
  OnCut.Invoke();
}

void ItemSpawner::StartSpawning() {
  if (!_itemContainer) {
    log::Error("ItemContainer is not assgined");
    return;
  }
  // The first item has to come from here, because Update does nothing until there is a last one to
  // measure.
  Spawn();
}

GameObject* ItemSpawner::Spawn() {
  if (!_itemContainer) return nullptr;
  const ItemContainer& c = *_itemContainer;
  const Prefab* pick = nullptr;
  // Without special templates the roll is skipped and the ordinary list is used.
  if (!c.ProbabilityItemsTemplates.empty() && _probabilityItemChances >= static_cast<float>(Random::Range(0, 100)))
    pick = &c.ProbabilityItemsTemplates[static_cast<size_t>(Random::Range(0, static_cast<int>(c.ProbabilityItemsTemplates.size())))];
  else if (!c.ItemsTemplates.empty())
    pick = &c.ItemsTemplates[static_cast<size_t>(Random::Range(0, static_cast<int>(c.ItemsTemplates.size())))];
  // An empty pick leaves the last item as it was, so Update finds the distance still exceeded and
  // tries again on the next frame.
  if (!pick || !*pick) return nullptr;
  GameObject* item = Instantiate(*pick);
  if (!item) return nullptr;
  item->transform()->set_position(transform()->position());
  item->SetActive(true);
  // Placed first and then parented with its world position kept, so the item starts at the spawner
  // however far the parent has moved.
  if (_movingParent) item->transform()->SetParent(_movingParent.get(), true);
  _lastSpawnedObject = item;
  return item;
}

void ItemSpawner::Update() {
  GameObject* last = _lastSpawnedObject.get();
  // The chain goes on only if the last item gets past the distance before it is destroyed. At a
  // spacing of 2 and a belt speed of 2, an item comes about once a second.
  if (!last) return;
  if (glm::distance(last->transform()->position(), transform()->position()) > _distanceBetweenObjects) Spawn();
}

void MovingParent::Update() {
  transform()->set_position(transform()->position() + transform()->forward() * (_movementSpeed * Time::deltaTime()));
}

void Destroyer::OnTriggerEnter(Collider* other) {
  // Removes the object that holds the collider, not its parent.
  if (other && other->gameObject()) Destroy(other->gameObject());
}

}  // namespace game::CuttingGame
