/*
 * Runs a dot-to-dot in which the pen's tagToCompare names the next dot and _currentDotIndex holds
 * its number. Dragging the pen there, through its hover timer, and tapping the dot both end in
 * OnPenHover, which records the join and moves on to the next dot. Start prepares the dots in a
 * fixed order, since names, drawings and tap listeners build on the list made first. Input stays
 * locked until the dots have popped in, and the last join leads to GameCompleted after a move and
 * a pause.
 */
#include "templates/connect_the_dots/CTDHandler.h"

#include "common/extensions/BehaviourExtensions.h"
#include "minigame/touch/basic/Container.h"
#include "minigame/touch/Tappable.h"
#include "services/core/PluginManager.h"
#include "templates/connect_the_dots/CTDPen.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"

namespace game::MavoBase::GameTemplates::ConnectTheDots::Scripts {

using MavoBase::GameUtils::Connect_The_Dots::Scripts::CTDPen;
using MavoBase::GameUtils::Scripts::Tappable;
using MavoBase::GameUtils::Scripts::Basic::Container;
namespace Ext = Library::Extensions::BehaviourExtensions;

namespace {

const engine::Color kGreen{0, 1, 0, 1};

engine::SpriteRenderer* SpriteOf(engine::Transform* t) {
  return t ? t->GetComponentInChildren<engine::SpriteRenderer>(true) : nullptr;
}

}  // namespace

void CTDHandler::Awake() {
  SingletonBehaviour::Awake();
  // Dot 0 is where the pen starts, so the first dot to reach is 1.
  _currentDotIndex = 1;
  _pen = GetComponentInChildren<CTDPen>(true);
  if (_pen) {
    _pen->tagToCompare = DotName(1);
    _pen->isDraggable = false;
  } else {
    engine::log::Error("Dot to dot: no pen among the children");
  }
  if (auto* picture = _finalImage.get()) {
    picture->set_Color(finalImageStartColor);
    picture->SetSortingLayer("Background");
  }
}

// The index must be within the list; a dot that is gone gives the origin.
engine::Vector3 CTDHandler::DotPosition(int index) const {
  auto* t = _dotsPositionTransforms[static_cast<size_t>(index)].get();
  return t ? t->position() : engine::Vector3{0, 0, 0};
}

void CTDHandler::PopulateDotsTransformsList() {
  _dotsPositionTransforms.clear();
  if (auto* parent = dotsParent.get())
    for (int i = 0; i < parent->childCount(); ++i) _dotsPositionTransforms.emplace_back(parent->GetChild(i));
  _dotsCount = static_cast<int>(_dotsPositionTransforms.size());
}

// Components already on a dot are reused. Object, container and tappable share one name, so the
// pen's single tag can be matched against whichever of them is reached.
void CTDHandler::InitializeDots() {
  for (int i = 0; i < _dotsCount; ++i) {
    engine::GameObject* dot = _dotsPositionTransforms[static_cast<size_t>(i)]->gameObject();
    const std::string name = DotName(i);
    dot->set_name(name);
    auto* circle = dot->GetComponent<engine::CircleCollider2D>();
    if (!circle) circle = dot->AddComponent<engine::CircleCollider2D>();
    circle->set_isTrigger(false);
    circle->set_radius(circleColliderRadius);
    auto* container = dot->GetComponent<Container>();
    if (!container) container = dot->AddComponent<Container>();
    container->tagToCompare = name;
    auto* tappable = dot->GetComponent<Tappable>();
    if (!tappable) tappable = dot->AddComponent<Tappable>();
    tappable->tagToCompare = name;
    // Start turns tapping on once set-up is over.
    tappable->isTappable = false;
  }
}

void CTDHandler::AddRenderDots() {
  // Entries start as null, and a dot without a drawing keeps that; the highlight code accepts it.
  _dotsRenderTransforms.assign(static_cast<size_t>(_dotsCount), nullptr);
  if (dotsRenderLst.size() < static_cast<size_t>(_dotsCount))
    engine::log::Error("Dot to dot: fewer dot drawings than dots; the last drawing is repeated");
  for (int i = 0; i < _dotsCount; ++i) {
    engine::Transform* dot = _dotsPositionTransforms[static_cast<size_t>(i)].get();
    // The touch kit's collider child stays wherever it sits among the others.
    for (int c = dot->childCount() - 1; c >= 0; --c) {
      // Counting down matters because removing a child shifts those after it, which have already
      // been visited.
      engine::GameObject* child = dot->GetChild(c)->gameObject();
      if (child->name() != InteractionColliderObjectName) engine::DestroyImmediate(child);
    }
    if (!dotsRenderLst.empty()) {
      // With three drawings and five dots, dots 2, 3 and 4 all use drawing 2.
      const engine::Prefab& drawing = dotsRenderLst[std::min(static_cast<size_t>(i), dotsRenderLst.size() - 1)];
      if (engine::GameObject* copy = engine::Instantiate(drawing, dot->position(), engine::Quat::identity(), dot))
        _dotsRenderTransforms[static_cast<size_t>(i)] = copy->transform();
    }
    dot->set_localScale({dotScale, dotScale, dotScale});
    auto* group = dot->GetComponent<engine::SortingGroup>();
    if (!group) group = dot->gameObject()->AddComponent<engine::SortingGroup>();
    group->set_sortingLayerName("Midground");
    // Five dots get the orders 5 down to 1, so an earlier dot lies over a later one where they
    // overlap.
    group->sortingOrder = _dotsCount - i;
  }
  // The group collects its renderers again now that the old drawings are gone and the new ones are
  // in place.
  if (auto* parent = dotsParent.get())
    if (auto* g = parent->GetComponent<MavoBase::GameUtils::Scripts::SpriteRendererGroup>())
      g->PopulateSpriteRenderersWithChildren();
}

void CTDHandler::AddTappingCallbacks() {
  for (int i = 0; i < _dotsCount; ++i) {
    auto* tappable = _dotsPositionTransforms[static_cast<size_t>(i)]->GetComponent<Tappable>();
    if (!tappable) continue;
    engine::Ref<Tappable> dot = tappable;
    tappable->onTap.AddListener(this, [this, dot, i] {
      CTDPen* pen = _pen.get();
      // A tap counts just for the dot the pen is waiting for; taps on others do nothing.
      if (!pen || !dot || pen->tagToCompare != dot->tagToCompare || Finished()) return;
      OnPenHover();
      // The last dot moves the pen itself and keeps it locked.
      if (Finished()) return;
      // Dragging is off during the half-second move, so the finger and the tween do not both place
      // the pen.
      pen->isDraggable = false;
      engine::Ref<CTDPen> penRef = pen;
      // The move uses the tapped dot's own number, because OnPenHover has already advanced
      // _currentDotIndex.
      engine::tween::Move(pen->transform(), DotPosition(i), 0.5f).OnComplete([this, penRef] {
        // The next dot can be tapped while the pen is still moving. If that was the last one,
        // unlocking here would free a pen that must stay put.
        if (penRef && !Finished()) penRef->isDraggable = true;
      });
    });
  }
}

void CTDHandler::SetDotsTappable(bool on) {
  for (auto& t : _dotsPositionTransforms)
    if (t)
      if (auto* tappable = t->GetComponent<Tappable>()) tappable->isTappable = on;
}

void CTDHandler::Start() {
  PopulateDotsTransformsList();
  // Dots 0 and 1 are used directly below, so a shorter list cannot go on.
  if (_dotsCount < 2 || !_pen) {
    engine::log::Error("Dot to dot: needs a pen and at least two dots");
    return;
  }
  InitializeDots();
  AddRenderDots();
  AddTappingCallbacks();
  CTDPen* pen = _pen.get();
  // DotPosition reads the live transforms, so the pen takes its places before the loop below
  // gathers the dots at their parent's origin.
  pen->transform()->set_position(DotPosition(0));
  pen->set_InitialPos(DotPosition(0));
  pen->AddCompletedPosition(DotPosition(_dotsCount - 1));
  pen->AddCompletedPosition(DotPosition(0));
  if (auto* picture = _finalImage.get()) picture->FadeIn(0.75f, 0, finalImageStartColor.a);
  for (int i = 0; i < _dotsCount; ++i) {
    engine::Transform* dot = _dotsPositionTransforms[static_cast<size_t>(i)].get();
    // The laid-out place is saved before the dot is collapsed, as it is the target of the pop-in
    // tween.
    engine::Vector3 place = dot->localPosition();
    dot->set_localPosition({0, 0, 0});
    dot->set_localScale({0, 0, 0});
    // Dots pop up one after another: dot 3 waits three steps, dot 0 none.
    float delay = static_cast<float>(i) * PopStepSeconds;
    engine::tween::LocalMove(dot, place, PopSeconds).SetEase(engine::Ease::OutBack).SetDelay(delay);
    engine::tween::Scale(dot, dotScale, PopSeconds).SetEase(engine::Ease::OutBack).SetDelay(delay);
  }
  if (auto* timer = pen->hoverAction.get()) timer->OnTimerEnd.AddListener(this, [this] { OnPenHover(); });
  // One delay times the first pulse, the pen's appearance and the unlocking, so the child cannot
  // start before the dots are in place.
  const float d = SetUpSeconds();
  HandleNextDotTween(_dotsRenderTransforms[1].get(), d);
  pen->RendererInit(d);
  Ext::Invoke(this, [this] {
    if (CTDPen* p = _pen.get(); p && !Finished()) p->isDraggable = true;
    if (auto* first = SpriteOf(_dotsRenderTransforms[0].get())) {
      engine::tween::To<engine::Color>(
          first, [first] { return first->color(); }, [first](engine::Color c) { first->set_color(c); }, kGreen, 0.5f);
    }
    SetDotsTappable(true);
  }, d);
}

// Moves the pulse to another dot, so at most one is pulsing. Passing null just stops the old
// pulse.
void CTDHandler::HandleNextDotTween(engine::Transform* dot, float delay) {
  if (_nextDotTween.IsActive()) {
    // The pulse may be cut off at any size, so the scale is put back by hand.
    if (auto* t = _pulseTarget.get()) t->set_localScale(_pulseStartScale);
    _nextDotTween.Kill();
  }
  _pulseTarget = dot;
  if (!dot) return;
  _pulseStartScale = dot->localScale();
  // 1.1 is the scale to reach, not a factor, and -1 loops without end until the tween is killed.
  _nextDotTween = engine::tween::Scale(dot, 1.1f, 0.3f)
                      .SetEase(engine::Ease::InOutSine)
                      .SetLoops(-1, engine::LoopType::Yoyo)
                      .SetDelay(delay);
}

void CTDHandler::OnPenHover() {
  CTDPen* pen = _pen.get();
  // Once the last dot is joined nothing more is: the pen still names it.
  if (!pen || Finished()) return;
  // With five dots, k runs from 1 to 4. Joins 1 to 3 rename the pen's target; join 4 takes the
  // closing branch and leaves the tag alone.
  const int k = _currentDotIndex;
  pen->set_InitialPos(DotPosition(k));
  pen->AddCompletedPosition(DotPosition(k));
  // The last dot skips the connect sound and onDotConnected; GameCompleted follows with its own
  // sound and event.
  if (k >= _dotsCount - 1) {
    pen->isDraggable = false;
    engine::tween::Move(pen->transform(), DotPosition(k), 0.5f).SetEase(engine::Ease::InOutBack).OnComplete([this] {
      Ext::Invoke(this, [this] { GameCompleted(); }, EndDelaySeconds);
    });
    // The index passes the last dot at once, not when the pen arrives, so the highlight below
    // takes its closing case while the pen is still travelling.
    _currentDotIndex = k + 1;
    HandleHighlights();
    return;
  }
  _currentDotIndex = k + 1;
  pen->tagToCompare = DotName(k + 1);
  Play(dotConnectSound.get());
  // Called after the index has moved, since it colours the dot behind the index and pulses the one
  // at it.
  HandleHighlights();
  onDotConnected.Invoke();
}

void CTDHandler::HandleHighlights() {
  const int k = _currentDotIndex;
  auto visible = [this](int i) { return _dotsRenderTransforms[static_cast<size_t>(i)].get(); };
  // After the last join of five dots k is 5: dot 4 turns green and the pulse ends. With k at 3,
  // dot 2 turns green and dot 3 pulses.
  if (k == _dotsCount) {
    if (auto* sr = SpriteOf(visible(_dotsCount - 1))) sr->set_color(kGreen);
    if (_nextDotTween.IsActive()) {
      if (auto* t = _pulseTarget.get()) t->set_localScale(_pulseStartScale);
      _nextDotTween.Kill();
    }
    return;
  }
  if (k > 0 && k < _dotsCount) {
    HandleNextDotTween(visible(k), 0);
    if (auto* sr = SpriteOf(visible(k - 1))) sr->set_color(kGreen);
  }
}

void CTDHandler::GameCompleted() {
  if (CTDPen* pen = _pen.get()) {
    pen->FadeLines(CTDPen::FadeSeconds);
    if (auto* group = pen->SpriteRendererGroup()) group->FadeOut(CTDPen::FadeSeconds);
  }
  if (auto* dots = _dotsImage.get()) {
    // The list is refreshed before the fade so that it covers the drawings added by AddRenderDots.
    dots->PopulateSpriteRenderersWithChildren();
    dots->FadeOut(CTDPen::FadeSeconds);
  }
  if (auto* picture = _finalImage.get()) {
    picture->DoColor(engine::Color(1, 1, 1, 1), 2.0f);
    engine::tween::Scale(picture->transform(), 0.92f, 1.0f).SetEase(engine::Ease::InOutBack).SetDelay(0.5f);
  }
  engine::log::Info("All Dots Connected");
  // Raised while the fades and the picture's colour change are still running, so listeners should
  // not expect them to be over.
  onAllDotsConnected.Invoke();
  Play(gameCompletedSound.get());
}

void CTDHandler::Play(engine::AudioClip* clip) {
  if (!clip) return;
  // Without a plugin manager the game goes on silently.
  if (auto* plugin = PluginManager::Instance()) plugin->PlaySound(clip);
}

}  // namespace game::MavoBase::GameTemplates::ConnectTheDots::Scripts
