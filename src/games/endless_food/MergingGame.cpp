/*
 * Runs a drag-and-drop merging game through three classes that talk over static signals and share
 * static lists and levels. The manager's Awake must come before the spawner's Start: it subscribes
 * to the signals and sets MaxLevel, which the spawner reads to decide how many objects to make. A
 * released object then looks at what it overlaps and merges, settles on a free grid point or
 * glides back. Merges report to the manager, which tracks the current level, plays the effects
 * and, after a match at the top level, runs the celebration and the restart.
 */
#include "games/endless_food/MergingGame.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/extensions/BehaviourExtensions.h"
#include "minigame/touch/SmallHelpers.h"
#include "services/audio/AudioHandler.h"
#include "engine/core/random.h"
#include "engine/physics2d/physics2d.h"

namespace game::DarazerIzod::EndlessMiniGames::MergingGame::Scripts {

using namespace engine;
namespace BE = Library::Extensions::BehaviourExtensions;
using MavoBase::GameUtils::Scripts::Draggable;

namespace {
// A random offset within half a unit of the parent, so that the objects don't sit in a strict
// grid.
Vector3 NearParent() {
  const Vector2 p = Random::insideUnitCircle() * 0.5f;
  return {p.x, p.y, 0};
}
// The level pictures come first among an object's children.
int LevelPictures(const Transform* t) {
  // With MaxLevel 5 the first six children count as pictures, or fewer if there are fewer
  // children. While MaxLevel is still 0 every child counts.
  const int levels = MergingGameManager::MaxLevel + 1;
  return std::min(levels > 1 ? levels : t->childCount(), t->childCount());
}
}  // namespace

// --- MergeObject ---

void MergeObject::OnEnable() {
  // Runs again whenever the object is reactivated, so after a completed level the objects pop back
  // in from zero scale near their parents.
  Transform* t = transform();
  t->set_localPosition(NearParent());
  t->set_localScale({0, 0, 1});
  tween::Scale(t, 1.0f, 0.2f).SetEase(Ease::OutBack);
}

void MergeObject::Start() {
  const float w = ScreenBoundsManager::GetScreenWidth(), h = ScreenBoundsManager::GetScreenHeight();
  if (auto* r = _restrictMovement.get()) {
    // Keeps one unit free at the sides and the bottom and three at the top: on a screen 18 by 10,
    // x stays within -8 to 8 and y within -4 to 2.
    r->MinimumX = 1 - w / 2;
    r->MaximumX = w / 2 - 1;
    r->MinimumY = 1 - h / 2;
    r->MaximumY = h / 2 - 3;
  }
  if (auto* d = _draggable.get()) {
    _downToken = d->onPointerDownEvent.AddListener(this, [this] { OnPointerDown(); });
    _upToken = d->onPointerUpEvent.AddListener(this, [this] { OnPointerUp(); });
  }
  if (auto* g = _spriteRendererGroup.get()) _initialSortingLayer = g->SortingLayer();
  _started = true;
}

void MergeObject::OnDestroy() {
  if (auto* d = _draggable.get()) {
    d->onPointerDownEvent.RemoveListener(_downToken);
    d->onPointerUpEvent.RemoveListener(_upToken);
  }
}

bool MergeObject::IsAtLastLevel() const { return _objectLevel == MergingGameManager::MaxLevel; }

// False from the start of a merge until SetupObject makes the object draggable again, so a third
// object can't join a merge under way.
bool MergeObject::Mergeable() const {
  const Draggable* d = _draggable.get();
  return d && d->isDraggable && gameObject()->activeInHierarchy();
}

// Gives the object its level and makes it ready for play: it shows the one picture whose index is
// the level and undoes StopBeingDraggable. The signal at the end lets the manager record the new
// level.
void MergeObject::SetupObject(int objectLevel) {
  _objectLevel = objectLevel;
  Transform* t = transform();
  const int pictures = LevelPictures(t);
  for (int i = 0; i < pictures; ++i) t->GetChild(i)->gameObject()->SetActive(i == objectLevel);
  if (auto* d = _draggable.get()) {
    d->SetTagToCompare(std::to_string(objectLevel));
    d->SetIsDraggable(true);
    d->SetColliderActive(true);
  }
  // The spawner calls this before Start has read the sorting layer, so until then there is no
  // stored layer to restore.
  if (_started)
    if (auto* g = _spriteRendererGroup.get()) g->SetSortingLayer(_initialSortingLayer);
  OnSetup.Invoke(this, objectLevel);
}

void MergeObject::SetSortingOrder(int offset) {
  if (auto* g = _spriteRendererGroup.get()) g->SetSortingOrder(offset);
}

void MergeObject::OnPointerDown() {
  // Clears coroutines still pending on this object, so that nothing left from an earlier release
  // disturbs the new drag.
  StopAllCoroutines();
  _initialDragPosition = transform()->position();
  SetSortingOrder(100);
}

void MergeObject::OnPointerUp() {
  Draggable* d = _draggable.get();
  const float resetDuration = d ? d->resetDuration : 0.5f;
  // The object stays at order 100 for as long as a refused one needs to glide back, then drops to
  // 99, just below whatever is held next.
  BE::Invoke(this, [this] { SetSortingOrder(99); }, resetDuration);
  const Vector3 at = transform()->position();
  // A tap without movement is no drop: it neither merges nor counts as a wrong match.
  if (Vec3::Distance(at, _initialDragPosition) < 1e-3f) return;

  std::vector<MergeObject*> under;
  if (Collider2D* self = d ? d->GetInteractionCollider() : nullptr) {
    std::vector<Collider2D*> hits;
    Physics2D::OverlapCollider(self, d->ContactFilter2D(), hits);
    for (Collider2D* hit : hits) {
      // The collider is expected on a direct child of the merge object, so the component is looked
      // up on the collider's parent.
      Transform* parent = hit ? hit->transform()->parent() : nullptr;
      auto* other = parent ? parent->GetComponent<MergeObject>() : nullptr;
      if (other && other != this && other->Mergeable()) under.push_back(other);
    }
  }
  // One match among the overlapped objects is enough, even if others there have different levels;
  // the first found is taken.
  for (MergeObject* other : under)
    if (other->_objectLevel == _objectLevel) {
      HandleInteraction(other);
      return;
    }
  // Dropped on nothing, the object stays where it was let go and only changes its parent. With no
  // free point it keeps the old one.
  if (under.empty()) {
    if (Transform* nearest = MergeObjectSpawner::GetNearestParent(transform())) transform()->SetParent(nearest, true);
    return;
  }
  OnIncorrectMatch.Invoke();
  tween::Kill(transform());
  tween::Move(transform(), _initialDragPosition, resetDuration);
}

void MergeObject::StopBeingDraggable() {
  if (auto* d = _draggable.get()) {
    d->SetIsDraggable(false);
    // Nothing else can be dropped on it or pick it up while it merges.
    d->SetColliderActive(false);
  }
}

// Starts the merge of the dragged object (this) with the one dropped on (other). Both are locked
// first and meet halfway; then this one comes back elsewhere and the other grows a level. After a
// match at the top level both return to level 0 instead, which gives an endless restart a pair to
// begin with.
void MergeObject::HandleInteraction(MergeObject* other) {
  StopBeingDraggable();
  other->StopBeingDraggable();
  // The drag's last follow stops here: a completion that the match starts scales both away.
  tween::Kill(transform());
  tween::Kill(other->transform());
  // Both midpoints are worked out before either object moves, so they agree: x = 1 and x = 3 meet
  // at 2. Only the second call passes true, so the match is signalled once per merge.
  SetMidpointBetweenInteractedTransform(other->transform(), false);
  other->SetMidpointBetweenInteractedTransform(transform(), true);
  const bool last = IsAtLastLevel();
  Ref<MergeObject> self = this, target = other;
  TweenTowardsMidpoint([self, last] {
    if (!self) return;
    if (last)
      self->SetupObject(0);
    else
      self->HandleThisDraggable();
  });
  other->TweenTowardsMidpoint([target, last] {
    if (!target) return;
    if (last)
      target->SetupObject(0);
    else
      target->HandleOtherDraggable();
  });
}

void MergeObject::SetMidpointBetweenInteractedTransform(Transform* interactedTransform, bool isMatchingDraggable) {
  _midpointPosition = (transform()->position() + interactedTransform->position()) * 0.5f;
  if (!isMatchingDraggable) return;
  if (IsAtLastLevel())
    OnLastMatch.Invoke();
  else
    OnCorrectMatch.Invoke(_objectLevel);
}

void MergeObject::TweenTowardsMidpoint(std::function<void()> onComplete) {
  tween::Move(transform(), _midpointPosition, 0.2f).OnComplete(std::move(onComplete));
}

void MergeObject::HandleThisDraggable() {
  Transform* t = transform();
  // Taking the new point also frees the old one. The world position is kept, so the object glides
  // to the new point and doesn't jump.
  if (Transform* parent = MergeObjectSpawner::GetRandomParent(t)) t->SetParent(parent, true);
  Ref<MergeObject> self = this;
  tween::Scale(t, 0.0f, 0.2f);
  // Shrinking and moving both take 0.2 seconds, so the new level's picture is switched on when the
  // object has shrunk to nothing.
  tween::LocalMove(t, NearParent(), 0.2f).OnComplete([self] {
    if (!self) return;
    self->SetupObject(MergeObjectSpawner::GetRandomLevel(self.get()));
    tween::Scale(self->transform(), 1.0f, 0.2f).SetEase(Ease::OutBack);
  });
}

// Keeps its own grid point. It swells to 1.2, takes the next level's picture at that peak and
// settles back to 1. Not used for the top level, where no next picture exists.
void MergeObject::HandleOtherDraggable() {
  OnMergeComplete.Invoke(_midpointPosition);
  Ref<MergeObject> self = this;
  const int next = _objectLevel + 1;
  tween::Scale(transform(), 1.2f, 0.2f).SetEase(Ease::OutBack).OnComplete([self, next] {
    if (!self) return;
    self->SetupObject(next);
    tween::Scale(self->transform(), 1.0f, 0.2f).SetEase(Ease::OutBack);
  });
}

// --- MergeObjectSpawner ---

void MergeObjectSpawner::OnDestroy() {
  // These lists are static and would outlive the scene, leaving the next spawner with points and
  // objects that are gone.
  MergeObjectsDictionary.clear();
  PossibleLevels.clear();
  SpawnPoints.clear();
  SpawnPointsInUse.clear();
}

// The order matters: objects need grid points to be placed on, and the completion signal makes the
// manager read the spawned objects for its tutorial.
void MergeObjectSpawner::Start() {
  BuildGrid();
  SpawnAndSetupMergeObjects();
  SetupLastObjects();
  OnSpawnComplete.Invoke();
}

void MergeObjectSpawner::BuildGrid() {
  const float w = ScreenBoundsManager::GetScreenWidth(), h = ScreenBoundsManager::GetScreenHeight();
  // A quarter of the height is the cell size. On a screen 18 by 10 the cell is 2.5 and count is
  // ceil(7.2) - 1 = 7, so i runs from 1 to 6: six columns from x = -6.43 to 6.43, with rows at y =
  // -3.5, -1 and 1.5, 18 points in all.
  const float cell = h * 0.25f;
  const int count = static_cast<int>(std::ceil(w / cell)) - 1;
  Transform* holder = _spawnPointsHolder ? _spawnPointsHolder.get() : transform();
  for (int i = 1; i < count; ++i) {
    const float x = -w / 2 + static_cast<float>(i) * w / static_cast<float>(count);
    for (int j = 1; j <= 3; ++j) {
      const float y = -h / 2 + static_cast<float>(j) * cell - 1;
      auto* point = GameObject::Create("SpawnPoint " + std::to_string(i) + ":" + std::to_string(j), holder);
      point->transform()->set_position({x, y, 0});
      SpawnPoints.emplace_back(point->transform());
    }
  }
}

int MergeObjectSpawner::GetMaxLevel() const {
  // The child count is known only from a built object, so a temporary copy is made and destroyed
  // at once. Six pictures give top level 5; a missing template gives 0.
  GameObject* probe = Instantiate(_mergeObject);
  if (!probe) return 0;
  probe->SetActive(false);
  const int levels = probe->transform()->childCount();
  DestroyImmediate(probe);
  return std::max(0, levels - 1);
}

void MergeObjectSpawner::SpawnAndSetupMergeObjects() {
  const int levels = MergingGameManager::MaxLevel + 1;
  for (int k = 0; k < levels; ++k) {
    Transform* point = GetRandomParent(nullptr);
    // Stops when the grid is full, so there may be fewer objects than levels.
    if (!point) break;
    GameObject* g = Instantiate(_mergeObject, point);
    auto* o = g ? g->GetComponent<MergeObject>() : nullptr;
    if (!o) continue;
    // Named in spawn order, which never changes: scripts and the hand find the same one again.
    g->set_name("MergeObject" + std::to_string(k + 1));
    g->SetActive(true);
    // The first four share the current level, so there are pairs from the start and the tutorial
    // can show the first two. Later ones get 1 to 5, as the upper bound is excluded.
    const int level = k < 4 ? MergingGameManager::CurrentLevel : Random::Range(1, 6);
    // Entered before SetupObject, whose signal then updates this entry in place.
    MergeObjectsDictionary.emplace_back(o, level);
    o->SetupObject(level);
  }
}

void MergeObjectSpawner::SetupLastObjects() {
  for (auto& point : _lastObjectsSpawnPoints) {
    if (!point) continue;
    GameObject* copy = Instantiate(_mergeObject);
    if (!copy) continue;
    copy->SetActive(false);
    Transform* t = copy->transform();
    const int n = t->childCount();
    if (n > 0) {
      Transform* top = t->GetChild(n - 1);
      // The last picture, the top level's, is moved to the goal point before the copy is
      // destroyed; left in the copy, it would go with it.
      top->SetParent(point.get(), false);
      top->set_localPosition({0, 0, 0});
      top->set_localEulerAngles({0, 0, 0});
      top->gameObject()->SetActive(true);
    }
    DestroyImmediate(copy);
  }
}

std::vector<Transform*> MergeObjectSpawner::GetPossibleParents() {
  std::vector<Transform*> out;
  for (auto& p : SpawnPoints) {
    if (!p) continue;
    const bool used = std::any_of(SpawnPointsInUse.begin(), SpawnPointsInUse.end(), [&](const Ref<Transform>& u) { return u.get() == p.get(); });
    if (!used) out.push_back(p.get());
  }
  return out;
}

// Frees the point that is the object's parent at this moment, so callers must reparent the object
// to the new point afterwards, or the next call frees the wrong one. A null object, as at
// spawning, frees nothing.
void MergeObjectSpawner::UpdateSpawnPointsInUse(Transform* objectTransform, Transform* newParent) {
  if (objectTransform)
    if (Transform* old = objectTransform->parent())
      std::erase_if(SpawnPointsInUse, [old](const Ref<Transform>& u) { return u.get() == old; });
  SpawnPointsInUse.emplace_back(newParent);
}

Transform* MergeObjectSpawner::GetRandomParent(Transform* objectTransform) {
  std::vector<Transform*> free = GetPossibleParents();
  if (free.empty()) return nullptr;
  Transform* pick = free[static_cast<size_t>(Random::Range(0, static_cast<int>(free.size())))];
  UpdateSpawnPointsInUse(objectTransform, pick);
  return pick;
}

Transform* MergeObjectSpawner::GetNearestParent(Transform* objectTransform) {
  // The object's own point still counts as used here, so the result is a different point even when
  // its own is closer.
  std::vector<Transform*> free = GetPossibleParents();
  if (free.empty() || !objectTransform) return nullptr;
  const Vector3 at = objectTransform->position();
  Transform* best = nullptr;
  float bestDistance = 0;
  for (Transform* p : free) {
    const Vector3 d = p->position() - at;
    const float distance = std::sqrt(d.x * d.x + d.y * d.y);
    if (!best || distance < bestDistance) {
      best = p;
      bestDistance = distance;
    }
  }
  UpdateSpawnPointsInUse(objectTransform, best);
  return best;
}

// Keeps at least one pair available. If two of the other objects share a level, a pair exists
// already and any level from 0 to the current one will do. If they all differ, say 1, 2 and 3, one
// of those is picked, so the returning object has a partner.
int MergeObjectSpawner::GetRandomLevel(MergeObject* mergeObject) {
  PossibleLevels.clear();
  bool repeated = false;
  for (auto& [o, level] : MergeObjectsDictionary) {
    if (o.get() == mergeObject) continue;
    if (!PossibleLevels.insert(level).second) repeated = true;
  }
  if (repeated || PossibleLevels.empty()) return Random::Range(0, MergingGameManager::CurrentLevel + 1);
  auto it = PossibleLevels.begin();
  std::advance(it, Random::Range(0, static_cast<int>(PossibleLevels.size())));
  return *it;
}

// --- MergingGameManager ---

void MergingGameManager::Awake() {
  _setupToken = MergeObject::OnSetup.Add(this, [this](MergeObject* o, int level) { UpdateDictionary(o, level); });
  _correctToken = MergeObject::OnCorrectMatch.Add(this, [this](int level) { IncreaseCurrentLevel(level); });
  _incorrectToken = MergeObject::OnIncorrectMatch.Add(this, [this] { PlayIncorrectSound(); });
  _mergeToken = MergeObject::OnMergeComplete.Add(this, [this](Vector3 at) { PlayMergeParticleEffect(at); });
  _lastToken = MergeObject::OnLastMatch.Add(this, [this] { CompleteCurrentLevel(); });
  _spawnToken = MergeObjectSpawner::OnSpawnComplete.Add(this, [this] { StartTheGame(); });
  // Must be set before the spawner's Start, which takes the number of objects from it.
  if (auto* spawner = _spawner.get()) MaxLevel = spawner->GetMaxLevel();
  if (Transform* hand = _handTransform.get()) hand->gameObject()->SetActive(false);
}

void MergingGameManager::OnDestroy() {
  // The signals and levels are static, so they have to be detached and reset by hand for the next
  // scene to start from level 0.
  MergeObject::OnSetup.Remove(_setupToken);
  MergeObject::OnCorrectMatch.Remove(_correctToken);
  MergeObject::OnIncorrectMatch.Remove(_incorrectToken);
  MergeObject::OnMergeComplete.Remove(_mergeToken);
  MergeObject::OnLastMatch.Remove(_lastToken);
  MergeObjectSpawner::OnSpawnComplete.Remove(_spawnToken);
  CurrentLevel = 0;
  MaxLevel = 0;
}

void MergingGameManager::UpdateDictionary(MergeObject* mergeObject, int objectLevel) {
  auto& map = MergeObjectSpawner::MergeObjectsDictionary;
  // A linear search, because the list keeps spawn order, and the tutorial relies on its first two
  // entries.
  auto it = std::find_if(map.begin(), map.end(), [&](const auto& e) { return e.first.get() == mergeObject; });
  if (it != map.end())
    it->second = objectLevel;
  else
    map.emplace_back(mergeObject, objectLevel);
}

void MergingGameManager::IncreaseCurrentLevel(int objectLevel) {
  _enableTutorial = false;
  // Only a merge at the current level raises it: at level 2, merging two 2s leads to 3, while
  // merging two 1s or two 4s leaves it at 2.
  if (objectLevel == CurrentLevel) CurrentLevel = objectLevel + 1;
}

void MergingGameManager::PlaySound(AudioClip* audioClip) {
  if (!audioClip) return;
  if (auto* audio = AudioHandler::Instance()) audio->PlaySound(audioClip);
}

void MergingGameManager::PlayIncorrectSound() { PlaySound(_incorrectSound.get()); }

void MergingGameManager::PlayMergeParticleEffect(Vector3 pfxLocalPos) {
  PlayParticleEffect(pfxLocalPos, _mergeParticleEffect.get(), _mergeSound.get());
}

void MergingGameManager::PlayParticleEffect(Vector3 pfxLocalPos, ParticleSystem* particleEffect, AudioClip* audioClip) {
  // The sound comes first, so it is heard even when no particle effect is assigned.
  PlaySound(audioClip);
  if (!particleEffect) return;
  particleEffect->transform()->set_localPosition(pfxLocalPos);
  particleEffect->Play();
}

// Called in the middle of HandleInteraction, while the matched pair is about to move together. It
// shrinks and hides the merge objects, then lets the goal pictures celebrate.
void MergingGameManager::CompleteCurrentLevel() {
  _enableTutorial = false;
  ++_levelsCompleted;
  for (auto& [o, level] : MergeObjectSpawner::MergeObjectsDictionary) {
    if (!o) continue;
    Ref<GameObject> g = o->gameObject();
    tween::Scale(o->transform(), 0.0f, 0.2f).OnComplete([g] {
      if (g) g->SetActive(false);
    });
  }
  MergeObjectSpawner* spawner = _spawner.get();
  if (!spawner) return;
  for (auto& pointRef : spawner->LastObjectsSpawnPoints()) {
    Transform* point = pointRef.get();
    if (!point) continue;
    // Remembered because the sequence moves the point to its parent's origin; an endless game puts
    // it back here.
    const Vector3 home = point->localPosition();
    Ref<Transform> p = point;
    tween::Kill(point);
    // The picture grows until 0.5 s, moves to the centre from 0.75 to 1.25 s, where the effect
    // fires, and shrinks from 1.0 to 1.5 s, when the sequence completes.
    Sequence seq = tween::NewSequence();
    seq.Append(tween::Scale(point, 1.5f, 0.5f).SetEase(Ease::OutBack));
    seq.Insert(0.75f, tween::LocalMove(point, {0, 0, 0}, 0.5f).SetEase(Ease::InBack));
    seq.InsertCallback(1.25f, [this, p] {
      if (p) PlayParticleEffect(p->position(), _lastMergeParticleEffect.get(), _lastMergeSound.get());
    });
    seq.Insert(1.0f, tween::Scale(point, 0.0f, 0.5f).SetEase(Ease::InBack));
    seq.OnComplete([this, p, home] {
      if (!_isEndless) {
        GameComplete.Invoke();
        return;
      }
      for (auto& [o, level] : MergeObjectSpawner::MergeObjectsDictionary)
        if (o) o->gameObject()->SetActive(true);
      CurrentLevel = 0;
      if (p) p->set_localPosition(home);
    });
  }
}

void MergingGameManager::StartTheGame() {
  GameStart.Invoke();
  Transform* hand = _handTransform.get();
  auto& map = MergeObjectSpawner::MergeObjectsDictionary;
  // The game has started by now in either case; only the demonstration is skipped when it is off
  // or there aren't two objects to show.
  if (!_enableTutorial || !hand || map.size() < 2 || !map[0].first || !map[1].first) return;
  const Vector3 from = map[0].first->transform()->position();
  const Vector3 to = map[1].first->transform()->position();
  hand->gameObject()->SetActive(true);
  hand->set_position(from);
  hand->set_localScale({0, 0, 1});
  Sequence seq = tween::NewSequence();
  // Puts the hand back at the start of each loop, since the move leaves it on the second object.
  // One loop lasts 3.4 seconds, two of them a pause with the hand shrunk away.
  seq.AppendCallback([hand = Ref<Transform>(hand), from] {
    if (hand) hand->set_position(from);
  });
  seq.Append(tween::Scale(hand, 1.0f, 0.1f));
  seq.AppendInterval(0.1f);
  seq.Append(tween::Move(hand, to, 1.0f));
  seq.AppendInterval(0.1f);
  seq.Append(tween::Scale(hand, 0.0f, 0.1f));
  seq.AppendInterval(2.0f);
  seq.SetLoops(-1).SetId("MergeTutorialHand");
  // The loop has no end of its own, so it is stopped by its id once a correct or last match clears
  // the flag. A wrong match leaves the hand running.
  BE::WaitUntilAndInvoke(this, [this] { return !_enableTutorial; }, [hand = Ref<Transform>(hand)] {
    tween::Kill("MergeTutorialHand");
    if (hand) hand->gameObject()->SetActive(false);
  });
}

}  // namespace game::DarazerIzod::EndlessMiniGames::MergingGame::Scripts
