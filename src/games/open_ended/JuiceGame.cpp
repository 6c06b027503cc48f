/*
 * Runs the juice bar round by round as a chain of tweens and timed routines. StartGame rolls a
 * wish, the station brings up a customer who thinks of it, the kitchen takes a glass, a juice and
 * a straw in that order, and the station then has the drink delivered, shows the stars and calls
 * StartGame again. The wish is one static order that the views copy when its signal fires. Picks
 * travel as static signals from the kitchen to the drinks, which score them into a static star
 * count. Each step is started by the end of the one before, so a step that doesn't finish holds up
 * the round.
 */
#include "games/open_ended/JuiceGame.h"

#include <cmath>
#include <exception>
#include <iostream>
#include <memory>

#include "common/extensions/CollectionsExtension.h"
#include "services/audio/AudioHandler.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/tween/tween.h"

namespace game::DarazerIzod::OpenEndedGames::JuiceGame::Scripts {

using namespace engine;
using MavoBase::GameUtils::Scripts::Draggable;

namespace {

// Shared by the glasses and the straws panel. One id is enough because their stages follow each
// other.
constexpr const char* kPulseId = "JuicePanelPulse";

// The renderer is also the tween's target, which lets OnJuiceTapped end a fade with Kill(r). The
// captured Ref keeps a fade harmless when its renderer is destroyed halfway.
Tween FadeSprite(SpriteRenderer* r, float to, float seconds) {
  Ref<SpriteRenderer> ref = r;
  return tween::ToAlpha(
      r, [ref] { return ref ? ref->color() : Color::white(); },
      [ref](Color c) {
        if (ref) ref->set_color(c);
      },
      to, seconds);
}

void SetActive(const Ref<SpriteRenderer>& r, bool on) {
  if (r) r->gameObject()->SetActive(on);
}

void SetActive(const Ref<SpriteMask>& m, bool on) {
  if (m) m->gameObject()->SetActive(on);
}

// A waiting routine that fails writes the failure out and ends; the round stops there.
template <class F>
void Guarded(const char* what, F&& f) {
  // Covers what the callable does at once. Tween callbacks and routines that it starts run later,
  // outside this try, and an exception not derived from std::exception passes through.
  try {
    f();
  } catch (const std::exception& e) {
    std::cout << "JuiceGame " << what << ": " << e.what() << std::endl;
  }
}

}  // namespace

// Compares channel by channel and leaves alpha out. Strawberry (0.93, 0.2, 0.25) against orange
// (1.0, 0.6, 0.1) differs by 0.07, 0.4 and 0.15, so the green channel alone tells them apart under
// any tolerance below 0.4.
bool SameJuice(const Color& a, const Color& b) {
  return std::fabs(a.r - b.r) <= JuiceChannelTolerance && std::fabs(a.g - b.g) <= JuiceChannelTolerance &&
         std::fabs(a.b - b.b) <= JuiceChannelTolerance;
}

// --- manager -----------------------------------------------------------------------------------

Order& JuiceGameManager::RequiredOrder() {
  // Created on the first call and then shared by the whole program. Callers get a reference to it,
  // so writing through it changes the wish for everybody.
  static Order order;
  return order;
}

// A missing clip or a missing audio handler just means silence, so callers pass their clips
// unchecked.
void JuiceGameManager::PlaySound(AudioClip* clip) {
  if (!clip) return;
  if (AudioHandler* audio = AudioHandler::Instance()) audio->PlaySound(clip);
}

void JuiceGameManager::StartGame() {
  ++_rounds;
  // The wish has to exist before the customer comes up and shows it.
  GenerateNewOrder();
  if (TheOrderStation* station = _theOrderStation.get()) station->ShowCharacter();
}

// The three picks are independent, so a wish may repeat; three glasses, four juices and three
// straws give 36 of them. An empty list leaves that part as it was. The signal comes last so that
// listeners don't copy a half-made wish.
void JuiceGameManager::GenerateNewOrder() {
  Order& wish = RequiredOrder();
  if (!_glasses.empty()) wish.Glass = Library::Extensions::CollectionsExtension::GetRandomElement(_glasses);
  if (!_juices.empty()) wish.Juice = Library::Extensions::CollectionsExtension::GetRandomElement(_juices);
  if (!_straws.empty()) wish.Straw = Library::Extensions::CollectionsExtension::GetRandomElement(_straws);
  OnNewOrderGenerated.Invoke();
}

// Shows the view at index and hides the others. An index outside the list hides them all.
void JuiceGameManager::EnableCamera(int index) {
  for (size_t i = 0; i < _cameras.size(); ++i)
    if (_cameras[i]) _cameras[i]->SetActive(static_cast<int>(i) == index);
}

void JuiceGameManager::SwitchToKitchenView() { StartCoroutine(KitchenView()); }
void JuiceGameManager::SwitchToOrderStationView() { StartCoroutine(OrderStationView()); }

Routine JuiceGameManager::KitchenView() {
  // The view changes at once, the sound follows after 0.25 seconds and the board after 2.25. The
  // routine runs on the manager, which the scene keeps outside both views, so hiding the counter
  // doesn't stop it.
  EnableCamera(1);
  co_await WaitForSeconds(0.25f);
  PlaySound(_towardsKitchenViewSound.get());
  co_await WaitForSeconds(2.0f);
  Guarded("kitchen view", [this] {
    if (TheKitchen* kitchen = _theKitchen.get()) kitchen->ShowOrderBoard();
  });
}

Routine JuiceGameManager::OrderStationView() {
  // Same pattern as KitchenView with a shorter pause: the drink arrives 1.75 seconds after the
  // switch.
  EnableCamera(0);
  co_await WaitForSeconds(0.25f);
  PlaySound(_towardsOrderStationViewSound.get());
  co_await WaitForSeconds(1.5f);
  Guarded("counter view", [this] {
    if (TheOrderStation* station = _theOrderStation.get()) station->AnimatePreparedOrder();
  });
}

// --- the wish --------------------------------------------------------------------------------

void RequiredOrder::Awake() { _token = JuiceGameManager::OnNewOrderGenerated.Add(this, [this] { Setup(); }); }
// A view that wakes after the wish was made (the kitchen's board) shows it at once.
void RequiredOrder::Start() { Setup(); }
// The signal is static and outlives the view, so a listener left on it would call into a destroyed
// object.
void RequiredOrder::OnDestroy() { JuiceGameManager::OnNewOrderGenerated.Remove(_token); }

void RequiredOrder::Setup() {
  // Takes a copy, so what this view holds changes only when Setup runs again.
  _order = JuiceGameManager::RequiredOrder();
  if (_glassFront) _glassFront->set_sprite(_order.Glass.Front);
  if (_glassBack) _glassBack->set_sprite(_order.Glass.Back);
  if (_mask) _mask->set_sprite(_order.Glass.Mask);
  if (_juice) _juice->set_color(_order.Juice);
  if (_straw) _straw->set_sprite(_order.Straw);
}

// --- the drink being made ----------------------------------------------------------------------

void PreparedOrder::Awake() {
  // The order of these pushes matters, because OnDestroy removes the tokens by position. The scene
  // has two of these drinks, one in the kitchen and one on the counter. Both hear the same picks,
  // which is how the counter's drink comes to look like the one that was made.
  _tokens.push_back(TheKitchen::OnGlassSelected.Add(this, [this](const Order::GlassParts& g) { SetupGlass(g); }));
  _tokens.push_back(TheKitchen::OnStrawSelected.Add(this, [this](const SpritePtr& s) { SetupStraw(s); }));
  _tokens.push_back(TheKitchen::OnJuiceSelected.Add(this, [this](Color c) { SetupJuice(c); }));
  _tokens.push_back(TheOrderStation::OnReset.Add(this, [this] { ResetOrder(); }));
}

// Hides all the layers, so a drink starts as nothing until the first glass is picked.
void PreparedOrder::Start() { ResetOrder(); }

void PreparedOrder::OnDestroy() {
  TheKitchen::OnGlassSelected.Remove(_tokens[0]);
  TheKitchen::OnStrawSelected.Remove(_tokens[1]);
  TheKitchen::OnJuiceSelected.Remove(_tokens[2]);
  TheOrderStation::OnReset.Remove(_tokens[3]);
}

void PreparedOrder::SetupGlass(const Order::GlassParts& glass) {
  SetActive(_glassFront, true);
  SetActive(_glassBack, true);
  SetActive(_mask, true);
  if (_glassFront) _glassFront->set_sprite(glass.Front);
  if (_glassBack) _glassBack->set_sprite(glass.Back);
  if (_mask) _mask->set_sprite(glass.Mask);
  // Compares sprite pointers, so the pick and the wish must come from the same loaded set. The
  // front stands for the whole glass, and a missing sprite scores 0 even if the wish has none
  // either.
  _correctGlass = glass.Front && glass.Front == JuiceGameManager::RequiredOrder().Glass.Front ? 1 : 0;
}

void PreparedOrder::SetupJuice(Color color) {
  SetActive(_mask, true);
  SetActive(_juice, true);
  if (SpriteRenderer* juice = _juice.get()) {
    Transform* t = juice->transform();
    // Another juice may be tapped while the last one is still rising. The old slide has to end
    // first, or both would move the picture.
    tween::Kill(t);
    Vector3 p = t->localPosition();
    // Each pour starts from empty again, even when the glass was already full.
    t->set_localPosition({p.x, _emptyY, p.z});
    tween::LocalMoveY(t, _fullY, 1.0f).SetDelay(0.2f).SetEase(Ease::Linear);
    juice->set_color(Color(color.r, color.g, color.b, 1.0f));
  }
  // Judged by colour and not by pointer, since a juice has no sprite of its own.
  _correctJuice = SameJuice(color, JuiceGameManager::RequiredOrder().Juice) ? 1 : 0;
}

void PreparedOrder::SetupStraw(const SpritePtr& sprite) {
  SetActive(_straw, true);
  if (_straw) _straw->set_sprite(sprite);
  _correctStraw = sprite && sprite == JuiceGameManager::RequiredOrder().Straw ? 1 : 0;
  // The straw is the last stage and the kitchen doesn't go back, so the glass and juice marks are
  // final here. Picking another straw counts again.
  CalculateStarCount();
}

// Each mark is 0 or 1: the right glass, a wrong juice and the right straw give 1 + 0 + 1 = 2. The
// sum is static, and both drinks reach the same one because they hear the same picks.
void PreparedOrder::CalculateStarCount() { StarCount = _correctGlass + _correctJuice + _correctStraw; }

// Leaves the three marks alone. A new round can't reach the straws without a fresh glass and
// juice, and those picks overwrite the old marks before they are added up.
void PreparedOrder::ResetOrder() {
  SetActive(_glassFront, false);
  SetActive(_glassBack, false);
  SetActive(_mask, false);
  SetActive(_juice, false);
  SetActive(_straw, false);
  if (SpriteRenderer* juice = _juice.get()) {
    // A slide still running would move the juice away from its empty place again.
    tween::Kill(juice->transform());
    juice->transform()->set_localPosition({0, _emptyY, 0});
  }
  StarCount = 0;
}

// --- the kitchen -------------------------------------------------------------------------------

void TheKitchen::Start() {
  // A done button appears with the first pick of its stage, so a stage can't be ended
  // empty-handed.
  for (auto* done : {_glassesDoneButton.get(), _juicesDoneButton.get(), _strawsDoneButton.get()})
    if (done) done->gameObject()->SetActive(false);
  if (_glassesDoneButton) _glassesDoneButton->onTap.AddListener(this, [this] { OnGlassesDone(); });
  if (_juicesDoneButton) _juicesDoneButton->onTap.AddListener(this, [this] { OnJuicesDone(); });
  if (_strawsDoneButton) _strawsDoneButton->onTap.AddListener(this, [this] { OnStrawsDone(); });
  SetupGlassButtons();
  SetupJuiceTappables();
  SetupStrawButtons();
}

void TheKitchen::SetupGlassButtons() {
  _glassParts.clear();
  for (size_t i = 0; i < _glassButtons.size(); ++i) {
    const GlassButton& b = _glassButtons[i];
    // Pushed even for an entry without a button, before the check below, so that _glassParts keeps
    // the same indices as _glassButtons.
    _glassParts.push_back({b.Front ? b.Front->sprite() : nullptr, b.Back ? b.Back->sprite() : nullptr,
                           b.Mask ? b.Mask->sprite() : nullptr});
    if (!b.Button) continue;
    // The buttons are wired up once here and switched on and off by their stage from then on.
    b.Button->SetIsTappable(false);
    b.Button->onTap.AddListener(this, [this, i] { OnGlassTapped(i); });
  }
}

void TheKitchen::SetupJuiceTappables() {
  for (size_t i = 0; i < _juiceTappables.size(); ++i) {
    if (!_juiceTappables[i]) continue;
    _juiceTappables[i]->SetIsTappable(false);
    _juiceTappables[i]->onTap.AddListener(this, [this, i] { OnJuiceTapped(i); });
  }
}

void TheKitchen::SetupStrawButtons() {
  for (size_t i = 0; i < _strawButtons.size(); ++i) {
    if (!_strawButtons[i].Button) continue;
    _strawButtons[i].Button->SetIsTappable(false);
    _strawButtons[i].Button->onTap.AddListener(this, [this, i] { OnStrawTapped(i); });
  }
}

void TheKitchen::ShowOrderBoard() {
  Transform* board = _orderBoard.get();
  if (!board) {
    // Without a board the round goes straight on to the glasses and doesn't wait for a slide that
    // can't end.
    ShowGlassesPanel();
    return;
  }
  Ref<TheKitchen> self = this;
  tween::LocalMoveY(board, 0.0f, 0.5f).SetEase(Ease::OutBack).OnComplete([self] {
    if (self) self->ShowGlassesPanel();
  });
}

// Clears the pick of the stage before, so the new done button needs a pick of its own. The pulse
// begins once the panel has arrived, and it loops without end until a pick kills it by its id.
void TheKitchen::OpenPanel(SpriteRenderer* panel, float pulseAlpha) {
  JuiceGameManager::PlaySound(_panelShowSound.get());
  _picked = false;
  if (!panel) return;
  Ref<SpriteRenderer> ref = panel;
  tween::LocalMoveY(panel->transform(), _panelShownY, 0.5f).SetEase(Ease::OutCubic).OnComplete([ref, pulseAlpha] {
    if (ref) FadeSprite(ref.get(), pulseAlpha, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).SetId(kPulseId);
  });
}

void TheKitchen::ClosePanel(SpriteRenderer* panel, std::function<void()> then) {
  JuiceGameManager::PlaySound(_panelHideSound.get());
  if (!panel) {
    // Calls the next step at once when there is no panel, so the round still goes on.
    then();
    return;
  }
  tween::LocalMoveY(panel->transform(), _panelHiddenY, 0.5f).SetEase(Ease::InCubic).OnComplete(std::move(then));
}

void TheKitchen::ShowGlassesPanel() {
  // The tap handlers check the stage, so it has to be set before the buttons are switched on.
  _stage = Stage::Glasses;
  OpenPanel(_glassesPanel.get(), 0.7f);
  for (auto& b : _glassButtons)
    if (b.Button) b.Button->SetIsTappable(true);
}

void TheKitchen::OnGlassTapped(size_t index) {
  // Ignores a tap that comes outside the stage, such as one during the panel's slide, and an index
  // without parts.
  if (_stage != Stage::Glasses || index >= _glassParts.size()) return;
  JuiceGameManager::PlaySound(_glassClickSound.get());
  _picked = true;
  if (_glassesDoneButton) _glassesDoneButton->gameObject()->SetActive(true);
  // The pulse has to stop before the fade to full, or both would set the panel's alpha.
  tween::Kill(kPulseId);
  if (_glassesPanel) FadeSprite(_glassesPanel.get(), 1.0f, 0.1f);
  if (_glassButtons[index].Button) tween::PunchScale(_glassButtons[index].Button->transform(), {0.15f, 0.15f, 0}, 0.3f, 6);
  // Sent on each tap, so the child can change glasses freely. The last one before the done button
  // counts.
  OnGlassSelected.Invoke(_glassParts[index]);
}

void TheKitchen::OnGlassesDone() {
  if (_stage != Stage::Glasses || !_picked) return;
  HideGlassesPanel();
}

void TheKitchen::HideGlassesPanel() {
  // While waiting, Awaited() returns nothing and the tap handlers refuse, so the slide can't be
  // interrupted by a second pick.
  _stage = Stage::Waiting;
  if (_glassesDoneButton) _glassesDoneButton->gameObject()->SetActive(false);
  for (auto& b : _glassButtons)
    if (b.Button) b.Button->SetIsTappable(false);
  Ref<TheKitchen> self = this;
  ClosePanel(_glassesPanel.get(), [self] {
    if (self) self->EnableJuiceTappables();
  });
}

void TheKitchen::EnableJuiceTappables() {
  _stage = Stage::Juices;
  _picked = false;
  for (auto& t : _juiceTappables)
    if (t) t->SetIsTappable(true);
  // Must be false before the routine starts, because its loop tests it first.
  _tappableTapped = false;
  StartCoroutine(AnimateJuiceTappables());
}

// Repeats a ripple over the dispensers every 2 seconds. Dispenser i waits i * 0.2 seconds, then
// fades down and up in 0.4, so the last of four is done after 1.0 and the ripples don't overlap. A
// tap ends the loop at its next check, without another ripple.
Routine TheKitchen::AnimateJuiceTappables() {
  while (!_tappableTapped) {
    Guarded("dispenser hint", [this] {
      for (size_t i = 0; i < _juiceTappables.size(); ++i) {
        if (!_juiceTappables[i]) continue;
        if (auto* r = _juiceTappables[i]->GetComponent<SpriteRenderer>())
          FadeSprite(r, 0.7f, 0.2f).SetDelay(static_cast<float>(i) * 0.2f).SetLoops(2, LoopType::Yoyo);
      }
    });
    co_await WaitForSeconds(2.0f);
  }
}

void TheKitchen::OnJuiceTapped(size_t index) {
  if (_stage != Stage::Juices || index >= _juiceTappables.size() || !_juiceTappables[index]) return;
  auto* dispenser = _juiceTappables[index]->GetComponent<SpriteRenderer>();
  Color colour = dispenser ? dispenser->color() : Color::white();
  // The hint may have caught the dispenser half faded. Its alpha is set back to full so that the
  // juice and the spray don't take that over.
  colour.a = 1.0f;
  JuiceGameManager::PlaySound(_juicePourSound.get());
  if (ParticleSystem* pour = _juiceParticleEffect.get()) {
    // Stopped before its colour and place change, then started afresh at the new dispenser.
    pour->Stop();
    pour->main.startColor = colour;
    Vector3 at = _juiceTappables[index]->transform()->position();
    pour->transform()->set_position({at.x, at.y - 1.2f, at.z});
    pour->Play();
  }
  _tappableTapped = true;
  _picked = true;
  if (_juicesDoneButton) _juicesDoneButton->gameObject()->SetActive(true);
  OnJuiceSelected.Invoke(colour);
  for (auto& t : _juiceTappables) {
    if (!t) continue;
    if (auto* r = t->GetComponent<SpriteRenderer>()) {
      // The hint fades all the dispensers, so all of them are freed from it and brought back to
      // full, not just the tapped one.
      tween::Kill(r);
      FadeSprite(r, 1.0f, 0.1f);
    }
  }
}

// The juices have no panel to slide away, so the straws follow at once with no waiting stage
// between.
void TheKitchen::OnJuicesDone() {
  if (_stage != Stage::Juices || !_picked) return;
  JuiceGameManager::PlaySound(_buttonClickSound.get());
  if (_juicesDoneButton) _juicesDoneButton->gameObject()->SetActive(false);
  DisableJuiceTappables();
  ShowStrawsPanel();
}

void TheKitchen::DisableJuiceTappables() {
  for (auto& t : _juiceTappables)
    if (t) t->SetIsTappable(false);
}

void TheKitchen::ShowStrawsPanel() {
  _stage = Stage::Straws;
  OpenPanel(_strawsPanel.get(), 0.5f);
  for (auto& b : _strawButtons)
    if (b.Button) b.Button->SetIsTappable(true);
}

void TheKitchen::OnStrawTapped(size_t index) {
  if (_stage != Stage::Straws || index >= _strawButtons.size()) return;
  JuiceGameManager::PlaySound(_strawClickSound.get());
  _picked = true;
  if (_strawsDoneButton) _strawsDoneButton->gameObject()->SetActive(true);
  tween::Kill(kPulseId);
  if (_strawsPanel) FadeSprite(_strawsPanel.get(), 1.0f, 0.1f);
  const StrawButton& b = _strawButtons[index];
  if (b.Button) tween::PunchScale(b.Button->transform(), {0.15f, 0.15f, 0}, 0.3f, 6);
  // Passes the button's own sprite, which SetupStraw compares by pointer with the wish. A button
  // without a picture sends null and scores 0.
  OnStrawSelected.Invoke(b.Straw ? b.Straw->sprite() : nullptr);
}

void TheKitchen::OnStrawsDone() {
  if (_stage != Stage::Straws || !_picked) return;
  HideStrawsPanel();
}

void TheKitchen::HideStrawsPanel() {
  _stage = Stage::Waiting;
  if (_strawsDoneButton) _strawsDoneButton->gameObject()->SetActive(false);
  for (auto& b : _strawButtons)
    if (b.Button) b.Button->SetIsTappable(false);
  Ref<TheKitchen> self = this;
  ClosePanel(_strawsPanel.get(), [self] {
    // The end of the kitchen's part: the view changes once the panel is out of sight.
    if (self && self->_juiceGameManager) self->_juiceGameManager->SwitchToOrderStationView();
  });
}

// Tells the idle hint what to point at: the done button once something is picked, otherwise the
// first button that exists. It doesn't point at the right answer, just at something that can be
// tapped.
Transform* TheKitchen::Awaited() const {
  auto pickOf = [](const auto& buttons, auto button) -> Transform* {
    for (const auto& b : buttons)
      if (auto* t = button(b)) return t->transform();
    return nullptr;
  };
  switch (_stage) {
    case Stage::Glasses:
      if (_picked && _glassesDoneButton) return _glassesDoneButton->transform();
      return pickOf(_glassButtons, [](const GlassButton& b) { return b.Button.get(); });
    case Stage::Juices:
      if (_picked && _juicesDoneButton) return _juicesDoneButton->transform();
      return pickOf(_juiceTappables, [](const Ref<MavoBase::GameUtils::Scripts::Tappable>& t) { return t.get(); });
    case Stage::Straws:
      if (_picked && _strawsDoneButton) return _strawsDoneButton->transform();
      return pickOf(_strawButtons, [](const StrawButton& b) { return b.Button.get(); });
    case Stage::Waiting:
      break;
  }
  return nullptr;
}

// --- the counter -------------------------------------------------------------------------------

int TheOrderStation::Drink() {
  // The name is hashed on the first call and the id is reused after that.
  static const int id = Animator::StringToHash("Drink");
  return id;
}

void TheOrderStation::Start() {
  // The container reports when its own animation has finished, so drinking starts with the drink
  // already at the hand.
  if (_container) _container->onHandleTweenCompletion.AddListener(this, [this] { OnDelivered(); });
  if (_preparedOrder) {
    _preparedOrder->SetIsDraggable(false);
    // Scaled to nothing until DrinkArrives gives it a size.
    _preparedOrder->transform()->set_localScale({0, 0, 1});
  }
  if (_thoughtBubble) _thoughtBubble->set_localScale({0, 0, 1});
  for (auto& s : _stars)
    if (s) {
      s->transform()->set_localScale({0, 0, 1});
      s->SetActive(false);
    }
}

void TheOrderStation::SwitchCharacter() {
  if (_characters.empty()) return;
  // The last customer isn't remembered, so the same one may come twice in a row.
  int pick = Random::Range(0, static_cast<int>(_characters.size()));
  for (size_t i = 0; i < _characters.size(); ++i)
    if (_characters[i].MainObject) _characters[i].MainObject->SetActive(static_cast<int>(i) == pick);
  const Character& c = _characters[static_cast<size_t>(pick)];
  // ResetPreparedOrder turns the animator off when a customer leaves, so one who returns needs it
  // on again.
  if (c.Animator) c.Animator->set_enabled(true);
  _currentAnimator = c.Animator;
  _currentContainerParent = c.ContainerParent;
  // The drink is to be stored at the hand of the customer now shown.
  if (_container) _container->storageParent = c.ContainerParent;
}

void TheOrderStation::ShowCharacter() {
  SwitchCharacter();
  if (Transform* parent = _characterParent.get()) {
    Ref<TheOrderStation> self = this;
    // The bubble waits for the slide to end, so it doesn't open beside a customer still on the way
    // up.
    tween::LocalMoveY(parent, 0.0f, 0.5f).SetEase(Ease::OutBack).OnComplete([self] {
      if (self) self->StartCoroutine(self->AnimateThoughtBubble());
    });
  }
  JuiceGameManager::PlaySound(_characterShowSound.get());
  for (auto& s : _stars)
    if (s) s->SetActive(false);
}

// The bubble opens after 0.5 seconds, starts to close at 2.5 and the view changes at 3.0. The last
// wait equals the closing tween, so the bubble is gone by the time the kitchen appears.
Routine TheOrderStation::AnimateThoughtBubble() {
  co_await WaitForSeconds(0.5f);
  Guarded("thought bubble", [this] {
    if (_thoughtBubble) tween::Scale(_thoughtBubble.get(), 1.0f, 0.5f).SetEase(Ease::OutBack);
    JuiceGameManager::PlaySound(_thoughtBubbleSound.get());
  });
  co_await WaitForSeconds(2.0f);
  if (_thoughtBubble) tween::Scale(_thoughtBubble.get(), 0.0f, 0.5f).SetEase(Ease::InBack);
  co_await WaitForSeconds(0.5f);
  if (_juiceGameManager) _juiceGameManager->SwitchToKitchenView();
}

void TheOrderStation::AnimatePreparedOrder() { StartCoroutine(DrinkArrives()); }

Routine TheOrderStation::DrinkArrives() {
  Draggable* drink = _preparedOrder.get();
  if (!drink) co_return;
  // Locked for the whole show, because a drag would fight the tweens that move the drink.
  drink->SetIsDraggable(false);
  if (_container) _container->SetAcceptObjects(false);
  co_await WaitForSeconds(0.5f);
  Transform* t = drink->transform();
  t->set_localScale({0.2f, 0.2f, 1});
  tween::Scale(t, 0.3f, 0.5f);
  // The places here are local to the counter spot, so the drink has to be its child when this
  // runs. OnDelivered sees to that after each delivery.
  tween::LocalJump(t, {0, -0.5f, 0}, -1.0f, 1, 0.5f);
  if (_particleSystem) _particleSystem->Play();
  co_await WaitForSeconds(2.0f);
  tween::Scale(t, 0.15f, 0.5f);
  tween::LocalMove(t, {0, -3.5f, 0}, 0.5f).SetEase(Ease::InBack);
  co_await WaitForSeconds(0.5f);
  // Taken after the 0.5 second move is over, so it is the resting place on the counter. Read any
  // earlier, it would record a point on the way there.
  drink->set_InitialPos(t->localPosition());
  drink->SetIsDraggable(true);
  if (_container) _container->SetAcceptObjects(true);
  // Set last, so the hint asks for a drag only when the drink can be moved and the container takes
  // it.
  _awaitsDelivery = true;
}

void TheOrderStation::OnDelivered() {
  _awaitsDelivery = false;
  Draggable* drink = _preparedOrder.get();
  if (!drink) return;
  drink->SetIsDraggable(false);
  // Brings the drink back under the counter spot but keeps it where it is seen, at the hand. It
  // then doesn't sink with the customer, and the next round's local places are right again.
  drink->transform()->SetParent(_counter ? _counter.get() : transform(), true);
  if (_currentAnimator) _currentAnimator->SetTrigger(Drink());
  if (Transform* juice = _juiceTransform.get()) {
    Ref<TheOrderStation> self = this;
    // The juice sinks after a second's delay, which leaves the customer's animation time to begin.
    // The stars wait for the empty glass.
    tween::LocalMoveY(juice, _emptyJuiceY, 1.0f)
        .SetDelay(1.0f)
        .SetEase(Ease::Linear)
        .OnStart([self] {
          if (self) JuiceGameManager::PlaySound(self->_drinkSound.get());
        })
        .OnComplete([self] {
          if (self) self->StartCoroutine(self->AnimateStars());
        });
  }
}

Routine TheOrderStation::AnimateStars() {
  // Copied at the start, since ResetOrder sets the shared count back to 0 later on.
  int earned = PreparedOrder::StarCount;
  for (size_t i = 0; i < _stars.size(); ++i)
    if (_stars[i]) _stars[i]->SetActive(static_cast<int>(i) < earned);
  co_await WaitForSeconds(2.0f);
  // Held through a shared pointer, so the callbacks can still count if this routine has ended
  // before them.
  auto finished = std::make_shared<int>(0);
  Ref<TheOrderStation> self = this;
  for (size_t i = 0; i < _stars.size(); ++i) {
    Ref<GameObject> star = _stars[i];
    if (!star) {
      // A missing star counts as done, otherwise the wait below would never end.
      ++*finished;
      continue;
    }
    tween::Scale(star->transform(), 1.0f, 0.2f)
        .SetDelay(static_cast<float>(i) * 0.2f)
        .SetEase(Ease::OutBack)
        .OnComplete([self, star, finished] {
          // Stars that weren't earned go through the same tween but make no sound.
          if (self && star && star->activeSelf()) JuiceGameManager::PlaySound(self->_starPopSound.get());
          ++*finished;
        });
  }
  // The tweens of stars that are not shown still run their time.
  co_await WaitUntil([finished, this] { return *finished >= static_cast<int>(_stars.size()); });
  co_await WaitForSeconds(1.0f);
  StartCoroutine(HideCharacter());
}

Routine TheOrderStation::HideCharacter() {
  co_await WaitForSeconds(1.0f);
  for (auto& s : _stars)
    if (s) s->transform()->set_localScale({0, 0, 1});
  JuiceGameManager::PlaySound(_characterHideSound.get());
  if (Transform* parent = _characterParent.get()) {
    Ref<TheOrderStation> self = this;
    // The drink is cleared once the customer is out of sight, so the child doesn't see it vanish.
    tween::LocalMoveY(parent, -5.0f, 0.5f).SetEase(Ease::InBack).OnComplete([self] {
      if (self) self->ResetPreparedOrder();
    });
  }
  // The slide takes 0.5 seconds of these 2, so the reset is over before the next wish is made and
  // the next customer is chosen.
  co_await WaitForSeconds(2.0f);
  if (_juiceGameManager) _juiceGameManager->StartGame();
}

void TheOrderStation::ResetPreparedOrder() {
  if (_currentAnimator) _currentAnimator->set_enabled(false);
  // Reaches both drinks, the kitchen's and the counter's, and clears the star count.
  OnReset.Invoke();
  if (Draggable* drink = _preparedOrder.get()) {
    Transform* t = drink->transform();
    // Ends tweens still running on the drink, which would otherwise pull it back from its resting
    // place.
    tween::Kill(t);
    t->set_localPosition({-15, 0, 0});
    t->set_localScale({0, 0, 1});
  }
}

}  // namespace game::DarazerIzod::OpenEndedGames::JuiceGame::Scripts
