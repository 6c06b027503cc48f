#pragma once
// A choice among text options: shows the chosen one and, when clicked, a list of all of them
// below itself; picking one sets the value and closes the list.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/selectable.h"

namespace engine {

class Sprite;
class Text;

class Dropdown : public Selectable, public IPointerClickHandler {
 public:
  struct OptionData {
    std::string text;
    std::shared_ptr<Sprite> image;
  };

  std::vector<OptionData> options;
  // Shows the chosen option's text.
  Ref<Text> captionText;
  Event<int> onValueChanged;

  int value() const { return value_; }
  // Raises onValueChanged when the value changes (clamped to the options).
  void set_value(int v);
  void SetValueWithoutNotify(int v);
  void ClearOptions();
  void AddOptions(const std::vector<std::string>& texts);
  void AddOptions(const std::vector<OptionData>& more);
  void RefreshShownValue();

  void Show();
  void Hide();
  bool IsExpanded() const { return static_cast<bool>(list_); }

  void OnPointerClick(PointerEventData& e) override;
  void OnDisable() override;

 private:
  void SetValue(int v, bool notify);
  int value_ = 0;
  Ref<GameObject> list_;
};

}  // namespace engine
