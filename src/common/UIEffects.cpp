/*
 * Movers, a layout, button looks and input relays that work independently of one another. The two
 * movers record a resting place, then set position from a sine of the time each frame. The layout
 * recomputes all child positions on every call, and the shine runs as an endless tween on a
 * private material. The click and drag relays pass pointer events on to their listeners.
 */
#include "common/UIEffects.h"

#include <cmath>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/shadow.h"

namespace game {

void BalloonEffect::Start() {
  if (!_transform) _transform = transform();
  _targetPos = _transform->position();
  _initialValue = _effectType == EffectType::Horizontal ? _targetPos.x : _targetPos.y;
  // A head start of up to one second keeps several balloons out of step; at speed 2 that is at
  // most 2 radians of phase.
  _timeOffset = engine::Random::Range(0.0f, 1.0f);
}

void BalloonEffect::Update() {
  if (!_transform) return;
  float s = _amplitude * static_cast<float>(std::sin(_speed * (engine::Time::time() + _timeOffset)));
  // Read afresh each frame, so the axis that does not sway stays free for other code to move,
  // while the swaying axis and z are overwritten.
  engine::Vector3 at = _transform->position();
  if (_effectType == EffectType::Horizontal)
    at.x = _initialValue + s;
  else
    at.y = _initialValue + s;
  at.z = _targetPos.z;
  _transform->set_position(at);
}

engine::Routine UIFloatingEffect::CaptureRest() {
  co_await engine::WaitForEndOfFrame();
  if (!_rectTransform) co_return;
  engine::Vector2 at = _rectTransform->anchoredPosition();
  _targetPos = {at.x, at.y, 0.0f};
  _initialY = at.y;
  _timeOffset = engine::Random::Range(0.0f, 1.0f);
  // Set last: until the resting place is known, Update must not write a position, or it would
  // overwrite the one the layout gives.
  captured_ = true;
}

void UIFloatingEffect::Update() {
  if (!captured_ || !_rectTransform) return;
  float s = _amplitude * static_cast<float>(std::sin(_speed * (engine::Time::time() + _timeOffset)));
  _rectTransform->set_anchoredPosition({_targetPos.x, _initialY + s});
}

// Here x and y track the top-left corner of the next item, with y falling below zero as a column
// fills. Children without a RectTransform are skipped.
void HorizontalSpanLayoutGroup::UpdateLayout() {
  auto* self = GetComponent<engine::RectTransform>();
  if (!self) return;
  float height = self->rect().height;
  float x = padding.x;
  float y = -padding.y;
  bool broke = false, twoBackWide = false;
  std::vector<engine::RectTransform*> items;
  for (int i = 0; i < transform()->childCount(); ++i)
    if (auto* child = transform()->GetChild(i)->gameObject()->GetComponent<engine::RectTransform>(); child && child != self)
      items.push_back(child);
  for (size_t i = 0; i < items.size(); ++i) {
    engine::Vector2 size = items[i]->rect().size();
    if (i > 0) {
      engine::Vector2 prev = items[i - 1]->rect().size();
      // With height 300, items 100 tall, spacing 10 and no padding, the second item would end at
      // -210 and stays; the third would end at -320 and opens a new column.
      bool breaks = y - prev.y - size.y - spacing < -height;
      if (breaks) {
        // The column's width is taken from its last item, or from the item before that when it
        // shares the column and is wider than tall: 200x80 followed by 90x90 advances by 200, not
        // 90.
        float step = (twoBackWide && !broke && i >= 2) ? items[i - 2]->rect().width : prev.x;
        x += step + spacing;
        y = -padding.y;
      } else {
        y -= prev.y + spacing;
      }
      broke = breaks;
      twoBackWide = prev.x > prev.y;
    }
    // Half the size leads from the corner to the centre, which suits a centred pivot and anchors
    // at the parent's top left.
    items[i]->set_anchoredPosition({x + size.x / 2, y - size.y / 2});
  }
  if (!items.empty()) x += items.back()->rect().width;
  self->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, x + padding.z);
}

void UIButtonShineEffect::Awake() {
  auto* image = GetComponent<engine::Image>();
  // Without an image the material stays null; Animate then still plays the bounce, and the shine
  // setter does nothing.
  if (!image) return;
  _newMaterial = engine::Material::Copy(*image->material());
  image->set_material(_newMaterial);
}

void UIButtonShineEffect::Animate() {
  if (_animSequence.IsActive()) {
    _animSequence.Restart();
    return;
  }
  // The callbacks share ownership of the material, so it lives as long as they do.
  std::shared_ptr<engine::Material> material = _newMaterial;
  auto set = [material](float v) {
    if (material) material->SetFloat(SHINE_PROPERTY, v);
  };
  set(0.0f);
  _animSequence = engine::tween::NewSequence();
  // Each round ends with the shine at 1, so it is put back to 0 before the next sweep.
  _animSequence.AppendCallback([set] { set(0.0f); });
  _animSequence.Append(engine::tween::To<float>(
      this, [material] { return material ? material->GetFloat(SHINE_PROPERTY) : 0.0f; }, set, 1.0f, ANIM_DURATION));
  _animSequence.Join(engine::tween::PunchScale(transform(), engine::Vector3(0.1f), ANIM_DURATION, 2, 1.0f));
  _animSequence.AppendInterval(2.0f);
  // One round is a 1 second sweep with the bounce alongside, then a 2 second pause; -1 repeats it
  // without end.
  _animSequence.SetLoops(-1);
  _animSequence.Play();
}

// The loop never finishes by itself, so it has to be stopped along with the component.
void UIButtonShineEffect::OnDestroy() { _animSequence.Kill(); }

void UISoftShadowEffect::Awake() {
  // A shadow already on the object is left as it is, and no press states are added.
  if (GetComponent<engine::SoftShadow>()) return;
  auto* shadow = gameObject()->AddComponent<engine::SoftShadow>();
  shadow->size = SHADOW_SIZE;
  shadow->distance = SHADOW_DISTANCE;
  // Hover and selected repeat the normal values, so only a press, with size and distance 0,
  // changes the look.
  auto* states = gameObject()->AddComponent<engine::InteractiveSoftShadow>();
  states->normalSize = SHADOW_SIZE;
  states->normalDistance = SHADOW_DISTANCE;
  states->hoverDistance = SHADOW_DISTANCE;
  states->clickedDistance = 0.0f;
  states->selectedSize = SHADOW_SIZE;
  states->hoverSize = SHADOW_SIZE;
  states->clickedSize = 0.0f;
  states->selectedDistance = SHADOW_DISTANCE;
}

void ClickHandler::EnableClick() {
  if (_collider2D) _collider2D->set_enabled(true);
}

void ClickHandler::DisableClick() {
  if (_collider2D) _collider2D->set_enabled(false);
}

void ClickHandler::OnPointerClick(engine::PointerEventData&) { OnClick.Invoke(gameObject()); }

// Does nothing when neither code nor persistent listeners exist. Listeners must accept a null
// object, which they get when there is no current event system.
void DragDropHandler::Raise(engine::Event<engine::GameObject*, engine::Vector3>& event,
                            const engine::PointerEventData& e) {
  if (event.listenerCount() == 0 && event.GetPersistentEventCount() == 0) return;
  engine::EventSystem* es = engine::EventSystem::current();
  event.Invoke(es ? es->currentSelectedGameObject() : nullptr, engine::Vector3(e.position.x, e.position.y, 0.0f));
}

}  // namespace game
