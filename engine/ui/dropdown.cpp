/*
 * Keeps a chosen index into the options, mirrors its text in the caption and builds the pop-up
 * list from scratch at each opening. A click toggles between Show and Hide, and list_ alone tells
 * which state it is in. Each row's button goes back through set_value, so picking follows the same
 * clamping and notification as a change from code, then closes the list.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {

void Dropdown::SetValue(int v, bool notify) {
  // With three options 7 becomes 2 and -1 becomes 0; without options the value is 0, which also
  // keeps clamp from getting an upper bound below its lower one.
  int clamped = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
  if (clamped == value_) return;
  value_ = clamped;
  // The caption is brought up to date before listeners run, so they see the new text.
  RefreshShownValue();
  if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::set_value(int v) { SetValue(v, true); }
void Dropdown::SetValueWithoutNotify(int v) { SetValue(v, false); }

void Dropdown::ClearOptions() {
  options.clear();
  // Set directly, so clearing raises no onValueChanged.
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (auto& t : texts) options.push_back({t, nullptr});
  // The value may name an option that did not exist before, as when the first ones are added to an
  // empty list.
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& more) {
  options.insert(options.end(), more.begin(), more.end());
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  if (Text* caption = captionText.get())
    caption->text = value_ >= 0 && value_ < static_cast<int>(options.size()) ? options[value_].text : "";
}

void Dropdown::OnPointerClick(PointerEventData&) {
  if (!IsActive() || !IsInteractable()) return;
  if (IsExpanded())
    Hide();
  else
    Show();
}

void Dropdown::Show() {
  if (IsExpanded() || options.empty()) return;
  RectTransform* self = rectTransform();
  Rect r = self->rect();
  // A dropdown with no height yet still gets rows that can be seen and clicked.
  float itemHeight = r.height > 0 ? r.height : 30.0f;

  // Its own canvas sorts the list above the widgets around the dropdown.
  RectTransform* listRect = RectTransform::Create("Dropdown List", transform());
  GameObject* list = listRect->gameObject();
  auto* canvas = list->AddComponent<Canvas>();
  canvas->overrideSorting = true;
  canvas->set_sortingOrder(30000);
  list->AddComponent<GraphicRaycaster>();
  // Anchored along the dropdown's bottom edge with the pivot at its own top, the list hangs below
  // at the same width. Three options at height 30 make it 90 tall.
  listRect->set_anchorMin({0, 0});
  listRect->set_anchorMax({1, 0});
  listRect->set_pivot({0.5f, 1.0f});
  listRect->set_anchoredPosition({0, 0});
  listRect->set_sizeDelta({0, itemHeight * static_cast<float>(options.size())});
  list->AddComponent<Image>()->color = Color::white();

  // The listeners hold this reference rather than a bare pointer, and do nothing when it no longer
  // yields a dropdown.
  Ref<Dropdown> owner(this);
  for (size_t i = 0; i < options.size(); ++i) {
    RectTransform* item = RectTransform::Create("Item " + std::to_string(i) + ": " + options[i].text, list->transform());
    item->set_anchorMin({0, 1});
    item->set_anchorMax({1, 1});
    item->set_pivot({0.5f, 1.0f});
    // Rows stack down from the top of the list: at height 30, row 2 starts at -60.
    item->set_anchoredPosition({0, -itemHeight * static_cast<float>(i)});
    item->set_sizeDelta({0, itemHeight});
    auto* background = item->gameObject()->AddComponent<Image>();
    background->color = static_cast<int>(i) == value_ ? Color(0.85f, 0.85f, 0.85f, 1) : Color::white();
    auto* button = item->gameObject()->AddComponent<Button>();
    int index = static_cast<int>(i);
    button->onClick.AddListener([owner, index] {
      if (Dropdown* d = owner.get()) {
        // Picking the option already chosen raises no event but still closes the list.
        d->set_value(index);
        d->Hide();
      }
    });
    RectTransform* label = RectTransform::Create("Item Label", item->transform());
    label->set_anchorMin({0, 0});
    label->set_anchorMax({1, 1});
    label->set_sizeDelta({-20, 0});
    auto* text = label->gameObject()->AddComponent<Text>();
    text->text = options[i].text;
    // Keeps the label out of raycasts, so a click on the text lands on the row's image behind it.
    text->raycastTarget = false;
    text->alignment = TextAnchor::MiddleLeft;
    text->color = Color(0.2f, 0.2f, 0.2f, 1);
    if (Text* caption = captionText.get()) {
      text->font = caption->font;
      text->fontSize = caption->fontSize;
    }
  }
  list_ = list;
}

void Dropdown::Hide() {
  if (GameObject* list = list_.get()) Destroy(list);
  // Cleared here so IsExpanded is false at once, whenever the object itself goes away.
  list_ = nullptr;
}

void Dropdown::OnDisable() {
  Selectable::OnDisable();
  // Without this a dropdown disabled while open would still count as expanded when enabled again.
  Hide();
}

}  // namespace engine
